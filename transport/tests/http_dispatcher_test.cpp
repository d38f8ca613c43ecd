// The web-service dispatcher: signed hex requests, the queue and its passes, the outcomes and their
// codes, the backup address, time-outs, LockMsg, and the HTTP-DNS lookup with its fallback, against
// loopback servers started here.
#include "http_test_server.h"

#include "transport/http/http_dispatcher.h"
#include "transport/http/worker_pool.h"

#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

using namespace VelmoCommon;
using namespace httptest;

namespace {

// Takes 8 bytes as a message: two of type, two of game id and four of value. The tests leave
// iGameId at 0, because sending fills it in.
struct Ping {
    int16_t iMsgType = 0;
    int16_t iGameId = 0;
    int32_t iValue = 0;
    static const RecordLayout& Layout()
    {
        // Built at the first call and kept for the whole run, so the reference returned stays
        // valid.
        static const RecordLayout layout = DescribeRecord<Ping>("Ping")
                                               .Field<&Ping::iMsgType>("iMsgType")
                                               .Field<&Ping::iGameId>("iGameId")
                                               .Field<&Ping::iValue>("iValue")
                                               .Build();
        return layout;
    }
};

// A record whose one field is a double, which cannot be turned into a message: sending it returns
// 0 and queues nothing.
struct Unsendable {
    double dValue = 1;
    static const RecordLayout& Layout()
    {
        static const RecordLayout layout = DescribeRecord<Unsendable>("Unsendable").Field<&Unsendable::dValue>("dValue").Build();
        return layout;
    }
};

// A door the servers' answers wait behind until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    void release()
    {
        {
            // The flag changes under the mutex, so a waiter that has just found the gate closed
            // cannot miss the notification that follows.
            std::lock_guard lock(mutex);
            open = true;
        }
        cv.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        // Returns at once if the gate is already open, as it does not close again. The limit lets
        // a server thread go on even if nobody opens it.
        cv.wait_for(lock, 10s, [this] { return open; });
    }
};
// Opens the gate when the test's scope ends, including the early return of a failed ASSERT.
struct Releaser {
    Gate& gate;
    ~Releaser() { gate.release(); }
};

