#include "shell/web/qv_http_logic_layer.h"

#include "core/platform/platform_api.h"
#include "core/util/ctools.h"
#include "core/util/ulog.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/settings.h"
#include "shell/web/qv_http_msg.h"
#include "transport/data_stream.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

namespace GameBase::QVHttpMsg {

using Common::Util::ULog;
using VelmoCommon::HttpDispatcher;
using VelmoCommon::RecordRef;
using ::QVHttpMsg::FG3DV3NewPlayerTrackMsg;
using ::QVHttpMsg::HttpMsgType;

namespace {

// Built-in signing salts; deployments set their own in the settings.
constexpr const char* kDefaultMd5Salt = "qW7e#Rt9!yU2iO4pA6";
constexpr const char* kDefaultMd5Salt2 = "Zx3Cv5Bn7Mq9Wd2Fg4Hj6Kl8";

bool debugOn() { return ULog::GetLv() <= ULog::_DEBUG; }

} // namespace

// ---------------- set-up ----------------

void QVHttpLogicLayer::Init()
{
    if (g_QVHttpLogicLayer) return;
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    g_QVHttpLogicLayer = go->AddComponent<QVHttpLogicLayer>();
    engine::Object::DontDestroyOnLoad(go);
}

void QVHttpLogicLayer::CleanAll()
{
    if (QVHttpLogicLayer* layer = GetInstance()) layer->RemoveAllListener();
}

void QVHttpLogicLayer::Start() { LoadSettings(); }

void QVHttpLogicLayer::OnDestroy()
{
    g_bHasDestroy = true;
    if (g_QVHttpLogicLayer.get() == this) g_QVHttpLogicLayer.reset();
    ULog::Log(ULog::_DEBUG, "QVHttpLogicLayer.OnDestroy--", "00FF00");
}

void QVHttpLogicLayer::ResetForTests()
{
    g_QVHttpLogicLayer.reset();
    m_bStartUpOk = false;
    g_bHasDestroy = false;
    LuaIQVHttpListener::g_dicAllListener.clear();
}

// ---------------- listeners ----------------

void QVHttpLogicLayer::RegistListener(const ListenerPtr& listener)
{
    m_listQVHttpListener.Add(listener, [](const ListenerPtr& l) { return l->GetHttpListenerPriority(); });
}

void QVHttpLogicLayer::RemoveListener(const ListenerPtr& listener) { m_listQVHttpListener.Remove(listener); }

void QVHttpLogicLayer::RemoveAllListener() { m_listQVHttpListener.Clear(); }

// ---------------- sending ----------------

void QVHttpLogicLayer::HandAddress(HttpDispatcher& dispatcher, const std::string& strUrl)
{
    if (strUrl == m_strUrlLast) return;
    m_strUrlLast = strUrl;
    dispatcher.Connect(strUrl, strUrl);
}

void QVHttpLogicLayer::NotSent(const char* operation, int iType, size_t length)
{
    engine::Debug::LogError(fmt::format("QVHttpLogicLayer.{}: message {}{} was not sent{}", operation, iType,
                                        length ? fmt::format(" of {} bytes", length) : std::string(),
                                        m_httpDispatcher ? "" : " (the web service has not started)"));
    m_pendingErrors.emplace_back(iType, kNotSentText);
}

void QVHttpLogicLayer::SendMsg(const std::string& strUrl, const RecordRef& obj, int iType, bool bHttPost, bool bNeedRetry)
{
    HttpDispatcher* d = m_httpDispatcher.get();
    if (d) HandAddress(*d, strUrl);
    const int queued = !d ? 0 : bHttPost ? d->PostMsg(obj, iType, bNeedRetry) : d->SendMsg(obj, iType, bNeedRetry);
    if (queued <= 0) NotSent("SendMsg", iType, 0);
}

void QVHttpLogicLayer::SendMsgByte(const std::string& strUrl, Bytes& byteMsg, int iType, bool bHttPost, bool bNeedRetry)
{
    HttpDispatcher* d = m_httpDispatcher.get();
    if (d) HandAddress(*d, strUrl);
    const int queued = !d ? 0 : bHttPost ? d->PostMsgByte(byteMsg, iType, bNeedRetry) : d->SendMsgByte(byteMsg, iType, bNeedRetry);
    if (queued <= 0) NotSent("SendMsgByte", iType, byteMsg.size());
}

std::string QVHttpLogicLayer::MsgMD5Aec(const std::string& strSrc)
{
    return Common::Util::CTools::Md5Hash(strSrc + engine::Settings::GetString(kMd5SaltSetting, kDefaultMd5Salt));
}

std::string QVHttpLogicLayer::MsgMD5Aec2(const std::string& strSrc)
{
    return Common::Util::CTools::Md5Hash(strSrc + engine::Settings::GetString(kMd5Salt2Setting, kDefaultMd5Salt2));
}

// ---------------- tracking report ----------------

int QVHttpLogicLayer::TrackLogLength(const std::string& strLog)
{
    const size_t n = std::max<size_t>(59, strLog.size());
    return static_cast<int>(std::min<size_t>((n + 3) / 4 * 4, std::numeric_limits<int>::max() & ~3));
}

Bytes QVHttpLogicLayer::TrackMessage(RecordRef record, const std::string& strLog)
{
    VelmoCommon::MarshalResult head = VelmoCommon::XConvert::ToByte(record);
    if (!head.ok()) throw std::runtime_error(head.error);
    if (strLog.empty()) return std::move(head.bytes);
    const int n = static_cast<int>(std::max<size_t>(59, strLog.size()));
    Common::Util::DataOutputStream out;
    out.WriteBytes(head.bytes);
    out.WriteString(strLog, n);
    out.WriteEmpty(TrackLogLength(strLog) - n);
    return out.ToByteArray();
}

void QVHttpLogicLayer::SendNewPlayerTrackMsg(int iType, int iValue, int iUserID, const std::string& strLog, int iSendLimit)
{
    // Before the layer has started nothing could be sent: the preference key stays unused.
    QVHttpLogicLayer* layer = GetInstance();
    if (!layer || !layer->m_httpDispatcher) {
        engine::Debug::LogError(fmt::format("SendNewPlayerTrackMsg: the web-service layer {}; tracking event {} {} not sent",
                                            layer ? "has not started" : "does not exist", iType, iValue));
        return;
    }
    if (iSendLimit > 0) {
        const std::string key = iUserID != 0 ? fmt::format("app_track_type_{}_{}_{}", iType, iValue, iUserID)
                                             : fmt::format("app_track_type_{}_{}", iType, iValue);
        if (engine::PlayerPrefs::GetInt(key, 0) >= iSendLimit) return;
        engine::PlayerPrefs::SetInt(key, iSendLimit == std::numeric_limits<int>::max() ? iSendLimit : iSendLimit + 1);
    }
    FG3DV3NewPlayerTrackMsg msg;
    msg.iType = iType;
    msg.iValue = iValue;
    msg.iUserID = iUserID;
    msg.iAgentID = layer->m_AppInfo->iAgentID;
    msg.iVersionNum = layer->m_AppInfo->iVersionNum;
    try {
        using Common::Util::PlatformAPI;
        msg.szMac = PlatformAPI::GetMacAddress();
        msg.szNetInfo = PlatformAPI::GetNetStatusName();
        msg.szPhoneInfo = PlatformAPI::GetOsTypeName();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("SendNewPlayerTrackMsg: the device did not answer: ") + e.what());
    }
    msg.iLogLen = strLog.empty() ? 0 : TrackLogLength(strLog);
    Bytes bytes = TrackMessage(RecordRef(msg), strLog);
    layer->SendMsgByte(layer->m_AppInfo->szUrl, bytes, HttpMsgType::FG3D_V3_NEW_PLAYER_TRACK_MSG, false, true);
}

