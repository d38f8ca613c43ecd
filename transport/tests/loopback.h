/*
 * Gives the socket tests a real TCP server inside the test process, so that both ends of a
 * connection are under the test's control. A Listener binds a free port, the code under test
 * connects to it, and the descriptor from Accept goes to a Peer, which owns it and plays the
 * remote side with blocking writes and time-limited reads. Failed setup and failed writes throw,
 * while a wait that runs out comes back as -1, false or short data for the test to check.
 */
#pragma once
// Test servers on 127.0.0.1 with ephemeral ports: a listener, the accepted peer's helpers, a port that
// refuses, and polling with a deadline.
#include "transport/bytes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

namespace loopback {

using VelmoCommon::Bytes;

template <class F>
bool WaitFor(F condition, int timeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before the clock, so one that already holds succeeds even with a
    // time-out of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline sockaddr_in LoopbackAddress(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

class Listener {
public:
    explicit Listener(int backlog = 16)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it
        // chose.
        sockaddr_in a = LoopbackAddress(0);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, backlog) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~Listener() { Close(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    uint16_t port() const { return m_port; }

    // An accepted connection, or -1 when none arrives in time.
    int Accept(int timeoutMs = 3000)
    {
        // Accepting directly would block without limit on this socket, so poll does the waiting.
        // After Close the descriptor is -1, which poll ignores, and the call ends as a time-out.
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return -1;
        return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    }
    void Close()
    {
        if (m_fd >= 0) ::close(m_fd);
        // Resetting to -1 lets the destructor run after an explicit Close without closing a
        // descriptor number that may be in use again.
        m_fd = -1;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// A port on 127.0.0.1 that nobody listens on (connects are refused).
inline uint16_t ClosedPort()
{
    // The port is read before l is destroyed; the destructor then closes the socket and frees the
    // port.
    Listener l;
    return l.port();
}

// The accepted side of a connection.
class Peer {
public:
    // Takes ownership of fd. The -1 of a failed Accept is allowed and gives a Peer for which
    // valid() is false.
    explicit Peer(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Peer() { Close(); }
    Peer(Peer&& o) noexcept
        : m_fd(o.m_fd)
    {
        // Ownership moves, so the source must forget the descriptor or its destructor would close
        // it under the new owner.
        o.m_fd = -1;
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    void Write(const Bytes& bytes) const
    {
        size_t done = 0;
        while (done < bytes.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("peer write failed");
            done += static_cast<size_t>(n);
        }
    }
    void Write(const std::string& text) const { Write(VelmoCommon::ToBytes(text)); }

    // Exactly n bytes, or fewer when the time runs out or the connection ends.
    Bytes Read(size_t n, int timeoutMs = 3000) const
    {
        Bytes out;
        // One deadline covers the whole read, so data trickling in does not extend it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        uint8_t buf[65536];
        while (out.size() < n) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
            // Asks for no more than is still missing, which leaves later bytes in the socket for
            // the next Read.
            const ssize_t r = ::recv(m_fd, buf, std::min(sizeof buf, n - out.size()), 0);
            if (r <= 0) break;
            out.insert(out.end(), buf, buf + r);
        }
        return out;
    }

    // Everything up to and including the first "\r\n\r\n".
    std::string ReadHeader(int timeoutMs = 3000) const
    {
        std::string text;
        while (text.find("\r\n\r\n") == std::string::npos) {
            // Reading single bytes keeps whatever follows the blank line unread. The time-out
            // starts anew for each byte.
            const Bytes b = Read(1, timeoutMs);
            if (b.empty()) break;
            text.push_back(static_cast<char>(b[0]));
        }
        return text;
    }

    // Whether the other side closed the connection within the time.
    bool SeesEnd(int timeoutMs = 3000) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        uint8_t buf[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
            // Data that arrives before the end is thrown away.
            const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
            if (r == 0) return true;
            // A reset counts as an end too: TCP sends one when the other side closes with unread
            // data.
            if (r < 0) return errno == ECONNRESET;
        }
    }

    void Close()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

} // namespace loopback
