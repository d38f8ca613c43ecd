#include "transport/http/http_dispatcher.h"

#include "transport/http/url_util.h"

#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/engine/web_request.h"

#include <fmt/format.h>

#include <random>

namespace VelmoCommon {

HttpDispatcher::HttpDispatcher() { RegisterMethod(kFallbackMethod, [this] { FallbackCheck(); }); }

HttpDispatcher::~HttpDispatcher() = default;

int64_t HttpDispatcher::PassClockMs()
{
    // The engine's real-time clock: monotonic, and simulated with the frames in fixed-frame mode.
    return static_cast<int64_t>(engine::Time::realtimeSinceStartupAsDouble() * 1000.0);
}

void HttpDispatcher::Init(std::string strDispatcherKey, std::unique_ptr<IAesDec> aesDec,
                          std::unique_ptr<IHttpDataPack> httpDataPack, std::unique_ptr<ILogicDataPack> logicDataBale,
                          std::shared_ptr<IGetIpType> getIpType)
{
    m_strDispatcherKey = std::move(strDispatcherKey);
    m_aesDec = std::move(aesDec);
    m_httpDataPack = std::move(httpDataPack);
    m_logicDataPack = std::move(logicDataBale);
    m_getIpType = std::move(getIpType);
    CAsyncTcpClient::SetIGetIpType(m_getIpType);
    m_bStarListener = true;
    m_lastListenerRequest = PassClockMs();
}

// ---- addresses and the HTTP-DNS lookup ----

bool HttpDispatcher::Connect(const std::string& strUrl, const std::string& strBakUrl)
{
    m_strURL = strUrl;
    m_strBakURL = strBakUrl;
    const uint64_t generation = ++m_connectGeneration;
    const std::string host = UrlUtil::HostOf(strUrl);
    if (host.empty()) {
        // Nothing to resolve or connect to: requests then fail in their attempts (801).
        engine::Debug::LogError("HttpDispatcher.Connect: cannot split the address " + UrlUtil::WithoutQuery(strUrl));
        m_lisDplusIPS.clear();
        return true;
    }

    if (strUrl.find("192.168") == std::string::npos && m_bUseDPlus) {
        StartCoroutine(LookupRoutine(generation));
        m_pendingFallbacks.push_back(generation);
        Invoke(kFallbackMethod, kDPlusFallbackTime);
        return true;
    }
    m_lisDplusIPS.assign(1, host);
    queueStatus(kSocketLinkSuccess, strUrl);
    return true;
}

engine::Routine HttpDispatcher::LookupRoutine(uint64_t generation)
{
    const std::string host = UrlUtil::HostOf(m_strURL);
    if (!m_lisDplusIPS.empty() && m_strHost == host) {
        co_yield nullptr;
        if (generation != m_connectGeneration) co_return;
    }
    m_lisDplusIPS.clear();
    m_strHost = host;

    const HttpDnsSettings settings = HttpDnsSettings::Load();
    const std::string enciphered = DesEcbPKCS7Encrypt(settings.desKey, host);
    if (enciphered.empty()) co_return; // the fallback check adds the host

    std::shared_ptr<engine::WebRequest> lookup = engine::WebRequest::Get(settings.QueryUrl(enciphered));
    // A named wait: g++ 12 destroys a WaitUntil temporary inside a co_yield expression twice.
    engine::Yield lookupDone = engine::WaitUntil{[lookup] { return lookup->isDone(); }};
    co_yield lookupDone;

    // A newer Connect owns the list now, or the fallback check came first.
    if (generation != m_connectGeneration) co_return;
    if (!m_lisDplusIPS.empty()) co_return;

    std::string failure = lookup->error();
    if (failure.empty() && (lookup->responseCode() < 200 || lookup->responseCode() > 299))
        failure = "HTTP status " + std::to_string(lookup->responseCode());
    if (!failure.empty()) {
        engine::Debug::Log("GetDPlusIPArr error:" + failure);
        m_lisDplusIPS.push_back(host);
    } else {
        std::string text;
        try {
            text = DesEcbPKCS7Decrypt(lookup->text(), settings.desKey);
            std::vector<std::string> skipped;
            for (const std::string& address : HttpDns::SplitAnswer(text, &skipped)) {
                engine::Debug::Log(" dplus:" + text + " add:" + address);
                m_lisDplusIPS.push_back(address);
            }
            for (const std::string& piece : skipped)
                engine::Debug::LogWarning(" dplus:" + text + " not an address:" + piece);
        } catch (const std::exception& e) {
            engine::Debug::Log("res:" + text + " " + e.what());
            m_lisDplusIPS.push_back(host);
        }
    }
    m_fallbackCancelled = generation;
    engine::Debug::Log("SOCKET_LINK_SUCCESS");
    queueStatus(kSocketLinkSuccess, m_strURL);
}

void HttpDispatcher::FallbackCheck()
{
    if (m_pendingFallbacks.empty()) return;
    const uint64_t generation = m_pendingFallbacks.front();
    m_pendingFallbacks.pop_front();
    if (generation != m_connectGeneration || generation == m_fallbackCancelled) return;
    if (!m_lisDplusIPS.empty()) return;
    m_lisDplusIPS.push_back(UrlUtil::HostOf(m_strURL));
    queueStatus(kSocketLinkSuccess, m_strURL);
    m_fallbackCancelled = generation;
}

std::string HttpDispatcher::DesEcbPKCS7Encrypt(const std::string& key, const std::string& str)
{
    try {
        return HttpDns::EncryptToHex(key, str);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("DesEcbPKCS7Encrypt") + " str:" + str + " e:" + e.what());
        return {};
    }
}