void QVHttpLogicLayer::SetAgentID()
{
    try {
        if (const int id = Common::Util::PlatformAPI::GetAgentID(); id != 0) m_AppInfo->iAgentID = id;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("QVHttpLogicLayer.SetAgentID: the device did not answer: ") + e.what());
    }
    SendNewPlayerTrackMsg(CTrackType::TRACK_NEW_PLAYER, CAppTrack::APP_LAUNCH, 0, "", 1);
}

// ---------------- the frame ----------------

const Bytes* QVHttpLogicLayer::FillBuffer(const Bytes& answer)
{
    Bytes* const buffers[] = {&m_byteBuff0, &m_byteBuff1, &m_byteBuff2, &m_byteBuff3};
    const size_t len = answer.size();
    size_t k = 0;
    while (k < 4 && len > buffers[k]->size()) ++k;
    if (k == 4) return nullptr;
    Bytes& buffer = *buffers[k];
    // The same as zero-filling the whole buffer and copying the answer into its start.
    if (m_buffUsed[k] > len) std::memset(buffer.data() + len, 0, m_buffUsed[k] - len);
    if (len > 0) std::memcpy(buffer.data(), answer.data(), len);
    m_buffUsed[k] = len;
    return &buffer;
}

void QVHttpLogicLayer::Update()
{
    const engine::Ref<QVHttpLogicLayer> self(this);
    if (!m_pendingErrors.empty()) {
        const auto errors = std::move(m_pendingErrors);
        m_pendingErrors.clear();
        for (const auto& [type, text] : errors) {
            if (!self) return;
            ReportError(type, text);
        }
    }
    const engine::Ref<HttpDispatcher> dispatcher = m_httpDispatcher;
    while (self && dispatcher) {
        std::optional<VelmoCommon::Decompression> msg = dispatcher->GetMsg();
        if (!msg) break;
        DeliverMsg(msg->iMsgType, msg->pMsg);
    }
    while (self && dispatcher) {
        std::optional<VelmoCommon::SocketStatusInfo> status = dispatcher->GetSocketStatus();
        if (!status) break;
        HandleStatus(*status);
    }
}

