#pragma once
// The TCP connection of an HTTP attempt, and connecting with a time-out.
#include "transport/transport_codec.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace VelmoCommon {

// A connect that did not complete in time ("Connection TimeOut", "Connection TimeOut2").
class ConnectTimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One connected (or connecting) TCP socket. The attempt's worker sends and receives; any thread may
// Close it, which wakes a blocked connect, send or receive. The descriptor is released with the last
// owner, so it is never reused while a worker still holds it.
class TcpClient {
public:
    explicit TcpClient(int fd);
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    void Close();
    bool IsClosed() const { return m_closed.load(std::memory_order_acquire); }
    int Handle() const { return m_fd; }

    // Blocking; a failure raises std::runtime_error with its description.
    void SendAll(std::string_view data);
    // Up to `size` bytes; 0 once the peer has closed or the connection was closed here.
    size_t Receive(uint8_t* buffer, size_t size);

private:
    const int m_fd;
    std::atomic<bool> m_closed{false};
};

class CAsyncTcpClient {
public:
    // Connects to host (a name or an address) and port within timeoutMSec. The address family is
    // IPv4 unless the translator says otherwise; the translator also gives the address to use.
    // `started` receives the client before the wait, so that a cancel can close it meanwhile.
    // Failures raise: ConnectTimeoutError "Connection TimeOut" when the time ran out, "Connection
    // TimeOut2" when the connect ended without a connection and without an error, and
    // std::runtime_error with the operating system's description otherwise.
    static std::shared_ptr<TcpClient> Connect(const std::string& host, int port, int timeoutMSec,
                                              const std::function<void(const std::shared_ptr<TcpClient>&)>& started = {});

    // The translator of every HTTP connect. It is called on the attempts' worker threads.
    static void SetIGetIpType(std::shared_ptr<IGetIpType> ipType);
    static std::shared_ptr<IGetIpType> GetIGetIpType();
};

} // namespace VelmoCommon
