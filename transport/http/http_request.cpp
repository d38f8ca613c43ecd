#include "transport/http/http_request.h"

#include "transport/http/url_util.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace VelmoCommon {
namespace {
int realSeconds() { return static_cast<int>(engine::Time::realtimeSinceStartup()); }
} // namespace

CHttpRequest::CHttpRequest(std::string url, std::string url2, std::string msg, int64_t lRequestID, int iMsgType,
                           std::string otherData, int iDelayMaxTime, int iTryConnectMaxCount, std::string dplusip,
                           bool bHttpPost, bool bNeedRetry)
    : m_iTryConnectMaxCount(iTryConnectMaxCount)
    , m_iReqID(lRequestID)
    , m_strReqMsg(url + msg + otherData)
    , m_iTimeOut(iDelayMaxTime)
    , m_strURL(std::move(url))
    , m_strURL2(std::move(url2))
    , m_strMsg(std::move(msg))
    , m_iMsgType(iMsgType)
    , m_otherData(std::move(otherData))
    , m_sDplusIP(std::move(dplusip))
    , m_bHttpPost(bHttpPost)
    , m_bNeedRetry(bNeedRetry)
{
}

CHttpRequest::~CHttpRequest()
{
    if (m_cSimpleHttp && !m_cSimpleHttp->isDone()) m_cSimpleHttp->CancelRequest();
}

void CHttpRequest::Send()
{
    auto attempt = std::make_shared<CSimpleHttp>();
    attempt->setConnectTimeOut(m_iTimeOut + kConnectTimeOutExtra);
    if (m_bHttpPost) attempt->Connection = ConnectionType::POST;
    // The visited address ends in the signed message: texts name the service address instead.
    attempt->ShownAddress = m_bRetry ? m_strURL2 : m_strURL;
    if (m_bRetry) {
        // The backup server is asked for the main host's service.
        const std::string mainHost = UrlUtil::HostOf(m_strURL);
        if (!mainHost.empty()) attempt->Host = mainHost;
    } else {
        attempt->DplusIP = m_sDplusIP;
    }
    m_cSimpleHttp = attempt;
    m_iSendTime = realSeconds();
    ++m_iAlreadyTryConnect;
    attempt->AsyncVisit(m_strReqMsg);
}

bool CHttpRequest::IsLoaded()
{
    if (!m_cSimpleHttp || !m_cSimpleHttp->isDone()) return false;
    if (m_cSimpleHttp->error().empty()) return true;
    engine::Debug::Log("error: " + m_cSimpleHttp->error());
    if (m_iAlreadyTryConnect > m_iTryConnectMaxCount) return true;
    Send();
    return false;
}

bool CHttpRequest::NeedReSend() const { return m_bNeedRetry && !m_strURL2.empty() && !m_bRetry; }

void CHttpRequest::ReSend()
{
    if (!NeedReSend()) return;
    m_strReqMsg = m_strURL2 + m_strMsg;
    if (m_cSimpleHttp && !m_cSimpleHttp->isDone()) m_cSimpleHttp->CancelRequest();
    m_cSimpleHttp.reset();
    m_bRetry = true;
    Send();
}

void CHttpRequest::CancelRequest()
{
    if (!m_cSimpleHttp) return;
    try {
        m_cSimpleHttp->CancelRequest();
    } catch (const std::exception& e) {
        engine::Debug::Log(UrlUtil::WithoutQuery(m_bRetry ? m_strURL2 : m_strURL) + e.what() + " cancelled");
    }
    m_cSimpleHttp.reset();
    m_strError = "request is timeout.";
}

// The attempt's results are read only once it has finished (its worker writes them until then).
std::string CHttpRequest::GetError() const
{
    if (!m_cSimpleHttp) return m_strError;
    return m_cSimpleHttp->isDone() ? m_cSimpleHttp->error() : std::string();
}

std::string CHttpRequest::GetResMsg() const
{
    if (!m_cSimpleHttp || !m_cSimpleHttp->isDone()) return {};
    return m_cSimpleHttp->text().value_or(std::string());
}

bool CHttpRequest::IsTimeOut() const { return m_iTimeOut > 0 && realSeconds() - m_iSendTime > m_iTimeOut; }

} // namespace VelmoCommon
