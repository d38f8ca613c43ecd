#include "core/platform/platform_api.h"

#include "core/platform/platform_api_android.h"
#include "platform/engine/application.h"
#include "platform/engine/keyboard.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/sys/paths.h"

#include <fmt/format.h>

#include <string_view>

namespace Common::Util {
namespace {

using UserFobidden::PlatformAPI_Android;

constexpr const char* kAuthorityAgreeKey = "key_authority_agree_20220218";

bool hasConsent() { return engine::PlayerPrefs::GetInt(kAuthorityAgreeKey) == 1; }

// A file name of a downloaded list must stay below the folder it is placed in: relative, no ".." segment,
// no backslash, no control character; placed in a URL it must not bring its own query, fragment or
// escapes either.
bool isSafeFileName(std::string_view name, bool inUrl)
{
    if (!sys::IsRelativeName(name)) return false;
    return !inUrl || name.find_first_of("?#%") == std::string_view::npos;
}

void refuse(const char* operation, std::string_view file)
{
    engine::Debug::LogError(fmt::format("PlatformAPI.{}: refused file name \"{}\" (it would leave the download folder "
                                        "or change the request)",
                                        operation, sys::Printable(file)));
}

void refuseModule(const char* operation, std::string_view module)
{
    engine::Debug::LogError(fmt::format("PlatformAPI.{}: refused module name \"{}\" (it would leave the download folder)",
                                        operation, sys::Printable(module)));
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

} // namespace

// --- Device and application -------------------------------------------------------------------------

void PlatformAPI::CopyTextToClipboard(const std::string& content) { PlatformAPI_Android::_CopyTextToClipboard(content); }
bool PlatformAPI::ExitGame() { return PlatformAPI_Android::_ExitGame(); }
bool PlatformAPI::IsOsInitFinished() { return PlatformAPI_Android::_IsOsInitFinished(); }
bool PlatformAPI::CanSendSMS() { return PlatformAPI_Android::_CanSendSMS(); }

bool PlatformAPI::OpenSendSMSView(const std::string& szContent, const std::string& szTarget)
{
    return PlatformAPI_Android::_OpenSendSMSView(szContent, szTarget);
}

void PlatformAPI::OpenWebView(const std::string& strURL, const std::string& strTitleName, bool bLandscape)
{
    const engine::ScreenOrientation current = engine::Screen::orientation();
    engine::Debug::Log(std::string("OpenWebView last orientation:") + engine::ScreenOrientationName(current));
    lastScreenOrientation = static_cast<int>(current);
    engine::Screen::setOrientation(bLandscape ? engine::ScreenOrientation::LandscapeLeft
                                              : engine::ScreenOrientation::Portrait);
    PlatformAPI_Android::_OpenWebView(strURL, strTitleName, bLandscape);
}

bool PlatformAPI::IsSDCardExist() { return PlatformAPI_Android::_IsSDCardExist(); }
std::string PlatformAPI::GetSDCard() { return PlatformAPI_Android::_GetSDCardRootPath(); }
std::string PlatformAPI::GetNetStatusName() { return PlatformAPI_Android::_GetNetStatusName(); }

std::string PlatformAPI::GetMacAddress()
{
    if (hasConsent() && g_strMacAddress.empty()) {
        g_strMacAddress = PlatformAPI_Android::_GetMacAddress();
        // An empty answer reads as "null" but is not kept, so the next call asks again.
        if (g_strMacAddress.empty()) return "null";
    }
    return g_strMacAddress;
}

std::string PlatformAPI::GetIMSI()
{
    if (hasConsent()) g_strIMSI = PlatformAPI_Android::_GetIMSI();
    return g_strIMSI;
}

std::string PlatformAPI::GetSelfPackageName() { return PlatformAPI_Android::_GetSelfPackageName(); }
std::string PlatformAPI::GetAppName() { return PlatformAPI_Android::_GetAppName(); }
std::string PlatformAPI::GetOsVersion() { return PlatformAPI_Android::_GetOsVersion(); }
std::string PlatformAPI::GetOsTypeName() { return PlatformAPI_Android::_GetOsTypeName(); }
std::string PlatformAPI::GetNetWorkOperator() { return PlatformAPI_Android::GetNetWorkOperator(); }
void PlatformAPI::OpenBrowser(const std::string& szUrl) { PlatformAPI_Android::_OpenBrowser(szUrl); }
std::string PlatformAPI::GetPhoneNum() { return PlatformAPI_Android::_GetPhoneNum(); }

std::string PlatformAPI::ReadCmdline()
{
    if (!g_strCmdline) g_strCmdline = PlatformAPI_Android::_GetCmdline();
    return *g_strCmdline;
}

bool PlatformAPI::CopyModelToSdcard(const std::string& assetPath, const std::string& sdPath)
{
    return PlatformAPI_Android::_CopyModelToSdcard(assetPath, sdPath);
}

void PlatformAPI::UpdateApkByUrl(const std::string& strPath)
{
    if (engine::Application::platform() == engine::RuntimePlatform::Android) PlatformAPI_Android::_UpdateApkByUrl(strPath);
}

void PlatformAPI::GameShare(const std::string& strShareType, const std::string& strImageURL, const std::string& strTitle,
                            const std::string& strSharedText, const std::string& strDownloadUrl,
                            const std::string& strAppId, int iIconIndexPlus)
{
    PlatformAPI_Android::_GameShare(strShareType, strImageURL, strTitle, strSharedText, strDownloadUrl, strAppId);
}

void PlatformAPI::SetCallBack(const std::string& strGO, const std::string& strFunc)
{
    PlatformAPI_Android::_SetCallBack(strGO, strFunc);
}

void PlatformAPI::StartVibrator(int vibTimeLen) { PlatformAPI_Android::_StartVibrator(vibTimeLen); }
std::string PlatformAPI::GetSelfAppVersion() { return PlatformAPI_Android::_GetSelfAppVersion(); }
void PlatformAPI::InstallApp(const std::string& strPath) { PlatformAPI_Android::_InstallApp(strPath); }
bool PlatformAPI::IsNotch() { return PlatformAPI_Android::_IsNotch(); }
int PlatformAPI::GetNotSafeArea() { return PlatformAPI_Android::_GetNotSafeArea(); }
std::string PlatformAPI::GetOAID() { return PlatformAPI_Android::_GetOAID(); }
void PlatformAPI::RestartGame() { PlatformAPI_Android::_RestartGame(); }
std::string PlatformAPI::GetDeviceMessage() { return PlatformAPI_Android::_GetDeviceMessage(); }
void PlatformAPI::StartMarket(const std::string& strMarket) { PlatformAPI_Android::_StartMarket(strMarket); }

// --- Channel SDK -------------------------------------------------------------------------------------

void PlatformAPI::OpenAppPage(const std::string& P1, const std::string& P2, const std::string& P3, const std::string& P4)
{
    PlatformAPI_Android::_OpenAppPage(P1, P2, P3, P4);
}

std::string PlatformAPI::OsPyyy(const std::string& strPayCode, const std::string& strUserName,
                                const std::string& strExtra, const std::string& strPayType,
                                const std::string& strPayPrice, int iInfullType)
{
    return PlatformAPI_Android::_OsPyyy(strPayCode, strUserName, strExtra, strPayType, strPayPrice, iInfullType);
}

std::string PlatformAPI::SdkCommand(const std::string& strCommand, const std::string& P2, const std::string& P3,
                                    const std::string& P4, const std::string& P5)
{
    return PlatformAPI_Android::_SdkCommand(strCommand, P2, P3, P4, P5);
}

std::string PlatformAPI::SdkLogin(const std::string& strLoginType, const std::string& P2, const std::string& P3,
                                  const std::string& P4, const std::string& P5)
{
    return PlatformAPI_Android::_SdkLogin(strLoginType, P2, P3, P4, P5);
}

void PlatformAPI::CallBackGetOrderIdEnd(const std::string& strOrderId)
{
    PlatformAPI_Android::_CallBackGetOrderIdEnd(strOrderId);
}

int PlatformAPI::GetAgentID() { return PlatformAPI_Android::_GetAgentID(); }
int PlatformAPI::GetCompanyID() { return PlatformAPI_Android::_GetCompanyID(); }
void PlatformAPI::RequestPermissions() { PlatformAPI_Android::_RequestPermissions(); }

bool PlatformAPI::RequestSinglePermission(const std::string& permission)
{
    return PlatformAPI_Android::_RequestSinglePermission(permission);
}

void PlatformAPI::ReportAccountRegister(const std::string& content) { PlatformAPI_Android::_ReportAccountRegister(content); }
void PlatformAPI::ReportAccountLogin(const std::string& content) { PlatformAPI_Android::_ReportAccountLogin(content); }
void PlatformAPI::ReportAccountInfull(const std::string& content) { PlatformAPI_Android::_ReportAccountInfull(content); }
void PlatformAPI::ReportUserBindMobile(const std::string& mobile) { PlatformAPI_Android::_ReportUserBindMobile(mobile); }
void PlatformAPI::ReportAdEvent(const std::string& content) { PlatformAPI_Android::_ReportAdEvent(content); }
void PlatformAPI::ReportCustomEvent(const std::string& content) { PlatformAPI_Android::_ReportCustomEvent(content); }
void PlatformAPI::ReportOrionEvent(const std::string& message) { PlatformAPI_Android::_ReportOrionEvent(message); }
void PlatformAPI::ReportEventUserSet(const std::string& message) { PlatformAPI_Android::_ReportEventUserSet(message); }
void PlatformAPI::ReportGameRoleInfo(const std::string& message) { PlatformAPI_Android::_ReportGameRoleInfo(message); }
void PlatformAPI::ReportUserIdentity() { PlatformAPI_Android::_ReportUserIdentity(); }
void PlatformAPI::ReportUserLogout() { PlatformAPI_Android::_ReportUserLogout(); }
void PlatformAPI::ReportAppExitEvent() { PlatformAPI_Android::_ReportAppExitEvent(); }
void PlatformAPI::ReportResDownloadEvent(bool bStart) { PlatformAPI_Android::_ReportResDownloadEvent(bStart); }
std::string PlatformAPI::GetApkDownloadUrl() { return PlatformAPI_Android::_GetApkDownloadUrl(); }
std::string PlatformAPI::SdkRealName(const std::string& content) { return PlatformAPI_Android::_SdkRealName(content); }
std::string PlatformAPI::SdkZFBRealName(const std::string& content) { return PlatformAPI_Android::_SdkZFBRealName(content); }

std::string PlatformAPI::CloseGooglePay(const std::string& strResult, const std::string& P2, const std::string& P3,
                                        const std::string& P4, const std::string& P5)
{
    return PlatformAPI_Android::_CloseGooglePay(strResult, P2, P3, P4, P5);
}

std::string PlatformAPI::GetTraditionalText(const std::string& text) { return PlatformAPI_Android::_GetTraditionalText(text); }

// --- Answered here -----------------------------------------------------------------------------------

int PlatformAPI::GetPlatformId()
{
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::DesktopPlayer:
    case engine::RuntimePlatform::DesktopEditor: return VELMO_PC;
    case engine::RuntimePlatform::Android: return ANDROID;
    case engine::RuntimePlatform::IPhonePlayer: return IOS;
    case engine::RuntimePlatform::WindowsPhone: return WP;
    default: return VELMO_PC;
    }
}

std::string PlatformAPI::GetStreamAssetsPath() { return engine::Application::streamingAssetsPath() + "/"; }

std::string PlatformAPI::GetAssetDownPath()
{
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::DesktopEditor:
    case engine::RuntimePlatform::IPhonePlayer: return GetSDCard() + "/";
    case engine::RuntimePlatform::DesktopPlayer: return "./Data/";
    default: return engine::Application::persistentDataPath() + "/";
    }
}

