/*
 * Checks the game connection from outside, by what the peer receives, which statuses and messages
 * are queued, and what is logged. Each test builds a dispatcher, points it at loopback listeners
 * or closed ports, and then acts as the server or the proxy. Incoming data and closes are handled
 * on another thread, so tests wait for a queue count before they read the queues. Sends return the
 * number of bytes framed, -1 without a usable connection and -3 when the message itself could not
 * be sent.
 */
#include "socket_dispatcher_fixture.h"

#include <set>

using namespace sockettest;

namespace {

TEST_F(SocketDispatcherTest, ConnectsSendsWithHeadInPlaceAndReceives)
{
    Listener server;
    auto d = make();
    EXPECT_FALSE(d->IsConnect());
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    ASSERT_TRUE(d->IsConnect());
    EXPECT_FALSE(d->IsProxy());
    // The first status carries the address used before this connect. A new dispatcher has none,
    // which prints as an empty host and port 0.
    EXPECT_EQ(statuses(*d), (std::vector<Status>{{kSocketNormal, ":0", 0}, {kSocketLinkSuccess, addr(server.port()), 0}}));
    Peer peer(server.Accept());
    ASSERT_TRUE(peer.valid());

    Bytes msg = {0, 0, 0, 0, 'h', 'i'};
    // 10 is the 6-byte message plus 4 bytes of framing. The type is written into the caller's own
    // buffer, as the next check shows.
    EXPECT_EQ(d->SendMsgByte(msg, 77, false), 10);
    EXPECT_EQ(msg, (Bytes{77, 0, 0, 0, 'h', 'i'}));
    // The third and fourth bytes hold the total length, high byte first and framing included: 00
    // 0A for 10 bytes.
    EXPECT_EQ(peer.Read(10), (Bytes{0x03, 0x01, 0x00, 0x0A, 77, 0, 0, 0, 'h', 'i'}));

    Ping ping;
    ping.value = 0x01020304;
    // The record is 12 bytes: type, value and two 16-bit elements. The empty extra is sent as
    // zeros, and the head overwrites type with 9.
    EXPECT_EQ(d->SendMsg(ping, 9, false), 4 + 12);
    EXPECT_EQ(peer.Read(16), (Bytes{0x03, 0x01, 0x00, 0x10, 9, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0}));

    // Frames cut across writes, and the largest body, arrive whole and in order.
    const Bytes stream = concat({frame(5, {1, 2, 3}), frame(6, {}), frame(7, Bytes(32759, 0xAB))});
    // Two bytes are less than the 4-byte framing, so the receiver must keep them until the rest
    // comes.
    peer.Write(Bytes(stream.begin(), stream.begin() + 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The first frame is 4 + 4 + 3 = 11 bytes long, so this write completes it and adds the first
    // two bytes of the second.
    peer.Write(Bytes(stream.begin() + 2, stream.begin() + 13));
    peer.Write(Bytes(stream.begin() + 13, stream.end()));
    ASSERT_TRUE(WaitFor([&] { return d->PendingMessages() == 3; }));
    auto m1 = d->GetMsg();
    EXPECT_EQ(m1->iMsgType, 5);
    EXPECT_EQ(m1->pMsg, (Bytes{5, 0, 0, 0, 1, 2, 3}));
    // The length counts the type head and the payload, 4 + 3, but not the framing.
    EXPECT_EQ(m1->iLen, 7);
    EXPECT_EQ(d->GetMsg()->iMsgType, 6);
    auto m3 = d->GetMsg();
    EXPECT_EQ(m3->iMsgType, 7);
    // 32759 payload bytes and the 4-byte head give 32763; with the framing the frame is 32767
    // bytes long.
    EXPECT_EQ(m3->iLen, 32763);
    EXPECT_EQ(d->GetMsg(), std::nullopt);

    // Connect while connected: true and no new attempt.
    EXPECT_TRUE(d->Connect("127.0.0.1", server.port()));
    // An extra connection would show up in the listener's queue within these 100 ms.
    EXPECT_EQ(server.Accept(100), -1);
    EXPECT_EQ(d->GetDispatcherKey(), "game");
}

TEST_F(SocketDispatcherTest, ServerCloseQueues812AndSendsThenReturnMinusOne)
{
    Listener server;
    auto d = make();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    Peer peer(server.Accept());
    // Empties the status list so that the count of 1 awaited below can only be the close.
    statuses(*d);
    peer.Close();
    // The close is noticed on the receive thread, so the test has to wait for its status.
    ASSERT_TRUE(WaitFor([&] { return d->PendingStatus() == 1; }));
    EXPECT_EQ(statuses(*d), (std::vector<Status>{{kSocketNotLink, "异常关闭:Receive empty", 812}}));
    EXPECT_FALSE(d->IsConnect());
    Bytes msg(8, 0);
    EXPECT_EQ(d->SendMsgByte(msg, 1, false), -1);
    EXPECT_TRUE(logged("Log: exception 1"));
    // Closing afterwards reports nothing more.
    d->Close();
    EXPECT_TRUE(logged("Log: close"));
    EXPECT_TRUE(statuses(*d).empty());
}

TEST_F(SocketDispatcherTest, CloseStopsTheConnectionQuietly)
{
    Listener server;
    auto d = make();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    Peer peer(server.Accept());
    statuses(*d);
    d->Close();
    EXPECT_FALSE(d->IsConnect());
    // The server sees the end of the stream, so Close really shut the socket and did not just mark
    // it closed.
    EXPECT_TRUE(peer.SeesEnd());
    Bytes msg(8, 0);
    EXPECT_EQ(d->SendMsgByte(msg, 1, false), -1);
    // A close asked for by the caller queues no status, unlike one caused by the server.
    EXPECT_TRUE(statuses(*d).empty());
    d->Close(); // a second close does nothing
}

TEST_F(SocketDispatcherTest, RefusedAddressWithoutProxiesQueues805)
{
    auto d = make();
    const auto start = std::chrono::steady_clock::now();
    d->ChangeConnect("127.0.0.1", ClosedPort(), "", 0);
    // A refused connect must fail at once and not use up the 5 second connect time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(d->IsConnect());
    // The failure text ends with the address of the last proxy tried. No proxy is set here, so it
    // reads as an empty host and port 0.
    EXPECT_EQ(statuses(*d), (std::vector<Status>{{kSocketNormal, ":0", 0}, {kSocketNotLink, "代理模式:False连接失败:0", 805}}));
    EXPECT_TRUE(logged("SocketDispatcher HandleConnectError m_strIp=127.0.0.1 port="));
    Bytes msg(8, 0);
    EXPECT_EQ(d->SendMsgByte(msg, 1, false), -1);
}

// The addresses the round tried, in order, from the attempt log.
std::vector<uint16_t> attempts(const std::vector<std::string>& lines)
{
    std::vector<uint16_t> ports;
    const std::string tag = "SocketDispatcher Connect m_strIp before = 127.0.0.1 : port=";
    for (const auto& l : lines) {
        const auto at = l.find(tag);
        // stoi stops at the first character that is not a digit, so text after the port does no
        // harm.
        if (at != std::string::npos) ports.push_back(static_cast<uint16_t>(std::stoi(l.substr(at + tag.size()))));
    }
    return ports;
}

TEST_F(SocketDispatcherTest, CandidateOrdersOfARound)
{
    const uint16_t def = ClosedPort();
    const uint16_t p1 = ClosedPort();
    const uint16_t p2 = ClosedPort();
    // The attempts are told apart by port alone, so the three ports have to differ.
    ASSERT_TRUE(def != p1 && def != p2 && p1 != p2);

    // Default first, then every proxy once from a random start, then 805.
    {
        auto d = make();
        d->SetProxyServerInfo({"127.0.0.1", "127.0.0.1"}, {p1, p2}, "", 0);
        // Drops earlier lines, so that attempts() sees this round only.
        log.clear();
        d->ChangeConnect("127.0.0.1", def, "", 0);
        const auto tried = attempts(log.lines);
        ASSERT_EQ(tried.size(), 3u);
        EXPECT_EQ(tried[0], def);
        // Compared as a set because the round starts at a random proxy, so either order is right.
        EXPECT_EQ(std::set<uint16_t>(tried.begin() + 1, tried.end()), (std::set<uint16_t>{p1, p2}));
        const auto st = statuses(*d);
        ASSERT_EQ(st.size(), 3u);
        EXPECT_EQ(st[0].name, kSocketNormal);
        // Two proxies were tried but only the first gets a status; the final failure then names
        // the last one.
        EXPECT_EQ(st[1], (Status{kSocketProxy, addr(tried[1]), 0}));
        EXPECT_EQ(st[2], (Status{kSocketNotLink, "代理模式:False连接失败" + addr(tried[2]), 805}));
        EXPECT_EQ(countLogged("连接第"), 2u);
        EXPECT_FALSE(d->IsProxy());
    }
    // Proxies first: every proxy, the default, every proxy again but the first one, then 805.
    {
        auto d = make();
        d->SetUseProxyFirst(true);
        d->SetProxyServerInfo({"127.0.0.1", "127.0.0.1"}, {p1, p2}, "", 0);
        log.clear();
        d->ChangeConnect("127.0.0.1", def, "", 0);
        const auto tried = attempts(log.lines);
        // If the random start is p2, the order is p2, p1, def, p1: the second pass leaves out the
        // proxy that opened the round.
        ASSERT_EQ(tried.size(), 4u);
        EXPECT_EQ(std::set<uint16_t>(tried.begin(), tried.begin() + 2), (std::set<uint16_t>{p1, p2}));
        EXPECT_EQ(tried[2], def);
        EXPECT_EQ(tried[3], tried[1]);
        const auto st = statuses(*d);
        ASSERT_EQ(st.size(), 3u);
        EXPECT_EQ(st[1], (Status{kSocketProxy, addr(tried[0]), 0}));
        EXPECT_EQ(st[2].code, 805);
    }
}

TEST_F(SocketDispatcherTest, ProxyTunnelEstablishedCarriesTheGameStream)
{
    struct Case {
        const char* name;
        std::string intranetHost;
        uint32_t intranetPort;
        bool splitAnswer;
    };
    // Nothing listens on the game port, so the direct attempt is refused and the round moves on to
    // the proxy.
    const uint16_t gamePort = ClosedPort();
    const Case cases[] = {
        {"own address as target", "", 0, false},
        {"intranet target, answer in pieces", "127.0.0.1", 4321, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Listener proxy;
        auto d = make();
        d->SetProxyServerInfo({"127.0.0.1"}, {proxy.port()}, "", 0);
        d->ChangeConnect("127.0.0.1", gamePort, c.intranetHost, c.intranetPort);
        // This is already true once the proxy has accepted the TCP connection, before it has
        // answered the CONNECT request.
        ASSERT_TRUE(d->IsConnect());
        EXPECT_TRUE(d->IsProxy());
        Peer peer(proxy.Accept());
        ASSERT_TRUE(peer.valid());
        // Without an intranet host the proxy is asked for the address given to ChangeConnect;
        // otherwise for the intranet host and port.
        const std::string target = c.intranetHost.empty() ? addr(gamePort) : "127.0.0.1:4321";
        EXPECT_EQ(peer.ReadHeader(), "CONNECT " + target + " HTTP/1.1\r\n\r\n");

        // No game message goes out before the tunnel stands.
        Bytes early(4, 0);
        EXPECT_EQ(d->SendMsgByte(early, 1, false), -1);

        const std::string answer = "HTTP/1.0 200 Connection established\r\n\r\n";
        if (c.splitAnswer) {
            // Cuts the answer after "HTTP/1.0 200 Connect", so the success line is incomplete in
            // the first read.
            peer.Write(answer.substr(0, 20));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The end of the answer and a game frame share one write, so the bytes behind the
            // header must be passed on as game data and not dropped.
            peer.Write(concat({VelmoCommon::ToBytes(answer.substr(20)), frame(3, {8})}));
        } else {
            peer.Write(concat({VelmoCommon::ToBytes(answer), frame(3, {8})}));
        }
        ASSERT_TRUE(WaitFor([&] { return d->PendingMessages() == 1; }));
        EXPECT_EQ(d->GetMsg()->pMsg, (Bytes{3, 0, 0, 0, 8})); // bytes after the answer's header
        // The success status follows the proxy status and names the proxy's address, not the game
        // server's.
        EXPECT_EQ(statuses(*d), (std::vector<Status>{{kSocketNormal, ":0", 0},
                                                     {kSocketProxy, addr(proxy.port()), 0},
                                                     {kSocketLinkSuccess, addr(proxy.port()) + ",代理模式:True", 0}}));
        Bytes msg(4, 0);
        EXPECT_EQ(d->SendMsgByte(msg, 2, false), 8);
        // These are the first bytes after the CONNECT request, which also shows that the early
        // message was not kept and sent later.
        EXPECT_EQ(peer.Read(8), (Bytes{3, 1, 0, 8, 2, 0, 0, 0}));
        EXPECT_TRUE(logged("receiveStr:HTTP/1.0 200 Connection established"));
    }
}

TEST_F(SocketDispatcherTest, ProxyRefusingTheTunnelQueues806AndCloses)
{
    // Only the HTTP/1.0 form of the success line is accepted.
    Listener proxy;
    auto d = make();
    // With proxies first, the round reaches the listening proxy before it would try the closed
    // game port.
    d->SetUseProxyFirst(true);
    d->SetProxyServerInfo({"127.0.0.1"}, {proxy.port()}, "127.0.0.1", 9000);
    d->ChangeConnect("127.0.0.1", ClosedPort(), "127.0.0.1", 9000);
    Peer peer(proxy.Accept());
    EXPECT_EQ(peer.ReadHeader(), "CONNECT 127.0.0.1:9000 HTTP/1.1\r\n\r\n");
    // The frame behind the refused answer must not be delivered; the count of pending messages
    // below checks that.
    peer.Write(concat({VelmoCommon::ToBytes("HTTP/1.1 200 Connection established\r\n\r\n"), frame(3, {8})}));
    // Two statuses come from connecting through the proxy, and the third is the refusal.
    ASSERT_TRUE(WaitFor([&] { return d->PendingStatus() == 3; }));
    const auto st = statuses(*d);
    EXPECT_EQ(st.back(), (Status{kSocketNotLink, "代理连接目标失败,信息:" + addr(proxy.port()), 806}));
    EXPECT_TRUE(peer.SeesEnd());
    EXPECT_EQ(d->PendingMessages(), 0u);
    EXPECT_FALSE(d->IsConnect());
    Bytes msg(4, 0);
    EXPECT_EQ(d->SendMsgByte(msg, 1, false), -1);
}

TEST_F(SocketDispatcherTest, BodyTooLongToFrameGivesMinusThreeAnd810)
{
    Listener server;
    auto d = make();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    Peer peer(server.Accept());
    statuses(*d);
    // With its framing this message would be 40004 bytes long, above the 32767 of the largest
    // frame in the first test.
    Bytes big(40000, 1);
    EXPECT_EQ(d->SendMsgByte(big, 1, false), -3);
    const auto st = statuses(*d);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].name, kSocketNotLink);
    EXPECT_EQ(st[0].code, 810);
    // Only the start of the text is fixed, so the check is a prefix match: rfind from position 0
    // gives 0 only when the text begins with it.
    EXPECT_EQ(st[0].text.rfind("异常关闭:", 0), 0u) << st[0].text;
    EXPECT_TRUE(logged("Log: exception 4"));
    // Unlike a message that cannot be encoded, one that cannot be framed also closes the
    // connection.
    EXPECT_TRUE(peer.SeesEnd());
    Bytes msg(4, 0);
    EXPECT_EQ(d->SendMsgByte(msg, 1, false), -1);
    EXPECT_TRUE(statuses(*d).empty()); // the peer's close after ours reports nothing more
}

TEST_F(SocketDispatcherTest, ChangeConnectWhileConnectedKeepsMessagesAndDropsStatus)
{
    Listener first, second;
    auto d = make();
    d->ChangeConnect("127.0.0.1", first.port(), "", 0);
    Peer old(first.Accept());
    old.Write(concat({frame(1, {}), frame(2, {})}));
    ASSERT_TRUE(WaitFor([&] { return d->PendingMessages() == 2; }));
    // Both connect statuses are left unread on purpose, so that the change of connection has
    // something to drop.
    ASSERT_EQ(d->PendingStatus(), 2u);

    d->ChangeConnect("127.0.0.1", second.port(), "", 0);
    EXPECT_TRUE(old.SeesEnd());
    Peer now(second.Accept());
    ASSERT_TRUE(now.valid());
    // Only the new round's statuses are left. The first one names the previous address, here the
    // first listener's.
    EXPECT_EQ(statuses(*d), (std::vector<Status>{{kSocketNormal, addr(first.port()), 0},
                                                 {kSocketLinkSuccess, addr(second.port()), 0}}));
    // Messages received on the old connection are still delivered after the change.
    EXPECT_EQ(d->GetMsg()->iMsgType, 1);
    EXPECT_EQ(d->GetMsg()->iMsgType, 2);

    // The new connection works; nothing of the old one reaches it.
    old.Close();
    now.Write(frame(3, {}));
    ASSERT_TRUE(WaitFor([&] { return d->PendingMessages() == 1; }));
    EXPECT_EQ(d->GetMsg()->iMsgType, 3);
    EXPECT_TRUE(statuses(*d).empty());
    EXPECT_TRUE(d->IsConnect());
}

TEST_F(SocketDispatcherTest, BrokenFrameStreamClosesWith813AndDeliversNothingOfThatRead)
{
    Listener server;
    auto d = make();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    Peer peer(server.Accept());
    statuses(*d);
    peer.Write(frame(1, {}));
    // Waiting here makes sure the first frame was handled in a read of its own, before the broken
    // bytes are sent.
    ASSERT_TRUE(WaitFor([&] { return d->PendingMessages() == 1; }));
    // Valid frames here begin with 03, so the 07 breaks the stream after a good frame. That good
    // frame came in the same write and is discarded as well.
    peer.Write(concat({frame(2, {}), Bytes{0x07, 0x01, 0x00, 0x04}, frame(3, {})}));
    ASSERT_TRUE(WaitFor([&] { return d->PendingStatus() == 1; }));
    const auto st = statuses(*d);
    EXPECT_EQ(st[0].name, kSocketNotLink);
    EXPECT_EQ(st[0].code, 813);
    // Still only the message from the earlier read: neither frame 2 before the break nor frame 3
    // after it was queued.
    EXPECT_EQ(d->PendingMessages(), 1u);
    EXPECT_EQ(d->GetMsg()->iMsgType, 1);
    EXPECT_TRUE(peer.SeesEnd());
    EXPECT_FALSE(d->IsConnect());
}

TEST_F(SocketDispatcherTest, MessagesThatCannotBeEncodedAreNotSent)
{
    Listener server;
    // A record that fails to marshal.
    {
        auto d = make();
        d->ChangeConnect("127.0.0.1", server.port(), "", 0);
        Peer peer(server.Accept());
        Ping bad;
        // Three elements do not fit the declared length of 2, so marshalling fails before anything
        // is written to the socket.
        bad.extra = {1, 2, 3};
        EXPECT_EQ(d->SendMsg(bad, 1, false), -3);
        EXPECT_TRUE(logged("Ping::extra not match array length !"));
        EXPECT_TRUE(d->IsConnect());
        Ping good;
        EXPECT_EQ(d->SendMsg(good, 4, false), 16);
        const Bytes got = peer.Read(16);
        ASSERT_EQ(got.size(), 16u);
        // Byte 4 is the first after the framing, the low byte of the type: 4 for the good record,
        // where the failed one would show 1.
        EXPECT_EQ(got[4], 4); // the first bytes on the wire are the good message
        EXPECT_EQ(peer.Read(1, 50).size(), 0u);
    }
    // A body codec that gives nothing (a signed message shorter than 4 bytes).
    {
        // NoHead is needed here, because TypeHead would throw on a 2-byte message before the body
        // codec was reached.
        auto d = make(std::make_unique<HttpAesDecDefault>(1), std::make_unique<NoHead>());
        d->ChangeConnect("127.0.0.1", server.port(), "", 0);
        Peer peer(server.Accept());
        Bytes tiny = {1, 2};
        EXPECT_EQ(d->SendMsgByte(tiny, 1, false), -3);
        EXPECT_TRUE(logged("the body codec gave nothing"));
        EXPECT_TRUE(d->IsConnect());
        Bytes ok = {1, 0, 0, 0};
        // 4 bytes of framing, 4 of message and 32 that the body codec adds.
        EXPECT_EQ(d->SendMsgByte(ok, 1, false), 4 + 4 + 32);
        const Bytes got = peer.Read(40);
        ASSERT_EQ(got.size(), 40u);
        EXPECT_EQ(got[1], 0); // an encrypted body
        EXPECT_EQ(got[4], 1);
    }
    // A head codec that refuses the message: -3, logged, nothing sent, the connection stays.
    {
        auto d = make();
        d->ChangeConnect("127.0.0.1", server.port(), "", 0);
        Peer peer(server.Accept());
        Bytes shortMsg = {1};
        EXPECT_EQ(d->SendMsgByte(shortMsg, 1, false), -3);
        // The head codec checks the length before it writes, so the caller's buffer is unchanged.
        EXPECT_EQ(shortMsg, Bytes{1});
        EXPECT_TRUE(logged("the head codec refused a message of 1 bytes: message shorter than its head"));
        EXPECT_TRUE(d->IsConnect());
        // 50 ms of silence show that no part of the refused message was sent.
        EXPECT_EQ(peer.Read(1, 50).size(), 0u);
        Bytes ok = {0, 0, 0, 0};
        EXPECT_EQ(d->SendMsgByte(ok, 9, false), 8);
        EXPECT_EQ(peer.Read(8), (Bytes{3, 1, 0, 8, 9, 0, 0, 0}));
    }
}

TEST_F(SocketDispatcherTest, TranslatorGivesTheAddressToConnectTo)
{
    Listener server;
    auto d = make(std::make_unique<AesDecNo>(), std::make_unique<TypeHead>(), std::make_shared<MapHost>());
    d->ChangeConnect("game.test", server.port(), "", 0);
    ASSERT_TRUE(d->IsConnect());
    EXPECT_TRUE(logged("SocketDispatcher Connect m_strIp before = game.test : port="));
    EXPECT_TRUE(logged("SocketDispatcher Connect m_strIp After = 127.0.0.1 : port="));
    // The success status shows the translated address, not the name that was passed in.
    EXPECT_EQ(statuses(*d).back(), (Status{kSocketLinkSuccess, addr(server.port()), 0}));
}

TEST_F(SocketDispatcherTest, UnansweredConnectGivesUpAfterFiveSeconds)
{
    // A listener whose queue is full never completes a further handshake.
    Listener server(0);
    std::vector<Peer> fill;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect that the full queue leaves unanswered would otherwise
        // hold up the test itself.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback::LoopbackAddress(server.port());
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The Peer owns the socket and keeps it open until the test ends, so the queue stays full.
        // When the vector grows, the move constructor hands the descriptors over without closing
        // them.
        fill.emplace_back(fd);
    }
    // Gives the filling connections time to take their places before the measured attempt starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto d = make();
    const auto start = std::chrono::steady_clock::now();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    const auto took = std::chrono::steady_clock::now() - start;
    // The limit is 5000 ms; 100 ms of slack below allow for timer differences, and the upper limit
    // for a slow machine.
    EXPECT_GE(took, std::chrono::milliseconds(4900));
    EXPECT_LT(took, std::chrono::milliseconds(6500));
    EXPECT_FALSE(d->IsConnect());
    EXPECT_EQ(statuses(*d).back().code, 805);
    EXPECT_TRUE(logged("timed out after 5000 ms"));
}

TEST_F(SocketDispatcherTest, DestroyingAConnectedDispatcherStopsItsThread)
{
    Listener server;
    auto d = make();
    d->ChangeConnect("127.0.0.1", server.port(), "", 0);
    Peer peer(server.Accept());
    // Destroys the dispatcher without calling Close first, so its destructor has to end the
    // connection, which the peer then sees.
    d.reset();
    EXPECT_TRUE(peer.SeesEnd());
}

} // namespace
