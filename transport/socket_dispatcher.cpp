#include "transport/socket_dispatcher.h"

#include "transport/http_proxy.h"

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/sys/connect.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace VelmoCommon {

namespace {

std::string errorText(int err) { return std::strerror(err); }

size_t messageCost(const Decompression& msg) { return msg.pMsg.size() + SocketDispatcher::kQueuedMessageCost; }

std::string endpoint(const std::string& host, uint32_t port) { return host + ":" + std::to_string(port); }

} // namespace

SocketDispatcher::SocketDispatcher(std::string strKey, std::unique_ptr<IAesDec> aesDec,
                                   std::unique_ptr<IDataPack> dataPack, std::unique_ptr<ILogicDataPack> logicDataBale,
                                   std::shared_ptr<IGetIpType> getIpType)
    : m_aesDec(std::move(aesDec))
    , m_data(std::move(dataPack))
    , m_logicData(std::move(logicDataBale))
    , m_strKey(std::move(strKey))
    , m_getIpType(std::move(getIpType))
    , m_random(std::random_device{}())
{
    m_receiveQueueLimit = static_cast<size_t>(
        std::max(1, engine::Settings::GetInt(kReceiveQueueSetting, kDefaultReceiveQueueBytes)));
    m_sendTimeoutMs = std::max(1, engine::Settings::GetInt(kSendTimeoutSetting, kDefaultSendTimeoutMs));
    if (!m_aesDec || !m_data || !m_logicData)
        throw std::invalid_argument("SocketDispatcher " + m_strKey + " needs a body, a frame and a head codec");
}

SocketDispatcher::~SocketDispatcher() { teardown(); }

// ---- queues ----

void SocketDispatcher::queueStatus(const std::string& name, SocketStatusInfo::Content content)
{
    std::lock_guard lock(m_lock);
    m_queSocketExp.emplace_back(name, std::move(content));
}

void SocketDispatcher::queueStatusFor(uint64_t generation, const std::string& name, SocketStatusInfo::Content content)
{
    std::lock_guard lock(m_lock);
    if (generation != m_generation) return;
    m_queSocketExp.emplace_back(name, std::move(content));
}

std::optional<Decompression> SocketDispatcher::GetMsg()
{
    std::unique_lock lock(m_lock);
    if (m_queMsg.empty()) return std::nullopt;
    Decompression msg = std::move(m_queMsg.front());
    m_queMsg.pop_front();
    const bool wasFull = m_queuedBytes >= m_receiveQueueLimit;
    m_queuedBytes -= messageCost(msg);
    if (wasFull && m_queuedBytes < m_receiveQueueLimit) {
        lock.unlock();
        m_room.notify_all();
    }
    return msg;
}

std::optional<SocketStatusInfo> SocketDispatcher::GetSocketStatus()
{
    std::lock_guard lock(m_lock);
    if (m_queSocketExp.empty()) return std::nullopt;
    SocketStatusInfo status = std::move(m_queSocketExp.front());
    m_queSocketExp.pop_front();
    return status;
}

size_t SocketDispatcher::PendingMessages()
{
    std::lock_guard lock(m_lock);
    return m_queMsg.size();
}

size_t SocketDispatcher::QueuedBytes()
{
    std::lock_guard lock(m_lock);
    return m_queuedBytes;
}

size_t SocketDispatcher::PendingStatus()
{
    std::lock_guard lock(m_lock);
    return m_queSocketExp.size();
}

// ---- simple state ----

bool SocketDispatcher::IsConnect() { return m_socket >= 0 && m_bConnect && !m_bAlreadyClose; }
bool SocketDispatcher::IsProxy() { return m_bEnabledProxy; }
std::string SocketDispatcher::GetDispatcherKey() { return m_strKey; }

void SocketDispatcher::SetProxyServerInfo(std::vector<std::string> lisProxyIp, std::vector<uint32_t> lisProxyPort,
                                          const std::string& aimIp, int aimPort)
{
    if (lisProxyIp.size() != lisProxyPort.size())
        engine::Debug::LogWarning("SocketDispatcher " + m_strKey + ": " + std::to_string(lisProxyIp.size()) +
                                  " proxy addresses but " + std::to_string(lisProxyPort.size()) +
                                  " ports; the unpaired entries are not used");
    m_lisProxyIp = std::move(lisProxyIp);
    m_lisProxyPort = std::move(lisProxyPort);
    if (aimIp.empty()) {
        m_proxyAimIp = m_strIp;
        m_iProxyAimPort = m_iPort;
    } else {
        m_proxyAimIp = aimIp;
        m_iProxyAimPort = static_cast<uint32_t>(aimPort);
    }
}

void SocketDispatcher::RestProxy()
{
    m_bEnabledProxy = false;
    m_iCurProxyIndex = -1;
    m_iStartProxyIndex = -1;
    m_strCurProxyIp.clear();
    m_iCurProxyPort = 0;
    queueStatus(kSocketNormal, endpoint(m_strIp, m_iPort));
}

// ---- connecting ----

void SocketDispatcher::ChangeConnect(const std::string& strHost, uint32_t iPort, const std::string& strIntranetHost,
                                     uint32_t iIntranetPort)
{
    if (m_bConnect) {
        m_bConnect = false;
        teardown();
        std::lock_guard lock(m_lock);
        m_queSocketExp.clear();
    } else {
        teardown();
    }
    m_aesDec = m_aesDec->NewInstance();
    m_data = m_data->NewInstance();
    m_logicData = m_logicData->NewInstance();

    // Without an intranet target the tunnel asks for the connection's own address.
    if (strIntranetHost.empty())
        SetProxyServerInfo(m_lisProxyIp, m_lisProxyPort, strHost, static_cast<int>(iPort));
    else
        SetProxyServerInfo(m_lisProxyIp, m_lisProxyPort, strIntranetHost, static_cast<int>(iIntranetPort));
    RestProxy();
    m_bHasConnectDefultIp = false;
    m_strDefaultIp = strHost;
    m_iDefaultPort = iPort;
    nextCandidate();
}

void SocketDispatcher::nextCandidate()
{
    if (m_bUseProxyFirst || m_bHasConnectDefultIp) {
        if (pickNextProxy()) {
            engine::Debug::Log("连接第" + std::to_string(m_iCurProxyIndex) + "个代理:" +
                               endpoint(m_strCurProxyIp, m_iCurProxyPort));
            auto proxy = std::make_shared<HttpProxy>();
            proxy->SetConnectInfo(m_proxyAimIp, static_cast<int>(m_iProxyAimPort));
            m_proxy = std::move(proxy);
            Connect(m_strCurProxyIp, m_iCurProxyPort);
            return;
        }
        if (m_bHasConnectDefultIp) {
            m_bConnect = false;
            queueStatus(kSocketNotLink,
                        SocketDetailInfo(std::string("代理模式:") + (m_bEnabledProxy ? "True" : "False") + "连接失败" +
                                             endpoint(m_strCurProxyIp, m_iCurProxyPort),
                                         0, "", kErrNoLink));
            return;
        }
    }
    m_bHasConnectDefultIp = true;
    Connect(m_strDefaultIp, m_iDefaultPort);
}

bool SocketDispatcher::pickNextProxy()
{
    const size_t count = std::min(m_lisProxyIp.size(), m_lisProxyPort.size());
    if (count == 0) return false;
    m_bEnabledProxy = false;
    if (m_iStartProxyIndex == -1) {
        const int index = static_cast<int>(std::uniform_int_distribution<size_t>(0, count - 1)(m_random));
        m_iStartProxyIndex = m_iCurProxyIndex = index;
        m_bEnabledProxy = true;
        m_strCurProxyIp = m_lisProxyIp[static_cast<size_t>(index)];
        m_iCurProxyPort = m_lisProxyPort[static_cast<size_t>(index)];
        queueStatus(kSocketProxy, endpoint(m_strCurProxyIp, m_iCurProxyPort));
        return true;
    }
    m_iCurProxyIndex = (m_iCurProxyIndex + 1) % static_cast<int>(count);
    if (m_iCurProxyIndex == m_iStartProxyIndex) return false;
    m_bEnabledProxy = true;
    m_strCurProxyIp = m_lisProxyIp[static_cast<size_t>(m_iCurProxyIndex)];
    m_iCurProxyPort = m_lisProxyPort[static_cast<size_t>(m_iCurProxyIndex)];
    return true;
}

bool SocketDispatcher::Connect(const std::string& strHost, uint32_t iPort, const std::function<void()>&)
{
    if (m_bConnect) return true;
    m_strIp = strHost;
    m_iPort = iPort;
    engine::Debug::Log("SocketDispatcher Connect m_strIp before = " + m_strIp + " : port=" + std::to_string(m_iPort));

    std::string error;
    if (tryConnect(error)) {
        onConnected();
        return true;
    }
    engine::Debug::LogWarning("SocketDispatcher " + m_strKey + " connect to " + endpoint(m_strIp, m_iPort) +
                              " failed: " + error);
    if (m_bConnect) return true;
    engine::Debug::Log("SocketDispatcher HandleConnectError m_strIp=" + m_strIp + " port=" + std::to_string(m_iPort));
    nextCandidate();
    return m_bConnect;
}

bool SocketDispatcher::tryConnect(std::string& error)
{
    AddressFamily family = AddressFamily::IPv4;
    if (m_getIpType) {
        std::string translated = m_strIp;
        AddressFamily translatedFamily = AddressFamily::IPv4;
        try {
            m_getIpType->GetIPType(m_strIp, std::to_string(m_iPort), translated, translatedFamily);
        } catch (const std::exception& e) {
            error = std::string("address translation: ") + e.what();
            return false;
        }
        m_strIp = translated;
        family = translatedFamily;
    }
    engine::Debug::Log("SocketDispatcher Connect m_strIp After = " + m_strIp + " : port=" + std::to_string(m_iPort));
    if (m_iPort == 0 || m_iPort > 65535) {
        error = "port out of range";
        return false;
    }

    addrinfo hints{};
    hints.ai_family = family == AddressFamily::IPv6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(m_strIp.c_str(), std::to_string(m_iPort).c_str(), &hints, &found);
    if (rc != 0 || !found) {
        error = std::string("cannot resolve: ") + ::gai_strerror(rc);
        return false;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(found, &::freeaddrinfo);

    teardown(); // no socket of an earlier attempt stays open
    const int fd = sys::OpenTcpSocket(found->ai_family);
    if (fd < 0) {
        error = "socket: " + errorText(errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = what;
        ::close(fd);
        return false;
    };
    const sys::ConnectOutcome outcome =
        sys::ConnectWithDeadline(fd, found->ai_addr, found->ai_addrlen, std::chrono::milliseconds(kConnectTimeoutMs));
    switch (outcome.result) {
    case sys::ConnectResult::Connected: break;
    case sys::ConnectResult::TimedOut: return fail("timed out after " + std::to_string(kConnectTimeoutMs) + " ms");
    case sys::ConnectResult::Failed: return fail(errorText(outcome.error));
    case sys::ConnectResult::Cancelled:
    case sys::ConnectResult::NotConnected: return fail("the connect ended without a connection");
    }
    if (!sys::SetBlocking(fd, true)) return fail("fcntl: " + errorText(errno));
    m_socket = fd;
    return true;
}

void SocketDispatcher::onConnected()
{
    uint64_t generation;
    {
        std::lock_guard lock(m_lock);
        generation = ++m_generation;
    }
    m_bAlreadyClose = false;
    m_bConnect = true;

    ReceiveContext context{m_socket, generation, nullptr, {}};
    if (m_bEnabledProxy && m_proxy) {
        context.proxy = m_proxy;
        context.proxyAddress = endpoint(m_strCurProxyIp, m_iCurProxyPort);
        m_bTunnelPending = true;
        const Bytes request = m_proxy->SendConnectInfo();
        if (request.empty()) {
            closeAbnormally(generation, kErrProxyRefused, "代理连接目标失败,信息:" + context.proxyAddress);
            return;
        }
        if (const int err = sendBounded(request.data(), request.size())) {
            const std::string text = err < 0 ? "send timed out after " + std::to_string(m_sendTimeoutMs) + " ms" : errorText(err);
            engine::Debug::Log("exception 4 " + text);
            closeWithError(generation, err < 0 ? kErrSendFailed : err, text);
            return;
        }
    } else {
        m_bTunnelPending = false;
        queueStatus(kSocketLinkSuccess, endpoint(m_strIp, m_iPort));
    }
    m_receiveThread = std::thread(&SocketDispatcher::receiveLoop, this, std::move(context));
}

// ---- receiving (receive thread) ----

void SocketDispatcher::receiveLoop(ReceiveContext context)
{
    std::vector<uint8_t> buffer(kReceiveBufferSize);
    std::string answer; // the proxy's answer gathered so far
    bool established = !context.proxy;
    for (;;) {
        if (!waitForRoom(context.generation)) return;
        const ssize_t n = ::recv(context.fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        const int err = n < 0 ? errno : 0;
        if (m_bAlreadyClose) return;
        if (n == 0) {
            engine::Debug::Log("exception 1");
            closeWithError(context.generation, kErrReceiveEmpty, "Receive empty");
            return;
        }
        if (n < 0) {
            engine::Debug::Log("exception 2 " + errorText(err));
            closeWithError(context.generation, err, errorText(err));
            return;
        }
        const uint8_t* data = buffer.data();
        size_t size = static_cast<size_t>(n);
        if (!established) {
            answer.append(reinterpret_cast<const char*>(data), size);
            const size_t end = answer.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (answer.size() <= kMaxProxyAnswer) continue;
                engine::Debug::Log("receiveStr: proxy answer of " + std::to_string(answer.size()) +
                                   " bytes without the end of its header");
                closeAbnormally(context.generation, kErrProxyRefused, "代理连接目标失败,信息:" + context.proxyAddress);
                return;
            }
            const size_t headerEnd = end + 4;
            if (context.proxy->JudgeConnectInfoSuccess(Bytes(answer.begin(), answer.begin() + headerEnd)) == 0) {
                closeAbnormally(context.generation, kErrProxyRefused, "代理连接目标失败,信息:" + context.proxyAddress);
                return;
            }
            established = true;
            m_bTunnelPending = false;
            queueStatusFor(context.generation, kSocketLinkSuccess, context.proxyAddress + ",代理模式:" + "True");
            // Bytes after the answer's header belong to the game stream.
            const std::string rest = answer.substr(headerEnd);
            answer.clear();
            answer.shrink_to_fit();
            if (rest.empty()) continue;
            if (!deliverBytes(context, reinterpret_cast<const uint8_t*>(rest.data()), rest.size())) return;
            continue;
        }
        if (!deliverBytes(context, data, size)) return;
    }
}

bool SocketDispatcher::deliverBytes(const ReceiveContext& context, const uint8_t* data, size_t size)
{
    std::vector<Decompression> batch;
    auto flush = [&] {
        if (batch.empty()) return;
        std::lock_guard lock(m_lock);
        if (context.generation != m_generation) return;
        for (auto& msg : batch) {
            m_queuedBytes += messageCost(msg);
            m_queMsg.push_back(std::move(msg));
        }
        batch.clear();
    };
    try {
        if (m_data->PushData(data, static_cast<int>(size)) < 0) {
            // The stream has lost its framing: nothing more of it is delivered.
            engine::Debug::Log("exception 2 broken frame stream");
            closeWithError(context.generation, kErrReceiveFailed, "broken frame stream");
            return false;
        }
        while (auto body = m_data->GetData()) {
            Bytes msg = m_aesDec->Decrypt(std::move(*body));
            const int type = m_logicData->UnPack(msg);
            const int len = static_cast<int>(msg.size());
            batch.emplace_back(type, std::move(msg), len);
        }
    } catch (const std::exception& e) {
        flush();
        engine::Debug::Log(std::string("exception 2 ") + e.what());
        closeWithError(context.generation, kErrReceiveFailed, e.what());
        return false;
    }
    flush();
    return true;
}

bool SocketDispatcher::waitForRoom(uint64_t generation)
{
    std::unique_lock lock(m_lock);
    m_room.wait(lock, [&] { return m_queuedBytes < m_receiveQueueLimit || generation != m_generation || m_bAlreadyClose; });
    return generation == m_generation && !m_bAlreadyClose;
}

// ---- closing ----

void SocketDispatcher::closeAbnormally(uint64_t generation, int code, const std::string& content)
{
    std::lock_guard lock(m_lock);
    if (generation != m_generation || !m_bConnect || m_bAlreadyClose) return;
    m_queSocketExp.emplace_back(kSocketNotLink, SocketDetailInfo(content, 0, "", code));
    m_bAlreadyClose = true;
    m_bTunnelPending = false;
    // The descriptor stays valid until the main thread joins the receive thread and closes it.
    ::shutdown(m_socket, SHUT_RDWR);
    m_room.notify_all();
}

void SocketDispatcher::closeWithError(uint64_t generation, int code, const std::string& text)
{
    closeAbnormally(generation, code, "异常关闭:" + text);
}

void SocketDispatcher::teardown()
{
    m_bAlreadyClose = true;
    m_bTunnelPending = false;
    {
        std::lock_guard lock(m_lock);
        ++m_generation;
    }
    m_room.notify_all();
    if (m_socket >= 0) ::shutdown(m_socket, SHUT_RDWR);
    if (m_receiveThread.joinable()) m_receiveThread.join();
    if (m_socket >= 0) {
        if (::close(m_socket) != 0)
            engine::Debug::LogWarning("SocketDispatcher " + m_strKey + " close: " + errorText(errno));
        m_socket = -1;
    }
}

void SocketDispatcher::Close()
{
    if (!m_bConnect) return;
    engine::Debug::Log("close");
    teardown();
    m_bConnect = false;
}

// ---- sending (main thread) ----

int SocketDispatcher::sendBounded(const uint8_t* data, size_t size)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_sendTimeoutMs);
    while (size > 0) {
        const ssize_t n = ::send(m_socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        // The server is not taking bytes: wait for room, but not past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return -1;
        pollfd p{m_socket, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return errno;
    }
    return 0;
}

int SocketDispatcher::SendMsgByte(Bytes& byteMsg, int iType, bool)
{
    if (m_bAlreadyClose || !m_bConnect || m_bTunnelPending) return -1;
    try {
        m_logicData->Pack(byteMsg, iType);
    } catch (const std::exception& e) {
        // A head that cannot be written (a message shorter than its head): nothing is sent.
        engine::Debug::LogError("SocketDispatcher " + m_strKey + ": the head codec refused a message of " +
                                std::to_string(byteMsg.size()) + " bytes: " + e.what() + "; nothing sent");
        return -3;
    }
    std::optional<Bytes> body = m_aesDec->Encrypt(byteMsg);
    if (!body) {
        engine::Debug::LogError("SocketDispatcher " + m_strKey + ": the body codec gave nothing for a message of " +
                                std::to_string(byteMsg.size()) + " bytes; nothing sent");
        return -3;
    }
    uint64_t generation;
    {
        std::lock_guard lock(m_lock);
        generation = m_generation;
    }
    Bytes frame;
    try {
        frame = m_data->Pack(*body, m_aesDec->IsEnc());
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("exception 4 ") + e.what());
        closeWithError(generation, kErrSendFailed, e.what());
        return -3;
    }
    if (const int err = sendBounded(frame.data(), frame.size())) {
        if (err < 0) {
            const std::string text = "send timed out after " + std::to_string(m_sendTimeoutMs) + " ms";
            engine::Debug::Log("exception 4 " + text);
            closeWithError(generation, kErrSendFailed, text);
        } else {
            engine::Debug::Log("exception 4 " + errorText(err));
            closeWithError(generation, err, errorText(err));
        }
        return -3;
    }
    return static_cast<int>(frame.size());
}

int SocketDispatcher::SendMsg(const RecordRef& obj, int iType, bool bNeedRetry)
{
    if (m_bAlreadyClose || !m_bConnect || m_bTunnelPending) return -1;
    MarshalResult marshalled = XConvert::ToByte(obj);
    if (!marshalled.ok()) {
        engine::Debug::LogError("SocketDispatcher " + m_strKey + ": " + marshalled.error + "; nothing sent");
        return -3;
    }
    return SendMsgByte(marshalled.bytes, iType, bNeedRetry);
}

} // namespace VelmoCommon