// Eight characters, because the cipher accepts no other key length.
const std::string kDnsKey = "Kp3x9LmQ";

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One frame is 0.02 s, so 50 frames make a second of game time at the normal time scale.
        engine::Engine::SetFrameTime(0.02f);
        go = engine::GameObject::Create("[QVHttpLogicLayer]");
        d = go->AddComponent<HttpDispatcher>();
        d->Init("web", std::make_unique<HttpAesDecDefault>(260), std::make_unique<HttpDataPackDefault>(), nullptr, nullptr);
    }
    void TearDown() override
    {
        // The dispatcher goes before the wait, so that it cannot start further requests while the
        // pool drains. The settings are cleared last, when no attempt is running.
        if (go) engine::Object::DestroyImmediate(go);
        EXPECT_TRUE(HttpWorkerPool::Instance().WaitIdle(5s));
        engine::Settings::Clear();
    }

    // Runs frames until the condition holds. The limit is real time, not game time, and the
    // condition is first asked after one frame, so at least one passes.
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            engine::Engine::Step();
            if (done()) return true;
            // Gives the worker and server threads real time to run between frames.
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    void stepFor(std::chrono::milliseconds real)
    {
        // The condition is never met, so the frames go on for the whole time and the result has no
        // meaning.
        stepUntil([] { return false; }, real);
    }
    // Steps until `seconds` of game time have passed since `since`.
    void stepToGameTime(double since, double seconds)
    {
        while (engine::Time::time() - since < seconds) engine::Engine::Step();
    }

    std::vector<SocketStatusInfo> drainStatus()
    {
        // Reading an event removes it, so a later check sees newer events alone. No frame passes
        // here.
        std::vector<SocketStatusInfo> all;
        while (auto s = d->GetSocketStatus()) all.push_back(*s);
        return all;
    }
    // Steps until a status event arrives.
    std::optional<SocketStatusInfo> nextStatus(std::chrono::milliseconds timeout = 5s)
    {
        std::optional<SocketStatusInfo> status;
        // The event is stored inside the condition, because reading it has already taken it from
        // the queue. When the time runs out the result is empty.
        stepUntil([&] { return (status = d->GetSocketStatus()).has_value(); }, timeout);
        return status;
    }
    std::optional<Decompression> nextMsg()
    {
        std::optional<Decompression> msg;
        stepUntil([&] { return (msg = d->GetMsg()).has_value(); });
        return msg;
    }

    static Bytes pingBytes(int32_t value)
    {
        Ping p;
        p.iMsgType = 0x1A;
        p.iValue = value;
        return XConvert::ToByte(p).bytes;
    }
    // The hex text a request carries for a message.
    static std::string hexOf(Bytes message)
    {
        // Signing again with the same game id gives the text that the dispatcher sends. The
        // message is passed by value, so the caller's bytes stay as they were.
        HttpAesDecDefault sign(260);
        return HttpDataPackDefault().Pack(*sign.Encrypt(message));
    }
    // Uses the key that useResolver puts into the settings, so the dispatcher can read the answers
    // made with it.
    static std::string enc(const std::string& text) { return HttpDns::EncryptToHex(kDnsKey, text); }

    void useResolver(const RawHttpServer& resolver)
    {
        // Has to be called before Connect, which starts the lookup.
        std::string error;
        ASSERT_TRUE(engine::Settings::LoadText(R"({"web": {"httpDnsResolver": ")" + resolver.base() +
                                                   R"(", "httpDnsKey": ")" + kDnsKey + R"(", "httpDnsAccountId": 54321}})",
                                               error))
            << error;
    }
    void connectDirect(const std::string& url, const std::string& backup = "")
    {
        d->m_bUseDPlus = false;
        ASSERT_TRUE(d->Connect(url, backup));
        // The link event is there as soon as Connect returns, without a frame. Taking it out here
        // leaves the queue empty for the request's own events.
        auto status = d->GetSocketStatus();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->m_strMsgType, "socketLinkSuccess");
    }
    void expectNothingSecretLogged(const std::vector<std::string>& secrets)
    {
        // Queued lines would otherwise escape the search.
        engine::Debug::DispatchQueued();
        for (const auto& line : log.lines)
            for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
    engine::GameObject* go = nullptr;
    HttpDispatcher* d = nullptr;
};

TEST_F(DispatcherTest, SendsTheSignedHexAndDeliversTheDecodedAnswer)
{
    RawHttpServer server([](const std::string&) { return Answer(200, "0A0B0C"); });
    connectDirect(server.url("/svc?d="));
    EXPECT_EQ(d->DplusIPs(), std::vector<std::string>{"127.0.0.1"});

    Ping ping;
    ping.iMsgType = 0x1A;
    ping.iValue = 7;
    // The result is the length of the signed message: the 8 bytes of the record and 32 more.
    EXPECT_EQ(d->SendMsg(ping, 0x1A, "&x=1", false), 8 + 32);
    Bytes raw = XConvert::ToByte(ping).bytes;
    EXPECT_EQ(d->PostMsgByte(raw, 0x1B, false), 8 + 32);
    // The game id 260 is 1 * 256 + 4 and is stored with its low byte first, so the bytes are 4 and
    // 1.
    EXPECT_EQ(raw[2], 4); // the game id is written into the caller's bytes
    EXPECT_EQ(raw[3], 1);

    for (int type : {0x1A, 0x1B}) {
        auto msg = nextMsg();
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->iMsgType, type);
        EXPECT_EQ(msg->pMsg, (Bytes{0x0A, 0x0B, 0x0C}));
        EXPECT_EQ(msg->iLen, 3);
    }
    ASSERT_TRUE(server.waitForRequests(2));
    const auto requests = server.requests();
    // One text serves both requests: the type given to PostMsgByte labels the answer and is not
    // written into the message, which still says 0x1A.
    const std::string hex = hexOf(pingBytes(7));
    EXPECT_EQ(TargetOf(requests[0]), "/svc?d=" + hex + "&x=1");
    EXPECT_TRUE(requests[0].starts_with("GET "));
    EXPECT_TRUE(requests[1].starts_with("POST /svc HTTP/1.1\r\n"));
    // The address ends in "?d=", so for a POST the "d=" and the signed text become the body and
    // /svc is left as the path.
    EXPECT_TRUE(requests[1].ends_with("\r\n\r\nd=" + hex + "\r\n\r\n"));

    engine::Debug::DispatchQueued();
    EXPECT_TRUE(log.logged("Log: http connect success! uniqueId:1 msgtype:1A"));
    EXPECT_TRUE(log.logged("Log: http connect success! uniqueId:2 msgtype:1B"));
    expectNothingSecretLogged({hex});
}

