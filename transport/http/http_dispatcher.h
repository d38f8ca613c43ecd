#pragma once
// The web-service request dispatcher: a component that signs and hex-encodes messages, queues them and
// sends one request at a time in passes more than 30 ms apart, with re-sends after errors, one try at
// the backup address, time-outs, and an HTTP-DNS lookup of the service host. Answers and status events
// wait in two queues until the web-service layer takes them. Everything here runs on the main thread;
// only the attempts run on worker threads.
#include "transport/http/http_dns.h"
#include "transport/http/http_request.h"
#include "transport/socket_status.h"
#include "transport/transport_codec.h"
#include "transport/x_convert.h"

#include "platform/engine/behaviour.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace VelmoCommon {

class HttpDispatcher : public engine::ScriptBehaviour {
public:
    static constexpr int kDefaultTimeOut = 10;     // seconds an attempt may stay unanswered
    static constexpr int kDefaultReplayTime = 5;   // attempts after the first one
    static constexpr float kDPlusFallbackTime = 2; // game seconds before the lookup's fallback
    static constexpr const char* kFallbackMethod = "DPlusFallbackCheck";

    HttpDispatcher();
    ~HttpDispatcher() override;

    // Use the HTTP-DNS lookup (the web-service layer may switch it off before Connect).
    bool m_bUseDPlus = true;

    // Stores the plug-ins and the key and starts the passes; getIpType becomes the translator of every
    // HTTP connect.
    void Init(std::string strDispatcherKey, std::unique_ptr<IAesDec> aesDec, std::unique_ptr<IHttpDataPack> httpDataPack,
              std::unique_ptr<ILogicDataPack> logicDataBale, std::shared_ptr<IGetIpType> getIpType);

    // Sets the main and backup address and rebuilds the address list: by HTTP-DNS lookup, or, for an
    // address containing "192.168" or with the lookup off, the host itself at once. False (logged)
    // for an address that cannot be split.
    virtual bool Connect(const std::string& strUrl, const std::string& strBakUrl);
    virtual bool IsConnect() { return true; }

    // ---- sends: queue one request; the signed length, or 0 when nothing was queued ----
    // Bytes are changed in place by the head codec and the signing (game id).
    virtual int SendMsgByte(Bytes& byteMsg, int iType, bool bNeedRetry);
    int PostMsgByte(Bytes& byteMsg, int iType, bool bNeedRetry);
    // A record (or bytes). A RecordRef without a record queues nothing and gives 0.
    virtual int SendMsg(const RecordRef& obj, int iType, bool bNeedRetry);
    virtual int SendMsg(const RecordRef& obj, int iType, const std::string& otherData, bool bNeedRetry);
    // iTime: time-out in seconds (0 or less: none); iReplayTime: attempts after the first.
    virtual int SendMsg(const RecordRef& obj, int iType, const std::string& otherData, int iTime, int iReplayTime,
                        bool bNeedRetry);
    int PostMsg(const RecordRef& obj, int iType, bool bNeedRetry);
    int PostMsg(const RecordRef& obj, int iType, const std::string& otherData, bool bNeedRetry);
    int PostMsg(const RecordRef& obj, int iType, const std::string& otherData, int iTime, int iReplayTime,
                bool bNeedRetry);
    // Records marshalled one after another into one message (the head over the first record's bytes).
    virtual int SendMsg(const std::vector<RecordRef>& objs, int iType, bool bNeedRetry);
    virtual int SendMsg(const std::vector<RecordRef>& objs, int iType, const std::string& otherData, bool bNeedRetry);
    virtual int SendMsg(const std::vector<RecordRef>& objs, int iType, const std::string& otherData, int iTime,
                        int iReplayTime, bool bHttpPost, bool bNeedRetry);

    virtual void ChangeConnect(const std::string& strUrl, const std::string& strBakURL) { Connect(strUrl, strBakURL); }

    // The oldest decoded answer / status event, or none.
    virtual std::optional<Decompression> GetMsg();
    virtual std::optional<SocketStatusInfo> GetSocketStatus();

