#include "transport/http/tcp_client.h"

#include "platform/sys/connect.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace VelmoCommon {
namespace {

std::mutex g_translatorMutex;
std::shared_ptr<IGetIpType> g_translator;

std::string describe(int err) { return std::strerror(err); }

// The socket address of `address` (a literal, or a name resolved in the family).
sockaddr_storage resolve(const std::string& address, int family, int port, socklen_t& length)
{
    sockaddr_storage storage{};
    if (family == AF_INET6) {
        auto* sa = reinterpret_cast<sockaddr_in6*>(&storage);
        sa->sin6_family = AF_INET6;
        sa->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in6);
        if (::inet_pton(AF_INET6, address.c_str(), &sa->sin6_addr) == 1) return storage;
    } else {
        auto* sa = reinterpret_cast<sockaddr_in*>(&storage);
        sa->sin_family = AF_INET;
        sa->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in);
        if (::inet_pton(AF_INET, address.c_str(), &sa->sin_addr) == 1) return storage;
    }
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(address.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found)
        throw std::runtime_error("cannot resolve " + address + ": " + (rc != 0 ? ::gai_strerror(rc) : "no address"));
    std::memcpy(&storage, found->ai_addr, std::min<size_t>(found->ai_addrlen, sizeof storage));
    length = found->ai_addrlen;
    ::freeaddrinfo(found);
    const uint16_t networkPort = htons(static_cast<uint16_t>(port));
    if (family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port = networkPort;
    else reinterpret_cast<sockaddr_in*>(&storage)->sin_port = networkPort;
    return storage;
}

} // namespace

TcpClient::TcpClient(int fd)
    : m_fd(fd)
{
}

TcpClient::~TcpClient()
{
    if (m_fd >= 0) ::close(m_fd);
}

void TcpClient::Close()
{
    if (m_closed.exchange(true, std::memory_order_acq_rel)) return;
    ::shutdown(m_fd, SHUT_RDWR);
}

void TcpClient::SendAll(std::string_view data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        if (IsClosed()) throw std::runtime_error("the connection was closed");
        const ssize_t n = ::send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            throw std::runtime_error(IsClosed() ? "the connection was closed" : describe(errno));
        }
    }
}

size_t TcpClient::Receive(uint8_t* buffer, size_t size)
{
    for (;;) {
        if (IsClosed()) return 0;
        const ssize_t n = ::recv(m_fd, buffer, size, 0);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        if (IsClosed()) return 0;
        throw std::runtime_error(describe(errno));
    }
}

std::shared_ptr<TcpClient> CAsyncTcpClient::Connect(const std::string& host, int port, int timeoutMSec,
                                                    const std::function<void(const std::shared_ptr<TcpClient>&)>& started)
{
    AddressFamily family = AddressFamily::IPv4;
    std::string address = host;
    if (auto translator = GetIGetIpType()) translator->GetIPType(host, std::to_string(port), address, family);
    const int af = family == AddressFamily::IPv6 ? AF_INET6 : AF_INET;

    socklen_t length = 0;
    const sockaddr_storage target = resolve(address, af, port, length);

    const int fd = sys::OpenTcpSocket(af);
    if (fd < 0) throw std::runtime_error(describe(errno));
    auto client = std::make_shared<TcpClient>(fd);
    if (started) started(client);

    const sys::ConnectOutcome outcome =
        sys::ConnectWithDeadline(fd, reinterpret_cast<const sockaddr*>(&target), length, std::chrono::milliseconds(timeoutMSec),
                                 [&client] { return client->IsClosed(); });
    switch (outcome.result) {
    case sys::ConnectResult::Connected: break;
    case sys::ConnectResult::TimedOut: client->Close(); throw ConnectTimeoutError("Connection TimeOut");
    case sys::ConnectResult::Failed: client->Close(); throw std::runtime_error(describe(outcome.error));
    case sys::ConnectResult::Cancelled:
    case sys::ConnectResult::NotConnected: client->Close(); throw ConnectTimeoutError("Connection TimeOut2");
    }
    // The worker reads and writes blocking from here on.
    sys::SetBlocking(fd, true);
    return client;
}

void CAsyncTcpClient::SetIGetIpType(std::shared_ptr<IGetIpType> ipType)
{
    std::lock_guard lock(g_translatorMutex);
    g_translator = std::move(ipType);
}

std::shared_ptr<IGetIpType> CAsyncTcpClient::GetIGetIpType()
{
    std::lock_guard lock(g_translatorMutex);
    return g_translator;
}

} // namespace VelmoCommon