TEST_F(DispatcherTest, RequestsGoOneAtATimeAndOneFinishesPerPass)
{
    // Answers with the last two characters of the request's target, so "&n=01" comes back as "01"
    // and decodes to the single byte 1. This ties each answer to its request.
    RawHttpServer server([](const std::string& r) { return Answer(200, TargetOf(r).substr(TargetOf(r).size() - 2)); });
    connectDirect(server.url("/svc?d="));
    d->SendMsg(RecordRef(pingBytes(1)), 1, "&n=01", false);
    d->SendMsg(RecordRef(pingBytes(2)), 2, "&n=02", false);
    // Ids are given out when a message is queued, so the latest is 2 although neither request has
    // started.
    EXPECT_EQ(d->CurrentRequestID(), 2);
    EXPECT_EQ(d->WaitingCount(), 2u);

    // Waits without running frames, so no pass happens except those the test makes itself.
    auto answered = [&] {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!d->InFlight()->Attempt()->isDone() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return d->InFlight()->Attempt()->isDone();
    };
    for (int64_t id : {1, 2}) {
        d->Pass(); // starts the oldest
        ASSERT_NE(d->InFlight(), nullptr);
        EXPECT_EQ(d->InFlight()->GetUniqueID(), id);
        // Of the two messages, one still waits after the first start and none after the second.
        EXPECT_EQ(d->WaitingCount(), static_cast<size_t>(2 - id));
        ASSERT_TRUE(answered());
        EXPECT_EQ(server.requests().size(), static_cast<size_t>(id)); // the next one has not started
        d->Pass(); // finishes it, and starts nothing
        EXPECT_EQ(d->InFlight(), nullptr);
        auto msg = d->GetMsg();
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->iMsgType, id);
        EXPECT_EQ(msg->pMsg, Bytes{static_cast<uint8_t>(id)});
    }
    EXPECT_FALSE(d->GetMsg());
}

TEST_F(DispatcherTest, LockMsgPausesThePasses)
{
    RawHttpServer server([](const std::string&) { return Answer(200, "FF"); });
    connectDirect(server.url("/svc?d="));
    d->LockMsg();
    Bytes message = pingBytes(3);
    // A lock stops the passes, not the queue: the message is accepted and waits.
    d->SendMsgByte(message, 3, false);
    stepFor(100ms);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(d->WaitingCount(), 1u);
    d->UnlockMsg();
    d->Pass(); // starts it
    ASSERT_NE(d->InFlight(), nullptr);
    d->LockMsg(); // answered while locked: nothing finishes
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits in real time for the answer, so that the locked frames after it have something they
    // could finish.
    while (!d->InFlight()->Attempt()->isDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    stepFor(100ms);
    EXPECT_FALSE(d->GetMsg());
    ASSERT_NE(d->InFlight(), nullptr);
    d->UnlockMsg();
    auto msg = nextMsg();
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->pMsg, Bytes{0xFF});
}

