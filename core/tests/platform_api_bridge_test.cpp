#include "platform_api_fixture.h"

#include "platform/android/java_class.h"

#include <gmock/gmock.h>

#include <functional>

using android::JavaException;
using android::kAndroidApiClass;
using android::kAndroidApiSdkClass;
using android::Value;
using platformapitest::PlatformApiTest;
using ::testing::HasSubstr;

namespace {
using API = Common::Util::PlatformAPI;
std::vector<Value> S(std::initializer_list<const char*> texts)
{
    std::vector<Value> out;
    for (const char* t : texts) out.emplace_back(std::string(t));
    return out;
}
} // namespace

// Each operation reaches one method of one class with its arguments in order.
TEST_F(PlatformApiTest, OperationsCallTheirAndroidMethodWithArgumentsInOrder)
{
    struct Case {
        std::function<void()> call;
        const char* cls;
        const char* method;
        std::vector<Value> args;
    };
    const char* A = kAndroidApiClass;
    const char* K = kAndroidApiSdkClass;
    auto withInt = [](std::vector<Value> v, int32_t i) {
        v.emplace_back(i);
        return v;
    };
    const std::vector<Case> cases = {
        {[] { API::CopyTextToClipboard("c"); }, A, "CopyTextToClipboard", S({"c"})},
        {[] { API::IsOsInitFinished(); }, A, "IsOsInitFinished", {}},
        {[] { API::OpenSendSMSView("body", "10086"); }, A, "SendSMS", S({"body", "10086"})},
        {[] { API::IsSDCardExist(); }, A, "IsSDCardExist", {}},
        {[] { API::GetSDCard(); }, A, "GetSDResPath", {}},
        {[] { API::GetNetStatusName(); }, A, "GetNetStatusName", {}},
        {[] { API::GetSelfPackageName(); }, A, "GetSelfPackageName", {}},
        {[] { API::GetAppName(); }, A, "GetAppName", {}},
        {[] { API::GetOsVersion(); }, A, "GetOsVersion", {}},
        {[] { API::GetOsTypeName(); }, A, "GetDeviceUserName", {}},
        {[] { API::GetNetWorkOperator(); }, A, "GetNetWorkOperator", {}},
        {[] { API::OpenBrowser("http://u"); }, A, "OpenBrowser", S({"http://u"})},
        {[] { API::GetPhoneNum(); }, A, "GetPhoneNum", {}},
        {[] { API::CopyModelToSdcard("a/m.bin", "/x/m.bin"); }, A, "CopyModelToSdcard", S({"a/m.bin", "/x/m.bin"})},
        {[] { API::UpdateApkByUrl("http://apk"); }, A, "UpdateApkByUrl", S({"http://apk"})},
        {[] { API::GameShare("t", "img", "title", "text", "dl", "app", 9); }, A, "GameShare",
         S({"t", "img", "title", "text", "dl", "app", "", ""})},
        {[] { API::SetCallBack("Obj", "Fn"); }, A, "SetCallBack", S({"Obj", "Fn"})},
        {[] { API::StartVibrator(250); }, A, "StartVibrator", {int32_t{250}}},
        {[] { API::GetSelfAppVersion(); }, A, "GetSelfVersion", {}},
        {[] { API::InstallApp("/x/new.apk"); }, A, "InstallApp", S({"/x/new.apk"})},
        {[] { API::IsNotch(); }, A, "IsNotch", {}},
        {[] { API::GetNotSafeArea(); }, A, "GetNotSafeArea", {}},
        {[] { API::GetOAID(); }, A, "GetOAID", {}},
        {[] { API::RestartGame(); }, A, "RestartGame", {}},
        {[] { API::GetDeviceMessage(); }, A, "GetDeviceMessage", {}},
        {[] { API::StartMarket("m"); }, A, "StartMarket", S({"m"})},
        {[] { API::OpenAppPage("1", "2", "3", "4"); }, K, "OpenAppPage", S({"1", "2", "3", "4"})},
        {[] { API::OsPyyy("code", "user", "extra", "type", "6", 2); }, K, "sdkPay",
         withInt(S({"code", "user", "extra", "type", "6"}), 2)},
        {[] { API::SdkCommand("c", "2", "3", "4", "5"); }, K, "sdkCommand", S({"c", "2", "3", "4", "5"})},
        {[] { API::SdkLogin("l", "2", "3", "4", "5"); }, K, "sdkLogin", S({"l", "2", "3", "4", "5"})},
        {[] { API::CallBackGetOrderIdEnd("o1"); }, K, "CallBackGetOrderIdEnd", S({"o1"})},
        {[] { API::GetAgentID(); }, K, "GetAgentID", {}},
        {[] { API::GetCompanyID(); }, K, "GetCompanyID", {}},
        {[] { API::ReportAccountRegister("r"); }, K, "ReportAccountRegister", S({"r"})},
        {[] { API::ReportAccountLogin("r"); }, K, "ReportAccountLogin", S({"r"})},
        {[] { API::ReportAccountInfull("r"); }, K, "ReportAccountInfull", S({"r"})},
        {[] { API::ReportUserBindMobile("139"); }, K, "ReportUserBindMobile", S({"139"})},
        {[] { API::ReportAdEvent("r"); }, K, "ReportAdEvent", S({"r"})},
        {[] { API::ReportCustomEvent("r"); }, K, "ReportCustomEvent", S({"r"})},
        {[] { API::ReportOrionEvent("r"); }, K, "ReportOrionEvent", S({"r"})},
        {[] { API::ReportEventUserSet("r"); }, K, "ReportEventUserSet", S({"r"})},
        {[] { API::ReportGameRoleInfo("r"); }, K, "ReportGameRoleInfo", S({"r"})},
        {[] { API::ReportUserIdentity(); }, K, "ReportUserIdentity", {}},
        {[] { API::ReportUserLogout(); }, K, "ReportUserLogout", {}},
        {[] { API::ReportAppExitEvent(); }, K, "ReportAppExitEvent", {}},
        {[] { API::ReportResDownloadEvent(false); }, K, "ReportResDownloadEvent", {false}},
        {[] { API::GetApkDownloadUrl(); }, K, "GetApkDownloadUrl", {}},
        {[] { API::SdkRealName("n"); }, K, "sdkRealName", S({"n"})},
        {[] { API::SdkZFBRealName("n"); }, K, "SdkZFBRealName", S({"n"})},
        {[] { API::CloseGooglePay("r", "2", "3", "4", "5"); }, K, "closeGooglePay", S({"r", "2", "3", "4", "5"})},
        {[] { API::GetTraditionalText("x"); }, K, "GetTraditionalText", S({"x"})},
    };
    for (const auto& c : cases) {
        device().ClearCallLog();
        c.call();
        const auto log = device().CallLog();
        ASSERT_EQ(log.size(), 1u) << c.method;
        EXPECT_EQ(log[0].className, c.cls) << c.method;
        EXPECT_EQ(log[0].method, c.method);
        EXPECT_EQ(log[0].args, c.args) << c.method;
    }
}

