/*
 * Starts a non-blocking connect, waits for it with poll and then asks the socket how it ended.
 * ConnectWithDeadline relies on `fd` being non-blocking, as OpenTcpSocket makes it: on a blocking
 * socket connect itself would wait, and neither deadline nor cancel check would be looked at.
 * SetBlocking can switch the mode afterwards, leaving the other status flags as they were.
 */
#include "platform/sys/connect.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sys {
namespace {
constexpr std::chrono::milliseconds kCancelSlice{100};
}

int OpenTcpSocket(int family) { return ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

bool SetBlocking(int fd, bool blocking)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    return ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

ConnectOutcome ConnectWithDeadline(int fd, const sockaddr* address, socklen_t length, std::chrono::milliseconds timeout,
                                   const std::function<bool()>& cancelled)
{
    using Clock = std::chrono::steady_clock;
    if (::connect(fd, address, length) == 0) return {ConnectResult::Connected, 0};
    if (errno != EINPROGRESS) return {ConnectResult::Failed, errno};
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (cancelled && cancelled()) return {ConnectResult::Cancelled, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return {ConnectResult::TimedOut, 0};
        pollfd p{fd, POLLOUT, 0};
        // With a cancel check a 250 ms timeout is waited for in slices of about 100, 100 and 50
        // ms; without one, poll gets all the time left.
        const auto slice = cancelled ? std::min(left, kCancelSlice) : left;
        const int ready = ::poll(&p, 1, static_cast<int>(slice.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return {ConnectResult::Failed, errno};
        }
        // A slice ran out; the top of the loop tells a cancel or the deadline from more waiting.
        if (ready == 0) continue;
        break;
    }
    // POLLOUT also comes up when a connect has failed, so the result is read from SO_ERROR.
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return {ConnectResult::Failed, errno};
    if (error != 0) return {ConnectResult::Failed, error};
    if (cancelled && cancelled()) return {ConnectResult::Cancelled, 0};
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return {ConnectResult::NotConnected, 0};
    return {ConnectResult::Connected, 0};
}

} // namespace sys