TEST_F(DispatcherTest, FailedAnswersReportTheirCodes)
{
    struct Case {
        const char* name;
        std::string answer;
        const char* status;
        int code;
        const char* content;
        std::string httpStatus; // "@" stands for the server's address
        int connections;
    };
    // A 404 counts as a failed attempt and is repeated, so one retry gives two connections. An
    // answer with status 200 is final even if its body is of no use, so it gives one. "A" is a
    // valid digit but half a byte.
    const Case cases[] = {
        {"not found", Answer(404, "x"), "socketNotLink", 801, "连接失败 ", "Exception: Error StatusCode 404url:@/svc", 2},
        {"empty body", Answer(200, ""), "socketError", 804, "数据为空 ", "0", 1},
        {"not hex", Answer(200, "xyz!"), "socketError", 805, "数据非法 ", "0", 1},
        {"no whole byte", Answer(200, "A"), "socketError", 805, "数据非法 ", "0", 1},
    };
    // Ids go on counting across Connect calls, so the four cases use 1 to 4.
    int64_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server([&](const std::string&) { return c.answer; });
        connectDirect(server.url("/svc?d="));
        log.clear();
        // The numbers after the extra data are the time-out in seconds and the retries; the last
        // argument refuses the backup.
        ASSERT_GT(d->SendMsg(RecordRef(pingBytes(4)), 0x2F, "&pw=secret", 10, 1, false), 0);
        ++id;
        auto status = nextStatus();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->m_strMsgType, c.status);
        const SocketDetailInfo* detail = status->Detail();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->iErroCode, c.code);
        EXPECT_EQ(detail->errorContent, c.content);
        EXPECT_EQ(detail->reqType, 0x2F);
        std::string expected = c.httpStatus;
        if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, server.base());
        EXPECT_EQ(detail->reqHttpStatus, expected);
        EXPECT_FALSE(d->GetMsg());
        EXPECT_EQ(server.connections(), c.connections);
        engine::Debug::DispatchQueued();
        // The log shows the code less 800, so 801 appears as 1 and 805 as 5.
        EXPECT_TRUE(log.logged(fmt::format("Log: http connect error {}! uniqueId:{} msgtype:2F", c.code - 800, id)));
        expectNothingSecretLogged({"secret", hexOf(pingBytes(4))});
    }
}

TEST_F(DispatcherTest, TheBackupAddressIsTriedOnceAfterTheMainAttempts)
{
    const std::string main = "http://localhost:" + std::to_string(ClosedPort()) + "/svc?d=";
    RawHttpServer backup([](const std::string&) { return Answer(200, "BEEF"); });
    connectDirect(main, backup.url("/bak?d="));
    d->SendMsg(RecordRef(pingBytes(5)), 5, "&x=1", true);
    auto msg = nextMsg();
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->pMsg, (Bytes{0xBE, 0xEF}));
    ASSERT_EQ(backup.requests().size(), 1u);
    // The backup gets the same signed text, but not the "&x=1" that went to the main address.
    EXPECT_EQ(TargetOf(backup.requests()[0]), "/bak?d=" + hexOf(pingBytes(5)));
    EXPECT_EQ(HeaderOf(backup.requests()[0], "Host"), "localhost");
    engine::Debug::DispatchQueued();
    // No retry count is given, so this is the default of one attempt and five retries, all refused
    // before the backup answers.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Log: error: Exception: Connection refused"), 6);

    // The backup failing as well ends the request with 801; a request without backup permission never
    // goes there.
    const std::string deadBackup = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/bak?d=";
    connectDirect(main, deadBackup);
    log.clear();
    d->SendMsg(RecordRef(pingBytes(6)), 6, true);
    d->SendMsg(RecordRef(pingBytes(7)), 7, false);
    for (int type : {6, 7}) {
        auto status = nextStatus();
        ASSERT_TRUE(status);
        ASSERT_NE(status->Detail(), nullptr);
        EXPECT_EQ(status->Detail()->iErroCode, 801);
        EXPECT_EQ(status->Detail()->reqType, type);
        EXPECT_EQ(status->Detail()->reqHttpStatus, "Exception: Connection refused");
    }
    engine::Debug::DispatchQueued();
    // The first request fails six times at the main address and once at the backup. The second may
    // not use the backup and stops at six, which makes 13 lines.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Log: error: Exception: Connection refused"), 7 + 6);
}

