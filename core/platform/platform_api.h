#pragma once
// The facade through which the system and the scripts reach the device and the Android application layer.
// Android calls go through UserFobidden::PlatformAPI_Android; failures of the Android side (missing class
// or method, mismatched arguments) are raised to the caller as android::JavaException.
#include <cstdint>
#include <optional>
#include <string>

namespace Common::Util {

class PlatformAPI {
public:
    enum PlatformType : int { VELMO_PC = 0, ENGINE_EDITOR = 2, ANDROID = 4, IOS = 5, WP = 8 };

    // Name of the application's folder on external storage.
    static inline std::string g_strLocalFileDir = "kelpfin";
    // Set when the permission step is complete.
    static inline bool g_bAuthorityComplete = false;
    // Screen orientation (engine::ScreenOrientation as int) saved when a web view opens; 0 is Unknown.
    static inline int lastScreenOrientation = 0;

    // Device and application (AndroidApi).
    static void CopyTextToClipboard(const std::string& content);
    static bool ExitGame();
    static bool IsOsInitFinished();
    static bool CanSendSMS();
    static bool OpenSendSMSView(const std::string& szContent, const std::string& szTarget);
    static void OpenWebView(const std::string& strURL, const std::string& strTitleName, bool bLandscape);
    static bool IsSDCardExist();
    static std::string GetSDCard();
    static std::string GetNetStatusName();
    static std::string GetMacAddress();
    static std::string GetIMSI();
    static std::string GetSelfPackageName();
    static std::string GetAppName();
    static std::string GetOsVersion();
    static std::string GetOsTypeName();
    static std::string GetNetWorkOperator();
    static void OpenBrowser(const std::string& szUrl);
    static std::string GetPhoneNum();
    static std::string ReadCmdline();
    static bool CopyModelToSdcard(const std::string& assetPath, const std::string& sdPath);
    static void UpdateApkByUrl(const std::string& strPath);
    static void GameShare(const std::string& strShareType, const std::string& strImageURL, const std::string& strTitle,
                          const std::string& strSharedText, const std::string& strDownloadUrl,
                          const std::string& strAppId, int iIconIndexPlus);
    static void SetCallBack(const std::string& strGO, const std::string& strFunc);
    static void StartVibrator(int vibTimeLen);
    static std::string GetSelfAppVersion();
    static void InstallApp(const std::string& strPath);
    static bool IsNotch();
    static int GetNotSafeArea();
    static std::string GetOAID();
    static void RestartGame();
    static std::string GetDeviceMessage();
    static void StartMarket(const std::string& strMarket);

    // Channel SDK (AndroidApiSdk).
    static void OpenAppPage(const std::string& P1, const std::string& P2, const std::string& P3, const std::string& P4);
    static std::string OsPyyy(const std::string& strPayCode, const std::string& strUserName, const std::string& strExtra,
                              const std::string& strPayType, const std::string& strPayPrice, int iInfullType);
    static std::string SdkCommand(const std::string& strCommand, const std::string& P2, const std::string& P3,
                                  const std::string& P4, const std::string& P5);
    static std::string SdkLogin(const std::string& strLoginType, const std::string& P2, const std::string& P3,
                                const std::string& P4, const std::string& P5);
    static void CallBackGetOrderIdEnd(const std::string& strOrderId);
    static int GetAgentID();
    static int GetCompanyID();
    static void RequestPermissions();
    static bool RequestSinglePermission(const std::string& permission);
    static void ReportAccountRegister(const std::string& content);
    static void ReportAccountLogin(const std::string& content);
    static void ReportAccountInfull(const std::string& content);
    static void ReportUserBindMobile(const std::string& mobile);
    static void ReportAdEvent(const std::string& content);
    static void ReportCustomEvent(const std::string& content);
    static void ReportOrionEvent(const std::string& message);
    static void ReportEventUserSet(const std::string& message);
    static void ReportGameRoleInfo(const std::string& message);
    static void ReportUserIdentity();
    static void ReportUserLogout();
    static void ReportAppExitEvent();
    static void ReportResDownloadEvent(bool bStart);
    static std::string GetApkDownloadUrl();
    static std::string SdkRealName(const std::string& content);
    static std::string SdkZFBRealName(const std::string& content);
    static std::string CloseGooglePay(const std::string& strResult, const std::string& P2, const std::string& P3,
                                      const std::string& P4, const std::string& P5);
    static std::string GetTraditionalText(const std::string& text);

    // Answered without the Android layer.
    static int GetPlatformId();
    static std::string GetStreamAssetsPath();
    static std::string GetAssetDownPath();
    static std::string GetDownPathRoot(const std::string& moduleName);
    // Empty text (and an error log) when strFile would leave the module's folder.
    static std::string GetDownPathFull(const std::string& moduleName, const std::string& strFile);
    // Empty text (and an error log) when strFile would leave the version folder or change the request.
    static std::string GetUrlFull(const std::string& strUrl, const std::string& strVersion, const std::string& strFile,
                                  const std::string& strCrc, const std::string& strSuffix, const std::string& buildId);
    static std::string GetNewVersionApkPath();
    // GetSDCard(), or the persistent data folder when that is empty.
    static std::string GetSDCardRootPath();
    static std::string GetCheckVersionOsTypeName();
    static std::string GetOsName();
    static std::string GetNetMode();
    static bool IsPad();
    static bool IsResolutionScreen();
    static bool IsIphoneX();
    static void HideKeyboard();
    static void KeychainSave(const std::string& key, const std::string& value);
    static std::string KeychainGet(const std::string& key);
    static std::string getIPv6(const std::string& ip, const std::string& port);

    // Operations of other platforms; they do nothing here.
    static bool CanOpenApp(const std::string& strUrl);
    static void OpenApp(const std::string& strUrl);
    static void UniPppy(const std::string& strPayCode, const std::string& strUserName, const std::string& strExtra);
    static void SetWindowTitle(const std::string& strTitle);
    static std::int64_t GetHWND();
    static void SendMsg(int iMsg, int wParam, int lParam);
    static void AppStoreCharge(const std::string& strProductId, const std::string& strExtra);
    static void SendMessageToZK(const std::string& strMessage);
    static void HookWndProc();
    static void UnHookWndProc();
    static void FlashWindow();
    static void GuideComment();
    static void WinExec(const std::string& strCmdLine);
    static void KeychainDelete(const std::string& key);
    static void SetAppleReceiptDataCheckHost(const std::string& strHost);
    static void CallbackSendIOSDataEnd(const std::string& strData);
    static std::string GetIOSID();
    static std::string GetIOSIDFV();
    static void ReportEffectiveUserEvent(const std::string& content);
    static void ReportMediaCustomEvent(const std::string& content);

    // Forgets every cached value and restores the public fields to their initial values.
    static void ResetForTests();

private:
    static inline std::string g_strMacAddress;
    static inline std::string g_strIMSI;
    static inline std::optional<std::string> g_strCmdline;
};

} // namespace Common::Util
