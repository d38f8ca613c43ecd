// A loopback game server for the script tests of the game sockets.
//
//   game_echo_server -- COMMAND [ARGS...]
//
// Listens on 127.0.0.1 at a free port, puts the port into the environment as FISH_GAME_SERVER_PORT, runs
// COMMAND and exits with its status. Every frame a client sends (marker 3, 16-bit big-endian length) is
// sent back unchanged; after a frame whose body ends with "bye" the server closes that connection. A
// stream that loses its framing is closed at once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Set once by main when the command has ended; the accepting thread looks at it between polls.
std::atomic<bool> g_stop{false};
// Guards g_connections while the accepting thread runs. After that thread is joined only main
// touches the list.
std::mutex g_lock;
std::vector<int> g_connections;

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a vanished client into an
// error return, where the default SIGPIPE would end the whole server. False means the connection
// is of no more use.
bool sendAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void serve(int fd)
{
    // Bytes received but not yet echoed. TCP keeps no frame borders, so one recv may bring half a
    // frame or several.
    std::vector<uint8_t> pending;
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.insert(pending.end(), buf, buf + n);
        size_t at = 0;
        bool close = false;
        while (pending.size() - at >= 4) {
            if (pending[at] != 3) {
                std::fprintf(stderr, "game_echo_server: broken frame stream\n");
                close = true;
                break;
            }
            // The length covers the four header bytes too: a header of 3, 0, 1, 4 gives 1 * 256 +
            // 4 = 260, which is 256 bytes of body.
            const size_t length = (static_cast<size_t>(pending[at + 2]) << 8) | pending[at + 3];
            // A length below 4 could not cover its own header, and 0 would leave the position
            // where it is and loop forever.
            if (length < 4) {
                close = true;
                break;
            }
            // The frame is incomplete; its beginning stays in pending until another recv brings
            // the rest.
            if (pending.size() - at < length) break;
            const uint8_t* frame = pending.data() + at;
            if (!sendAll(fd, frame, length)) {
                close = true;
                break;
            }
            // 7 is the header of 4 plus the 3 letters, so the comparison never reaches back into
            // the header.
            if (length >= 7 && std::memcmp(frame + length - 3, "bye", 3) == 0) {
                close = true;
                break;
            }
            at += length;
        }
        if (close) break;
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ::shutdown(fd, SHUT_RDWR);
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    if (first < argc && std::strcmp(argv[first], "--") == 0) ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: game_echo_server -- COMMAND [ARGS...]\n");
        return 2;
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system pick a free one; getsockname then reads the choice
    // back into the same address.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        std::perror("game_echo_server: cannot listen on 127.0.0.1");
        return 2;
    }
    const std::string port = std::to_string(ntohs(addr.sin_port));
    ::setenv("FISH_GAME_SERVER_PORT", port.c_str(), 1);

    std::vector<std::thread> workers;
    std::thread acceptor([&] {
        while (!g_stop) {
            pollfd p{listener, POLLIN, 0};
            // The timeout of 50 ms bounds how long this thread takes to notice g_stop when no
            // client connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(g_lock);
            // The worker only shuts its socket down and leaves closing to main, so this number
            // cannot be reused for another connection while it is still in the list.
            g_connections.push_back(fd);
            workers.emplace_back(serve, fd);
        }
    });

    pid_t child = 0;
    // The error number is the return value here, not errno. The environment passed on already
    // holds the port.
    const int rc = ::posix_spawnp(&child, argv[first], nullptr, nullptr, argv + first, environ);
    int status = 0;
    int code = 2;
    if (rc != 0) {
        std::fprintf(stderr, "game_echo_server: cannot run %s: %s\n", argv[first], std::strerror(rc));
    } else {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // A command killed by a signal has no exit status and counts as 1.
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }

    g_stop = true;
    // Joined first: from here on nobody adds to workers or g_connections, so the loops below see
    // complete lists.
    acceptor.join();
    {
        std::lock_guard lock(g_lock);
        // Wakes the workers blocked in recv, which would otherwise keep the joins below waiting
        // for their clients to hang up.
        for (int fd : g_connections) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& w : workers) w.join();
    for (int fd : g_connections) ::close(fd);
    ::close(listener);
    return code;
}
