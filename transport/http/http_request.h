#pragma once
// One queued web-service request: its attempts at the main address, the time-out of the current
// attempt and the single attempt at the backup address. Used on the main thread; each attempt runs on
// a worker thread (CSimpleHttp).
#include "transport/http/simple_http.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VelmoCommon {

class CHttpRequest {
public:
    static constexpr int kConnectTimeOutExtra = 10; // seconds added to the time-out for the connect

    // iDelayMaxTime: seconds an attempt may stay unanswered (0 or less: no time-out);
    // iTryConnectMaxCount: attempts after the first one that errors may trigger.
    CHttpRequest(std::string url, std::string url2, std::string msg, int64_t lRequestID, int iMsgType,
                 std::string otherData, int iDelayMaxTime, int iTryConnectMaxCount, std::string dplusip,
                 bool bHttpPost, bool bNeedRetry);
    // Cancels an attempt still running.
    ~CHttpRequest();
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    int m_iTryConnectMaxCount;

    // Starts an attempt at the visited address.
    void Send();
    // True once the request is over: its attempt succeeded, or failed with no attempt left. A failed
    // attempt with attempts left logs its error, starts the next one and gives false.
    bool IsLoaded();
    // The attempt at the backup address, when NeedReSend().
    void ReSend();
    bool NeedReSend() const;
    // Cancels and drops the current attempt; GetError() then gives "request is timeout.".
    void CancelRequest();
    std::string GetError() const;
    // The answer's text, or the empty text.
    std::string GetResMsg() const;
    bool IsTimeOut() const;
    int GetMsgType() const { return m_iMsgType; }
    int64_t GetUniqueID() const { return m_iReqID; }

    // ---- for diagnostics and tests ----
    int AlreadyTryConnect() const { return m_iAlreadyTryConnect; }
    bool IsRetry() const { return m_bRetry; }
    const std::string& ReqMsg() const { return m_strReqMsg; }
    const std::string& DplusIP() const { return m_sDplusIP; }
    int TimeOut() const { return m_iTimeOut; }
    bool IsPost() const { return m_bHttpPost; }
    const std::shared_ptr<CSimpleHttp>& Attempt() const { return m_cSimpleHttp; }

private:
    int64_t m_iReqID;
    std::string m_strReqMsg;
    std::shared_ptr<CSimpleHttp> m_cSimpleHttp;
    int m_iSendTime = 0;
    int m_iTimeOut;
    std::string m_strError;
    std::string m_strURL, m_strURL2;
    std::string m_strMsg;
    int m_iMsgType;
    std::string m_otherData;
    int m_iAlreadyTryConnect = 0;
    bool m_bRetry = false;
    std::string m_sDplusIP;
    bool m_bHttpPost;
    bool m_bNeedRetry;
};

} // namespace VelmoCommon
