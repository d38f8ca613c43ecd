// The engine's simple web GET over http://, against loopback servers started here.
#include "http_test_server.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/routine.h"
#include "platform/engine/web_request.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

using engine::WebRequest;
using namespace httptest;

namespace {

// Blocks until the request has finished, so callers can read its error, code and body straight
// away.
std::shared_ptr<WebRequest> fetch(const std::string& url)
{
    auto request = WebRequest::Get(url);
    request->WaitForCompletion();
    return request;
}

TEST(HttpWebGetTest, BodiesByLengthChunksAndClose)
{
    // The explicit length keeps the zero byte: without it the string would end after "a". The
    // seven bytes also hold a CRLF, which a reader that splits the body on lines would damage.
    const std::string binary("a\0b\r\n\xff\x01", 7);
    struct Case {
        const char* name;
        std::string answer;
        long code;
        std::string body;
    };
    // The chunk sizes are tied to the split of `binary`: 3 covers "a", the zero byte and "b", and
    // 4 covers CRLF, 0xff and 0x01. Changing `binary` means changing both. Without a length or
    // chunks, the body ends when the server shuts down its sending side.
    const Case cases[] = {
        {"content length", Answer(200, binary), 200, binary},
        {"until close", Answer(200, binary, "", false), 200, binary},
        {"chunked",
         Answer(200, "3\r\n" + binary.substr(0, 3) + "\r\n4;ext=1\r\n" + binary.substr(3) + "\r\n0\r\nTrailer: x\r\n\r\n",
                "Transfer-Encoding: chunked\r\n", false),
         200, binary},
        {"server error keeps its body", Answer(404, "missing"), 404, "missing"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", 204, ""},
        {"interim answer skipped", "HTTP/1.1 100 Continue\r\n\r\n" + Answer(200, "after"), 200, "after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so `requests()[0]` below belongs to this case. Its
        // destructor joins the serving threads before `c` goes away, which makes the capture by
        // reference valid.
        RawHttpServer server([&](const std::string&) { return c.answer; });
        auto request = fetch(server.url("/file?x=1"));
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->text(), c.body);
        // An assertion, since indexing an empty list in the next check would be undefined.
        ASSERT_TRUE(server.waitForRequests(1));
        // The whole request is compared, so adding, renaming or reordering a header in the client
        // fails here.
        EXPECT_EQ(server.requests()[0], "GET /file?x=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                                            "\r\nAccept: */*\r\nUser-Agent: fishhost\r\nConnection: close\r\n\r\n");
    }
}

TEST(HttpWebGetTest, RedirectsAreFollowedUpToALimit)
{
    // "next?a=1" has no leading slash and must resolve against /start to give /next?a=1. Any
    // target not listed, /loop included, is sent to /loop, so a wrongly resolved Location ends in
    // the redirect limit error.
    RawHttpServer server([](const std::string& r) {
        const std::string target = TargetOf(r);
        if (target == "/start") return Answer(302, "", "Location: next?a=1\r\n");
        if (target == "/next?a=1") return Answer(301, "", "Location: /dir/final\r\n");
        if (target == "/dir/final") return Answer(200, "arrived");
        return Answer(307, "", "Location: /loop\r\n");
    });
    auto request = fetch(server.url("/start"));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "arrived");
    EXPECT_EQ(request->responseCode(), 200);

    auto loop = fetch(server.url("/loop"));
    EXPECT_EQ(loop->error(), "Redirect limit exceeded");
    EXPECT_EQ(loop->responseCode(), 0);
}

TEST(HttpWebGetTest, FailuresGiveAnErrorWithoutTheAddress)
{
    RawHttpServer closing(RawHttpServer::Mode::CloseWithoutAnswer);
    RawHttpServer shortBody([](const std::string&) { return "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nabc"; });
    RawHttpServer badChunks([](const std::string&) { return Answer(200, "zz\r\n", "Transfer-Encoding: chunked\r\n", false); });
    RawHttpServer notHttp([](const std::string&) { return "SSH-2.0 hello\r\n\r\n"; });
    struct Case {
        std::string url, error;
    };
    // The exact comparison of messages is what proves that neither host, path nor query leaks into
    // them. The https case fails while connecting, before any TLS handshake.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/p?key=secret", "Cannot connect to destination host"},
        {closing.url("/p?key=secret"), "Received no data in response"},
        {shortBody.url("/p?key=secret"), "Received an incomplete response"},
        {badChunks.url("/p?key=secret"), "Malformed response"},
        {notHttp.url("/p?key=secret"), "Malformed response"},
        {"http://:80/p?key=secret", "Malformed URL"},
        {"https://127.0.0.1:" + std::to_string(ClosedPort()) + "/p?key=secret", "Cannot connect to destination host"},
        {"gopher://127.0.0.1/p?key=secret", "Unsupported protocol: gopher"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = fetch(c.url);
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), c.error);
        // Holds for `shortBody` too: its 200 and the 3 of 50 bytes that arrived are not exposed.
        EXPECT_EQ(request->responseCode(), 0);
        EXPECT_TRUE(request->bytes().empty());
    }
}

TEST(HttpWebGetTest, DroppingARequestInFlightReturnsPromptly)
{
    RawHttpServer silent(RawHttpServer::Mode::Silent);
    auto request = WebRequest::Get(silent.url("/slow"));
    // `Get` alone must start the transfer, as nothing here waits for completion. Once the request
    // is recorded, it is in flight and the server will not answer it.
    ASSERT_TRUE(silent.waitForRequests(1));
    EXPECT_FALSE(request->isDone());
    const auto start = std::chrono::steady_clock::now();
    request.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

class Fetcher : public engine::ScriptBehaviour {
public:
    std::string url, result;
    int frames = 0;
    void Start() override { StartCoroutine(Fetch()); }
    engine::Routine Fetch()
    {
        auto request = WebRequest::Get(url);
        // The predicate holds its own reference to the request.
        engine::Yield done = engine::WaitUntil{[request] { return request->isDone(); }};
        co_yield done;
        result = request->text();
    }
    void Update() override { ++frames; }
};

TEST(HttpWebGetTest, ARoutineWaitsForTheAnswer)
{
    engine::testing::Sandbox sandbox;
    RawHttpServer server([](const std::string&) { return Answer(200, "from a routine"); });
    auto* fetcher = engine::GameObject::Create("fetcher")->AddComponent<Fetcher>();
    // Set before the first `Step`, because `Fetch` reads the url when the routine runs.
    fetcher->url = server.url("/r");
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // An empty `result` means not finished, so the served body must not be empty. On failure the
    // deadline ends the loop and the check below reports it.
    while (fetcher->result.empty() && std::chrono::steady_clock::now() < deadline) {
        engine::Engine::Step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(fetcher->result, "from a routine");
    EXPECT_GT(fetcher->frames, 0);
}

} // namespace
