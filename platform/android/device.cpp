#include "platform/android/device.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/messaging.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace android {
namespace {

const char* typeName(JavaType type)
{
    switch (type) {
    case JavaType::Void: return "void";
    case JavaType::Boolean: return "boolean";
    case JavaType::Int: return "int";
    case JavaType::String: return "String";
    case JavaType::Object: return "Object";
    }
    return "void";
}

bool matches(JavaType type, const Value& value)
{
    switch (type) {
    case JavaType::Void: return std::holds_alternative<std::monostate>(value);
    case JavaType::Boolean: return std::holds_alternative<bool>(value);
    case JavaType::Int: return std::holds_alternative<int32_t>(value);
    case JavaType::String: return std::holds_alternative<std::string>(value);
    case JavaType::Object: return std::holds_alternative<JavaObject>(value) || std::holds_alternative<std::monostate>(value);
    }
    return false;
}

std::string argList(const std::vector<Value>& args)
{
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += JavaTypeName(args[i]);
    }
    return out + ")";
}

std::string paramList(const std::vector<JavaType>& params)
{
    std::string out = "(";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) out += ", ";
        out += typeName(params[i]);
    }
    return out + ")";
}

void checkSignature(const std::string& className, std::string_view method, const Signature& sig,
                    const std::vector<Value>& args)
{
    bool ok = sig.params.size() == args.size();
    for (size_t i = 0; ok && i < args.size(); ++i) ok = matches(sig.params[i], args[i]);
    if (!ok)
        throw JavaException(fmt::format("java.lang.NoSuchMethodError: {}.{}{}: the method takes {}", className, method,
                                        argList(args), paramList(sig.params)));
}

} // namespace

const char* JavaTypeName(const Value& value)
{
    switch (value.index()) {
    case 1: return "boolean";
    case 2: return "int";
    case 3: return "String";
    case 4: return "Object";
    default: return "void";
    }
}

Value InvokeStatic(const std::string& className, std::string_view method, std::vector<Value> args)
{
    return Device::Instance().Invoke(className, method, std::move(args));
}

Value InvokeInstance(const JavaObject& self, std::string_view method, std::vector<Value> args)
{
    return Device::Instance().InvokeInstance(self, method, std::move(args));
}

const std::string& JavaObject::className() const
{
    static const std::string none;
    return m_instance ? m_instance->className : none;
}

namespace detail {
void ThrowWrongResult(const std::string& className, std::string_view method, const Value& result, const char* expected)
{
    throw JavaException(fmt::format("java.lang.ClassCastException: {}.{} returned {}, the caller expects {}", className,
                                    method, JavaTypeName(result), expected));
}
} // namespace detail

JavaClass::JavaClass(std::string className) : m_className(std::move(className))
{
    if (!Device::Instance().HasClass(m_className))
        throw JavaException("java.lang.ClassNotFoundException: " + m_className);
}

Device& Device::Instance()
{
    static Device device;
    return device;
}

Device::Device() { InstallDefaultHandlers(*this); }

void Device::SetHandler(const std::string& className, const std::string& method, Handler handler,
                        std::optional<Signature> signature)
{
    std::lock_guard lock(m_mutex);
    auto& methods = m_classes[className];
    auto it = methods.find(method);
    if (it == methods.end()) {
        methods.emplace(method, Method{std::move(handler), std::move(signature)});
        return;
    }
    it->second.handler = std::move(handler);
    if (signature) it->second.signature = std::move(signature);
}

void Device::RemoveHandler(const std::string& className, const std::string& method)
{
    std::lock_guard lock(m_mutex);
    auto cls = m_classes.find(className);
    if (cls == m_classes.end()) return;
    if (auto it = cls->second.find(method); it != cls->second.end()) cls->second.erase(it);
}

bool Device::HasClass(std::string_view className) const
{
    std::lock_guard lock(m_mutex);
    return m_classes.find(className) != m_classes.end();
}

bool Device::HasMethod(std::string_view className, std::string_view method) const
{
    std::lock_guard lock(m_mutex);
    auto cls = m_classes.find(className);
    return cls != m_classes.end() && cls->second.find(method) != cls->second.end();
}

void Device::ResetDefaults()
{
    std::lock_guard lock(m_mutex);
    m_classes.clear();
    m_instanceMethods.clear();
    m_splashHidden = false;
    m_callLog.clear();
    m_settings = DeviceSettings{};
    m_sink = nullptr;
    m_clipboard.clear();
    m_receiver.reset();
    m_webViews.clear();
    m_installs.clear();
    InstallDefaultHandlers(*this);
}

Value Device::Invoke(const std::string& className, std::string_view method, std::vector<Value> args)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_callLog.push_back({className, std::string(method), args});
        auto cls = m_classes.find(className);
        if (cls == m_classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
        auto it = cls->second.find(method);
        if (it == cls->second.end())
            throw JavaException(fmt::format("java.lang.NoSuchMethodError: {}.{}", className, method));
        if (it->second.signature) checkSignature(className, method, *it->second.signature, args);
        handler = it->second.handler;
    }
    // The handler runs unlocked: it may call back into the device.
    return handler ? handler(args) : Value{};
}

