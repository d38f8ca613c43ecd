#pragma once
// A raw HTTP server on 127.0.0.1 with an ephemeral port for the HTTP tests: it records every request
// byte for byte and answers with whatever bytes the test gives, stays silent, closes without an answer,
// or sends a head and then one piece again and again until the client goes. Each connection is served on
// its own thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

using namespace std::chrono_literals;

class RawHttpServer {
public:
    enum class Mode { Respond, Silent, CloseWithoutAnswer, Endless };
    // The answer's bytes for a request (given whole, as received).
    using Responder = std::function<std::string(const std::string& request)>;

    explicit RawHttpServer(Responder responder)
        : m_mode(Mode::Respond)
        , m_responder(std::move(responder))
    {
        start();
    }
    explicit RawHttpServer(Mode mode)
        : m_mode(mode)
    {
        start();
    }
    // Mode::Endless: `head`, then `piece` repeated.
    RawHttpServer(std::string head, std::string piece)
        : m_mode(Mode::Endless)
        , m_head(std::move(head))
        , m_piece(std::move(piece))
    {
        start();
    }
    ~RawHttpServer()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        if (m_acceptThread.joinable()) m_acceptThread.join();
        {
            std::lock_guard lock(m_mutex);
            for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : m_threads)
            if (t.joinable()) t.join();
        ::close(m_listen);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return m_port; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string url(const std::string& pathAndQuery) const { return base() + pathAndQuery; }

    std::vector<std::string> requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    int connections() const { return m_connections.load(); }
    // Bytes the Endless mode managed to send.
    size_t sent() const { return m_sent.load(); }
    // Waits until `n` requests have been received.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= n; });
    }
    bool waitForConnections(int n, std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_connections.load() >= n; });
    }

private:
    void start()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 64);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptThread = std::thread([this] { acceptLoop(); });
    }

    void acceptLoop()
    {
        while (!m_stop) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (m_stop) return;
                continue;
            }
            std::lock_guard lock(m_mutex);
            m_open.push_back(fd);
            m_threads.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Reads what arrives within `window` (a poll per read); false once the peer has closed.
    static bool readFor(int fd, std::string& data, std::chrono::milliseconds window)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(window.count())) <= 0) return true;
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
        return true;
    }

    static size_t contentLength(const std::string& head)
    {
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const size_t at = lower.find("\r\ncontent-length:");
        if (at == std::string::npos) return 0;
        return std::stoul(head.substr(at + 17));
    }

    void serve(int fd)
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_connections;
        }
        m_changed.notify_all();

        // The request: its head, the body its Content-Length gives, and whatever follows at once.
        std::string request;
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        bool open = true;
        while (open && request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !m_stop)
            open = readFor(fd, request, 50ms);
        const size_t headEnd = request.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const size_t want = headEnd + 4 + contentLength(request.substr(0, headEnd + 2));
            while (open && request.size() < want && std::chrono::steady_clock::now() < deadline && !m_stop)
                open = readFor(fd, request, 50ms);
            if (open && want > headEnd + 4) open = readFor(fd, request, 100ms); // bytes after the body
        }
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        m_changed.notify_all();

        if (m_mode == Mode::Respond) {
            const std::string answer = m_responder(request);
            size_t sent = 0;
            while (sent < answer.size()) {
                const ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
        } else if (m_mode == Mode::Endless) {
            std::string out = m_head;
            while (!m_stop) {
                const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                m_sent += static_cast<size_t>(n);
                out.erase(0, static_cast<size_t>(n));
                if (out.empty()) out = m_piece;
            }
        } else if (m_mode == Mode::Silent) {
            // Hold the connection until the client closes it or the server stops.
            std::string ignored;
            while (!m_stop && readFor(fd, ignored, 50ms)) {
            }
        }
        // Close after the client has seen the end of the answer (no reset of unread bytes).
        ::shutdown(fd, SHUT_WR);
        std::string rest;
        const auto drainEnd = std::chrono::steady_clock::now() + 2s;
        while (!m_stop && std::chrono::steady_clock::now() < drainEnd && readFor(fd, rest, 20ms)) {
        }
        std::lock_guard lock(m_mutex);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
        ::close(fd);
    }

    Mode m_mode;
    Responder m_responder;
    std::string m_head, m_piece;
    std::atomic<size_t> m_sent{0};
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
    std::vector<int> m_open;
    std::vector<std::string> m_requests;
};

// A 127.0.0.1 port where nothing listens: connecting is refused.
inline int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// An answer with a status line, headers and a body (Content-Length added unless told otherwise).
inline std::string Answer(int status, const std::string& body, const std::string& headers = {}, bool length = true)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers;
    if (length) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

// The path and query of a recorded request's first line.
inline std::string TargetOf(const std::string& request)
{
    const size_t sp = request.find(' ');
    const size_t sp2 = request.find(' ', sp + 1);
    if (sp == std::string::npos || sp2 == std::string::npos) return {};
    return request.substr(sp + 1, sp2 - sp - 1);
}

inline std::string HeaderOf(const std::string& request, const std::string& name)
{
    const size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
}

} // namespace httptest
