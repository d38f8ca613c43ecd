// Hostile web-service servers: an endless head or body, a redirect loop, and addresses that would change
// the request or show the signed record. Each ends the attempt soon with a clear error.
#include "http_test_server.h"

#include "transport/http/http_dispatcher.h"
#include "transport/http/simple_http.h"
#include "transport/http/worker_pool.h"

#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

using namespace VelmoCommon;
using namespace httptest;

namespace {

class HttpBoundsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The pool is drained before the settings are cleared, so an attempt that outlives its
        // test fails here instead of running on into the next one. The 5 s is an upper limit, not
        // a delay.
        EXPECT_TRUE(HttpWorkerPool::Instance().WaitIdle(5s));
        engine::Settings::Clear();
    }
    // Takes the inside of the "web" object without its braces, so several pairs can be passed at
    // once. A failed ASSERT leaves this helper, not the test that called it.
    static void settings(const std::string& web)
    {
        std::string error;
        ASSERT_TRUE(engine::Settings::LoadText(R"({"web": {)" + web + "}}", error)) << error;
    }
    static std::shared_ptr<CSimpleHttp> visit(const std::string& url)
    {
        auto http = std::make_shared<CSimpleHttp>();
        http->SyncVisit(url);
        return http;
    }

    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
};

TEST_F(HttpBoundsTest, AnEndlessHeadOrBodyEndsTheAttemptAtItsBound)
{
    settings(R"("httpMaxHeaderBytes": 4096, "httpMaxBodyBytes": 1000000)");
    const struct {
        const char* name;
        std::string head, piece, error;
        size_t limit;
    } cases[] = {
        {"endless head", "HTTP/1.1 200 OK\r\n", "X-Filler: " + std::string(500, 'a') + "\r\n",
         "Exception: the answer's head is longer than 4096 bytes", 4096},
        {"endless body", "HTTP/1.1 200 OK\r\n\r\n", std::string(65536, '0'),
         "Exception: the answer's body is longer than 1000000 bytes", 1000000},
        {"head without its end", "HTTP/1.1 200 OK", std::string(1000, 'b'),
         "Exception: the answer's head is longer than 4096 bytes", 4096},
    };
    // The first piece past the bound ends the attempt. The endless head has 17 bytes and grows by
    // 512 per piece, so the eighth takes it to 4113, over 4096. The body grows by 65536, so the
    // sixteenth takes it to 1048576.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server(c.head, c.piece);
        const auto start = std::chrono::steady_clock::now();
        auto http = visit(server.url("/svc"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
        EXPECT_TRUE(http->isDone());
        EXPECT_EQ(http->error(), c.error);
        // The part received before the bound is not handed out as a body.
        EXPECT_FALSE(http->bytes().has_value());
    }
    // An answer within the bounds still arrives whole.
    RawHttpServer fine([](const std::string&) { return Answer(200, std::string(1000000, 'c'), "X: " + std::string(3000, 'h') + "\r\n"); });
    auto http = visit(fine.url("/svc"));
    EXPECT_EQ(http->error(), "");
    ASSERT_TRUE(http->bytes());
    // The body is exactly as long as its limit, so the bound refuses a longer body and not an
    // equal one.
    EXPECT_EQ(http->bytes()->size(), 1000000u);
}

TEST_F(HttpBoundsTest, TheDefaultBoundsApplyWithoutSettings)
{
    RawHttpServer server("HTTP/1.1 200 OK\r\n", "X-Filler: " + std::string(1000, 'a') + "\r\n");
    auto http = visit(server.url("/svc"));
    // No settings are loaded here, so the expected text is built from the constant and follows it
    // if the default changes.
    EXPECT_EQ(http->error(), "Exception: the answer's head is longer than " + std::to_string(CSimpleHttp::kDefaultMaxHeaderBytes) + " bytes");
    EXPECT_LT(server.sent(), 16u * 1024 * 1024); // held back by the client, not by the server's patience
}

TEST_F(HttpBoundsTest, ARedirectLoopEndsAfterTheRedirectLimit)
{
    // The default has to come first, because the settings loaded for 2 stay in force until
    // TearDown.
    for (const int limit : {CSimpleHttp::kDefaultMaxRedirects, 2}) {
        SCOPED_TRACE(limit);
        if (limit != CSimpleHttp::kDefaultMaxRedirects) settings(R"("httpMaxRedirects": )" + std::to_string(limit));
        RawHttpServer loop([](const std::string&) { return Answer(302, "", "Location: /again\r\n"); });
        auto http = visit(loop.url("/svc?d=SIGNED"));
        // The exact comparison also shows that the address is the one first visited, not /again,
        // and that its query is left out.
        EXPECT_EQ(http->error(), "Exception: Redirect limit exceeded (" + std::to_string(limit) + ") url:" + loop.url("/svc"));
        // The first request is not a redirect, hence the one extra: with a limit of 2 the server
        // sees /svc, /again and /again, and the third 302 raises the error.
        EXPECT_EQ(loop.requests().size(), static_cast<size_t>(limit + 1));
    }
}

TEST_F(HttpBoundsTest, ControlCharactersInTheAddressNeverReachTheRequest)
{
    RawHttpServer server([](const std::string&) { return Answer(200, "ok"); });
    for (const std::string bad : {"/svc\r\nX-Injected: 1", "/svc?d=1\r\n\r\nGET /other", "/a\tb", "/a\nb"}) {
        SCOPED_TRACE(bad);
        auto http = visit(server.url(bad));
        EXPECT_TRUE(http->error().starts_with("Exception: the address holds a control character: ")) << http->error();
    }
    // The Host field is set apart from the address, so it needs the same check even when the
    // address itself is good.
    auto injectedHost = std::make_shared<CSimpleHttp>();
    injectedHost->Host = "svc\r\nX-Injected: 1";
    injectedHost->SyncVisit(server.url("/svc"));
    EXPECT_TRUE(injectedHost->error().starts_with("Exception: the address holds a control character"));
    // A server's Location with a control character is refused the same way.
    RawHttpServer redirect([](const std::string&) { return Answer(302, "", "Location: /x\ry\r\n"); });
    // A lone carriage return does not end a header line, so it arrives as part of the Location
    // value.
    auto http = visit(redirect.url("/svc"));
    EXPECT_TRUE(http->error().starts_with("Exception: the address holds a control character")) << http->error();
    // Five visits named this server, four with bad addresses and one with a bad Host, and none got
    // as far as connecting.
    EXPECT_EQ(server.connections(), 0);
}

// A service address without "?": the signed record follows the path directly.
TEST_F(HttpBoundsTest, TheSignedRecordIsNeverLoggedOrReportedWhateverTheAddressForm)
{
    engine::Engine::SetFrameTime(0.02f);
    auto* go = engine::GameObject::Create("[QVHttpLogicLayer]");
    auto* d = go->AddComponent<HttpDispatcher>();
    d->Init("web", std::make_unique<HttpAesDecDefault>(260), std::make_unique<HttpDataPackDefault>(), nullptr, nullptr);
    // Must be off before Connect, so that the loopback address is linked directly without a
    // lookup.
    d->m_bUseDPlus = false;

    RawHttpServer notFound([](const std::string&) { return Answer(404, "x"); });
    RawHttpServer loop([](const std::string&) { return Answer(302, "", "Location: /again\r\n"); });
    const Bytes message = {0x1A, 0, 0, 0, 7, 0, 0, 0};
    HttpAesDecDefault sign(260);
    // Sending writes the game id into the bytes it is given, so the signer gets a copy and the
    // message stays unchanged for each round.
    Bytes toSign = message;
    const std::string hex = HttpDataPackDefault().Pack(*sign.Encrypt(toSign));
    for (const std::string& service : {notFound.url("/svc/"), loop.url("/svc/")}) {
        SCOPED_TRACE(service);
        ASSERT_TRUE(d->Connect(service, ""));
        // Takes out the events left by Connect, so that the next status is the outcome of the
        // request.
        while (d->GetSocketStatus()) {
        }
        Bytes bytes = message;
        ASSERT_GT(d->SendMsgByte(bytes, 0x1A, false), 0);
        std::optional<SocketStatusInfo> status;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!(status = d->GetSocketStatus()) && std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Step();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(status);
        ASSERT_NE(status->Detail(), nullptr);
        EXPECT_EQ(status->Detail()->iErroCode, kErrHttpFailed);
        // With no "?" in the address, cutting at the query would leave the record in place; the
        // report has to name the service address itself.
        EXPECT_NE(status->Detail()->reqHttpStatus.find("url:" + service), std::string::npos) << status->Detail()->reqHttpStatus;
        // Looking for the first 16 digits also finds a record that was cut short.
        EXPECT_EQ(status->Detail()->reqHttpStatus.find(hex.substr(0, 16)), std::string::npos);
    }
    // Log lines are queued until this call, so the search has to come after it.
    engine::Debug::DispatchQueued();
    for (const auto& line : log.lines) EXPECT_EQ(line.find(hex.substr(0, 16)), std::string::npos) << line;
    engine::Object::DestroyImmediate(go);
}

} // namespace
