#include "shell/web/qv_http_msg.h"

namespace QVHttpMsg {

using VelmoCommon::DescribeRecord;
using VelmoCommon::RecordLayout;

const RecordLayout& CommonResRt::Layout()
{
    static const auto layout = DescribeRecord<CommonResRt>("CommonResRt")
                                   .Field<&CommonResRt::iResult>("iResult")
                                   .Build();
    return layout;
}

const RecordLayout& CommonRes::Layout()
{
    static const auto layout = DescribeRecord<CommonRes>("CommonRes")
                                   .Field<&CommonRes::iResult>("iResult")
                                   .Field<&CommonRes::szMsgText>("szMsgText", MyAttribute(128))
                                   .Build();
    return layout;
}

const RecordLayout& CheckVersionMsg::Layout()
{
    static const auto layout = DescribeRecord<CheckVersionMsg>("CheckVersionMsg")
                                   .Field<&CheckVersionMsg::iMsgType>("iMsgType")
                                   .Field<&CheckVersionMsg::szOsName>("szOsName", MyAttribute(12))
                                   .Field<&CheckVersionMsg::iAgentID>("iAgentID")
                                   .Field<&CheckVersionMsg::iVersionNum>("iVersionNum")
                                   .Field<&CheckVersionMsg::iIfWifi>("iIfWifi")
                                   .Field<&CheckVersionMsg::iResVer>("iResVer")
                                   .Field<&CheckVersionMsg::szPkgName>("szPkgName", MyAttribute(48))
                                   .Field<&CheckVersionMsg::reserved>("reserved", MyAttribute(48))
                                   .Build();
    return layout;
}

const RecordLayout& CheckVersionResEx::Layout()
{
    static const auto layout = DescribeRecord<CheckVersionResEx>("CheckVersionResEx")
                                   .Field<&CheckVersionResEx::iResult>("iResult")
                                   .Field<&CheckVersionResEx::iServerVersionNum>("iServerVersionNum")
                                   .Field<&CheckVersionResEx::szMsgText>("szMsgText", MyAttribute(256))
                                   .Build();
    return layout;
}

const RecordLayout& CheckVersionRes::Layout()
{
    static const auto layout = DescribeRecord<CheckVersionRes>("CheckVersionRes")
                                   .Field<&CheckVersionRes::iResult>("iResult")
                                   .Field<&CheckVersionRes::iServerVersionNum>("iServerVersionNum")
                                   .Field<&CheckVersionRes::iServerTime>("iServerTime")
                                   .Field<&CheckVersionRes::iResJsonLength>("iResJsonLength")
                                   .Build();
    return layout;
}

const RecordLayout& AgentUserLoginMsg::Layout()
{
    static const auto layout = DescribeRecord<AgentUserLoginMsg>("AgentUserLoginMsg")
                                   .Field<&AgentUserLoginMsg::iMsgType>("iMsgType")
                                   .Field<&AgentUserLoginMsg::strAgentName>("strAgentName", MyAttribute(64))
                                   .Field<&AgentUserLoginMsg::strAgentToken>("strAgentToken", MyAttribute(64))
                                   .Field<&AgentUserLoginMsg::strAgentPasswd>("strAgentPasswd", MyAttribute(40))
                                   .Field<&AgentUserLoginMsg::szMac>("szMac", MyAttribute(40))
                                   .Field<&AgentUserLoginMsg::szOSName>("szOSName", MyAttribute(12))
                                   .Field<&AgentUserLoginMsg::iLoginType>("iLoginType")
                                   .Field<&AgentUserLoginMsg::iAgentID>("iAgentID")
                                   .Field<&AgentUserLoginMsg::iVersionNum>("iVersionNum")
                                   .Field<&AgentUserLoginMsg::iTimeFlag>("iTimeFlag")
                                   .Field<&AgentUserLoginMsg::strInfoMD5>("strInfoMD5", MyAttribute(36))
                                   .Field<&AgentUserLoginMsg::iAgentChild>("iAgentChild")
                                   .Field<&AgentUserLoginMsg::strGPSInfo>("strGPSInfo", MyAttribute(40))
                                   .Field<&AgentUserLoginMsg::strGPSLocation>("strGPSLocation", MyAttribute(120))
                                   .Build();
    return layout;
}

const RecordLayout& AgentTokenLoginMsg::Layout()
{
    static const auto layout = DescribeRecord<AgentTokenLoginMsg>("AgentTokenLoginMsg")
                                   .Field<&AgentTokenLoginMsg::iMsgType>("iMsgType")
                                   .Field<&AgentTokenLoginMsg::szMac>("szMac", MyAttribute(40))
                                   .Field<&AgentTokenLoginMsg::szOSName>("szOSName", MyAttribute(12))
                                   .Field<&AgentTokenLoginMsg::iLoginType>("iLoginType")
                                   .Field<&AgentTokenLoginMsg::iAgentID>("iAgentID")
                                   .Field<&AgentTokenLoginMsg::iVersionNum>("iVersionNum")
                                   .Field<&AgentTokenLoginMsg::strFirstName>("strFirstName", MyAttribute(8))
                                   .Field<&AgentTokenLoginMsg::iTokenLen>("iTokenLen")
                                   .Field<&AgentTokenLoginMsg::iExtendLen>("iExtendLen")
                                   .Build();
    return layout;
}

const RecordLayout& AgentUserLoginRes::Layout()
{
    static const auto layout = DescribeRecord<AgentUserLoginRes>("AgentUserLoginRes")
                                   .Field<&AgentUserLoginRes::iResult>("iResult")
                                   .Field<&AgentUserLoginRes::strUserName>("strUserName", MyAttribute(20))
                                   .Field<&AgentUserLoginRes::iUserID>("iUserID")
                                   .Field<&AgentUserLoginRes::strUserToken>("strUserToken", MyAttribute(20))
                                   .Field<&AgentUserLoginRes::strNickName>("strNickName", MyAttribute(32))
                                   .Field<&AgentUserLoginRes::strPasswd>("strPasswd", MyAttribute(40))
                                   .Field<&AgentUserLoginRes::iMoney>("iMoney")
                                   .Field<&AgentUserLoginRes::iDiamond>("iDiamond")
                                   .Field<&AgentUserLoginRes::iServerTime>("iServerTime")
                                   .Field<&AgentUserLoginRes::iTotalInfullNum>("iTotalInfullNum")
                                   .Field<&AgentUserLoginRes::iNobleLeftDay>("iNobleLeftDay")
                                   .Field<&AgentUserLoginRes::iFreeMoneyCount>("iFreeMoneyCount")
                                   .Field<&AgentUserLoginRes::iExp>("iExp")
                                   .Field<&AgentUserLoginRes::iMaxWeaponLevel>("iMaxWeaponLevel")
                                   .Field<&AgentUserLoginRes::iFirstInfullState>("iFirstInfullState")
                                   .Field<&AgentUserLoginRes::iContinueLoginAwardFlag>("iContinueLoginAwardFlag")
                                   .Field<&AgentUserLoginRes::iTmpChargeMoney>("iTmpChargeMoney")
                                   .Field<&AgentUserLoginRes::iTmpChargeDiamond>("iTmpChargeDiamond")
                                   .Field<&AgentUserLoginRes::iResFlag>("iResFlag")
                                   .Field<&AgentUserLoginRes::iResFlag2>("iResFlag2")
                                   .Field<&AgentUserLoginRes::iImageHour>("iImageHour")
                                   .Field<&AgentUserLoginRes::iPiggyBankMoney>("iPiggyBankMoney")
                                   .Field<&AgentUserLoginRes::iPiggyBankClearTimestamp>("iPiggyBankClearTimestamp")
                                   .Field<&AgentUserLoginRes::iBankMoney>("iBankMoney")
                                   .Build();
    return layout;
}

const RecordLayout& V3NewPlayerTrackMsg::Layout()
{
    static const auto layout = DescribeRecord<V3NewPlayerTrackMsg>("V3NewPlayerTrackMsg")
                                   .Field<&V3NewPlayerTrackMsg::iMsgType>("iMsgType")
                                   .Field<&V3NewPlayerTrackMsg::iSelfLen>("iSelfLen")
                                   .Field<&V3NewPlayerTrackMsg::iTailLen>("iTailLen")
                                   .Field<&V3NewPlayerTrackMsg::szOAID>("szOAID", MyAttribute(80))
                                   .Field<&V3NewPlayerTrackMsg::iUserID>("iUserID")
                                   .Field<&V3NewPlayerTrackMsg::szMac>("szMac", MyAttribute(40))
                                   .Field<&V3NewPlayerTrackMsg::szNetInfo>("szNetInfo", MyAttribute(12))
                                   .Field<&V3NewPlayerTrackMsg::szPhoneInfo>("szPhoneInfo", MyAttribute(32))
                                   .Field<&V3NewPlayerTrackMsg::iVersionNum>("iVersionNum")
                                   .Field<&V3NewPlayerTrackMsg::iAgentID>("iAgentID")
                                   .Field<&V3NewPlayerTrackMsg::iType>("iType")
                                   .Field<&V3NewPlayerTrackMsg::iLogLen>("iLogLen")
                                   .Build();
    return layout;
}

const RecordLayout& FG3DV3NewPlayerTrackMsg::Layout()
{
    static const auto layout = DescribeRecord<FG3DV3NewPlayerTrackMsg>("FG3DV3NewPlayerTrackMsg")
                                   .Field<&FG3DV3NewPlayerTrackMsg::iMsgType>("iMsgType")
                                   .Field<&FG3DV3NewPlayerTrackMsg::iUserID>("iUserID")
                                   .Field<&FG3DV3NewPlayerTrackMsg::szMac>("szMac", MyAttribute(40))
                                   .Field<&FG3DV3NewPlayerTrackMsg::szNetInfo>("szNetInfo", MyAttribute(12))
                                   .Field<&FG3DV3NewPlayerTrackMsg::szPhoneInfo>("szPhoneInfo", MyAttribute(32))
                                   .Field<&FG3DV3NewPlayerTrackMsg::iVersionNum>("iVersionNum")
                                   .Field<&FG3DV3NewPlayerTrackMsg::iAgentID>("iAgentID")
                                   .Field<&FG3DV3NewPlayerTrackMsg::iType>("iType")
                                   .Field<&FG3DV3NewPlayerTrackMsg::iValue>("iValue")
                                   .Field<&FG3DV3NewPlayerTrackMsg::iLogLen>("iLogLen")
                                   .Build();
    return layout;
}

} // namespace QVHttpMsg
