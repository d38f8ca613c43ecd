#include "core/platform/platform_api_android.h"

#include "platform/android/java_class.h"
#include "platform/engine/log.h"

namespace UserFobidden {
namespace {

android::JavaClass api(const std::string& name) { return android::JavaClass(name); }

} // namespace

const std::string PlatformAPI_Android::g_strAndroidApiClass = android::kAndroidApiClass;
const std::string PlatformAPI_Android::g_strAndroidApiSdkClass = android::kAndroidApiSdkClass;

void PlatformAPI_Android::_CopyTextToClipboard(const std::string& content)
{
    api(g_strAndroidApiClass).CallStatic("CopyTextToClipboard", content);
}

bool PlatformAPI_Android::_ExitGame() { return api(g_strAndroidApiClass).CallStatic<bool>("ExitGame"); }

bool PlatformAPI_Android::_IsOsInitFinished() { return api(g_strAndroidApiClass).CallStatic<bool>("IsOsInitFinished"); }

bool PlatformAPI_Android::_CanSendSMS() { return api(g_strAndroidApiClass).CallStatic<std::string>("CanSendSMS") == "1"; }

bool PlatformAPI_Android::_OpenSendSMSView(const std::string& szContent, const std::string& szTarget)
{
    api(g_strAndroidApiClass).CallStatic("SendSMS", szContent, szTarget);
    return true;
}

void PlatformAPI_Android::_OpenWebView(const std::string& strURL, const std::string& strTitleName, bool bLandscape)
{
    engine::Debug::Log("OpenWebView: " + strURL);
    api(g_strAndroidApiClass).CallStatic("OpenWebView", strURL, strTitleName, bLandscape ? "1" : "0");
}

bool PlatformAPI_Android::_IsSDCardExist() { return api(g_strAndroidApiClass).CallStatic<bool>("IsSDCardExist"); }

std::string PlatformAPI_Android::_GetSDCardRootPath()
{
    return api(g_strAndroidApiClass).CallStatic<std::string>("GetSDResPath");
}

std::string PlatformAPI_Android::_GetNetStatusName()
{
    return api(g_strAndroidApiClass).CallStatic<std::string>("GetNetStatusName");
}

std::string PlatformAPI_Android::_GetMacAddress() { return api(g_strAndroidApiClass).CallStatic<std::string>("GetMacAddr"); }

std::string PlatformAPI_Android::_GetIMSI() { return api(g_strAndroidApiClass).CallStatic<std::string>("GetIMSI"); }

std::string PlatformAPI_Android::_GetSelfPackageName()
{
    return api(g_strAndroidApiClass).CallStatic<std::string>("GetSelfPackageName");
}

std::string PlatformAPI_Android::_GetAppName() { return api(g_strAndroidApiClass).CallStatic<std::string>("GetAppName"); }

std::string PlatformAPI_Android::_GetOsVersion() { return api(g_strAndroidApiClass).CallStatic<std::string>("GetOsVersion"); }

std::string PlatformAPI_Android::_GetOsTypeName()
{
    return api(g_strAndroidApiClass).CallStatic<std::string>("GetDeviceUserName");
}

std::string PlatformAPI_Android::GetNetWorkOperator()
{
    return api(g_strAndroidApiClass).CallStatic<std::string>("GetNetWorkOperator");
}

void PlatformAPI_Android::_OpenBrowser(const std::string& szUrl) { api(g_strAndroidApiClass).CallStatic("OpenBrowser", szUrl); }

std::string PlatformAPI_Android::_GetPhoneNum() { return api(g_strAndroidApiClass).CallStatic<std::string>("GetPhoneNum"); }

std::string PlatformAPI_Android::_GetCmdline() { return api(g_strAndroidApiClass).CallStatic<std::string>("GetCmdLine"); }

bool PlatformAPI_Android::_CopyModelToSdcard(const std::string& assetPath, const std::string& sdPath)
{
    return api(g_strAndroidApiClass).CallStatic<bool>("CopyModelToSdcard", assetPath, sdPath);
}

void PlatformAPI_Android::_UpdateApkByUrl(const std::string& strPath)
{
    api(g_strAndroidApiClass).CallStatic("UpdateApkByUrl", strPath);
}

void PlatformAPI_Android::_GameShare(const std::string& strShareType, const std::string& strImageURL,
                                     const std::string& strTitle, const std::string& strSharedText,
                                     const std::string& strDownloadUrl, const std::string& strAppId)
{
    // The last two texts are the application key and its address, which this build does not carry.
    api(g_strAndroidApiClass)
        .CallStatic("GameShare", strShareType, strImageURL, strTitle, strSharedText, strDownloadUrl, strAppId, "", "");
}

void PlatformAPI_Android::_SetCallBack(const std::string& strGO, const std::string& strFunc)
{
    api(g_strAndroidApiClass).CallStatic("SetCallBack", strGO, strFunc);
}

void PlatformAPI_Android::_StartVibrator(int vibTimeLen)
{
    api(g_strAndroidApiClass).CallStatic("StartVibrator", static_cast<int32_t>(vibTimeLen));
}

std::string PlatformAPI_Android::_GetSelfAppVersion()
{
    return api(g_strAndroidApiClass).CallStatic<std::string>("GetSelfVersion");
}

void PlatformAPI_Android::_InstallApp(const std::string& strPath) { api(g_strAndroidApiClass).CallStatic("InstallApp", strPath); }

bool PlatformAPI_Android::_IsNotch() { return api(g_strAndroidApiClass).CallStatic<bool>("IsNotch"); }

int PlatformAPI_Android::_GetNotSafeArea() { return api(g_strAndroidApiClass).CallStatic<int32_t>("GetNotSafeArea"); }

std::string PlatformAPI_Android::_GetOAID() { return api(g_strAndroidApiClass).CallStatic<std::string>("GetOAID"); }

void PlatformAPI_Android::_RestartGame() { api(g_strAndroidApiClass).CallStatic("RestartGame"); }

std::string PlatformAPI_Android::_GetDeviceMessage()
{
    return api(g_strAndroidApiClass).CallStatic<std::string>("GetDeviceMessage");
}

void PlatformAPI_Android::_StartMarket(const std::string& strMarket)
{
    api(g_strAndroidApiClass).CallStatic("StartMarket", strMarket);
}

void PlatformAPI_Android::_HideKeyboard() { api(g_strAndroidApiClass).CallStatic("HideKeyboard"); }

void PlatformAPI_Android::_OpenAppPage(const std::string& P1, const std::string& P2, const std::string& P3,
                                       const std::string& P4)
{
    api(g_strAndroidApiSdkClass).CallStatic("OpenAppPage", P1, P2, P3, P4);
}

std::string PlatformAPI_Android::_OsPyyy(const std::string& strPayCode, const std::string& strUserName,
                                         const std::string& strExtra, const std::string& strPayType,
                                         const std::string& strPayPrice, int iInfullType)
{
    return api(g_strAndroidApiSdkClass)
        .CallStatic<std::string>("sdkPay", strPayCode, strUserName, strExtra, strPayType, strPayPrice,
                                 static_cast<int32_t>(iInfullType));
}

std::string PlatformAPI_Android::_SdkCommand(const std::string& strCommand, const std::string& P2, const std::string& P3,
                                             const std::string& P4, const std::string& P5)
{
    return api(g_strAndroidApiSdkClass).CallStatic<std::string>("sdkCommand", strCommand, P2, P3, P4, P5);
}

std::string PlatformAPI_Android::_SdkLogin(const std::string& strLoginType, const std::string& P2, const std::string& P3,
                                           const std::string& P4, const std::string& P5)
{
    return api(g_strAndroidApiSdkClass).CallStatic<std::string>("sdkLogin", strLoginType, P2, P3, P4, P5);
}

void PlatformAPI_Android::_CallBackGetOrderIdEnd(const std::string& strOrderId)
{
    api(g_strAndroidApiSdkClass).CallStatic("CallBackGetOrderIdEnd", strOrderId);
}

int PlatformAPI_Android::_GetAgentID() { return api(g_strAndroidApiSdkClass).CallStatic<int32_t>("GetAgentID"); }

int PlatformAPI_Android::_GetCompanyID() { return api(g_strAndroidApiSdkClass).CallStatic<int32_t>("GetCompanyID"); }

void PlatformAPI_Android::_RequestPermissions() { api(g_strAndroidApiSdkClass).CallStatic("RequestPermissions"); }

bool PlatformAPI_Android::_RequestSinglePermission(const std::string& permission)
{
    return api(g_strAndroidApiSdkClass).CallStatic<bool>("RequestSinglePermission", permission);
}

void PlatformAPI_Android::_ReportAccountRegister(const std::string& content)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportAccountRegister", content);
}