std::string HttpDispatcher::DesEcbPKCS7Decrypt(const std::string& stringToDecrypt, const std::string& sKey)
{
    if (stringToDecrypt.size() < 10) return {};
    return HttpDns::DecryptHex(stringToDecrypt, sKey);
}

// ---- sends ----

std::string HttpDispatcher::pickAddress() const
{
    if (m_lisDplusIPS.empty()) return {};
    // Seeded with the second of the minute: requests within one second go to the same address.
    const int64_t seconds = engine::DeviceClock::NowUtcMicros() / 1000000;
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(((seconds % 60) + 60) % 60 + 1));
    return m_lisDplusIPS[random() % m_lisDplusIPS.size()];
}

int HttpDispatcher::queueRequest(Bytes& bytes, int iType, const std::string& otherData, int iTime, int iReplayTime,
                                 bool bHttpPost, bool bNeedRetry)
{
    if (!m_aesDec || !m_httpDataPack) {
        engine::Debug::LogError("HttpDispatcher: send before Init");
        return 0;
    }
    if (m_logicDataPack) m_logicDataPack->Pack(bytes, iType);
    std::optional<Bytes> signedBytes = m_aesDec->Encrypt(bytes);
    if (!signedBytes || signedBytes->empty()) {
        engine::Debug::Log("byteMsg is null");
        return 0;
    }
    const std::string hex = m_httpDataPack->Pack(*signedBytes);
    const int64_t id = ++m_lCurrentRequestID;
    m_readyHttpReq.push_back(std::make_unique<CHttpRequest>(m_strURL, m_strBakURL, hex, id, iType, otherData, iTime,
                                                            iReplayTime, pickAddress(), bHttpPost, bNeedRetry));
    return static_cast<int>(signedBytes->size());
}

int HttpDispatcher::queueRecord(const RecordRef& obj, int iType, const std::string& otherData, int iTime,
                                int iReplayTime, bool bHttpPost, bool bNeedRetry)
{
    if (!obj.bytes() && !obj.record()) return 0;
    MarshalResult marshalled = XConvert::ToByte(obj);
    if (!marshalled.ok() || marshalled.bytes.empty()) {
        engine::Debug::Log("byteMsg is null");
        return 0;
    }
    return queueRequest(marshalled.bytes, iType, otherData, iTime, iReplayTime, bHttpPost, bNeedRetry);
}