std::string PlatformAPI::GetDownPathRoot(const std::string& moduleName)
{
    const std::string root = GetAssetDownPath();
    const std::string path = root + moduleName + "/";
    if (!isSafeFileName(moduleName, false) || !sys::IsInside(root, path)) {
        refuseModule("GetDownPathRoot", moduleName);
        return {};
    }
    return path;
}

std::string PlatformAPI::GetDownPathFull(const std::string& moduleName, const std::string& strFile)
{
    const std::string root = GetAssetDownPath();
    if (!isSafeFileName(moduleName, false)) {
        refuseModule("GetDownPathFull", moduleName);
        return {};
    }
    const std::string path = root + moduleName + "/" + strFile;
    if (!isSafeFileName(strFile, false) || !sys::IsInside(root, path)) {
        refuse("GetDownPathFull", strFile);
        return {};
    }
    return path;
}

std::string PlatformAPI::GetUrlFull(const std::string& strUrl, const std::string& strVersion, const std::string& strFile,
                                    const std::string& strCrc, const std::string& strSuffix, const std::string& buildId)
{
    if (!isSafeFileName(strFile, true)) {
        refuse("GetUrlFull", strFile);
        return {};
    }
    std::string url = fmt::format("{0}/{1}/{2}/{3}{4}?", strUrl, "android", strVersion, strFile, strSuffix);
    // The other parts come from the version answer and the file list: none may add a line to the request.
    for (const std::string* part : {&strUrl, &strVersion, &strCrc, &strSuffix, &buildId})
        if (sys::HasControlCharacter(*part)) {
            engine::Debug::LogError("PlatformAPI.GetUrlFull: refused the address \"" + sys::Printable(url + "bid=" + buildId) +
                                    "\" (it holds a control character)");
            return {};
        }
    replaceAll(url, " ", "%20");
    url += "bid=" + buildId;
    if (strCrc.size() >= 2) url += "&rid=" + strCrc;
    return url;
}