void PlatformAPI_Android::_ReportAccountLogin(const std::string& content)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportAccountLogin", content);
}

void PlatformAPI_Android::_ReportAccountInfull(const std::string& content)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportAccountInfull", content);
}

void PlatformAPI_Android::_ReportUserBindMobile(const std::string& mobile)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportUserBindMobile", mobile);
}

void PlatformAPI_Android::_ReportAdEvent(const std::string& content)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportAdEvent", content);
}

void PlatformAPI_Android::_ReportCustomEvent(const std::string& content)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportCustomEvent", content);
}

void PlatformAPI_Android::_ReportOrionEvent(const std::string& message)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportOrionEvent", message);
}

void PlatformAPI_Android::_ReportEventUserSet(const std::string& message)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportEventUserSet", message);
}

void PlatformAPI_Android::_ReportGameRoleInfo(const std::string& message)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportGameRoleInfo", message);
}

void PlatformAPI_Android::_ReportUserIdentity() { api(g_strAndroidApiSdkClass).CallStatic("ReportUserIdentity"); }

void PlatformAPI_Android::_ReportUserLogout() { api(g_strAndroidApiSdkClass).CallStatic("ReportUserLogout"); }

void PlatformAPI_Android::_ReportAppExitEvent() { api(g_strAndroidApiSdkClass).CallStatic("ReportAppExitEvent"); }

void PlatformAPI_Android::_ReportResDownloadEvent(bool bStart)
{
    api(g_strAndroidApiSdkClass).CallStatic("ReportResDownloadEvent", bStart);
}

std::string PlatformAPI_Android::_GetApkDownloadUrl()
{
    return api(g_strAndroidApiSdkClass).CallStatic<std::string>("GetApkDownloadUrl");
}

std::string PlatformAPI_Android::_SdkRealName(const std::string& content)
{
    return api(g_strAndroidApiSdkClass).CallStatic<std::string>("sdkRealName", content);
}

std::string PlatformAPI_Android::_SdkZFBRealName(const std::string& content)
{
    return api(g_strAndroidApiSdkClass).CallStatic<std::string>("SdkZFBRealName", content);
}

std::string PlatformAPI_Android::_CloseGooglePay(const std::string& strResult, const std::string& P2,
                                                 const std::string& P3, const std::string& P4, const std::string& P5)
{
    return api(g_strAndroidApiSdkClass).CallStatic<std::string>("closeGooglePay", strResult, P2, P3, P4, P5);
}

std::string PlatformAPI_Android::_GetTraditionalText(const std::string& text)
{
    return api(g_strAndroidApiSdkClass).CallStatic<std::string>("GetTraditionalText", text);
}

} // namespace UserFobidden
