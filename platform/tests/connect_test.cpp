// Connecting with a deadline: connected, refused, unanswered until the deadline, cancelled while waiting.
#include "platform/sys/connect.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

sockaddr_in loopback(uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// A listening socket on an ephemeral port that never accepts; backlog 0 fills after a few handshakes.
struct Listener {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    uint16_t port = 0;
    explicit Listener(int backlog = 8)
    {
        sockaddr_in a = loopback(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, backlog);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
};

sys::ConnectOutcome connectTo(uint16_t port, std::chrono::milliseconds timeout, const std::function<bool()>& cancel = {})
{
    const int fd = sys::OpenTcpSocket(AF_INET);
    const sockaddr_in a = loopback(port);
    const auto outcome = sys::ConnectWithDeadline(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a, timeout, cancel);
    ::close(fd);
    return outcome;
}

// A listener whose queue is full, so a further connect stays unanswered.
struct FullListener {
    Listener server{0};
    std::vector<int> fill;
    FullListener()
    {
        for (int i = 0; i < 3; ++i) {
            fill.push_back(sys::OpenTcpSocket(AF_INET));
            const sockaddr_in a = loopback(server.port);
            ::connect(fill.back(), reinterpret_cast<const sockaddr*>(&a), sizeof a);
        }
        std::this_thread::sleep_for(50ms);
    }
    ~FullListener()
    {
        for (int fd : fill) ::close(fd);
    }
};

TEST(ConnectWithDeadlineTest, ConnectsOrReportsWhyNot)
{
    Listener server;
    EXPECT_EQ(connectTo(server.port, 2s).result, sys::ConnectResult::Connected);

    Listener closed;
    const uint16_t port = closed.port;
    ::close(closed.fd);
    closed.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto refused = connectTo(port, 2s);
    EXPECT_EQ(refused.result, sys::ConnectResult::Failed);
    EXPECT_EQ(refused.error, ECONNREFUSED);
}

TEST(ConnectWithDeadlineTest, AnUnansweredConnectEndsAtTheDeadlineOrWhenCancelled)
{
    FullListener full;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connectTo(full.server.port, 300ms).result, sys::ConnectResult::TimedOut);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 290ms);
    EXPECT_LT(took, 2s);

    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(150ms);
        cancel = true;
    });
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(connectTo(full.server.port, 10s, [&] { return cancel.load(); }).result, sys::ConnectResult::Cancelled);
    took = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_LT(took, 1s);
}

} // namespace
