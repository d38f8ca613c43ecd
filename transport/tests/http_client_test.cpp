// The HTTP/1.1 client: address splitting, answer parsing, the exact request texts, attempts,
// redirects, connect time-outs and cancelling, against loopback servers started here.
#include "http_test_server.h"

#include "transport/http/http_request.h"
#include "transport/http/simple_http.h"
#include "transport/http/url_util.h"
#include "transport/http/worker_pool.h"

#include "platform/engine/log.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <fcntl.h>

using namespace VelmoCommon;
using namespace httptest;

namespace {

const std::string kUa = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2)\r\n";

std::string text(const std::optional<Bytes>& b) { return b ? std::string(b->begin(), b->end()) : "<none>"; }

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // No attempt may outlive its test.
        EXPECT_TRUE(HttpWorkerPool::Instance().WaitIdle(5s));
    }
    // Runs one attempt on this thread.
    static std::shared_ptr<CSimpleHttp> visit(const std::string& url, ConnectionType method = ConnectionType::GET)
    {
        auto http = std::make_shared<CSimpleHttp>();
        // The method has to be set before SyncVisit, which has finished the whole attempt when it
        // returns.
        http->Connection = method;
        http->SyncVisit(url);
        return http;
    }

    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
};

TEST(UrlUtilTest, SplitsAddresses)
{
    struct Case {
        std::string url, host;
        int port;
        std::string path;
    };
    // The port is 80 when none is given, for https as well. The scheme may be missing, and a slash
    // inside the query does not move the start of the path.
    const Case cases[] = {
        {"http://h:8080/a/b?c=1", "h", 8080, "/a/b?c=1"},
        {"https://h/a", "h", 80, "/a"},
        {"h:81/", "h", 81, "/"},
        {"http://svc.example/g?d=AB/CD", "svc.example", 80, "/g?d=AB/CD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string host, path;
        int port = 0;
        UrlUtil::ParseUrl(c.url, host, port, path);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(path, c.path);
    }
}

TEST(UrlUtilTest, BadAddressesRaiseWithoutTheirQuery)
{
    // In turn: no slash after the host, a port that is not a number, and a port above 65535.
    for (const std::string url : {"http://h?pw=secret", "http://h:x/p?pw=secret", "http://h:99999/p?pw=secret"}) {
        SCOPED_TRACE(url);
        std::string host, path;
        int port = 0;
        try {
            UrlUtil::ParseUrl(url, host, port, path);
            // Reached when nothing was raised. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
    }
    // Unlike ParseUrl, HostOf answers an address it cannot split with an empty text. WithoutQuery
    // cuts at the first "?", so the second one goes too.
    EXPECT_EQ(UrlUtil::HostOf("nohost"), "");
    EXPECT_EQ(UrlUtil::WithoutQuery("http://h/p?d=1?x"), "http://h/p");
}

TEST(CSimpleHttpParseTest, BodiesByLengthChunksOrClose)
{
    struct Case {
        const char* name;
        std::string answer;
        int status;
        std::string body; // "<none>" for no body
    };
    // A chunk is read by its size, not by its lines: size 5 covers A, B, CR, LF and C. A line that
    // is no hexadecimal size ends the body without an error, so the CD after "zz" is not read.
    // Without the empty line after the headers there is no body, while an empty body is still a
    // body.
    const Case cases[] = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n1234", 200, "1234"},
        {"extra bytes after the length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n1234", 200, "12"},
        {"until close", "HTTP/1.1 201 Created\r\nServer: x\r\n\r\nabc", 201, "abc"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nABCD\r\n2\r\nEF\r\n0\r\n\r\n", 200, "ABCDEF"},
        {"chunked, any case", "HTTP/1.1 200 OK\r\ntransfer-encoding: CHUNKED\r\n\r\n3\r\nxyz\r\n0\r\n\r\n", 200, "xyz"},
        {"a chunk holding a line break", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nAB\r\nC\r\n0\r\n\r\n", 200, "AB\r\nC"},
        {"a line that is no size ends the body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nAB\r\nzz\r\n2\r\nCD\r\n", 200, "AB"},
        {"no empty line: no body", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n", 200, "<none>"},
        {"status is the first three digits", "HTTP/1.0 404 Not Found\r\n\r\n", 404, ""},
        {"no status", "garbage\r\n\r\nbody", 0, "body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so the 0 for an answer without a status must have
        // been written by ParseResponse.
        int status = -1;
        HeaderMap headers;
        std::optional<Bytes> body;
        CSimpleHttp::ParseResponse(ToBytes(c.answer), status, headers, body);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(text(body), c.body);
    }
}

TEST(CSimpleHttpParseTest, HeadersAndShortBodies)
{
    int status = 0;
    HeaderMap headers;
    std::optional<Bytes> body;
    // Names that differ in case are one header, and their trimmed values are joined with a comma.
    // The line without a colon is dropped, which leaves set-cookie, x-empty and the added
    // content-length.
    CSimpleHttp::ParseResponse(ToBytes("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nset-cookie:  b=2 \r\nnot a header\r\n"
                                       "X-Empty:\r\n\r\nxyz"),
                               status, headers, body);
    EXPECT_EQ(headers["SET-COOKIE"], "a=1,b=2");
    EXPECT_EQ(headers["x-empty"], "");
    EXPECT_EQ(headers["content-length"], "3"); // added for a body read to the close
    EXPECT_EQ(headers.size(), 3u);

    // A body shorter than it says, a chunk cut short and a bad length are errors.
    for (const std::string answer : {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n1234",
                                     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n1234",
                                     "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n1234"}) {
        SCOPED_TRACE(answer);
        // The chunk size is hexadecimal: "A" promises 10 bytes and 4 follow, the same shortage as
        // in the Content-Length case.
        EXPECT_THROW(CSimpleHttp::ParseResponse(ToBytes(answer), status, headers, body), std::runtime_error);
    }
}

TEST_F(HttpClientTest, GetAndPostSendTheExactTexts)
{
    RawHttpServer server([](const std::string&) { return Answer(200, "ok"); });
    const std::string get = "GET /p?d=ABC HTTP/1.1\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n" + kUa +
                            "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // A POST moves the query out of the address into the body. "d=ABC" gives Content-Length 5; the
    // two line breaks sent after it are not counted.
    const std::string post = "POST /p HTTP/1.1\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n" + kUa +
                             "Host: 127.0.0.1\r\nContent-Length: 5\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Connection: close\r\n\r\nd=ABC\r\n\r\n";
    // A POST without a query keeps its path and has no body.
    const std::string bare = "POST /submit/it HTTP/1.1\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n" + kUa +
                             "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";

    EXPECT_EQ(text(visit(server.url("/p?d=ABC"))->bytes()), "ok");
    EXPECT_EQ(text(visit(server.url("/p?d=ABC"), ConnectionType::POST)->bytes()), "ok");
    EXPECT_EQ(text(visit(server.url("/submit/it"), ConnectionType::POST)->bytes()), "ok");
    // Makes sure that three requests are recorded before they are read by index.
    ASSERT_TRUE(server.waitForRequests(3));
    const auto requests = server.requests();
    EXPECT_EQ(requests[0], get);
    EXPECT_EQ(requests[1], post);
    EXPECT_EQ(requests[2], bare);

    // A given Host header and a resolved address: the host name is never looked up.
    auto http = std::make_shared<CSimpleHttp>();
    http->Host = "svc.example";
    // DplusIP decides where to connect and Host what the header says, which leaves the port and
    // path to the address. Names under .invalid do not resolve, so a success shows that no lookup
    // was needed.
    http->DplusIP = "127.0.0.1";
    http->SyncVisit("http://unresolvable.invalid:" + std::to_string(server.port()) + "/q");
    EXPECT_EQ(http->error(), "");
    ASSERT_TRUE(server.waitForRequests(4));
    EXPECT_EQ(HeaderOf(server.requests()[3], "Host"), "svc.example");
}

TEST_F(HttpClientTest, AnswersOverTheWire)
{
    struct Case {
        const char* name;
        std::string answer;
        std::string body;  // "<none>" for no body
        std::string error; // expected error text, "" for success
    };
    RawHttpServer probe(RawHttpServer::Mode::Silent); // only for its port in the texts
    const std::vector<Case> cases = {
        {"content length", Answer(200, "1234"), "1234", ""},
        {"until close", Answer(200, "0A0B", "", false), "0A0B", ""},
        {"chunked", Answer(200, "4\r\nABCD\r\n2\r\nEF\r\n0\r\n\r\n", "Transfer-Encoding: chunked\r\n", false), "ABCDEF", ""},
        {"empty body", Answer(204, ""), "", ""},
        {"not found", Answer(404, "gone"), "gone", "Exception: Error StatusCode 404url:@/p"},
        {"short body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n1234", "<none>",
         "Exception: the answer ended after 4 of its 9 body bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server([&](const std::string&) { return c.answer; });
        // The expected texts stop at /p, so comparing them whole also shows that the query stays
        // out of the errors.
        auto http = visit(server.url("/p?d=SECRET"));
        EXPECT_TRUE(http->isDone());
        std::string expected = c.error;
        // The port is not known until the server has started, so "@" is replaced by its address
        // here. A 404 gives both an error and its body.
        if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, server.base());
        EXPECT_EQ(http->error(), expected);
        EXPECT_EQ(text(http->bytes()), c.body);
    }
}

TEST_F(HttpClientTest, AnEmptyAnswerEndsTheAttemptWithAnError)
{
    RawHttpServer server(RawHttpServer::Mode::CloseWithoutAnswer);
    auto http = std::make_shared<CSimpleHttp>();
    // The attempt runs on a worker, so the test polls for its end; the deadline keeps a hang from
    // blocking the run.
    http->AsyncVisit(server.url("/p"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!http->isDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // The error and text are results of a finished attempt, so the test stops here if it is still
    // running.
    ASSERT_TRUE(http->isDone());
    EXPECT_EQ(http->error(), "Exception: the server closed the connection without an answer");
    EXPECT_FALSE(http->text().has_value());
}

TEST_F(HttpClientTest, RedirectsFollowLocationAndKeepTheAddressOnlyForTheSameHost)
{
    // Declared before the server that redirects to it, because that server's handler refers to it
    // and has to be destroyed first.
    RawHttpServer target([](const std::string& r) { return Answer(200, "moved:" + TargetOf(r)); });
    RawHttpServer first([&](const std::string& r) {
        if (TargetOf(r) == "/a") return Answer(302, "", "Location: /b?x=1\r\n");
        if (TargetOf(r) == "/b?x=1") return Answer(200, "same");
        return Answer(302, "", "Location: http://localhost:" + std::to_string(target.port()) + "/c\r\n");
    });

    // Same host: the resolved address is used again (the name itself does not resolve).
    auto same = std::make_shared<CSimpleHttp>();
    same->DplusIP = "127.0.0.1";
    same->Host = "svc.example";
    same->SyncVisit("http://svc.invalid:" + std::to_string(first.port()) + "/a");
    EXPECT_EQ(same->error(), "");
    EXPECT_EQ(text(same->bytes()), "same");
    ASSERT_TRUE(first.waitForRequests(2));
    EXPECT_EQ(TargetOf(first.requests()[1]), "/b?x=1");
    EXPECT_EQ(HeaderOf(first.requests()[1], "Host"), "svc.invalid"); // the Host header is cleared

    // To another host: the address is looked up by name, not the first host's resolved one.
    auto other = std::make_shared<CSimpleHttp>();
    other->DplusIP = "127.0.0.1";
    // Drops the lines of the first visit, so a match below must come from this one.
    log.clear();
    other->SyncVisit(first.url("/z"));
    EXPECT_EQ(other->error(), "");
    EXPECT_EQ(text(other->bytes()), "moved:/c");
    // The address is cleared on the object itself, so the caller can see that it was given up.
    EXPECT_EQ(other->DplusIP, "");
    engine::Debug::DispatchQueued();
    // Nothing may follow "DplusIP:". The search compares whole lines, so one that still carried
    // the old address would not match.
    const std::string line = "Log: host:localhost port:" + std::to_string(target.port()) + " DplusIP:";
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end());
}

TEST_F(HttpClientTest, ARefusingServerGetsEveryAttemptThenTheError)
{
    struct Case {
        int tries;
        int attempts;
    };
    // The count is of retries after the first attempt, so 0 still connects once and 5 gives six
    // attempts.
    for (const Case c : {Case{5, 6}, Case{0, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.tries);
        const int port = ClosedPort();
        CHttpRequest request("http://127.0.0.1:" + std::to_string(port) + "/svc?d=", "", "00FF", 1, 10, "", 10,
                             c.tries, "", false, false);
        // One Send covers the retries too; the test does no more than wait for IsLoaded.
        request.Send();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!request.IsLoaded() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
        EXPECT_EQ(request.AlreadyTryConnect(), c.attempts);
        EXPECT_EQ(request.GetError(), "Exception: Connection refused");
    }

    // Attempts really reach a server that closes at once.
    RawHttpServer closing(RawHttpServer::Mode::CloseWithoutAnswer);
    CHttpRequest request(closing.url("/svc?d="), "", "00FF", 1, 10, "", 10, 5, "", false, false);
    request.Send();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!request.IsLoaded() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(closing.waitForRequests(6));
    // Six is the first attempt and five retries. The exact count also rules out a seventh that a
    // wait for six would not notice.
    EXPECT_EQ(closing.connections(), 6);
    EXPECT_EQ(request.GetError(), "Exception: the server closed the connection without an answer");
}

TEST_F(HttpClientTest, TheBackupAttemptAsksForTheMainHost)
{
    RawHttpServer backup([](const std::string&) { return Answer(200, "AB"); });
    // The request text is the address, the message and the extra data in that order. The last
    // argument allows the backup, which NeedReSend reports.
    CHttpRequest request("http://svc.example/main?d=", backup.url("/bak?d="), "00FF", 7, 10, "&x=1", 10, 5, "",
                         false, true);
    EXPECT_EQ(request.ReqMsg(), "http://svc.example/main?d=00FF&x=1");
    ASSERT_TRUE(request.NeedReSend());
    // Goes to the backup without a Send before it. It can be used once: NeedReSend is false from
    // here on.
    request.ReSend();
    EXPECT_FALSE(request.NeedReSend());
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!request.IsLoaded() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(request.GetResMsg(), "AB");
    ASSERT_TRUE(backup.waitForRequests(1));
    EXPECT_EQ(TargetOf(backup.requests()[0]), "/bak?d=00FF"); // no extra data
    EXPECT_EQ(HeaderOf(backup.requests()[0], "Host"), "svc.example");
}

TEST_F(HttpClientTest, CancelledAttemptsStayAliveUntilTheirWorkerEnds)
{
    RawHttpServer silent(RawHttpServer::Mode::Silent);
    // Watches the attempt without keeping it alive, so expired() tells when the last owner has let
    // go.
    std::weak_ptr<CSimpleHttp> weak;
    {
        CHttpRequest request(silent.url("/svc?d="), "", "00", 1, 10, "", 0, 5, "", false, false);
        request.Send();
        weak = request.Attempt();
        // The request has reached the server, so the cancel below meets a worker that is waiting
        // for an answer.
        ASSERT_TRUE(silent.waitForRequests(1));
        EXPECT_FALSE(request.IsLoaded());
        EXPECT_FALSE(request.IsTimeOut()); // no time-out with 0
        request.CancelRequest();
        // A cancelled request reports this fixed text at once, without waiting for its worker to
        // end.
        EXPECT_EQ(request.GetError(), "request is timeout.");
        EXPECT_EQ(request.GetResMsg(), "");
    }
    // The worker still holds the attempt until it has seen the cancel.
    EXPECT_TRUE(HttpWorkerPool::Instance().WaitIdle(3s));
    // Has to follow WaitIdle: until the worker ends, it may still own the attempt although the
    // request is gone.
    EXPECT_TRUE(weak.expired());

    // Dropping a request mid-attempt cancels it too.
    {
        CHttpRequest request(silent.url("/svc?d="), "", "00", 2, 10, "", 0, 5, "", false, false);
        request.Send();
        // The server counts from its start, so the second request overall is the first of this
        // block. Nothing cancels it but the end of the scope.
        ASSERT_TRUE(silent.waitForRequests(2));
    }
    EXPECT_TRUE(HttpWorkerPool::Instance().WaitIdle(3s));
}

TEST_F(HttpClientTest, ConnectTimesOutAndCanBeCancelled)
{
    // A listener whose queue is full drops further connects, so they hang until the time-out.
    const int full = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one, which getsockname reads back below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(full, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(full, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    std::vector<int> fillers;
    // Nothing accepts these connections, so they fill the queue. They are non-blocking because a
    // connect that finds it full would otherwise hang here.
    for (int i = 0; i < 4; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(s);
    }
    // Gives the system time to queue the fillers before the connect that has to hang.
    std::this_thread::sleep_for(50ms);

    const auto start = std::chrono::steady_clock::now();
    try {
        CAsyncTcpClient::Connect("127.0.0.1", port, 300);
        ADD_FAILURE() << "connected";
    } catch (const ConnectTimeoutError& e) {
        EXPECT_STREQ(e.what(), "Connection TimeOut");
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // Allows 10 ms less than the 300 ms asked for, to leave room for rounding between clocks.
    EXPECT_GE(took, 290ms);
    EXPECT_LT(took, 2s);

    // A cancel from another thread ends the wait at once.
    auto http = std::make_shared<CSimpleHttp>();
    http->setConnectTimeOut(20);
    http->AsyncVisit("http://127.0.0.1:" + std::to_string(port) + "/p");
    // Lets the worker get into its connect, so the cancel interrupts a wait instead of coming
    // before it.
    std::this_thread::sleep_for(100ms);
    const auto cancelAt = std::chrono::steady_clock::now();
    http->CancelRequest();
    while (!http->isDone() && std::chrono::steady_clock::now() - cancelAt < 3s) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(http->isDone());
    // The loop above waits up to 3 s, so a slow cancel is reported here as slow and not as an
    // attempt that never ended.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelAt, 1s);
    EXPECT_EQ(http->error(), "Exception: user cancelled http request.");

    for (int s : fillers) ::close(s);
    ::close(full);
}

TEST_F(HttpClientTest, TheTranslatorChoosesTheAddress)
{
    struct Translator : IGetIpType {
        std::vector<std::string> seen;
        void GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                       AddressFamily& mIPType) override
        {
            // Keeps what the client asked for, then answers through the two reference parameters,
            // so the name itself is not resolved.
            seen.push_back(serverIp + ":" + serverPorts);
            newServerIp = "127.0.0.1";
            mIPType = AddressFamily::IPv4;
        }
    };
    auto translator = std::make_shared<Translator>();
    // The translator is shared by all clients in the process, so it is taken out again right after
    // the visit, before a check could end the test.
    CAsyncTcpClient::SetIGetIpType(translator);
    RawHttpServer server([](const std::string&) { return Answer(200, "T"); });
    auto http = visit("http://svc.invalid:" + std::to_string(server.port()) + "/p");
    CAsyncTcpClient::SetIGetIpType(nullptr);
    EXPECT_EQ(http->error(), "");
    EXPECT_EQ(text(http->bytes()), "T");
    // One entry means that the translator was asked once for the attempt, with the host and the
    // port as text.
    EXPECT_EQ(translator->seen, std::vector<std::string>{"svc.invalid:" + std::to_string(server.port())});
}

} // namespace