void QVHttpLogicLayer::DeliverMsg(int iMsgType, const Bytes& msg)
{
    const Bytes* buffer = FillBuffer(msg);
    if (!buffer) {
        engine::Debug::LogError("QVHttpLogicLayer::HandleHttpMsg too iLen =" + std::to_string(msg.size()));
        return;
    }
    const int len = static_cast<int>(msg.size());
    if (debugOn())
        ULog::Log(ULog::_DEBUG, fmt::format("=======HandleHttpMsg========iMsgType:{:X} Len:{}", static_cast<uint32_t>(iMsgType), len));
    const engine::Ref<QVHttpLogicLayer> self(this);
    m_listQVHttpListener.Offer([&](const ListenerPtr& l) { return !self || l->HandleHttpMsg(iMsgType, *buffer, len); });
}

void QVHttpLogicLayer::HandleStatus(const VelmoCommon::SocketStatusInfo& status)
{
    const std::string& name = status.m_strMsgType;
    if (name != VelmoCommon::kSocketNotLink && name != VelmoCommon::kSocketError) return;
    if (debugOn()) ULog::Log(ULog::_DEBUG, "=======HandleHttpStatus== str:" + name);
    int type = 0;
    std::string text;
    if (const VelmoCommon::SocketDetailInfo* detail = status.Detail()) {
        type = detail->reqType;
        text = detail->errorContent;
    } else if (const std::string* content = status.Text()) {
        text = *content;
    }
    engine::Debug::LogError("QVHttpRes error : reqType = " + std::to_string(type) + " , info = " + text);
    ReportError(type, text);
}

void QVHttpLogicLayer::ReportError(int iMsgType, const std::string& strError)
{
    if (debugOn())
        ULog::Log(ULog::_DEBUG, "=======HandleHttpError== iMsgType:" + std::to_string(iMsgType) + " strError:" + strError);
    const engine::Ref<QVHttpLogicLayer> self(this);
    m_listQVHttpListener.Offer([&](const ListenerPtr& l) { return !self || l->HandleHttpError(iMsgType, strError); });
}

} // namespace GameBase::QVHttpMsg
