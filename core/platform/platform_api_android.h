#pragma once
// The Android side of the platform bridge: one static call of AndroidApi or AndroidApiSdk per operation,
// through a new class handle each time. Failures of the call are raised to the caller.
#include <cstdint>
#include <string>

namespace UserFobidden {

class PlatformAPI_Android {
public:
    static void _CopyTextToClipboard(const std::string& content);
    static bool _ExitGame();
    static bool _IsOsInitFinished();
    static bool _CanSendSMS();
    static bool _OpenSendSMSView(const std::string& szContent, const std::string& szTarget);
    static void _OpenWebView(const std::string& strURL, const std::string& strTitleName, bool bLandscape);
    static bool _IsSDCardExist();
    static std::string _GetSDCardRootPath();
    static std::string _GetNetStatusName();
    static std::string _GetMacAddress();
    static std::string _GetIMSI();
    static std::string _GetSelfPackageName();
    static std::string _GetAppName();
    static std::string _GetOsVersion();
    static std::string _GetOsTypeName();
    static std::string GetNetWorkOperator();
    static void _OpenBrowser(const std::string& szUrl);
    static std::string _GetPhoneNum();
    static std::string _GetCmdline();
    static bool _CopyModelToSdcard(const std::string& assetPath, const std::string& sdPath);
    static void _UpdateApkByUrl(const std::string& strPath);
    static void _GameShare(const std::string& strShareType, const std::string& strImageURL, const std::string& strTitle,
                           const std::string& strSharedText, const std::string& strDownloadUrl,
                           const std::string& strAppId);
    static void _SetCallBack(const std::string& strGO, const std::string& strFunc);
    static void _StartVibrator(int vibTimeLen);
    static std::string _GetSelfAppVersion();
    static void _InstallApp(const std::string& strPath);
    static bool _IsNotch();
    static int _GetNotSafeArea();
    static std::string _GetOAID();
    static void _RestartGame();
    static std::string _GetDeviceMessage();
    static void _StartMarket(const std::string& strMarket);
    static void _HideKeyboard();

    static void _OpenAppPage(const std::string& P1, const std::string& P2, const std::string& P3, const std::string& P4);
    static std::string _OsPyyy(const std::string& strPayCode, const std::string& strUserName, const std::string& strExtra,
                               const std::string& strPayType, const std::string& strPayPrice, int iInfullType);
    static std::string _SdkCommand(const std::string& strCommand, const std::string& P2, const std::string& P3,
                                   const std::string& P4, const std::string& P5);
    static std::string _SdkLogin(const std::string& strLoginType, const std::string& P2, const std::string& P3,
                                 const std::string& P4, const std::string& P5);
    static void _CallBackGetOrderIdEnd(const std::string& strOrderId);
    static int _GetAgentID();
    static int _GetCompanyID();
    static void _RequestPermissions();
    static bool _RequestSinglePermission(const std::string& permission);
    static void _ReportAccountRegister(const std::string& content);
    static void _ReportAccountLogin(const std::string& content);
    static void _ReportAccountInfull(const std::string& content);
    static void _ReportUserBindMobile(const std::string& mobile);
    static void _ReportAdEvent(const std::string& content);
    static void _ReportCustomEvent(const std::string& content);
    static void _ReportOrionEvent(const std::string& message);
    static void _ReportEventUserSet(const std::string& message);
    static void _ReportGameRoleInfo(const std::string& message);
    static void _ReportUserIdentity();
    static void _ReportUserLogout();
    static void _ReportAppExitEvent();
    static void _ReportResDownloadEvent(bool bStart);
    static std::string _GetApkDownloadUrl();
    static std::string _SdkRealName(const std::string& content);
    static std::string _SdkZFBRealName(const std::string& content);
    static std::string _CloseGooglePay(const std::string& strResult, const std::string& P2, const std::string& P3,
                                       const std::string& P4, const std::string& P5);
    static std::string _GetTraditionalText(const std::string& text);

private:
    static const std::string g_strAndroidApiClass;
    static const std::string g_strAndroidApiSdkClass;
};

// Operations of other platforms have no counterpart here.
class PlatformAPI_IOS {};
class PlatformAPI_WIN32 {};

} // namespace UserFobidden
