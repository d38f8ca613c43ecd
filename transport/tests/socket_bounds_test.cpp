// A game server that stops reading, or floods: the main thread never waits longer than the send time-out,
// and the receive queue stays within its bound while every message still arrives, in order.
#include "socket_dispatcher_fixture.h"

#include "platform/engine/settings.h"

#include <atomic>
#include <thread>

using namespace sockettest;

namespace {

// Runs the dispatcher tests with small, known limits. The limits go into process-wide settings,
// and the tests that use them set them before make().
class SocketBoundsTest : public SocketDispatcherTest {
protected:
    void limits(int sendTimeoutMs, int receiveQueueBytes)
    {
        std::string error;
        // limits(300, 1024) loads {"transport": {"sendTimeoutMs": 300, "receiveQueueBytes":
        // 1024}}. A failed assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(engine::Settings::LoadText(R"({"transport": {"sendTimeoutMs": )" + std::to_string(sendTimeoutMs) +
                                                   R"(, "receiveQueueBytes": )" + std::to_string(receiveQueueBytes) + "}}",
                                               error))
            << error;
    }
    void TearDown() override
    {
        // The settings outlive the fixture object, so they are cleared before the next test can
        // see them.
        engine::Settings::Clear();
        SocketDispatcherTest::TearDown();
    }
};