TEST_F(PlatformApiTest, ResultsComeBackConverted)
{
    auto& s = device().Settings();
    s.deviceUserName = "Phone Z";
    s.notSafeArea = 64;
    s.companyId = 2;
    s.sdk.sdkLogin = "{\"token\":\"t\"}";
    EXPECT_EQ(API::GetOsTypeName(), "Phone Z");
    EXPECT_EQ(API::GetNotSafeArea(), 64);
    EXPECT_EQ(API::GetCompanyID(), 2);
    EXPECT_EQ(API::SdkLogin("wx", "", "", "", ""), "{\"token\":\"t\"}");
    EXPECT_EQ(API::GetTraditionalText("发现新版本，请更新"), "發現新版本，請更新");
    EXPECT_TRUE(API::OpenSendSMSView("a", "b"));
    EXPECT_TRUE(API::ExitGame());
    EXPECT_TRUE(engine::Application::quitRequested());

    // Only the text "1" means the phone can send SMS.
    for (const auto& [answer, expected] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"0", false}, {"", false}, {"true", false}, {" 1", false}, {"11", false}}) {
        device().SetHandler(kAndroidApiClass, "CanSendSMS", [answer = answer](const std::vector<Value>&) -> Value {
            return answer;
        });
        EXPECT_EQ(API::CanSendSMS(), expected) << "answer '" << answer << "'";
    }
}

TEST_F(PlatformApiTest, AndroidFailuresReachTheCaller)
{
    device().RemoveHandler(kAndroidApiClass, "GetAppName");
    try {
        API::GetAppName();
        FAIL() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_THAT(e.what(), HasSubstr("NoSuchMethodError: com.kelpfin.bridge.AndroidApi.GetAppName"));
    }

    device().SetHandler(kAndroidApiSdkClass, "sdkPay", [](const std::vector<Value>&) -> Value {
        throw JavaException("java.lang.IllegalStateException: pay service down");
    });
    EXPECT_THROW(API::OsPyyy("c", "u", "e", "t", "1", 0), JavaException);

    // An answer of the wrong type is a failure too, never a silent default.
    device().SetHandler(kAndroidApiSdkClass, "GetAgentID", [](const std::vector<Value>&) -> Value { return "12"; });
    EXPECT_THROW(API::GetAgentID(), JavaException);
}

TEST_F(PlatformApiTest, ConsentGatesTheMacAddress)
{
    device().Settings().macAddress = "aa:bb:cc";
    EXPECT_EQ(API::GetMacAddress(), "");
    giveConsent(2); // only the value 1 is consent
    EXPECT_EQ(API::GetMacAddress(), "");
    EXPECT_EQ(callsOf("GetMacAddr"), 0u);

    giveConsent();
    EXPECT_EQ(API::GetMacAddress(), "aa:bb:cc");
    device().Settings().macAddress = "changed";
    EXPECT_EQ(API::GetMacAddress(), "aa:bb:cc");
    EXPECT_EQ(callsOf("GetMacAddr"), 1u);
}