TEST_F(DispatcherTest, ASilentServerTimesOut)
{
    struct Case {
        bool needRetry;
        bool backup;
        int code;
    };
    // The time-out is measured on the engine's clock, which moves with the frames, so larger
    // frames reach it in less real time.
    engine::Engine::SetFrameTime(0.25f);
    // The code is 803 when the request may use a backup and there is one; if either is missing it
    // is 802.
    for (const Case c : {Case{false, true, 802}, Case{true, false, 802}, Case{true, true, 803}}) {
        SCOPED_TRACE(c.code);
        RawHttpServer silent(RawHttpServer::Mode::Silent);
        RawHttpServer backup([](const std::string&) { return Answer(200, "00"); });
        connectDirect(silent.url("/svc?d="), c.backup ? backup.url("/bak?d=") : "");
        // A time-out of 1 s with five retries: it ends the request even though retries are left.
        d->SendMsg(RecordRef(pingBytes(8)), 8, "", 1, 5, c.needRetry);
        // Started without a frame passing, and waited for in real time: the clock starts at the send.
        d->Pass();
        const float sentAt = engine::Time::realtimeSinceStartup();
        ASSERT_TRUE(silent.waitForRequests(1));
        auto status = nextStatus();
        ASSERT_TRUE(status);
        const float waited = engine::Time::realtimeSinceStartup() - sentAt;
        EXPECT_GT(waited, 1.0f);
        EXPECT_LT(waited, 2.5f);
        EXPECT_EQ(status->m_strMsgType, "socketNotLink");
        ASSERT_NE(status->Detail(), nullptr);
        EXPECT_EQ(status->Detail()->iErroCode, c.code);
        EXPECT_EQ(status->Detail()->errorContent, "连接超时");
        EXPECT_EQ(status->Detail()->reqHttpStatus, "0");
        EXPECT_EQ(backup.connections(), 0); // a time-out never moves to the backup
        EXPECT_EQ(d->InFlight(), nullptr);
        EXPECT_TRUE(HttpWorkerPool::Instance().WaitIdle(3s)); // the cancelled attempt has ended
    }

    // The default time-out is 10 seconds from the attempt's start.
    engine::Engine::SetFrameTime(0.5f);
    RawHttpServer silent(RawHttpServer::Mode::Silent);
    connectDirect(silent.url("/svc?d="));
    d->SendMsg(RecordRef(pingBytes(9)), 9, false);
    d->Pass();
    const float sentAt = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(silent.waitForRequests(1));
    // nextStatus gives up after 5 s of real time, yet the 10 s fit in: at 0.5 s a frame they take
    // about 20 frames with short sleeps between them.
    auto status = nextStatus();
    ASSERT_TRUE(status);
    const float waited = engine::Time::realtimeSinceStartup() - sentAt;
    EXPECT_GT(waited, 10.0f);
    EXPECT_LT(waited, 11.5f);
    EXPECT_EQ(status->Detail()->iErroCode, 802);
}

TEST_F(DispatcherTest, NothingIsQueuedWithoutAMessage)
{
    // No server is needed at this address, as none of the messages sent here leaves the queue.
    connectDirect("http://127.0.0.1:1/svc?d=");
    log.clear();
    EXPECT_EQ(d->SendMsg(RecordRef(Ping::Layout(), nullptr), 1, false), 0);
    EXPECT_EQ(d->SendMsg(Unsendable{}, 1, false), 0);
    Bytes tiny{1, 2, 3};
    EXPECT_EQ(d->SendMsgByte(tiny, 1, false), 0);
    EXPECT_EQ(d->SendMsg(std::vector<RecordRef>{}, 1, false), 0);
    EXPECT_EQ(d->WaitingCount(), 0u);
    // A refused message uses up no id.
    EXPECT_EQ(d->CurrentRequestID(), 0);
    // Two of the four refusals write this line.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Log: byteMsg is null"), 2);

    // A list of records is one message.
    Ping a, b;
    b.iValue = 9;
    // Two records of 8 bytes are joined and signed once, so the 32 bytes are added once and not
    // per record.
    EXPECT_EQ(d->SendMsg(std::vector<RecordRef>{a, b}, 1, false), 16 + 32);
    EXPECT_EQ(d->WaitingCount(), 1u);
}

// ---- HTTP-DNS ----