std::string PlatformAPI::GetNewVersionApkPath() { return GetAssetDownPath() + "newversiongame.apk"; }

std::string PlatformAPI::GetSDCardRootPath()
{
    std::string path = GetSDCard();
    return path.empty() ? engine::Application::persistentDataPath() : path;
}

std::string PlatformAPI::GetCheckVersionOsTypeName()
{
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android: return "android";
    case engine::RuntimePlatform::IPhonePlayer: {
        const int w = engine::Screen::width();
        const int h = engine::Screen::height();
        return (w == 1024 && h == 768) || (w == 2048 && h == 1536) ? "iPad" : "iPhone";
    }
    default: return "iPhone";
    }
}

std::string PlatformAPI::GetOsName() { return "android"; }

std::string PlatformAPI::GetNetMode()
{
    switch (engine::Application::internetReachability()) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "GPRS";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "WIFI";
    default: return "NONE";
    }
}

bool PlatformAPI::IsPad()
{
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    return aspect < 1.7f;
}

bool PlatformAPI::IsResolutionScreen()
{
    return int64_t{engine::Screen::width()} * 720 >= int64_t{engine::Screen::height()} * 1560;
}

bool PlatformAPI::IsIphoneX() { return false; }

void PlatformAPI::HideKeyboard()
{
    if (engine::TouchScreenKeyboard::visible()) PlatformAPI_Android::_HideKeyboard();
}