JavaObject Device::NewObject(const std::string& className)
{
    std::lock_guard lock(m_mutex);
    JavaObject o;
    o.m_instance = std::make_shared<const JavaObject::Instance>(JavaObject::Instance{className, m_nextInstance++});
    return o;
}

void Device::SetInstanceHandler(const std::string& className, const std::string& method, InstanceHandler handler,
                                std::optional<Signature> signature)
{
    std::lock_guard lock(m_mutex);
    auto& m = m_instanceMethods[className][method];
    m.handler = std::move(handler);
    if (signature) m.signature = std::move(signature);
}

Value Device::InvokeInstance(const JavaObject& self, std::string_view method, std::vector<Value> args)
{
    InstanceHandler handler;
    {
        std::lock_guard lock(m_mutex);
        if (self.isNull())
            throw JavaException(fmt::format("java.lang.NullPointerException: {} called on a null object", method));
        const std::string& className = self.className();
        m_callLog.push_back({className, std::string(method), args, self.instanceId()});
        const InstanceMethod* found = nullptr;
        if (auto cls = m_instanceMethods.find(className); cls != m_instanceMethods.end())
            if (auto it = cls->second.find(method); it != cls->second.end()) found = &it->second;
        if (!found) throw JavaException(fmt::format("java.lang.NoSuchMethodError: {}.{}", className, method));
        if (found->signature) checkSignature(className, method, *found->signature, args);
        handler = found->handler;
    }
    return handler ? handler(self, args) : Value{};
}

bool Device::SplashHidden() const
{
    std::lock_guard lock(m_mutex);
    return m_splashHidden;
}

void Device::SetSplashHidden(bool hidden)
{
    std::lock_guard lock(m_mutex);
    m_splashHidden = hidden;
}

std::vector<CallRecord> Device::CallLog() const
{
    std::lock_guard lock(m_mutex);
    return m_callLog;
}

void Device::ClearCallLog()
{
    std::lock_guard lock(m_mutex);
    m_callLog.clear();
}

std::vector<CallRecord> Device::CallsOf(std::string_view className, std::string_view method) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CallRecord> out;
    for (const auto& c : m_callLog)
        if (c.className == className && c.method == method) out.push_back(c);
    return out;
}

bool Device::LoadSettings(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) {
        const std::string message = "Device settings " + path + ": " + why;
        engine::Debug::LogError(message);
        if (error) *error = message;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fail("read error");
    // Keys missing from the file take the defaults, not what an earlier file said.
    DeviceSettings settings;
    std::string why;
    if (!ParseDeviceSettings(text.str(), settings, why)) return fail(why);
    std::lock_guard lock(m_mutex);
    m_settings = std::move(settings);
    return true;
}

DeviceSettings& Device::Settings() { return m_settings; }

std::string Device::SdCardPath() const
{
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        path = m_settings.sdCardPath;
    }
    const std::string key = "${data}";
    const std::string& data = engine::Application::persistentDataPath();
    for (size_t pos = path.find(key); pos != std::string::npos; pos = path.find(key, pos + data.size()))
        path.replace(pos, key.size(), data);
    return path;
}

void Device::SendMessageToReceiver(const std::string& text)
{
    std::optional<std::pair<std::string, std::string>> receiver;
    MessageSink sink;
    {
        std::lock_guard lock(m_mutex);
        receiver = m_receiver;
        sink = m_sink;
    }
    if (!receiver) {
        engine::Debug::LogWarning("Android: no receiver registered with SetCallBack, message dropped: " + text);
        return;
    }
    if (sink) sink(receiver->first, receiver->second, text);
    else engine::PostObjectMessage(receiver->first, receiver->second, text);
}

void Device::SetMessageSink(MessageSink sink)
{
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

std::string Device::Clipboard() const
{
    std::lock_guard lock(m_mutex);
    return m_clipboard;
}

void Device::SetClipboard(std::string text)
{
    std::lock_guard lock(m_mutex);
    m_clipboard = std::move(text);
}

std::optional<std::pair<std::string, std::string>> Device::Receiver() const
{
    std::lock_guard lock(m_mutex);
    return m_receiver;
}

void Device::SetReceiver(std::string objectName, std::string method)
{
    std::lock_guard lock(m_mutex);
    m_receiver.emplace(std::move(objectName), std::move(method));
}

std::vector<WebViewRecord> Device::WebViews() const
{
    std::lock_guard lock(m_mutex);
    return m_webViews;
}

void Device::RecordWebView(WebViewRecord record)
{
    std::lock_guard lock(m_mutex);
    m_webViews.push_back(std::move(record));
}

std::vector<InstallRecord> Device::Installs() const
{
    std::lock_guard lock(m_mutex);
    return m_installs;
}

void Device::RecordInstall(InstallRecord record)
{
    std::lock_guard lock(m_mutex);
    m_installs.push_back(std::move(record));
}

} // namespace android