TEST(HttpDnsTest, DesValuesBothWays)
{
    const std::string classicKey("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8);
    struct Case {
        std::string key, plain, cipher;
    };
    // Padding is added even to a text that fills its block: the 8 characters of "Now is t" become
    // 16 bytes, or 32 digits. The 18 characters of the third text become 24 bytes, or 48 digits.
    const Case cases[] = {
        {classicKey, "Now is t", "3fa40e8a984d4815086f9a1d74c94d4e"},
        {"Vm7dHq2K", "svc.example.com", "57584371aa7727d7107ddca5cdaf0947"},
        {"Vm7dHq2K", "127.0.0.1;10.1.2.3", "971904ba01b587d7b38504cf787d628f239d69ea7bb1e9bf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        // The order of the arguments differs: encrypting takes the key first, decrypting takes it
        // last.
        EXPECT_EQ(HttpDispatcher::DesEcbPKCS7Encrypt(c.key, c.plain), c.cipher);
        EXPECT_EQ(HttpDispatcher::DesEcbPKCS7Decrypt(c.cipher, c.key), c.plain);
        std::string upper = c.cipher;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(HttpDispatcher::DesEcbPKCS7Decrypt(upper, c.key), c.plain);
    }
    EXPECT_EQ(HttpDispatcher::DesEcbPKCS7Decrypt("662d098b5", "Vm7dHq2K"), ""); // under 10 characters

    // In turn: one whole block that does not end in valid padding, an odd number of digits,
    // letters that are not hexadecimal, and 9 bytes, which is no whole number of blocks. These
    // raise, while a text under 10 characters gives an empty result.
    for (const std::string bad : {"3fa40e8a984d4815", "3fa40e8a984d48150", "zz3fa40e8a984d48", "3fa40e8a984d481508"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(HttpDispatcher::DesEcbPKCS7Decrypt(bad, classicKey), std::runtime_error);
    }
}

TEST(HttpDnsTest, AFailingCipherLogsWithoutTheKey)
{
    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
    // A failing encryption is logged and returns an empty text; it does not raise as decryption
    // does.
    EXPECT_EQ(HttpDispatcher::DesEcbPKCS7Encrypt("short", "svc.example"), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{"Error: DesEcbPKCS7Encrypt str:svc.example e:the key must be 8 bytes"});
}

TEST(HttpDnsTest, AnAnswerSplitsIntoAddresses)
{
    struct Case {
        std::string text;
        std::vector<std::string> addresses, skipped;
    };
    const Case cases[] = {
        {"127.0.0.1;203.0.113.77", {"127.0.0.1", "203.0.113.77"}, {}},
        {"1.2.3.4;10.0.0.12;;2001:db8::1", {"10.0.0.12", "2001:db8::1"}, {}}, // 8 characters or fewer are dropped
        {"svc.example.com;10.0.0.12 ;127.0.0.1", {"127.0.0.1"}, {"svc.example.com", "10.0.0.12 "}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> skipped;
        EXPECT_EQ(HttpDns::SplitAnswer(c.text, &skipped), c.addresses);
        EXPECT_EQ(skipped, c.skipped);
    }
}

TEST_F(DispatcherTest, APrivateAddressNeedsNoLookup)
{
    RawHttpServer resolver([](const std::string&) { return Answer(200, enc("127.0.0.1;127.0.0.1")); });
    useResolver(resolver);
    ASSERT_TRUE(d->Connect("http://192.168.3.4:81/svc?d=", ""));
    auto statuses = drainStatus();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].m_strMsgType, "socketLinkSuccess");
    EXPECT_EQ(*statuses[0].Text(), "http://192.168.3.4:81/svc?d=");
    EXPECT_EQ(d->DplusIPs(), std::vector<std::string>{"192.168.3.4"});
    // Goes past the two seconds after which a fallback would act, so the checks below cover both
    // the lookup and the fallback.
    stepToGameTime(engine::Time::time(), 2.5);
    EXPECT_EQ(resolver.connections(), 0);
    EXPECT_TRUE(drainStatus().empty());
}

TEST_F(DispatcherTest, AnAddressThatDoesNotSplitIsKeptAndItsRequestsFail)
{
    RawHttpServer resolver([](const std::string&) { return Answer(200, enc("127.0.0.1;127.0.0.1")); });
    useResolver(resolver);
    // Connects to a good address first, so that there is a list which the next Connect has to
    // empty.
    ASSERT_TRUE(d->Connect("http://192.168.3.4:81/svc?d=", ""));
    drainStatus();
    EXPECT_TRUE(d->Connect("no address", "backup also none"));
    EXPECT_EQ(d->Url(), "no address");
    EXPECT_EQ(d->BackupUrl(), "backup also none");
    EXPECT_TRUE(d->DplusIPs().empty()) << "no list is built";
    EXPECT_TRUE(drainStatus().empty()) << "nothing linked";
    // The message is still accepted; the bad address shows when the request runs and fails with
    // 801.
    ASSERT_GT(d->SendMsg(RecordRef(pingBytes(1)), 0x21, false), 0);
    auto status = nextStatus();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->m_strMsgType, "socketNotLink");
    ASSERT_NE(status->Detail(), nullptr);
    EXPECT_EQ(status->Detail()->iErroCode, 801);
    EXPECT_EQ(status->Detail()->reqType, 0x21);
    EXPECT_EQ(resolver.connections(), 0);
}

TEST_F(DispatcherTest, TheLookupResolvesTheServiceHost)
{
    RawHttpServer resolver([](const std::string&) { return Answer(200, enc("127.0.0.1;1.2.3.4;svc-backup.example")); });
    RawHttpServer service([](const std::string&) { return Answer(200, "C0DE"); });
    useResolver(resolver);
    engine::Time::setTimeScale(0.1f); // the answer comes well before the fallback, however busy the machine
    const std::string url = "http://svc.example:" + std::to_string(service.port()) + "/svc?d=";
    ASSERT_TRUE(d->Connect(url, ""));
    // Connect returns while the lookup is still running, so the list is empty and no link event
    // has come.
    EXPECT_TRUE(d->DplusIPs().empty());
    const double connectedAt = engine::Time::time();

    auto status = nextStatus();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->m_strMsgType, "socketLinkSuccess");
    EXPECT_EQ(*status->Text(), url);
    EXPECT_EQ(d->DplusIPs(), std::vector<std::string>{"127.0.0.1"});
    ASSERT_EQ(resolver.requests().size(), 1u);
    // The host goes to the resolver encrypted and without its port, followed by the account id
    // from the settings.
    EXPECT_EQ(TargetOf(resolver.requests()[0]), "/d?dn=" + enc("svc.example") + "&id=54321");

    // Requests connect to the resolved address and name the host.
    d->SendMsg(RecordRef(pingBytes(10)), 10, false);
    auto msg = nextMsg();
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->pMsg, (Bytes{0xC0, 0xDE}));
    EXPECT_EQ(HeaderOf(service.requests()[0], "Host"), "svc.example");

    // The cancelled fallback adds nothing later.
    stepToGameTime(connectedAt, 3);
    EXPECT_TRUE(drainStatus().empty());
    engine::Debug::DispatchQueued();
    EXPECT_TRUE(log.logged("Log: SOCKET_LINK_SUCCESS"));
    EXPECT_TRUE(log.logged("Log:  dplus:127.0.0.1;1.2.3.4;svc-backup.example add:127.0.0.1"));
    expectNothingSecretLogged({kDnsKey, resolver.base(), "54321", enc("svc.example")});
}