int HttpDispatcher::SendMsgByte(Bytes& byteMsg, int iType, bool bNeedRetry)
{
    if (byteMsg.empty()) {
        engine::Debug::Log("byteMsg is null");
        return 0;
    }
    return queueRequest(byteMsg, iType, {}, kDefaultTimeOut, kDefaultReplayTime, false, bNeedRetry);
}

int HttpDispatcher::PostMsgByte(Bytes& byteMsg, int iType, bool bNeedRetry)
{
    if (byteMsg.empty()) {
        engine::Debug::Log("byteMsg is null");
        return 0;
    }
    return queueRequest(byteMsg, iType, {}, kDefaultTimeOut, kDefaultReplayTime, true, bNeedRetry);
}

int HttpDispatcher::SendMsg(const RecordRef& obj, int iType, bool bNeedRetry)
{
    return queueRecord(obj, iType, {}, kDefaultTimeOut, kDefaultReplayTime, false, bNeedRetry);
}

int HttpDispatcher::SendMsg(const RecordRef& obj, int iType, const std::string& otherData, bool bNeedRetry)
{
    return queueRecord(obj, iType, otherData, kDefaultTimeOut, kDefaultReplayTime, false, bNeedRetry);
}

int HttpDispatcher::SendMsg(const RecordRef& obj, int iType, const std::string& otherData, int iTime, int iReplayTime,
                            bool bNeedRetry)
{
    return queueRecord(obj, iType, otherData, iTime, iReplayTime, false, bNeedRetry);
}

int HttpDispatcher::PostMsg(const RecordRef& obj, int iType, bool bNeedRetry)
{
    return queueRecord(obj, iType, {}, kDefaultTimeOut, kDefaultReplayTime, true, bNeedRetry);
}

int HttpDispatcher::PostMsg(const RecordRef& obj, int iType, const std::string& otherData, bool bNeedRetry)
{
    return queueRecord(obj, iType, otherData, kDefaultTimeOut, kDefaultReplayTime, true, bNeedRetry);
}

int HttpDispatcher::PostMsg(const RecordRef& obj, int iType, const std::string& otherData, int iTime, int iReplayTime,
                            bool bNeedRetry)
{
    return queueRecord(obj, iType, otherData, iTime, iReplayTime, true, bNeedRetry);
}

int HttpDispatcher::SendMsg(const std::vector<RecordRef>& objs, int iType, bool bNeedRetry)
{
    return SendMsg(objs, iType, {}, kDefaultTimeOut, kDefaultReplayTime, false, bNeedRetry);
}

int HttpDispatcher::SendMsg(const std::vector<RecordRef>& objs, int iType, const std::string& otherData, bool bNeedRetry)
{
    return SendMsg(objs, iType, otherData, kDefaultTimeOut, kDefaultReplayTime, false, bNeedRetry);
}

int HttpDispatcher::SendMsg(const std::vector<RecordRef>& objs, int iType, const std::string& otherData, int iTime,
                            int iReplayTime, bool bHttpPost, bool bNeedRetry)
{
    if (objs.empty()) return 0;
    Bytes message;
    for (const RecordRef& obj : objs) {
        MarshalResult marshalled = XConvert::ToByte(obj);
        if (!marshalled.ok() || marshalled.bytes.empty()) {
            engine::Debug::Log("byteMsg is null");
            return 0;
        }
        message.insert(message.end(), marshalled.bytes.begin(), marshalled.bytes.end());
    }
    return queueRequest(message, iType, otherData, iTime, iReplayTime, bHttpPost, bNeedRetry);
}

// ---- queues ----

void HttpDispatcher::queueStatus(const std::string& name, SocketStatusInfo::Content content)
{
    std::lock_guard lock(m_queueMutex);
    m_queSocketExp.emplace_back(name, std::move(content));
}

