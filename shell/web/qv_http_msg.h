#pragma once
// The web-service message records: fixed little-endian layouts of 4-byte integers and fixed-size UTF-8
// texts, marshalled by XConvert. A request begins with iMsgType; the dispatcher writes the game id into
// its bytes 2 and 3 when it signs it, so those stay zero here.
#include "transport/x_convert.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QVHttpMsg {

// Message types.
struct HttpMsgType {
    static constexpr int CHECK_VERSION_MSG = 12297;
    static constexpr int AGENT_USER_LOGIN_MSG = 3;
    static constexpr int AGENT_TOKEN_LOGIN_MSG = 18;
    static constexpr int V3_NEW_PLAYER_TRACK_MSG = 6706;
    static constexpr int FG3D_V3_NEW_PLAYER_TRACK_MSG = 12292;
};

// Answer, 4 bytes.
struct CommonResRt {
    int32_t iResult = 0;
    static const VelmoCommon::RecordLayout& Layout();
};

// Answer, 132 bytes.
struct CommonRes {
    int32_t iResult = 0;
    std::string szMsgText;
    static const VelmoCommon::RecordLayout& Layout();
};

// Request 12297, 128 bytes.
struct CheckVersionMsg {
    int32_t iMsgType = HttpMsgType::CHECK_VERSION_MSG;
    std::string szOsName;
    int32_t iAgentID = 0;
    int32_t iVersionNum = 0;
    int32_t iIfWifi = 0;
    int32_t iResVer = 0;
    std::string szPkgName;
    std::vector<uint8_t> reserved; // 48 zero bytes
    static const VelmoCommon::RecordLayout& Layout();
};

// Answer, 264 bytes.
struct CheckVersionResEx {
    int32_t iResult = 0;
    int32_t iServerVersionNum = 0;
    std::string szMsgText;
    static const VelmoCommon::RecordLayout& Layout();
};

// Answer, 16 bytes, followed by iResJsonLength bytes of JSON text.
struct CheckVersionRes {
    int32_t iResult = 0;
    int32_t iServerVersionNum = 0;
    int32_t iServerTime = 0;
    int32_t iResJsonLength = 0;
    static const VelmoCommon::RecordLayout& Layout();
};

// Request 3, 440 bytes.
struct AgentUserLoginMsg {
    int32_t iMsgType = HttpMsgType::AGENT_USER_LOGIN_MSG;
    std::string strAgentName;
    std::string strAgentToken;
    std::string strAgentPasswd;
    std::string szMac;
    std::string szOSName;
    int32_t iLoginType = 0;
    int32_t iAgentID = 0;
    int32_t iVersionNum = 0;
    int32_t iTimeFlag = 0;
    std::string strInfoMD5;
    int32_t iAgentChild = 0;
    std::string strGPSInfo;
    std::string strGPSLocation;
    static const VelmoCommon::RecordLayout& Layout();
};

// Request 18, 84 bytes.
struct AgentTokenLoginMsg {
    int32_t iMsgType = HttpMsgType::AGENT_TOKEN_LOGIN_MSG;
    std::string szMac;
    std::string szOSName;
    int32_t iLoginType = 0;
    int32_t iAgentID = 0;
    int32_t iVersionNum = 0;
    std::string strFirstName;
    int32_t iTokenLen = 0;
    int32_t iExtendLen = 0;
    static const VelmoCommon::RecordLayout& Layout();
};

// Answer, 192 bytes.
struct AgentUserLoginRes {
    int32_t iResult = 0;
    std::string strUserName;
    int32_t iUserID = 0;
    std::string strUserToken;
    std::string strNickName;
    std::string strPasswd;
    int32_t iMoney = 0, iDiamond = 0, iServerTime = 0, iTotalInfullNum = 0, iNobleLeftDay = 0, iFreeMoneyCount = 0;
    int32_t iExp = 0, iMaxWeaponLevel = 0, iFirstInfullState = 0, iContinueLoginAwardFlag = 0, iTmpChargeMoney = 0;
    int32_t iTmpChargeDiamond = 0, iResFlag = 0, iResFlag2 = 0, iImageHour = 0, iPiggyBankMoney = 0;
    int32_t iPiggyBankClearTimestamp = 0, iBankMoney = 0;
    static const VelmoCommon::RecordLayout& Layout();
};

// Request 6706, 196 bytes.
struct V3NewPlayerTrackMsg {
    int32_t iMsgType = HttpMsgType::V3_NEW_PLAYER_TRACK_MSG;
    int32_t iSelfLen = 0;
    int32_t iTailLen = 0;
    std::string szOAID;
    int32_t iUserID = 0;
    std::string szMac;
    std::string szNetInfo;
    std::string szPhoneInfo;
    int32_t iVersionNum = 0;
    int32_t iAgentID = 0;
    int32_t iType = 0;
    int32_t iLogLen = 0;
    static const VelmoCommon::RecordLayout& Layout();
};

// Request 12292, 112 bytes, optionally followed by iLogLen bytes of log text.
struct FG3DV3NewPlayerTrackMsg {
    int32_t iMsgType = HttpMsgType::FG3D_V3_NEW_PLAYER_TRACK_MSG;
    int32_t iUserID = 0;
    std::string szMac;
    std::string szNetInfo;
    std::string szPhoneInfo;
    int32_t iVersionNum = 0;
    int32_t iAgentID = 0;
    int32_t iType = 0;
    int32_t iValue = 0;
    int32_t iLogLen = 0;
    static const VelmoCommon::RecordLayout& Layout();
};

} // namespace QVHttpMsg