void PlatformAPI::KeychainSave(const std::string& key, const std::string& value) { engine::PlayerPrefs::SetString(key, value); }
std::string PlatformAPI::KeychainGet(const std::string& key) { return engine::PlayerPrefs::GetString(key, ""); }
std::string PlatformAPI::getIPv6(const std::string& ip, const std::string& port) { return ip; }

// --- Other platforms ---------------------------------------------------------------------------------

bool PlatformAPI::CanOpenApp(const std::string&) { return false; }
void PlatformAPI::OpenApp(const std::string&) {}
void PlatformAPI::UniPppy(const std::string&, const std::string&, const std::string&) {}
void PlatformAPI::SetWindowTitle(const std::string&) {}
std::int64_t PlatformAPI::GetHWND() { return 0; }
void PlatformAPI::SendMsg(int, int, int) {}
void PlatformAPI::AppStoreCharge(const std::string&, const std::string&) {}
void PlatformAPI::SendMessageToZK(const std::string&) {}
void PlatformAPI::HookWndProc() {}
void PlatformAPI::UnHookWndProc() {}
void PlatformAPI::FlashWindow() {}
void PlatformAPI::GuideComment() {}
void PlatformAPI::WinExec(const std::string&) {}
void PlatformAPI::KeychainDelete(const std::string&) {}
void PlatformAPI::SetAppleReceiptDataCheckHost(const std::string&) {}
void PlatformAPI::CallbackSendIOSDataEnd(const std::string&) {}
std::string PlatformAPI::GetIOSID() { return {}; }
std::string PlatformAPI::GetIOSIDFV() { return {}; }
void PlatformAPI::ReportEffectiveUserEvent(const std::string&) {}
void PlatformAPI::ReportMediaCustomEvent(const std::string&) {}

void PlatformAPI::ResetForTests()
{
    g_strLocalFileDir = "kelpfin";
    g_bAuthorityComplete = false;
    lastScreenOrientation = 0;
    g_strMacAddress.clear();
    g_strIMSI.clear();
    g_strCmdline.reset();
}

} // namespace Common::Util
