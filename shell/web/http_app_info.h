#pragma once
// The application's settings and service addresses, read by the web-service layer when it starts
// (distribution settings "agent.txt", the addresses of "StartUp/net", "copyright.txt"). The scripts read
// and write every public field; fields the host does not set keep their defaults until a script does
// (texts that start as none read as nil). The tracking constants of the tracking report sit beside it.
#include "platform/lua/live.h"

#include <map>
#include <optional>
#include <string>

namespace GameBase::QVHttpMsg {

class HttpAppInfo {
public:
    int iGameID = 0;
    int iAgentID = 0;
    int iActivityAgentID = 0;
    int iVersionNum = 0;
    int iResVersionNum = 0;
    std::string strResName;
    std::optional<std::string> szSDResPath;
    std::optional<std::string> szSelfPackageName;
    std::string szIosAppId;
    int iIfIosJailBreak = 0;
    int iRechargeLimit = 4;
    int iSmsInfullType = 0;
    std::string szUrl;
    std::string szNetUrl;
    std::string szOrderCheckUrl;
    std::string szTaskUrl;
    std::string szTokenLoginUrl;
    std::string szSectionName = "release";
    std::string szAgentFirstName;
    bool bAgentUser = false;
    std::optional<std::string> szBaseHttpError;
    std::optional<std::string> szLastHttpError;
    std::optional<std::string> strBullInfo;
    std::string strBullUrl;
    int iActivityFlag = 0;
    std::string strActivityUrl;
    std::string strUserActivityUrl;
    int iIfPopBull = 0;
    int iAppOpenServerTime = 0;
    int iAppOpenLocalTime = 0;
    std::optional<std::string> strPopBullInfo;
    std::string strBullUrlPlaced;
    std::string strActivityUrlPlaced;
    std::string strOfficialPage;
    std::string strAgreementUrl;
    std::optional<std::string> strRankUrl;
    std::string strSuggestionUrl;
    std::string strPhoneUrl;
    std::optional<std::string> strWxShareUrl;
    std::optional<std::string> strFaceboolShareUrl;
    std::optional<std::string> strCompeteTaskUrl;
    std::optional<std::string> strCompeteRuleUrl;
    std::optional<std::string> strCompeteFamekUrl;
    std::optional<std::string> strCompeteDayRankUrl;
    std::optional<std::string> strCompeteHonourUrl;
    std::optional<std::string> strVipShowUrl;
    std::optional<std::string> strVipLowShowUrl;
    int iIfNoMoreGame = 0;
    int iIfNo6Gold = 0;
    int iIfNo6Diamond = 0;
    int iIfNo4SMSPay = 0;
    int iFirstAwardDiamond = 0;
    int iMaxSpreadUserCount = 0;
    int iInfullType = 0;
    int iSdkMoreGame = 0;
    int tNNCoutionOverDate = 0;
    int iGuestEnabled = 0;
    int iWxGuideHideTag = 0;
    int iWxShareEnable = 0;
    int iUseTranditionalRes = 0;
    int iHideCompeteRoom = 0;
    bool bMoreGameShowTag = false;
    std::string strAgentServer;
    std::optional<std::string> iWWGameOrder;
    std::optional<std::string> strCacheRegNickName;
    std::optional<std::string> strCacheRegPassword;
    int iCacheRegTag = 0;
    int iDelMoreGameRes = 0;
    int iWarnNoWifiWhenLaunch = 0;
    int iWarnInternetWhenLaunch = 0;
    std::optional<std::string> strUser;
    std::optional<std::string> strKOVAGuildRankUrl;
    std::optional<std::string> strKOVATeamRankUrl;
    std::optional<std::string> strKOVAAwardLogUrl;
    std::optional<std::string> strKOVARuleUrl;
    std::optional<std::string> strKOVAGetHonorUrl;
    int iIfShowTolvaneProtocol = 0;
    int iCloseNobelContinueBuy = 0;
    int iHideMallDonate = 0;
    int iLoginAccountSaftyStatus = 0;
    std::string strAccountSecurityUrl;
    std::string strForgotPwdUrl;
    int iShowSDKAccountFlag = 0;
    std::optional<std::string> strAgentActivityURL;
    int iAgentAccountBindFlag = 0;
    int iConstAgentAccountBindFlag = 0;
    int iLuaActFlag = 0;
    int iIfShowTARVOEntrance = 0;
    std::optional<std::string> szTARVOPkgName;
    int tPRWXOverDate = 0;
    int iAgentChild = 0;
    int iGPSEnabled = 0;
    int iX5BrowserEnabled = 0;
    int iAgentUserInReview = 0;
    std::string strAppleReceiptCheckHost;
    std::string strUpdateResUrl;
    int iNeedAuthority = 0;
    std::string strWxAppId;
    // Four display lines of "copyright.txt" once the settings are read.
    lua::List<std::string> lisCopyright;
    std::string strGameName;

