#pragma once
// One named TCP connection to a game server, direct or through HTTP CONNECT proxies.
//
// The main thread creates, connects (blocking up to 5 s per address tried), sends (a write that waits at
// most the send time-out), drains the message and status queues and closes. A receive thread per
// connection reassembles frames and queues messages and status events; it never touches the scene. While
// the queued messages fill the receive queue's bound it stops reading, so the server is held back by TCP
// and nothing received is dropped. Closing wakes it, joins it, then closes the socket; a receive thread of
// an old connection never acts on a newer one.
#include "transport/socket_status.h"
#include "transport/transport_codec.h"
#include "transport/x_convert.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace VelmoCommon {

class SocketDispatcher {
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kReceiveBufferSize = 4096;
    // A proxy answer longer than this without the end of its header counts as a refusal.
    static constexpr size_t kMaxProxyAnswer = 16384;
    // Settings (read when the dispatcher is made): how long one send may wait for the server to take its
    // bytes, and how many bytes of received messages may wait for the main thread (each message counts
    // its length and kQueuedMessageCost more).
    static constexpr const char* kSendTimeoutSetting = "transport.sendTimeoutMs";
    static constexpr int kDefaultSendTimeoutMs = 2000;
    static constexpr const char* kReceiveQueueSetting = "transport.receiveQueueBytes";
    static constexpr int kDefaultReceiveQueueBytes = 4 * 1024 * 1024;
    static constexpr size_t kQueuedMessageCost = 64;

    SocketDispatcher(std::string strKey, std::unique_ptr<IAesDec> aesDec, std::unique_ptr<IDataPack> dataPack,
                     std::unique_ptr<ILogicDataPack> logicDataBale, std::shared_ptr<IGetIpType> getIpType);
    virtual ~SocketDispatcher();
    SocketDispatcher(const SocketDispatcher&) = delete;
    SocketDispatcher& operator=(const SocketDispatcher&) = delete;

    // One connect attempt to one address; on failure the round goes on to the next candidate. The
    // callback is not used.
    virtual bool Connect(const std::string& strHost, uint32_t iPort, const std::function<void()>& callback = {});
    virtual bool IsConnect();
    // Frames and writes one message: the bytes sent, -1 when the connection is closed (or its proxy
    // tunnel is not established), -3 on error. A write the server does not take within the send
    // time-out is an error: the connection closes abnormally with code 810. The head codec writes the head over byteMsg in place; a
    // head codec that raises (a message shorter than its head) is logged and gives -3, nothing sent.
    // bNeedRetry is not used.
    virtual int SendMsgByte(Bytes& byteMsg, int iType, bool bNeedRetry);
    // As SendMsgByte for a record; a record that cannot be marshalled is logged and gives -3, nothing
    // is sent and the connection stays.
    virtual int SendMsg(const RecordRef& obj, int iType, bool bNeedRetry);
    virtual std::optional<Decompression> GetMsg();
    virtual std::optional<SocketStatusInfo> GetSocketStatus();
    // Connects or reconnects: a whole round over the default address and the proxies.
    virtual void ChangeConnect(const std::string& strHost, uint32_t iPort, const std::string& strIntranetHost,
                               uint32_t iIntranetPort);
    virtual void Close();
    virtual bool IsProxy();
    // The proxies (entry i of one list goes with entry i of the other) and the tunnel target; with an
    // empty aimIp the target is the address of the current or last attempt.
    virtual void SetProxyServerInfo(std::vector<std::string> lisProxyIp, std::vector<uint32_t> lisProxyPort,
                                    const std::string& aimIp, int aimPort);
    virtual std::string GetDispatcherKey();

    void SetUseProxyFirst(bool bProxyFirst) { m_bUseProxyFirst = bProxyFirst; }
    void RestProxy();

    // Waiting queue lengths (diagnostics and tests).
    size_t PendingMessages();
    size_t PendingStatus();
    // What the waiting messages count against the receive queue's bound.
    size_t QueuedBytes();
    size_t ReceiveQueueLimit() const { return m_receiveQueueLimit; }

private:
    struct ReceiveContext {
        int fd;
        uint64_t generation;
        std::shared_ptr<IProxy> proxy; // set while a tunnel is still to be established
        std::string proxyAddress;      // "<proxy ip>:<port>"
    };

    void nextCandidate();
    bool pickNextProxy();
    bool tryConnect(std::string& error);
    void onConnected();
    void receiveLoop(ReceiveContext context);
    // Handles the proxy's answer; false when the receive loop must end. `rest` gets the bytes after the
    // answer's header once the tunnel stands.
    bool handleProxyAnswer(ReceiveContext& context, std::string& answer, const uint8_t* data, size_t size,
                           bool& established, const uint8_t*& rest, size_t& restSize);
    bool deliverBytes(const ReceiveContext& context, const uint8_t* data, size_t size);
    // Waits while the receive queue is full; false when the connection ended meanwhile.
    bool waitForRoom(uint64_t generation);
    // Writes all bytes within the send time-out: 0, the socket error, or -1 when the time ran out.
    int sendBounded(const uint8_t* data, size_t size);
    // Queues "socketNotLink" with the error and shuts the connection down, once, and only while
    // `generation` is the current connection's.
    void closeAbnormally(uint64_t generation, int code, const std::string& content);
    void closeWithError(uint64_t generation, int code, const std::string& text);
    // Stops the receive thread and closes the socket.
    void teardown();
    void queueStatus(const std::string& name, SocketStatusInfo::Content content);
    void queueStatusFor(uint64_t generation, const std::string& name, SocketStatusInfo::Content content);

    std::atomic<bool> m_bConnect{false};
    std::atomic<bool> m_bAlreadyClose{false};
    std::atomic<bool> m_bTunnelPending{false};
    std::unique_ptr<IAesDec> m_aesDec;
    std::unique_ptr<IDataPack> m_data;
    std::unique_ptr<ILogicDataPack> m_logicData;

    std::mutex m_lock; // guards the two queues, m_queuedBytes and m_generation
    std::condition_variable m_room; // the receive queue has room again, or the connection ends
    std::deque<Decompression> m_queMsg;
    size_t m_queuedBytes = 0;
    size_t m_receiveQueueLimit;
    int m_sendTimeoutMs;
    std::deque<SocketStatusInfo> m_queSocketExp;
    uint64_t m_generation = 0;

    int m_socket = -1;
    std::thread m_receiveThread;

    std::string m_strIp;
    uint32_t m_iPort = 0;
    std::string m_strKey;
    std::string m_proxyAimIp;
    uint32_t m_iProxyAimPort = 0;
    std::shared_ptr<IProxy> m_proxy;
    std::string m_strDefaultIp;
    uint32_t m_iDefaultPort = 0;
    bool m_bHasConnectDefultIp = false;
    std::vector<std::string> m_lisProxyIp;
    std::vector<uint32_t> m_lisProxyPort;
    std::string m_strCurProxyIp;
    uint32_t m_iCurProxyPort = 0;
    int m_iCurProxyIndex = -1;
    int m_iStartProxyIndex = -1;
    std::atomic<bool> m_bEnabledProxy{false};
    std::shared_ptr<IGetIpType> m_getIpType;
    bool m_bUseProxyFirst = false;
    std::mt19937 m_random;
};

} // namespace VelmoCommon
