#pragma once
// The simulated Android device: the static methods of the application's Java classes, answered by
// handlers registered by class and method name, a log of every call, and text messages sent back to the
// scene object registered with "SetCallBack".
#include "platform/android/device_settings.h"
#include "platform/android/java_class.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace android {

enum class JavaType { Void, Boolean, Int, String, Object };

// The argument and result types of a method, checked on every call like a JNI signature.
struct Signature {
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;
};

struct CallRecord {
    std::string className;
    std::string method;
    std::vector<Value> args;
    int instance = 0; // an instance method's object (JavaObject::instanceId), 0 for a static method
};

struct WebViewRecord {
    std::string url;
    std::string title;
    bool landscape = false;
};

struct InstallRecord {
    std::string path;
    bool fileExists = false;
};

class Device {
public:
    using Handler = std::function<Value(const std::vector<Value>& args)>;
    using InstanceHandler = std::function<Value(const JavaObject& self, const std::vector<Value>& args)>;
    using MessageSink = std::function<void(const std::string& objectName, const std::string& method, const std::string& text)>;

    static Device& Instance();

    // Replaces the behaviour of a method. A method the device already knows keeps its signature unless
    // one is given; a new method without a signature accepts any arguments.
    void SetHandler(const std::string& className, const std::string& method, Handler handler,
                    std::optional<Signature> signature = std::nullopt);
    // Removes a method (calling it then raises NoSuchMethodError).
    void RemoveHandler(const std::string& className, const std::string& method);
    bool HasClass(std::string_view className) const;
    bool HasMethod(std::string_view className, std::string_view method) const;

    // Restores the default handlers and settings and forgets the call log, the receiver, the clipboard,
    // the records, the message sink and the queued state of the simulated user.
    void ResetDefaults();

    // Records the call, then runs the handler. Raises JavaException for a missing class or method or
    // arguments that do not match the signature.
    Value Invoke(const std::string& className, std::string_view method, std::vector<Value> args);

    // Instance objects: a new instance of a class (which need not have static methods), and the methods
    // of its instances by name. An instance call is checked and recorded like a static one.
    JavaObject NewObject(const std::string& className);
    void SetInstanceHandler(const std::string& className, const std::string& method, InstanceHandler handler,
                            std::optional<Signature> signature = std::nullopt);
    Value InvokeInstance(const JavaObject& self, std::string_view method, std::vector<Value> args);
    // Whether the splash screen's onHideSplash ran.
    bool SplashHidden() const;
    void SetSplashHidden(bool hidden);

    std::vector<CallRecord> CallLog() const;
    void ClearCallLog();
    // The calls of one method, oldest first.
    std::vector<CallRecord> CallsOf(std::string_view className, std::string_view method) const;

    // Reads a device settings file; on failure returns false, logs the reason as an engine error, puts it
    // in `error` when given and keeps the current settings.
    bool LoadSettings(const std::string& path, std::string* error = nullptr);
    DeviceSettings& Settings();
    // The SD card folder of the settings with "${data}" replaced by the persistent data folder.
    std::string SdCardPath() const;

    // Sends a text to the registered receiver through the engine's object messages, delivered between
    // frames. Without a receiver the text is dropped with a warning.
    void SendMessageToReceiver(const std::string& text);
    // Used in place of engine::PostObjectMessage while set (tests).
    void SetMessageSink(MessageSink sink);

    // State left by the default handlers.
    std::string Clipboard() const;
    void SetClipboard(std::string text);
    std::optional<std::pair<std::string, std::string>> Receiver() const;
    void SetReceiver(std::string objectName, std::string method);
    std::vector<WebViewRecord> WebViews() const;
    void RecordWebView(WebViewRecord record);
    std::vector<InstallRecord> Installs() const;
    void RecordInstall(InstallRecord record);

private:
    Device();

    struct Method {
        Handler handler;
        std::optional<Signature> signature;
    };

    struct InstanceMethod {
        InstanceHandler handler;
        std::optional<Signature> signature;
    };

    mutable std::recursive_mutex m_mutex;
    std::map<std::string, std::map<std::string, Method, std::less<>>, std::less<>> m_classes;
    std::map<std::string, std::map<std::string, InstanceMethod, std::less<>>, std::less<>> m_instanceMethods;
    int m_nextInstance = 1;
    bool m_splashHidden = false;
    std::vector<CallRecord> m_callLog;
    DeviceSettings m_settings;
    MessageSink m_sink;
    std::string m_clipboard;
    std::optional<std::pair<std::string, std::string>> m_receiver;
    std::vector<WebViewRecord> m_webViews;
    std::vector<InstallRecord> m_installs;
};

// Registers the default methods of both classes (used by Device::ResetDefaults).
void InstallDefaultHandlers(Device& device);

} // namespace android
