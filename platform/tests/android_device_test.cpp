/*
 * Drives the simulated Android device through JavaClass static calls, as game code would, and
 * checks what comes back: the result or exception text, the device's call log and records, and the
 * messages it posts. Tests change the device between calls through Settings(), SetHandler or
 * RemoveHandler, and the next call has to show the change. The fixture collects posted messages in
 * `posted`; the last test takes that sink away to follow a message through the engine to a scene
 * object.
 */
#include "android_fixture.h"

#include "platform/android/java_class.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"

#include <gmock/gmock.h>

using android::JavaClass;
using android::JavaException;
using android::kAndroidApiClass;
using android::kAndroidApiSdkClass;
using android::Value;
using androidtest::AndroidDeviceTest;
using androidtest::Posted;
using ::testing::HasSubstr;

namespace {

// Runs `f` and returns the JavaException text it raised ("" when it raised none).
template <class F>
std::string javaError(F&& f)
{
    // Just JavaException is turned into text. Another exception type leaves the helper and fails
    // the test, so an empty result means that `f` ran to its end.
    try {
        f();
    } catch (const JavaException& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST_F(AndroidDeviceTest, MissingClassAndMethodRaiseNamedJavaExceptions)
{
    // The constructor itself raises for an unknown class; no method has to be called first.
    EXPECT_THAT(javaError([] { JavaClass("com.kelpfin.bridge.Nope"); }),
                HasSubstr("java.lang.ClassNotFoundException: com.kelpfin.bridge.Nope"));

    JavaClass api(kAndroidApiClass);
    EXPECT_THAT(javaError([&] { api.CallStatic<std::string>("Foo", "x"); }),
                HasSubstr("java.lang.NoSuchMethodError: com.kelpfin.bridge.AndroidApi.Foo"));
    // The failed call is still in the log, with its arguments.
    const auto calls = device().CallsOf(kAndroidApiClass, "Foo");
    // ASSERT rather than EXPECT, since the next line indexes the first entry and must not run on
    // an empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<Value>{std::string("x")}));

    // Without its handler a method that normally exists is reported like an unknown one. Other
    // tests call GetAgentID too, so in a shared process they depend on ResetDefaults to bring the
    // handler back.
    device().RemoveHandler(kAndroidApiSdkClass, "GetAgentID");
    EXPECT_THAT(javaError([] { JavaClass(kAndroidApiSdkClass).CallStatic<int32_t>("GetAgentID"); }),
                HasSubstr("NoSuchMethodError"));
}

// Two kinds of mismatch are kept apart: a wrong number or type of arguments is a
// NoSuchMethodError, while a result asked for as the wrong type is a ClassCastException.
// CallStatic without a template argument asks for no result.
TEST_F(AndroidDeviceTest, ArgumentsAndResultsAreCheckedLikeASignature)
{
    JavaClass api(kAndroidApiClass);
    JavaClass sdk(kAndroidApiSdkClass);
    // The calls are stored and run later in the loop. They capture `api` and `sdk` by reference,
    // so both must outlive the table.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* expected;
    };
    // Nothing is converted to make a call fit: the text "100" is no int, and 1 is no bool. The
    // same holds for results: CanSendSMS answers with the text "1" or "0", so asking for a bool is
    // refused.
    const Case cases[] = {
        {"too few arguments", [&] { api.CallStatic("SendSMS", "hi"); }, "NoSuchMethodError"},
        {"too many arguments", [&] { api.CallStatic<bool>("IsNotch", 1); }, "NoSuchMethodError"},
        {"text for int", [&] { api.CallStatic("StartVibrator", "100"); }, "NoSuchMethodError"},
        {"int for bool", [&] { sdk.CallStatic("ReportResDownloadEvent", 1); }, "NoSuchMethodError"},
        {"bool for text", [&] { sdk.CallStatic<bool>("RequestSinglePermission", true); }, "NoSuchMethodError"},
        {"int result asked as text", [&] { sdk.CallStatic<std::string>("GetAgentID"); }, "ClassCastException"},
        {"text result asked as bool", [&] { api.CallStatic<bool>("CanSendSMS"); }, "ClassCastException"},
        {"bool result asked as void", [&] { api.CallStatic("IsSDCardExist"); }, "ClassCastException"},
    };
    // The label is printed on failure, as the rows share one line of code.
    for (const auto& c : cases) EXPECT_THAT(javaError(c.call), HasSubstr(c.expected)) << c.what;

    // The matching calls go through.
    EXPECT_EQ(javaError([&] { api.CallStatic("SendSMS", "hi", "10086"); }), "");
    // The counterpart of the refused "100" above: the same method accepts the number as an
    // int32_t.
    EXPECT_EQ(javaError([&] { api.CallStatic("StartVibrator", int32_t{100}); }), "");
    EXPECT_EQ(javaError([&] { sdk.CallStatic("ReportResDownloadEvent", true); }), "");
}

TEST_F(AndroidDeviceTest, CallIsLoggedBeforeTheHandlerRunsAndOverridesKeepTheSignature)
{
    // The handler writes into this local by reference, so it must not be called once the test body
    // has returned.
    std::vector<android::CallRecord> seenByHandler;
    device().SetHandler(kAndroidApiSdkClass, "sdkPay", [&](const std::vector<Value>& args) -> Value {
        // Copies the log while the call is still running. Finding one entry in the copy afterwards
        // proves that the call was recorded before the handler ran; a look at the log after the
        // call could not show the order.
        seenByHandler = device().CallLog();
        // The answer is built from the first and the sixth argument, "code" and 3, which gives
        // "paid:code:3" and shows that text and number arrive at their places. std::get would
        // throw if either had another type.
        return "paid:" + std::get<std::string>(args[0]) + ":" + std::to_string(std::get<int32_t>(args[5]));
    });
    JavaClass sdk(kAndroidApiSdkClass);
    EXPECT_EQ(sdk.CallStatic<std::string>("sdkPay", "code", "user", "extra", "type", "6.00", int32_t{3}), "paid:code:3");
    ASSERT_EQ(seenByHandler.size(), 1u);
    EXPECT_EQ(seenByHandler[0].className, kAndroidApiSdkClass);
    EXPECT_EQ(seenByHandler[0].method, "sdkPay");
    EXPECT_EQ(seenByHandler[0].args, (std::vector<Value>{std::string("code"), std::string("user"), std::string("extra"),
                                                          std::string("type"), std::string("6.00"), int32_t{3}}));
    // The overridden method still refuses a call that does not match its signature.
    EXPECT_THAT(javaError([&] { sdk.CallStatic<std::string>("sdkPay", "code"); }), HasSubstr("NoSuchMethodError"));

    device().ClearCallLog();
    EXPECT_TRUE(device().CallLog().empty());
}

// Gives each text setting its own value, so that a getter wired to the wrong field is caught.
TEST_F(AndroidDeviceTest, GettersAnswerFromTheSettings)
{
    // A reference into the device, not a copy: the assignments here, and the one to canSendSms
    // near the end, act on the calls that follow.
    auto& s = device().Settings();
    s.appVersion = "731";
    s.packageName = "pkg.x";
    s.appName = "App X";
    s.osVersion = "9";
    s.deviceUserName = "Dev X";
    s.networkOperator = "Op X";
    s.netStatusName = "4G";
    s.macAddress = "aa:bb";
    s.imsi = "4600";
    s.phoneNumber = "139";
    s.cmdline = "--x";
    s.oaid = "oaid-x";
    s.deviceMessage = "msg-x";
    s.apkDownloadUrl = "http://apk.x/a.apk";
    // Filled by position. The asserts below fix the order: sdkLogin, sdkPay, sdkCommand,
    // sdkRealName, SdkZFBRealName, closeGooglePay.
    s.sdk = {"login-x", "pay-x", "cmd-x", "real-x", "zfb-x", "gp-x"};
    s.osInitFinished = false;
    s.isNotch = true;
    s.sdCardExists = false;
    s.notSafeArea = 88;
    s.agentId = 19000016;
    s.companyId = 2;

    JavaClass api(kAndroidApiClass);
    JavaClass sdk(kAndroidApiSdkClass);
    const std::pair<const char*, const char*> apiTexts[] = {
        {"GetSelfVersion", "731"},     {"GetSelfPackageName", "pkg.x"}, {"GetAppName", "App X"},
        {"GetOsVersion", "9"},         {"GetDeviceUserName", "Dev X"},  {"GetNetWorkOperator", "Op X"},
        {"GetNetStatusName", "4G"},    {"GetMacAddr", "aa:bb"},         {"GetIMSI", "4600"},
        {"GetPhoneNum", "139"},        {"GetCmdLine", "--x"},           {"GetOAID", "oaid-x"},
        {"GetDeviceMessage", "msg-x"},
    };
    for (const auto& [method, expected] : apiTexts) EXPECT_EQ(api.CallStatic<std::string>(method), expected) << method;
    EXPECT_EQ(sdk.CallStatic<std::string>("GetApkDownloadUrl"), "http://apk.x/a.apk");
    // The arguments are fillers that satisfy the signature; the answer comes from the settings.
    EXPECT_EQ(sdk.CallStatic<std::string>("sdkLogin", "a", "b", "c", "d", "e"), "login-x");
    EXPECT_EQ(sdk.CallStatic<std::string>("sdkPay", "a", "b", "c", "d", "e", int32_t{1}), "pay-x");
    EXPECT_EQ(sdk.CallStatic<std::string>("sdkCommand", "a", "b", "c", "d", "e"), "cmd-x");
    EXPECT_EQ(sdk.CallStatic<std::string>("sdkRealName", "a"), "real-x");
    EXPECT_EQ(sdk.CallStatic<std::string>("SdkZFBRealName", "a"), "zfb-x");
    EXPECT_EQ(sdk.CallStatic<std::string>("closeGooglePay", "a", "b", "c", "d", "e"), "gp-x");
    EXPECT_FALSE(api.CallStatic<bool>("IsOsInitFinished"));
    EXPECT_TRUE(api.CallStatic<bool>("IsNotch"));
    EXPECT_FALSE(api.CallStatic<bool>("IsSDCardExist"));
    EXPECT_EQ(api.CallStatic<int32_t>("GetNotSafeArea"), 88);
    EXPECT_EQ(sdk.CallStatic<int32_t>("GetAgentID"), 19000016);
    EXPECT_EQ(sdk.CallStatic<int32_t>("GetCompanyID"), 2);

    // Not set above, so this also pins the starting value: a fresh device can send SMS.
    EXPECT_EQ(api.CallStatic<std::string>("CanSendSMS"), "1");
    s.canSendSms = false;
    EXPECT_EQ(api.CallStatic<std::string>("CanSendSMS"), "0");
}

TEST_F(AndroidDeviceTest, SdCardPathReplacesTheDataPlaceholderAndIsEmptyWithoutCard)
{
    JavaClass api(kAndroidApiClass);
    // The starting path is a folder below the persistent data folder, not the sandbox's external
    // storage folder root/sdcard.
    EXPECT_EQ(api.CallStatic<std::string>("GetSDResPath"), (root / "files").string() + "/sdcard");
    device().Settings().sdCardPath = "/mnt/${data}/x${data}";
    // Both placeholders are replaced and the rest stays as written. With /tmp/r/files as the data
    // folder the answer is "/mnt//tmp/r/files/x/tmp/r/files"; the double slash is kept.
    EXPECT_EQ(api.CallStatic<std::string>("GetSDResPath"),
              "/mnt/" + (root / "files").string() + "/x" + (root / "files").string());
    device().Settings().sdCardExists = false;
    EXPECT_EQ(api.CallStatic<std::string>("GetSDResPath"), "");
}

// A message without a registered receiver is dropped with a warning, not kept for later: after
// SetCallBack and a second request, `posted` holds one message, not two.
TEST_F(AndroidDeviceTest, MessagesGoToTheRegisteredReceiverOnly)
{
    JavaClass sdk(kAndroidApiSdkClass);
    sdk.CallStatic("RequestPermissions");
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(logged("Warning: Android: no receiver registered"));

    JavaClass(kAndroidApiClass).CallStatic("SetCallBack", "AppMain", "HandleSdkNativeEvent");
    ASSERT_TRUE(device().Receiver().has_value());
    EXPECT_EQ(device().Receiver()->first, "AppMain");
    sdk.CallStatic("RequestPermissions");
    EXPECT_EQ(posted, (std::vector<Posted>{{"AppMain", "HandleSdkNativeEvent", "nativeCallBackAuthorityPermission"}}));

    device().Settings().sendAuthorityCallback = false;
    sdk.CallStatic("RequestPermissions");
    // Still the one message from before, so the last request posted nothing.
    EXPECT_EQ(posted.size(), 1u);
}

// The third argument is text and becomes the landscape flag: "1" gives true, "0" gives false.
// Closing is simulated while webViewAutoClose is on, and each opened view then posts its own
// WebViewClose.
TEST_F(AndroidDeviceTest, WebViewIsRecordedAndClosedBySimulatedUser)
{
    JavaClass api(kAndroidApiClass);
    api.CallStatic("SetCallBack", "Recv", "OnNative");
    api.CallStatic("OpenWebView", "https://h1/privacy.html?", "Privacy", "1");
    api.CallStatic("OpenWebView", "https://h1/service.html?", "", "0");
    const auto views = device().WebViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].url, "https://h1/privacy.html?");
    EXPECT_EQ(views[0].title, "Privacy");
    EXPECT_TRUE(views[0].landscape);
    EXPECT_FALSE(views[1].landscape);
    EXPECT_EQ(posted, (std::vector<Posted>{{"Recv", "OnNative", "WebViewClose"}, {"Recv", "OnNative", "WebViewClose"}}));