TEST_F(DispatcherTest, LookupFailuresFallBackToTheHost)
{
    struct Case {
        const char* name;
        std::string answer; // empty: the resolver closes without an answer
        std::vector<std::string> list;
        const char* logged;
    };
    // The first three failures put the host itself in the list. An answer that decrypts but holds
    // nothing usable leaves the list empty and still reports the link.
    const Case cases[] = {
        {"no answer", "", {"svc.example"}, "Log: GetDPlusIPArr error:Received no data in response"},
        {"server error", Answer(500, "x"), {"svc.example"}, "Log: GetDPlusIPArr error:HTTP status 500"},
        {"not a cipher", Answer(200, "this is not hex at all"), {"svc.example"}, "Log: res: the text is not hexadecimal"},
        {"only short pieces", Answer(200, enc("1.2.3.4;5.6.7.8")), {}, "Log: SOCKET_LINK_SUCCESS"},
    };
    engine::Time::setTimeScale(0.1f); // the answer comes well before the fallback
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RawHttpServer> resolver;
        if (c.answer.empty()) resolver = std::make_unique<RawHttpServer>(RawHttpServer::Mode::CloseWithoutAnswer);
        else resolver = std::make_unique<RawHttpServer>([&](const std::string&) { return c.answer; });
        useResolver(*resolver);
        // The rounds share one capture, so old lines are dropped to tie the match to this case.
        log.clear();
        ASSERT_TRUE(d->Connect("http://svc.example/svc?d=", ""));
        auto status = nextStatus();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->m_strMsgType, "socketLinkSuccess");
        EXPECT_EQ(d->DplusIPs(), c.list);
        engine::Debug::DispatchQueued();
        EXPECT_TRUE(log.logged(c.logged));
    }
}

