#pragma once
// Connecting a TCP socket with a deadline. The calling thread waits; a cancel check (polled every 100 ms)
// can end the wait early.
#include <sys/socket.h>

#include <chrono>
#include <functional>

namespace sys {

enum class ConnectResult {
    Connected,
    TimedOut,     // the deadline passed first
    Cancelled,    // the cancel check said so
    Failed,       // the connect failed: `error` is the errno value
    NotConnected, // the wait ended without a connection and without an error (the socket was shut down)
};

struct ConnectOutcome {
    ConnectResult result = ConnectResult::Failed;
    int error = 0;
};

// A TCP socket of the family, non-blocking and closed on exec; -1 with errno set on failure.
int OpenTcpSocket(int family);

// Switches a socket between blocking and non-blocking; false with errno set on failure.
bool SetBlocking(int fd, bool blocking);

// Connects the non-blocking socket `fd` to `address` within `timeout`. The socket stays open whatever the
// outcome; the caller closes it.
ConnectOutcome ConnectWithDeadline(int fd, const sockaddr* address, socklen_t length, std::chrono::milliseconds timeout,
                                   const std::function<bool()>& cancelled = {});

} // namespace sys
