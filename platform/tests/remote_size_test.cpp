// The remote size query: HTTP HEAD with its redirect and head limits, FTP SIZE, and the failures.
#include "platform/net/remote_size.h"
#include "tests/support/resource_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <thread>

namespace {

using resserver::ResourceServer;

// The control connection of an FTP server, enough for a size query: logs in anyone and answers SIZE for
// the files it knows.
class FakeFtpServer {
public:
    // Port 0 lets the system pick a free port, which getsockname reads back for url(). The socket
    // listens before the thread starts, so a client may connect as soon as the constructor
    // returns. The thread starts in the body, not the initializer list, because m_mutex and
    // m_commands are declared after m_thread and must exist before Run uses them.
    explicit FakeFtpServer(std::map<std::string, int64_t> sizes)
        : m_sizes(std::move(sizes))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 4);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    // Shutting the listening socket down wakes the thread blocked in accept, which then fails and
    // ends Run. The join also waits for a session in progress, so a client has to close its
    // connection or quit first.
    ~FakeFtpServer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(m_port) + path; }
    // Returns a copy made under the lock, since the server thread may still be appending.
    std::vector<std::string> commands()
    {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }

private:
    // Serves one connection at a time; further clients wait in the listen backlog. A failed accept
    // is the signal to stop.
    void Run()
    {
        for (;;) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            Serve(fd);
            ::close(fd);
        }
    }
    void Serve(int fd)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process.
        const auto say = [fd](const std::string& s) { ::send(fd, s.data(), s.size(), MSG_NOSIGNAL); };
        say("220 ready\r\n");
        // Kept across commands, because TCP may split a line over several reads or deliver several
        // lines in one.
        std::string data;
        char buffer[512];
        for (;;) {
            size_t eol;
            while ((eol = data.find("\r\n")) == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                // Zero means the client closed, a negative value an error; both end the session.
                if (n <= 0) return;
                data.append(buffer, static_cast<size_t>(n));
            }
            const std::string line = data.substr(0, eol);
            // Drops the line and its two end bytes: for "SIZE big.pkg" eol is 12 and 14 bytes go,
            // leaving whatever followed.
            data.erase(0, eol + 2);
            {
                // Recorded before the reply is sent, so a client that has its answer will find the
                // command in commands().
                std::lock_guard lock(m_mutex);
                m_commands.push_back(line);
            }
            const std::string verb = line.substr(0, line.find(' '));
            // Without a space find gives npos, and npos + 1 wraps to 0, which would make the whole
            // line the argument. "PWD" therefore needs its own case.
            const std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
            if (verb == "USER") say("331 password\r\n");
            else if (verb == "PASS") say("230 in\r\n");
            else if (verb == "PWD") say("257 \"/\"\r\n");
            else if (verb == "CWD") say("250 ok\r\n");
            else if (verb == "TYPE") say("200 ok\r\n");
            else if (verb == "REST") say("350 ok\r\n");
            else if (verb == "SIZE") {
                // The argument is looked up as sent, and CWD is accepted without being tracked, so
                // the map's keys are the bare names used after a change of directory.
                auto it = m_sizes.find(arg);
                say(it == m_sizes.end() ? "550 no such file\r\n" : "213 " + std::to_string(it->second) + "\r\n");
            } else if (verb == "QUIT") {
                say("221 bye\r\n");
                return;
            } else say("502 not here\r\n");
        }
    }

    // Needs no lock: it is filled before the thread starts and not changed afterwards.
    std::map<std::string, int64_t> m_sizes;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    // Shared between the server thread and the test; guarded by m_mutex.
    std::vector<std::string> m_commands;
};

TEST(RemoteSizeTest, HttpSizeComesFromAHeadRequestThroughRedirects)
{
    ResourceServer server;
    server.Put("/file.bin", std::string((5 << 20) + 10, 'x'));
    // Builds the chain r0, r1, r2, r3, r4, file.bin. Starting at r1 takes four redirects and
    // starting at r0 takes five.
    for (int i = 0; i < 5; ++i) server.Redirect("/r" + std::to_string(i), i == 4 ? "/file.bin" : "/r" + std::to_string(i + 1));
    resserver::Resource bigHead;
    bigHead.body = std::make_shared<const std::string>("x");
    // The filler puts the response head above 5000 bytes while the body is a single byte, so it is
    // the head that gets refused.
    bigHead.extraHeaders = "X-Filler: " + std::string(5000, 'f') + "\r\n";
    server.PutResource("/bighead", bigHead);

    int64_t bytes = 0;
    ASSERT_TRUE(net::QueryRemoteSize(server.base() + "/file.bin", bytes));
    EXPECT_EQ(bytes, (5 << 20) + 10);
    EXPECT_EQ(server.requests().back().method, "HEAD");
    // Four redirects are followed, a fifth is not.
    EXPECT_TRUE(net::QueryRemoteSize(server.base() + "/r1", bytes));
    EXPECT_EQ(bytes, (5 << 20) + 10);
    EXPECT_FALSE(net::QueryRemoteSize(server.base() + "/r0", bytes));

    struct Case {
        std::string url, why;
    };
    // An empty reason means the text is not compared: a refused connection is worded by the
    // system. The query must still fail.
    const Case failures[] = {
        {server.base() + "/bighead", "Response head too large"},
        {server.base() + "/missing", "HTTP status 404"},
        {"http://127.0.0.1:1/x", ""},
        {"gopher://127.0.0.1/x", "Unsupported protocol: gopher"},
        {"file:///etc/hostname", "Unsupported protocol: file"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.url);
        std::string error;
        EXPECT_FALSE(net::QueryRemoteSize(c.url, bytes, &error));
        if (!c.why.empty()) {
            EXPECT_EQ(error, c.why);
        }
        // Checked for every failure, including the connection error whose wording is left open:
        // the message must not reveal the host.
        EXPECT_EQ(error.find("127.0.0.1"), std::string::npos);
    }
    // The scheme is compared in lower case, and no credentials go out.
    EXPECT_TRUE(net::QueryRemoteSize("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/file.bin", bytes));
    EXPECT_EQ(server.requests().back().header("Authorization"), "");
}

TEST(RemoteSizeTest, FtpSizeInBinaryMode)
{
    FakeFtpServer ftp({{"big.pkg", 3 * 1048576 + 7}});
    int64_t bytes = 0;
    ASSERT_TRUE(net::QueryRemoteSize(ftp.url("/pub/big.pkg"), bytes));
    EXPECT_EQ(bytes, 3 * 1048576 + 7);
    const auto commands = ftp.commands();
    // Binary mode has to be requested because in text mode a server may count converted line ends
    // or refuse SIZE.
    EXPECT_NE(std::find(commands.begin(), commands.end(), "TYPE I"), commands.end());
    // The directory is not part of the argument, so /pub must have been entered separately.
    EXPECT_NE(std::find(commands.begin(), commands.end(), "SIZE big.pkg"), commands.end());
    EXPECT_FALSE(net::QueryRemoteSize(ftp.url("/pub/none.pkg"), bytes));
}

} // namespace