    // The line at index of lisCopyright; "" outside it.
    std::string GetCopyRight(int index) const;
    // Sets (or replaces) a version pair of the version check.
    void AddVersionInfo(const std::string& key, const std::string& value);
    // The value under key; an unknown key is logged as an error and gives "".
    std::string GetVersionInfo(const std::string& key) const;

protected:
    std::map<std::string, std::string> dicVersions;
};

// The public fields of HttpAppInfo in declaration order, for the script binding.
#define FISH_HTTP_APP_INFO_FIELDS(INT, TEXT, OPT, BOOL) \
    INT(iGameID) \
    INT(iAgentID) \
    INT(iActivityAgentID) \
    INT(iVersionNum) \
    INT(iResVersionNum) \
    TEXT(strResName) \
    OPT(szSDResPath) \
    OPT(szSelfPackageName) \
    TEXT(szIosAppId) \
    INT(iIfIosJailBreak) \
    INT(iRechargeLimit) \
    INT(iSmsInfullType) \
    TEXT(szUrl) \
    TEXT(szNetUrl) \
    TEXT(szOrderCheckUrl) \
    TEXT(szTaskUrl) \
    TEXT(szTokenLoginUrl) \
    TEXT(szSectionName) \
    TEXT(szAgentFirstName) \
    BOOL(bAgentUser) \
    OPT(szBaseHttpError) \
    OPT(szLastHttpError) \
    OPT(strBullInfo) \
    TEXT(strBullUrl) \
    INT(iActivityFlag) \
    TEXT(strActivityUrl) \
    TEXT(strUserActivityUrl) \
    INT(iIfPopBull) \
    INT(iAppOpenServerTime) \
    INT(iAppOpenLocalTime) \
    OPT(strPopBullInfo) \
    TEXT(strBullUrlPlaced) \
    TEXT(strActivityUrlPlaced) \
    TEXT(strOfficialPage) \
    TEXT(strAgreementUrl) \
    OPT(strRankUrl) \
    TEXT(strSuggestionUrl) \
    TEXT(strPhoneUrl) \
    OPT(strWxShareUrl) \
    OPT(strFaceboolShareUrl) \
    OPT(strCompeteTaskUrl) \
    OPT(strCompeteRuleUrl) \
    OPT(strCompeteFamekUrl) \
    OPT(strCompeteDayRankUrl) \
    OPT(strCompeteHonourUrl) \
    OPT(strVipShowUrl) \
    OPT(strVipLowShowUrl) \
    INT(iIfNoMoreGame) \
    INT(iIfNo6Gold) \
    INT(iIfNo6Diamond) \
    INT(iIfNo4SMSPay) \
    INT(iFirstAwardDiamond) \
    INT(iMaxSpreadUserCount) \
    INT(iInfullType) \
    INT(iSdkMoreGame) \
    INT(tNNCoutionOverDate) \
    INT(iGuestEnabled) \
    INT(iWxGuideHideTag) \
    INT(iWxShareEnable) \
    INT(iUseTranditionalRes) \
    INT(iHideCompeteRoom) \
    BOOL(bMoreGameShowTag) \
    TEXT(strAgentServer) \
    OPT(iWWGameOrder) \
    OPT(strCacheRegNickName) \
    OPT(strCacheRegPassword) \
    INT(iCacheRegTag) \
    INT(iDelMoreGameRes) \
    INT(iWarnNoWifiWhenLaunch) \
    INT(iWarnInternetWhenLaunch) \
    OPT(strUser) \
    OPT(strKOVAGuildRankUrl) \
    OPT(strKOVATeamRankUrl) \
    OPT(strKOVAAwardLogUrl) \
    OPT(strKOVARuleUrl) \
    OPT(strKOVAGetHonorUrl) \
    INT(iIfShowTolvaneProtocol) \
    INT(iCloseNobelContinueBuy) \
    INT(iHideMallDonate) \
    INT(iLoginAccountSaftyStatus) \
    TEXT(strAccountSecurityUrl) \
    TEXT(strForgotPwdUrl) \
    INT(iShowSDKAccountFlag) \
    OPT(strAgentActivityURL) \
    INT(iAgentAccountBindFlag) \
    INT(iConstAgentAccountBindFlag) \
    INT(iLuaActFlag) \
    INT(iIfShowTARVOEntrance) \
    OPT(szTARVOPkgName) \
    INT(tPRWXOverDate) \
    INT(iAgentChild) \
    INT(iGPSEnabled) \
    INT(iX5BrowserEnabled) \
    INT(iAgentUserInReview) \
    TEXT(strAppleReceiptCheckHost) \
    TEXT(strUpdateResUrl) \
    INT(iNeedAuthority) \
    TEXT(strWxAppId) \
    TEXT(strGameName)

// Tracking events of the tracking report.
struct CAppTrack {
    static constexpr int APP_LAUNCH = 30010;
    static constexpr int CHECK_RES_END = 30020;
    static constexpr int BEGIN_DOWNLOAD_RES = 30030;
    static constexpr int DOWNLOAD_RES_OVER = 30040;
};

struct CTrackType {
    static constexpr int TRACK_NEW_PLAYER = 1;
};

} // namespace GameBase::QVHttpMsg