    // With automatic closing off the view is still recorded, so the views grow to three while the
    // messages stay at two.
    device().Settings().webViewAutoClose = false;
    api.CallStatic("OpenWebView", "https://h1/x", "", "1");
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(device().WebViews().size(), 3u);
}

// A granted permission is answered by the return value alone. A refused one returns false and also
// posts a message made of a fixed word, the permission, a code and a text, joined by '|'.
TEST_F(AndroidDeviceTest, SinglePermissionAnswersFromTheGrantedList)
{
    JavaClass(kAndroidApiClass).CallStatic("SetCallBack", "Recv", "OnNative");
    JavaClass sdk(kAndroidApiSdkClass);
    EXPECT_TRUE(sdk.CallStatic<bool>("RequestSinglePermission", "android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_TRUE(posted.empty());

    // Runs before the refusal settings are changed, so its message shows the starting code -1 with
    // no text after the last '|'.
    EXPECT_FALSE(sdk.CallStatic<bool>("RequestSinglePermission", "android.permission.CAMERA"));
    // Takes back the storage permission that was granted at the start of the test, so the same
    // request is now refused with code 2 and its text.
    device().Settings().permissions.granted.clear();
    device().Settings().permissions.refusedCode = 2;
    device().Settings().permissions.refusedText = "Storage is needed";
    EXPECT_FALSE(sdk.CallStatic<bool>("RequestSinglePermission", "android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_EQ(posted,
              (std::vector<Posted>{
                  {"Recv", "OnNative", "nativeCallBackSinglePermission|android.permission.CAMERA|-1|"},
                  {"Recv", "OnNative",
                   "nativeCallBackSinglePermission|android.permission.WRITE_EXTERNAL_STORAGE|2|Storage is needed"}}));
}

TEST_F(AndroidDeviceTest, CopyModelToSdcardCopiesFromThePackagedRootOnly)
{
    // The length is given because the data holds a zero byte, at which a plain C string would end
    // after one byte. Three control bytes and the five letters of "model" make 8.
    writeFile(root / "streaming" / "models" / "fish.bin", std::string("\x01\x00\x02model", 8));
    // This file does exist, so the refusals below come from where it lies and not from its
    // absence.
    writeFile(root / "secret.txt", "outside");
    JavaClass api(kAndroidApiClass);
    // The test does not create the folder "m", so the copy has to.
    const std::string target = (root / "files" / "sdcard" / "m" / "fish.bin").string();
    EXPECT_TRUE(api.CallStatic<bool>("CopyModelToSdcard", "models/fish.bin", target));
    EXPECT_EQ(readFile(target), std::string("\x01\x00\x02model", 8));

    const std::string other = (root / "files" / "other.txt").string();
    EXPECT_FALSE(api.CallStatic<bool>("CopyModelToSdcard", "models/none.bin", other));
    EXPECT_FALSE(api.CallStatic<bool>("CopyModelToSdcard", "../secret.txt", other));
    EXPECT_FALSE(api.CallStatic<bool>("CopyModelToSdcard", (root / "secret.txt").string(), other));
    // One check covers the three refused calls, which share this target: none may leave a file
    // behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(other));
}

// Follows handlers that leave something behind in the device or the engine, then checks that
// ResetDefaults empties the device's own records.
TEST_F(AndroidDeviceTest, SideEffectsOfTheDefaultHandlers)
{
    JavaClass api(kAndroidApiClass);
    api.CallStatic("CopyTextToClipboard", "room 42");
    EXPECT_EQ(device().Clipboard(), "room 42");

    writeFile(root / "files" / "new.apk", "apk");
    api.CallStatic("InstallApp", (root / "files" / "new.apk").string());
    // An install of a missing file is recorded as well, with its path and fileExists false, so the
    // list has two entries.
    api.CallStatic("InstallApp", (root / "files" / "gone.apk").string());
    const auto installs = device().Installs();
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_TRUE(installs[0].fileExists);
    EXPECT_FALSE(installs[1].fileExists);
    EXPECT_EQ(installs[1].path, (root / "files" / "gone.apk").string());

    // Checked before the call too, so that the true below can be put down to ExitGame.
    EXPECT_FALSE(engine::Application::quitRequested());
    EXPECT_TRUE(api.CallStatic<bool>("ExitGame"));
    EXPECT_TRUE(engine::Application::quitRequested());

    device().ResetDefaults();
    EXPECT_EQ(device().Clipboard(), "");
    EXPECT_TRUE(device().Installs().empty());
    EXPECT_TRUE(device().CallLog().empty());
    EXPECT_FALSE(device().Receiver().has_value());
}

namespace {
// A scene component that keeps the text messages it is sent, in order of arrival.
class NativeReceiver : public engine::ScriptBehaviour {
public:
    std::vector<std::string> received;
    void Awake() override
    {
        RegisterMessage("OnNative", [this](const engine::MessageArg& arg) {
            // An argument of another type is skipped; the test would then find the message
            // missing.
            if (auto* text = std::get_if<std::string>(&arg)) received.push_back(*text);
        });
    }
};
} // namespace

TEST_F(AndroidDeviceTest, MessagesReachTheSceneObjectOnTheNextFrameOnly)
{
    // Without the fixture's sink the message takes the way through the engine, and `posted` plays
    // no part here.
    device().SetMessageSink(nullptr);
    engine::GameObject* go = engine::GameObject::Create("Recv");
    auto* receiver = go->AddComponent<NativeReceiver>();
    JavaClass api(kAndroidApiClass);
    // Both names must match for the message to arrive: "Recv" is the game object created above,
    // "OnNative" the message that NativeReceiver registers in Awake.
    api.CallStatic("SetCallBack", "Recv", "OnNative");
    api.CallStatic("OpenWebView", "https://h/x", "", "1");
    // The order of the two checks is the point: nothing has arrived when the call returns, and one
    // Step later there is exactly one message.
    EXPECT_TRUE(receiver->received.empty()) << "delivered inside the call";
    engine::Engine::Step();
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"WebViewClose"}));
}
