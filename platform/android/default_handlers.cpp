// The default behaviour of the simulated AndroidApi and AndroidApiSdk classes, answering from the device
// settings.
#include "platform/android/device.h"
#include "platform/android/traditional.h"

#include "platform/engine/application.h"
#include "platform/sys/paths.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace android {
namespace {

namespace fs = std::filesystem;
using T = JavaType;
using Args = std::vector<Value>;

const std::string& str(const Args& args, size_t i) { return std::get<std::string>(args[i]); }

std::vector<T> texts(size_t n) { return std::vector<T>(n, T::String); }

// Assets live inside the package: a name that is absolute or climbs out of the packaged root names nothing.
bool isPackagedName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

bool copyAsset(const std::string& asset, const std::string& target)
{
    if (!isPackagedName(asset) || target.empty()) return false;
    const fs::path source = fs::path(engine::Application::streamingAssetsPath()) / asset;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec) || !sys::IsInside(engine::Application::streamingAssetsPath(), source)) return false;
    const fs::path dest(target);
    if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
    fs::copy_file(source, dest, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

} // namespace

void InstallDefaultHandlers(Device& device)
{
    Device* d = &device;
    auto def = [d](const char* cls, const char* method, std::vector<T> params, T result, Device::Handler handler) {
        d->SetHandler(cls, method, std::move(handler), Signature{std::move(params), result});
    };
    auto text = [d](std::string DeviceSettings::*field) {
        return [d, field](const Args&) -> Value { return d->Settings().*field; };
    };
    auto flag = [d](bool DeviceSettings::*field) {
        return [d, field](const Args&) -> Value { return d->Settings().*field; };
    };
    auto number = [d](int32_t DeviceSettings::*field) {
        return [d, field](const Args&) -> Value { return d->Settings().*field; };
    };
    auto sdkText = [d](std::string SdkAnswers::*field) {
        return [d, field](const Args&) -> Value { return d->Settings().sdk.*field; };
    };
    // Methods whose call is all there is to see: the call log holds them.
    auto recorded = [](const Args&) -> Value { return {}; };

    // The splash screen: one instance, from its static getInstance().
    const JavaObject splash = d->NewObject(kSplashScreenClass);
    def(kSplashScreenClass, "getInstance", {}, T::Object, [splash](const Args&) -> Value { return splash; });
    d->SetInstanceHandler(
        kSplashScreenClass, "onHideSplash",
        [d](const JavaObject&, const Args&) -> Value {
            d->SetSplashHidden(true);
            return {};
        },
        Signature{{}, T::Void});

    const char* api = kAndroidApiClass;
    def(api, "CopyTextToClipboard", texts(1), T::Void, [d](const Args& a) -> Value {
        d->SetClipboard(str(a, 0));
        return {};
    });
    def(api, "ExitGame", {}, T::Boolean, [](const Args&) -> Value {
        engine::Application::Quit();
        return true;
    });
    def(api, "IsOsInitFinished", {}, T::Boolean, flag(&DeviceSettings::osInitFinished));
    def(api, "CanSendSMS", {}, T::String,
        [d](const Args&) -> Value { return std::string(d->Settings().canSendSms ? "1" : "0"); });
    def(api, "SendSMS", texts(2), T::Void, recorded);
    def(api, "OpenWebView", texts(3), T::Void, [d](const Args& a) -> Value {
        d->RecordWebView({str(a, 0), str(a, 1), str(a, 2) == "1"});
        if (d->Settings().webViewAutoClose) d->SendMessageToReceiver("WebViewClose");
        return {};
    });
    def(api, "IsSDCardExist", {}, T::Boolean, flag(&DeviceSettings::sdCardExists));
    def(api, "GetSDResPath", {}, T::String,
        [d](const Args&) -> Value { return d->Settings().sdCardExists ? d->SdCardPath() : std::string(); });
    def(api, "GetNetStatusName", {}, T::String, text(&DeviceSettings::netStatusName));
    def(api, "GetMacAddr", {}, T::String, text(&DeviceSettings::macAddress));
    def(api, "GetIMSI", {}, T::String, text(&DeviceSettings::imsi));
    def(api, "GetSelfPackageName", {}, T::String, text(&DeviceSettings::packageName));
    def(api, "GetAppName", {}, T::String, text(&DeviceSettings::appName));
    def(api, "GetOsVersion", {}, T::String, text(&DeviceSettings::osVersion));
    def(api, "GetDeviceUserName", {}, T::String, text(&DeviceSettings::deviceUserName));
    def(api, "GetNetWorkOperator", {}, T::String, text(&DeviceSettings::networkOperator));
    def(api, "OpenBrowser", texts(1), T::Void, recorded);
    def(api, "GetPhoneNum", {}, T::String, text(&DeviceSettings::phoneNumber));
    def(api, "GetCmdLine", {}, T::String, text(&DeviceSettings::cmdline));
    def(api, "CopyModelToSdcard", texts(2), T::Boolean,
        [](const Args& a) -> Value { return copyAsset(str(a, 0), str(a, 1)); });
    def(api, "UpdateApkByUrl", texts(1), T::Void, recorded);
    def(api, "GameShare", texts(8), T::Void, recorded);
    def(api, "SetCallBack", texts(2), T::Void, [d](const Args& a) -> Value {
        d->SetReceiver(str(a, 0), str(a, 1));
        return {};
    });
    def(api, "StartVibrator", {T::Int}, T::Void, recorded);
    def(api, "GetSelfVersion", {}, T::String, text(&DeviceSettings::appVersion));
    def(api, "InstallApp", texts(1), T::Void, [d](const Args& a) -> Value {
        std::error_code ec;
        d->RecordInstall({str(a, 0), fs::is_regular_file(str(a, 0), ec)});
        return {};
    });
    def(api, "IsNotch", {}, T::Boolean, flag(&DeviceSettings::isNotch));
    def(api, "GetNotSafeArea", {}, T::Int, number(&DeviceSettings::notSafeArea));
    def(api, "GetOAID", {}, T::String, text(&DeviceSettings::oaid));
    def(api, "RestartGame", {}, T::Void, recorded);
    def(api, "GetDeviceMessage", {}, T::String, text(&DeviceSettings::deviceMessage));
    def(api, "StartMarket", texts(1), T::Void, recorded);
    def(api, "HideKeyboard", {}, T::Void, recorded);

    const char* sdk = kAndroidApiSdkClass;
    def(sdk, "OpenAppPage", texts(4), T::Void, recorded);
    std::vector<T> payParams = texts(5);
    payParams.push_back(T::Int);
    def(sdk, "sdkPay", payParams, T::String, sdkText(&SdkAnswers::sdkPay));
    def(sdk, "sdkCommand", texts(5), T::String, sdkText(&SdkAnswers::sdkCommand));
    def(sdk, "sdkLogin", texts(5), T::String, sdkText(&SdkAnswers::sdkLogin));
    def(sdk, "CallBackGetOrderIdEnd", texts(1), T::Void, recorded);
    def(sdk, "GetAgentID", {}, T::Int, number(&DeviceSettings::agentId));
    def(sdk, "GetCompanyID", {}, T::Int, number(&DeviceSettings::companyId));
    def(sdk, "RequestPermissions", {}, T::Void, [d](const Args&) -> Value {
        if (d->Settings().sendAuthorityCallback) d->SendMessageToReceiver("nativeCallBackAuthorityPermission");
        return {};
    });
    def(sdk, "RequestSinglePermission", texts(1), T::Boolean, [d](const Args& a) -> Value {
        const std::string& permission = str(a, 0);
        const PermissionSettings& p = d->Settings().permissions;
        if (std::find(p.granted.begin(), p.granted.end(), permission) != p.granted.end()) return true;
        d->SendMessageToReceiver("nativeCallBackSinglePermission|" + permission + "|" + std::to_string(p.refusedCode) +
                                 "|" + p.refusedText);
        return false;
    });
    for (const char* report : {"ReportAccountRegister", "ReportAccountLogin", "ReportAccountInfull",
                               "ReportUserBindMobile", "ReportAdEvent", "ReportCustomEvent", "ReportOrionEvent",
                               "ReportEventUserSet", "ReportGameRoleInfo"})
        def(sdk, report, texts(1), T::Void, recorded);
    for (const char* report : {"ReportUserIdentity", "ReportUserLogout", "ReportAppExitEvent"})
        def(sdk, report, {}, T::Void, recorded);
    def(sdk, "ReportResDownloadEvent", {T::Boolean}, T::Void, recorded);
    def(sdk, "GetApkDownloadUrl", {}, T::String, text(&DeviceSettings::apkDownloadUrl));
    def(sdk, "sdkRealName", texts(1), T::String, sdkText(&SdkAnswers::sdkRealName));
    def(sdk, "SdkZFBRealName", texts(1), T::String, sdkText(&SdkAnswers::SdkZFBRealName));
    def(sdk, "closeGooglePay", texts(5), T::String, sdkText(&SdkAnswers::closeGooglePay));
    def(sdk, "GetTraditionalText", texts(1), T::String, [](const Args& a) -> Value {
        try {
            return ToTraditional(str(a, 0));
        } catch (const std::runtime_error& e) {
            throw JavaException(std::string("java.lang.RuntimeException: ") + e.what());
        }
    });
}

} // namespace android