TEST_F(PlatformApiTest, EmptyMacAddressReadsAsNullAndIsAskedAgain)
{
    giveConsent();
    device().Settings().macAddress = "";
    EXPECT_EQ(API::GetMacAddress(), "null");
    EXPECT_EQ(API::GetMacAddress(), "null");
    EXPECT_EQ(callsOf("GetMacAddr"), 2u);
    device().Settings().macAddress = "aa:bb:cc";
    EXPECT_EQ(API::GetMacAddress(), "aa:bb:cc");
    EXPECT_EQ(API::GetMacAddress(), "aa:bb:cc");
    EXPECT_EQ(callsOf("GetMacAddr"), 3u);
}

TEST_F(PlatformApiTest, ConsentGatesTheImsiWhichIsAskedOnEveryCall)
{
    device().Settings().imsi = "460-1";
    EXPECT_EQ(API::GetIMSI(), "");
    EXPECT_EQ(callsOf("GetIMSI"), 0u);

    giveConsent();
    EXPECT_EQ(API::GetIMSI(), "460-1");
    device().Settings().imsi = "460-2";
    EXPECT_EQ(API::GetIMSI(), "460-2");
    EXPECT_EQ(callsOf("GetIMSI"), 2u);

    // Consent withdrawn: the last answer stays, the phone is not asked.
    giveConsent(0);
    EXPECT_EQ(API::GetIMSI(), "460-2");
    EXPECT_EQ(callsOf("GetIMSI"), 2u);
}

TEST_F(PlatformApiTest, CommandLineIsFetchedOnce)
{
    device().Settings().cmdline = "";
    EXPECT_EQ(API::ReadCmdline(), "");
    device().Settings().cmdline = "--later";
    EXPECT_EQ(API::ReadCmdline(), "");
    EXPECT_EQ(callsOf("GetCmdLine"), 1u);
}

TEST_F(PlatformApiTest, OpenWebViewTurnsTheScreenAndThePhoneAnswersWebViewClose)
{
    API::SetCallBack("AppMain", "HandleSdkNativeEvent");
    EXPECT_EQ(API::lastScreenOrientation, 0);

    engine::Screen::setOrientation(engine::ScreenOrientation::LandscapeRight);
    API::OpenWebView("https://h2/service_tw.html?", "", false);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_EQ(API::lastScreenOrientation, static_cast<int>(engine::ScreenOrientation::LandscapeRight));
    EXPECT_TRUE(logged("Log: OpenWebView last orientation:LandscapeRight"));
    EXPECT_TRUE(logged("Log: OpenWebView: https://h2/service_tw.html?"));

    API::OpenWebView("https://h1/privacy.html?", "Privacy", true);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(API::lastScreenOrientation, static_cast<int>(engine::ScreenOrientation::Portrait));

    const auto calls = device().CallsOf(kAndroidApiClass, "OpenWebView");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, S({"https://h2/service_tw.html?", "", "0"}));
    EXPECT_EQ(calls[1].args, S({"https://h1/privacy.html?", "Privacy", "1"}));
    EXPECT_EQ(posted, (std::vector<platformapitest::Posted>{{"AppMain", "HandleSdkNativeEvent", "WebViewClose"},
                                                            {"AppMain", "HandleSdkNativeEvent", "WebViewClose"}}));
}

TEST_F(PlatformApiTest, PermissionAnswers)
{
    API::SetCallBack("AppMain", "HandleSdkNativeEvent");
    API::RequestPermissions();
    EXPECT_EQ(posted.back().text, "nativeCallBackAuthorityPermission");
    EXPECT_FALSE(API::g_bAuthorityComplete) << "the flag belongs to the receiver of the message";

    EXPECT_TRUE(API::RequestSinglePermission("android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_EQ(posted.size(), 1u);

    device().Settings().permissions.granted = {};
    device().Settings().permissions.refusedCode = 3;
    device().Settings().permissions.refusedText = "需要存储权限";
    EXPECT_FALSE(API::RequestSinglePermission("android.permission.WRITE_EXTERNAL_STORAGE"));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted.back().text, "nativeCallBackSinglePermission|android.permission.WRITE_EXTERNAL_STORAGE|3|需要存储权限");
}

TEST_F(PlatformApiTest, HideKeyboardCallsThePhoneOnlyWhileTheKeyboardShows)
{
    API::HideKeyboard();
    EXPECT_EQ(callsOf("HideKeyboard"), 0u);
    engine::TouchScreenKeyboard::SetVisible(true);
    API::HideKeyboard();
    EXPECT_EQ(callsOf("HideKeyboard"), 1u);
}

TEST_F(PlatformApiTest, UpdateApkByUrlIsForwardedOnAndroidOnly)
{
    engine::Application::setPlatform(engine::RuntimePlatform::DesktopPlayer);
    API::UpdateApkByUrl("http://apk");
    EXPECT_EQ(callsOf("UpdateApkByUrl"), 0u);
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    API::UpdateApkByUrl("http://apk");
    EXPECT_EQ(callsOf("UpdateApkByUrl"), 1u);
}