TEST_F(SocketBoundsTest, ASendTheServerDoesNotTakeFailsAfterTheSendTimeOut)
{
    limits(300, 1 << 20);
    Listener server;
    auto d = make();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    ASSERT_TRUE(d->IsConnect());
    Peer peer(server.Accept()); // accepted, never read
    // Drops the statuses of the connect, so that the list read later holds only what the failure
    // queued.
    statuses(*d);

    int result = 0;
    std::chrono::steady_clock::duration longest{};
    int sent = 0;
    // Up to 4000 messages of 32000 bytes, 128 MB in all, are offered so that the socket buffers
    // fill up. The loop stops at the first negative result, and sent includes that failing
    // message.
    for (; sent < 4000 && result >= 0; ++sent) {
        // A new buffer for each pass, because the head codec writes into the message it is given.
        Bytes msg(32000, 0x5A);
        const auto start = std::chrono::steady_clock::now();
        result = d->SendMsgByte(msg, 1, false);
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    EXPECT_EQ(result, -3) << "after " << sent << " messages";
    // The slowest call must have waited for about the full 300 ms; 10 ms are allowed for clock
    // differences. The upper limit leaves room for a busy machine.
    EXPECT_GE(longest, std::chrono::milliseconds(290));
    EXPECT_LT(longest, std::chrono::milliseconds(1500));
    EXPECT_TRUE(logged("exception 4 send timed out after 300 ms"));
    const auto st = statuses(*d);
    ASSERT_FALSE(st.empty());
    EXPECT_EQ(st.back(), (Status{kSocketNotLink, "异常关闭:send timed out after 300 ms", kErrSendFailed}));
    Bytes more(100, 0);
    EXPECT_EQ(d->SendMsgByte(more, 1, false), -1); // the connection is closed now
}

TEST_F(SocketBoundsTest, AFloodingServerIsHeldBackAndEveryMessageArrivesInOrder)
{
    constexpr int kLimit = 64 * 1024;
    // 40000 frames of 508 bytes are about 20 MB, far beyond the 64 KiB queue, so the writer has to
    // stall in the socket buffers.
    constexpr int kMessages = 40000;
    constexpr size_t kPayload = 500;
    limits(2000, kLimit);
    Listener server;
    auto d = make();
    ASSERT_EQ(d->ReceiveQueueLimit(), static_cast<size_t>(kLimit));
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    ASSERT_TRUE(d->IsConnect());
    Peer peer(server.Accept());

    std::atomic<int> written{0};
    std::thread flood([&] {
        // Write throws when the connection ends, and an exception leaving a thread function would
        // terminate the whole process.
        try {
            for (int i = 0; i < kMessages; ++i) {
                Bytes payload(kPayload, static_cast<uint8_t>(i));
                // The first four payload bytes carry the sequence number that the reading loop
                // checks.
                std::memcpy(payload.data(), &i, sizeof i);
                peer.Write(frame(7, payload));
                ++written;
            }
        } catch (const std::exception&) {
        }
    });

    // The main thread takes nothing for a while: the queue fills to its bound and the server stalls.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // One read past the bound: its bytes, the frame part received before it, and each message's cost.
    constexpr size_t kFrame = kPayload + 8;
    // With a read buffer of B bytes, one read can complete at most (B + 508) / 508 messages; the
    // extra 1 rounds up. Each is charged kQueuedMessageCost on top of its bytes.
    const size_t bound = kLimit + SocketDispatcher::kReceiveBufferSize + kFrame +
                         ((SocketDispatcher::kReceiveBufferSize + kFrame) / kFrame + 1) * SocketDispatcher::kQueuedMessageCost;
    EXPECT_LE(d->QueuedBytes(), bound);
    // Reaching the limit shows that the queue bound stopped the flow, not a slow writer.
    EXPECT_GE(d->QueuedBytes(), static_cast<size_t>(kLimit));
    EXPECT_LT(written.load(), kMessages);

    int next = 0;
    size_t highest = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (next < kMessages && std::chrono::steady_clock::now() < deadline) {
        highest = std::max(highest, d->QueuedBytes());
        auto msg = d->GetMsg();
        if (!msg) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        ASSERT_EQ(msg->iMsgType, 7);
        ASSERT_EQ(msg->pMsg.size(), 4 + kPayload);
        int seq = -1;
        // The message keeps its 4-byte type head, so the sequence number starts at offset 4.
        std::memcpy(&seq, msg->pMsg.data() + 4, sizeof seq);
        ASSERT_EQ(seq, next);
        ++next;
    }
    // The writer can finish by now, as draining the queue made room for its last frames.
    flood.join();
    EXPECT_EQ(next, kMessages);
    EXPECT_LE(highest, bound);
    EXPECT_EQ(d->QueuedBytes(), 0u);
    EXPECT_TRUE(d->IsConnect());
}

TEST_F(SocketBoundsTest, ClosingWhileTheReceiveQueueIsFullReturnsAtOnce)
{
    limits(2000, 1024);
    Listener server;
    auto d = make();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    Peer peer(server.Accept());
    // Each frame is 4 framing bytes, 4 of type head and 200 of payload, so 20 of them make 4160
    // bytes against a limit of 1024.
    for (int i = 0; i < 20; ++i) peer.Write(frame(1, Bytes(200, 1)));
    ASSERT_TRUE(WaitFor([&] { return d->QueuedBytes() >= 1024; }));
    const auto start = std::chrono::steady_clock::now();
    // Close must end the receiving side even though nobody is taking messages from the full queue.
    d->Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(d->IsConnect());
    EXPECT_GT(d->PendingMessages(), 0u); // what was received stays for the main thread
}

TEST_F(SocketBoundsTest, ATunnelTargetWithALineBreakIsNeverSentToTheProxy)
{
    Listener proxy;
    auto d = make();
    d->SetUseProxyFirst(true);
    d->SetProxyServerInfo({"127.0.0.1"}, {proxy.port()}, "", 0);
    // The third argument becomes the CONNECT target. Its line break would end the request line
    // early and turn the rest into a header of its own.
    d->ChangeConnect("127.0.0.1", ClosedPort(), "game.test\r\nX-Injected: 1", 9000);
    Peer peer(proxy.Accept());
    ASSERT_TRUE(peer.valid());
    EXPECT_TRUE(peer.SeesEnd()); // closed without a request
    const auto st = statuses(*d);
    ASSERT_FALSE(st.empty());
    EXPECT_EQ(st.back(), (Status{kSocketNotLink, "代理连接目标失败,信息:" + addr(proxy.port()), kErrProxyRefused}));
    // The log shows the two control bytes as \x0d\x0a, so the refused target stays on one log
    // line.
    EXPECT_TRUE(logged("HttpProxy: refused the tunnel target \"game.test\\x0d\\x0aX-Injected: 1\""));
}

} // namespace