    // Pause and resume the passes: while locked no request starts and none finishes.
    virtual void LockMsg() { m_bLock = true; }
    virtual void UnlockMsg() { m_bLock = false; }
    virtual void LockMsgType(const std::vector<int>& msgTypes) {}

    // The connection-shaped operations of a socket dispatcher; nothing to do for HTTP.
    virtual void Close() {}
    virtual bool Connect(const std::string& strHost, uint32_t iPort, const std::function<void()>& callback) { return true; }
    virtual void ChangeConnect(const std::string& strHost, uint32_t iPort, const std::string& strIntranetHost,
                               uint32_t iIntranetPort)
    {
    }
    virtual bool IsProxy() { return false; }
    virtual void SetProxyServerInfo(std::vector<std::string> lisProxyIp, std::vector<uint32_t> lisProxyPort,
                                    const std::string& aimIp, int aimPort)
    {
    }
    void SetProxyAuthenInfo(const std::string& authenInfo) {}
    virtual std::string GetDispatcherKey() { return m_strDispatcherKey; }

    // The lookup's ciphers: lowercase hex of the DES-ECB/PKCS#7 cipher text (empty on failure, logged
    // without the key), and its inverse (the empty text for a text shorter than 10 characters; raises
    // std::runtime_error for malformed input).
    static std::string DesEcbPKCS7Encrypt(const std::string& key, const std::string& str);
    static std::string DesEcbPKCS7Decrypt(const std::string& stringToDecrypt, const std::string& sKey);

    // The frame call: a pass when more than m_iInteral ms have passed since the last one.
    void Update() override;
    // One pass now, whatever the interval.
    void Pass();
    void OnDestroy() override;

    // ---- for diagnostics and tests ----
    size_t WaitingCount() const { return m_readyHttpReq.size(); }
    const CHttpRequest* InFlight() const { return m_lisHttpReq.empty() ? nullptr : m_lisHttpReq.front().get(); }
    const std::vector<std::string>& DplusIPs() const { return m_lisDplusIPS; }
    const std::string& Url() const { return m_strURL; }
    const std::string& BackupUrl() const { return m_strBakURL; }
    int64_t CurrentRequestID() const { return m_lCurrentRequestID; }
    bool IsLocked() const { return m_bLock; }

private:
    int queueRequest(Bytes& bytes, int iType, const std::string& otherData, int iTime, int iReplayTime, bool bHttpPost,
                     bool bNeedRetry);
    int queueRecord(const RecordRef& obj, int iType, const std::string& otherData, int iTime, int iReplayTime,
                    bool bHttpPost, bool bNeedRetry);
    std::string pickAddress() const;
    void queueStatus(const std::string& name, SocketStatusInfo::Content content);
    void queueError(const char* name, int code, const char* text, const CHttpRequest& request, std::string status);
    void finishInFlight(); // drops the request in flight
    engine::Routine LookupRoutine(uint64_t generation);
    void FallbackCheck();
    static int64_t PassClockMs();

    std::unique_ptr<IAesDec> m_aesDec;
    std::unique_ptr<IHttpDataPack> m_httpDataPack;
    std::unique_ptr<ILogicDataPack> m_logicDataPack;
    std::string m_strDispatcherKey;
    std::string m_strURL, m_strBakURL;
    std::deque<std::unique_ptr<CHttpRequest>> m_readyHttpReq;
    std::deque<std::unique_ptr<CHttpRequest>> m_lisHttpReq; // at most one
    int64_t m_lCurrentRequestID = 0;
    bool m_bLock = false;
    std::mutex m_queueMutex; // each queue operation
    std::deque<Decompression> m_queMsg;
    std::deque<SocketStatusInfo> m_queSocketExp;
    int64_t m_lastListenerRequest = 0;
    bool m_bStarListener = false;
    int m_iInteral = 30;
    std::vector<std::string> m_lisDplusIPS;
    std::shared_ptr<IGetIpType> m_getIpType;
    std::string m_strHost;

    // Every Connect starts a new generation; a lookup or a fallback check of an older one changes
    // nothing. The checks fire in the order they were scheduled.
    uint64_t m_connectGeneration = 0;
    std::deque<uint64_t> m_pendingFallbacks;
    uint64_t m_fallbackCancelled = 0;
};

} // namespace VelmoCommon
