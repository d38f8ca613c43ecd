#pragma once
// A listener on 127.0.0.1 whose accept queue is full: connections to it never complete, so a client's
// connect time-out can be seen without leaving the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace resserver {

class Blackhole {
public:
    Blackhole()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 0);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Fill the queue: connect until one attempt hangs.
        for (int i = 0; i < 8; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            m_fillers.push_back(s);
            ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            pollfd p{s, POLLOUT, 0};
            if (::poll(&p, 1, 200) == 0) break;
        }
    }
    ~Blackhole()
    {
        for (int s : m_fillers) ::close(s);
        ::close(m_listen);
    }
    Blackhole(const Blackhole&) = delete;
    Blackhole& operator=(const Blackhole&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_listen = -1;
    int m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace resserver