TEST_F(DispatcherTest, TheFallbackComesAfterTwoSecondsAndALateAnswerIsIgnored)
{
    // Declared before the resolver, because its handler waits on the gate.
    Gate gate;
    RawHttpServer resolver([&](const std::string&) {
        gate.wait();
        return Answer(200, enc("203.0.113.10;203.0.113.11"));
    });
    // Declared after the resolver, so it is destroyed first and opens the gate before the server
    // is taken down.
    Releaser releaser{gate};
    useResolver(resolver);
    ASSERT_TRUE(d->Connect("http://svc.example/svc?d=", ""));
    const double connectedAt = engine::Time::time();
    ASSERT_TRUE(resolver.waitForRequests(1));

    // Just short of the two seconds nothing may have happened; at 2.1 s the fallback must have
    // run.
    stepToGameTime(connectedAt, 1.9);
    EXPECT_TRUE(d->DplusIPs().empty());
    EXPECT_TRUE(drainStatus().empty());
    stepToGameTime(connectedAt, 2.1);
    EXPECT_EQ(d->DplusIPs(), std::vector<std::string>{"svc.example"});
    auto statuses = drainStatus();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(*statuses[0].Text(), "http://svc.example/svc?d=");

    gate.release();
    // Real time for the late answer to arrive, with frames running so that the lookup could act on
    // it.
    stepFor(300ms);
    EXPECT_EQ(d->DplusIPs(), std::vector<std::string>{"svc.example"});
    EXPECT_TRUE(drainStatus().empty());
    engine::Debug::DispatchQueued();
    EXPECT_FALSE(log.logged("dplus:"));
}

TEST_F(DispatcherTest, ALookupFinishingAfterANewerConnectIsIgnored)
{
    Gate first, second;
    RawHttpServer resolver([&](const std::string& r) {
        // The encrypted host in the request tells the two lookups apart, so each waits at its own
        // gate whichever arrives first.
        if (TargetOf(r).find(enc("first.example")) != std::string::npos) {
            first.wait();
            return Answer(200, enc("203.0.113.10"));
        }
        second.wait();
        return Answer(200, enc("203.0.113.20"));
    });
    Releaser releaseFirst{first}, releaseSecond{second};
    useResolver(resolver);

    ASSERT_TRUE(d->Connect("http://first.example/svc?d=", ""));
    const double firstAt = engine::Time::time();
    // The half second between the connects sets the fallbacks at about 2.0 s and 2.5 s, so at 2.2
    // s the first is due and the second is not.
    stepToGameTime(firstAt, 0.5);
    ASSERT_TRUE(d->Connect("http://second.example/svc?d=", ""));
    const double secondAt = engine::Time::time();
    ASSERT_TRUE(resolver.waitForRequests(2));

    // The first lookup's late answer neither fills the list nor stops the second fallback.
    first.release();
    std::this_thread::sleep_for(200ms); // the answer arrives; a few frames let the lookup see it
    for (int i = 0; i < 5; ++i) engine::Engine::Step();
    EXPECT_TRUE(d->DplusIPs().empty());
    EXPECT_TRUE(drainStatus().empty());
    stepToGameTime(firstAt, 2.2); // the first fallback is due, and does nothing
    EXPECT_TRUE(d->DplusIPs().empty());
    EXPECT_TRUE(drainStatus().empty());
    stepToGameTime(secondAt, 2.1);
    // The second gate is still closed here, so this entry comes from the second fallback and not
    // from an answer.
    EXPECT_EQ(d->DplusIPs(), std::vector<std::string>{"second.example"});
    auto statuses = drainStatus();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(*statuses[0].Text(), "http://second.example/svc?d=");
}

} // namespace