void HttpDispatcher::queueError(const char* name, int code, const char* text, const CHttpRequest& request,
                                std::string status)
{
    queueStatus(name, SocketDetailInfo(text, request.GetMsgType(), std::move(status), code));
    engine::Debug::Log(fmt::format("http connect error {}! uniqueId:{} msgtype:{:02X}", code - 800,
                                   request.GetUniqueID(), request.GetMsgType()));
}

std::optional<Decompression> HttpDispatcher::GetMsg()
{
    std::lock_guard lock(m_queueMutex);
    if (m_queMsg.empty()) return std::nullopt;
    Decompression msg = std::move(m_queMsg.front());
    m_queMsg.pop_front();
    return msg;
}

std::optional<SocketStatusInfo> HttpDispatcher::GetSocketStatus()
{
    std::lock_guard lock(m_queueMutex);
    if (m_queSocketExp.empty()) return std::nullopt;
    SocketStatusInfo status = std::move(m_queSocketExp.front());
    m_queSocketExp.pop_front();
    return status;
}

// ---- passes ----

void HttpDispatcher::Update()
{
    if (!m_bStarListener) return;
    const int64_t now = PassClockMs();
    if (now < m_lastListenerRequest) m_lastListenerRequest = now; // the clock was restarted
    if (now - m_lastListenerRequest <= m_iInteral) return;
    Pass();
    m_lastListenerRequest = now;
}

void HttpDispatcher::finishInFlight() { m_lisHttpReq.clear(); }

void HttpDispatcher::Pass()
{
    if (m_bLock) return;
    if (m_lisHttpReq.empty()) {
        if (m_readyHttpReq.empty()) return;
        m_lisHttpReq.push_back(std::move(m_readyHttpReq.front()));
        m_readyHttpReq.pop_front();
        m_lisHttpReq.front()->Send();
    }
    CHttpRequest& request = *m_lisHttpReq.front();

    if (!request.IsLoaded()) {
        if (!request.IsTimeOut()) return;
        // A time-out never moves to the backup address.
        const bool backupPossible = request.NeedReSend();
        request.CancelRequest();
        if (backupPossible) queueError(kSocketNotLink, kErrHttpTimeoutBackup, "连接超时", request, "0");
        else queueError(kSocketNotLink, kErrHttpTimeout, "连接超时", request, "0");
        finishInFlight();
        return;
    }

    const std::string error = request.GetError();
    if (!error.empty()) {
        if (request.NeedReSend()) {
            request.ReSend();
            return;
        }
        queueError(kSocketNotLink, kErrHttpFailed, "连接失败 ", request, error);
        finishInFlight();
        return;
    }

    const std::string text = request.GetResMsg();
    if (text.empty()) {
        queueError(kSocketError, kErrHttpEmpty, "数据为空 ", request, "0");
        finishInFlight();
        return;
    }
    std::optional<Bytes> bytes = m_httpDataPack->unPack(text);
    if (!bytes || bytes->empty()) {
        queueError(kSocketError, kErrNoLink, "数据非法 ", request, "0");
        finishInFlight();
        return;
    }
    Bytes decoded = m_aesDec->Decrypt(std::move(*bytes));
    engine::Debug::Log(fmt::format("http connect success! uniqueId:{} msgtype:{:02X}", request.GetUniqueID(),
                                   request.GetMsgType()));
    const int length = static_cast<int>(decoded.size());
    {
        std::lock_guard lock(m_queueMutex);
        m_queMsg.emplace_back(request.GetMsgType(), std::move(decoded), length);
    }
    finishInFlight();
}

void HttpDispatcher::OnDestroy()
{
    // Attempts still running are woken and end on their own; nothing more is reported.
    for (auto& request : m_lisHttpReq) request->CancelRequest();
    m_lisHttpReq.clear();
    m_readyHttpReq.clear();
}

} // namespace VelmoCommon
