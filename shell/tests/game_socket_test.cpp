// The game-socket hub from C++: head codecs byte for byte, codec choice by socket type, size-class
// buffers, listener order and key filters, status events, keep-alive timing, default key, and handlers
// that change sockets and listeners while the hub drains.
#include "game_socket_fixture.h"

#include "shell/game/game_get_ip_type.h"
#include "shell/game/game_msg_pack.h"

#include "platform/engine/gameobject.h"
#include "transport/x_convert.h"

#include <stdexcept>

using namespace gstest;
using GameBase::GameGetIpType;
using GameBase::GameMsgPack;
using GameBase::GameUdpMsgPack;
using GameBase::MailMsgPack;
using GameBase::SMGameMsgPack;
using VelmoCommon::ILogicDataPack;

namespace {

// 0x40, 0x41, ... so every kept byte is recognisable.
Bytes Pattern(size_t n)
{
    Bytes b(n);
    // The cast would wrap to 0 at i = 192; the longest pattern used here is 27 bytes, so its bytes
    // all differ.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(0x40 + i);
    return b;
}

// One codec with one message type and the exact bytes expected. make is a factory, so each check
// starts from a fresh codec.
struct HeadCase {
    const char* name;
    std::function<std::unique_ptr<ILogicDataPack>()> make;
    int headSize;
    int type;
    Bytes head;      // the head after Pack over Pattern bytes
    // Differs from type where the head has fewer bits than an int.
    int unpacked;    // what UnPack reads back
};

std::vector<HeadCase> HeadCases()
{
    auto game = [] { return std::make_unique<GameMsgPack>(); };
    auto sm = [] { return std::make_unique<SMGameMsgPack>(); };
    auto mail = [] { return std::make_unique<MailMsgPack>(); };
    auto udp = [] { return std::make_unique<GameUdpMsgPack>(); };
    // Types are written low byte first. Bytes from 0x44 upward are pattern bytes the codec left
    // alone, so the game head writes bytes 0 to 3 and 8 to 11 and skips 4 to 7. The mail head
    // stores two type bytes, so 0x12345678 reads back as 0x5678; the udp head stores one, so 0x1FF
    // reads back as 0xFF.
    return {
        {"game", game, 12, 0x01020304,
         {0x04, 0x03, 0x02, 0x01, 0x44, 0x45, 0x46, 0x47, 0xEF, 0xCD, 0xAB, 0x00}, 0x01020304},
        {"game negative", game, 12, -2,
         {0xFE, 0xFF, 0xFF, 0xFF, 0x44, 0x45, 0x46, 0x47, 0xEF, 0xCD, 0xAB, 0x00}, -2},
        {"sm", sm, 24, static_cast<int>(0x80000001u),
         {0x01, 0x00, 0x00, 0x80, 0x44, 0x45, 0x46, 0x47, 0xEF, 0xCD, 0xAB, 0x00,
          0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57},
         static_cast<int>(0x80000001u)},
        {"mail", mail, 8, 0x12345678, {0x78, 0x56, 0xAA, 0x00, 0x44, 0x45, 0x46, 0x47}, 0x5678},
        {"udp", udp, 1, 0x1FF, {0xFF}, 0xFF},
    };
}

// A record with room for the 12-byte game head.
struct Ping {
    // The first three fields fill the 12 bytes that the head overwrites on the wire, which makes
    // value the first body field, at offset 12.
    int32_t type = 0, seq = 0, pad = 0, value = 0;
    static const VelmoCommon::RecordLayout& Layout()
    {
        // Built once, on first use; being static, it outlives the reference handed out.
        static const auto l = VelmoCommon::DescribeRecord<Ping>("Ping")
                                  .Field<&Ping::type>("type")
                                  .Field<&Ping::seq>("seq")
                                  .Field<&Ping::pad>("pad")
                                  .Field<&Ping::value>("value")
                                  .Build();
        return l;
    }
};

} // namespace

TEST(GameSocketHeads, PackWritesTypeAndVersionOverTheHeadAndKeepsTheRest)
{
    for (const HeadCase& c : HeadCases()) {
        SCOPED_TRACE(c.name);
        auto codec = c.make();
        // Three bytes beyond the head make a write past its end visible.
        Bytes msg = Pattern(static_cast<size_t>(c.headSize) + 3);
        codec->Pack(msg, c.type);
        EXPECT_EQ(Bytes(msg.begin(), msg.begin() + c.headSize), c.head);
        // the body after the head is not touched
        const Bytes original = Pattern(msg.size());
        EXPECT_EQ(Bytes(msg.begin() + c.headSize, msg.end()), Bytes(original.begin() + c.headSize, original.end()));
        EXPECT_EQ(codec->UnPack(msg), c.unpacked);
        // a message that is exactly its head
        Bytes exact(static_cast<size_t>(c.headSize), 0);
        // The shortest length Pack accepts; the next test covers one byte less.
        codec->Pack(exact, c.type);
        EXPECT_EQ(codec->UnPack(exact), c.unpacked);
        // a fresh instance keeps the version
        Bytes again = Pattern(static_cast<size_t>(c.headSize));
        codec->NewInstance()->Pack(again, c.type);
        EXPECT_EQ(again, c.head);
    }
}

TEST(GameSocketHeads, ShortMessagesAreRefusedWithoutTouchingThem)
{
    for (const HeadCase& c : HeadCases()) {
        SCOPED_TRACE(c.name);
        auto codec = c.make();
        // Empty, and one byte short of the head. For the one-byte udp head both lengths are 0.
        for (size_t n : {size_t{0}, static_cast<size_t>(c.headSize - 1)}) {
            // exact-size vectors: any read or write past the end would be a fault
            Bytes msg = Pattern(n);
            msg.shrink_to_fit();
            EXPECT_THROW(codec->Pack(msg, c.type), std::length_error);
            // Pack checks the length before its first write, so a refused message is unchanged.
            EXPECT_EQ(msg, Pattern(n));
            // UnPack does not throw. Its 0 is also what a message of type 0 gives, so the result
            // alone does not tell the two apart.
            EXPECT_EQ(codec->UnPack(msg), 0);
        }
    }
    Bytes five(5);
    // The text is compared, not just the exception type, because the connection logs this message
    // when it refuses a send.
    try {
        GameMsgPack().Pack(five, 1);
        FAIL() << "no error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "GameMsgPack: a message of 5 bytes is shorter than its 12-byte head");
    }
}

TEST_F(GameSocketTest, SocketTypeChoosesTheHeadOnTheWire)
{
    struct Case {
        int sockType;
        Bytes head; // type 0x0102 over a zero head
    };
    // Types 5 and -1 have no head of their own and fall back to the 12-byte head of type 0. Type 1
    // has a single byte, so 0x0102 goes out as 0x02.
    const std::vector<Case> cases = {
        {0, {0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0}},
        {5, {0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0}},
        {-1, {0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0}},
        {1, {0x02}},
        {2, {0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3, {0x02, 0x01, 0xAA, 0x00, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sockType);
        const std::string key = "t" + std::to_string(c.sockType);
        auto link = Open(key, c.sockType);
        EXPECT_EQ(GameSocket::HeadSize(c.sockType), static_cast<int>(c.head.size()));
        // Two body bytes follow the head, the last one nonzero, to show that the body goes out
        // intact.
        Bytes msg(c.head.size() + 2, 0);
        msg.back() = 0x7E;
        GameSocket::SendMsgByte(key, msg, 0x0102);
        Bytes expected = c.head;
        expected.insert(expected.end(), {0x00, 0x7E});
        // SendMsgByte packs into the caller's buffer, so after a send the buffer holds the head
        // too.
        EXPECT_EQ(msg, expected) << "the head is written in place";
        EXPECT_EQ(link->ReadBody(), expected);
        // and the same head type reads the echo back
        link->Send({expected});
        auto l = Listen("L");
        Step();
        const int readBack = c.sockType == 1 ? 0x02 : 0x0102; // one-byte heads keep the low 8 bits
        // The link statuses arrive in the same Step; Seen filters them out by kind.
        EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"L:" + std::to_string(readBack)}));
        GameSocket::RemoveListener(l);
        GameSocket::CloseSocket(key);
        Journal().clear();
    }
}

TEST_F(GameSocketTest, AShortSendIsRefusedAndAShortReceiveIsDropped)
{
    auto link = Open("k", 2); // 24-byte heads
    // the connection refuses the send with -3; nothing goes out, the connection stays
    Bytes shortMsg(23, 0x11);
    // Called on the dispatcher itself, because the hub's SendMsgByte does not hand the -3 on.
    EXPECT_EQ(link->socket().SendMsgByte(shortMsg, 7, false), -3);
    EXPECT_EQ(shortMsg, Bytes(23, 0x11));
    EXPECT_TRUE(log.logged("SMGameMsgPack: a message of 23 bytes is shorter than its 24-byte head"));
    GameSocket::SendMsgByte("k", shortMsg, 7); // through the hub: the same, nothing reported
    EXPECT_TRUE(GameSocket::IsConnect("k"));
    // Covers both refused sends: not one byte arrives within 100 ms.
    EXPECT_TRUE(link->peer->Read(1, 100).empty());

    auto l = Listen("A");
    Bytes good(24, 0);
    good[0] = 9;
    // The good message is exactly one head long and queued behind the 3-byte one, so its arrival
    // shows that a drop does not stop the drain.
    link->Send({Bytes(3, 0xAB), good});
    Step();
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"A:9"}));
    EXPECT_TRUE(log.logged("GameSocket: dropped a message of 3 bytes on socket k, shorter than its 24-byte head"));
}

TEST_F(GameSocketTest, MessagesGoToZeroFilledBuffersOfTheirSizeClass)
{
    auto link = Open("k");
    Step(); // the link statuses
    // Registered after the statuses are gone, so journal entry i belongs to case i.
    auto l = Listen("A");
    // Message length including the head, then the expected buffer size. Limits are inclusive: 256
    // bytes fit the 256 buffer, 257 need the 512 one. Above 2048 a single growing buffer serves:
    // 4096 for 2049 and 4000, then 32768 for 32763. It never shrinks, so the 5000-byte message
    // also sees 32768.
    const std::vector<std::pair<int, size_t>> cases = {
        {250, 256},  {256, 256},   {12, 256},    {257, 512},   {512, 512},  {513, 1024},   {1024, 1024},
        {1025, 2048}, {2048, 2048}, {2049, 4096}, {4000, 4096}, {32763, 32768}, {5000, 32768}, {12, 256},
    };
    std::vector<Bytes> bodies;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Nonzero fill bytes, so that leftovers of a longer message would show in the tail of a
        // shorter one.
        Bytes payload(static_cast<size_t>(cases[i].first) - 12, static_cast<uint8_t>(0xF0 + i % 8));
        bodies.push_back(GameBody(static_cast<int>(i), payload));
    }
    link->Send(bodies);
    Step();
    ASSERT_EQ(Journal().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const Offer& o = Journal()[i];
        EXPECT_EQ(o.type, static_cast<int>(i));
        EXPECT_EQ(o.message, bodies[i]);
        EXPECT_EQ(o.bufferSize, cases[i].second);
        EXPECT_TRUE(o.tailZero) << "bytes of an earlier, longer message are left in the buffer";
    }
    // one buffer per class, reused; the oversize one grows once and is kept
    EXPECT_EQ(Journal()[0].buffer, Journal()[1].buffer);
    EXPECT_EQ(Journal()[0].buffer, Journal().back().buffer);
    EXPECT_EQ(Journal()[0].buffer, GameSocket::m_byteBuff1.data());
    EXPECT_EQ(Journal()[3].buffer, GameSocket::m_byteBuff2.data());
    EXPECT_EQ(Journal()[11].buffer, Journal()[12].buffer);
    EXPECT_EQ(GameSocket::m_byteBuff4.size(), 2048u);
}

TEST_F(GameSocketTest, KeyFiltersAndTheFirstHandlerWins)
{
    auto a = Open("a");
    auto b = Open("b");
    Step(); // link statuses
    Journal().clear();
    auto onlyA = Listen("onlyA", "a");
    auto all = Listen("all");
    auto onlyB = Listen("onlyB", "b");
    a->Send({GameBody(1)});
    b->Send({GameBody(2)});
    Step();
    // Listeners are offered a message in the order of registration, and socket a is finished
    // before b.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"onlyA:1", "all:1", "all:2", "onlyB:2"}));

    // a handler that returns true ends the offer; one that returns false passes it on
    Journal().clear();
    onlyA->handle = true;
    all->handle = true;
    a->Send({GameBody(3)});
    b->Send({GameBody(4)});
    Step();
    // Message 3 ends at onlyA. Message 4 does not match that listener's key, so it goes on and
    // ends at all.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"onlyA:3", "all:4"}));

    // registering again moves a listener to the end; removing stops its offers
    Journal().clear();
    GameSocket::RegistListener(onlyA);
    // The second call finds the listener already last and must not add a duplicate; the order is
    // now all, onlyB, onlyA.
    GameSocket::RegistListener(onlyA);
    EXPECT_EQ(GameSocket::g_listListener.size(), 3u);
    a->Send({GameBody(5)});
    Step();
    // onlyA accepts key "a" as well, but all now stands before it and still handles what it gets.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"all:5"}));
    Journal().clear();
    GameSocket::RemoveListener(all);
    a->Send({GameBody(6)});
    Step();
    // With all removed, the key filter skips onlyB and the offer reaches onlyA at the end.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"onlyA:6"}));
}

TEST_F(GameSocketTest, StatusEventsFollowTheMessagesOfTheirSocket)
{
    // Registered before the socket opens, so the link statuses are recorded too.
    auto l = Listen("A");
    auto link = Open("k");
    const std::string addr = "127.0.0.1:" + std::to_string(link->server.port());
    link->Send({GameBody(1), GameBody(2)});
    link->peer->Close(); // the server ends the connection
    // Three statuses are due: the initial one, the successful link and the closed connection.
    // Without the wait the last could miss the frame.
    ASSERT_TRUE(loopback::WaitFor([&] { return link->socket().PendingStatus() >= 3; }));
    Step();
    std::vector<std::string> order;
    for (const Offer& o : Journal())
        order.push_back(o.what == "msg" ? "msg " + std::to_string(o.type)
                                        : o.what + " " + std::to_string(o.type) + " " + std::string(o.message.begin(), o.message.end()));
    // Messages go first although two of the statuses were queued before them, and they are still
    // delivered after the connection has ended.
    EXPECT_EQ(order, (std::vector<std::string>{"msg 1", "msg 2", "socketNormal 0 :0", "socketLinkSuccess 0 " + addr,
                                               "socketNotLink 0 异常关闭:Receive empty"}));
    EXPECT_FALSE(GameSocket::IsConnect("k"));
}

TEST_F(GameSocketTest, KeepAliveRunsOnUnscaledTimeInFiveSecondSteps)
{
    // Stops scaled time; a keep-alive that counted on it would never be sent.
    engine::Time::setTimeScale(0);
    loopback::Listener server;
    Bytes keep(12, 0);
    keep[4] = 0x33; // kept by the head write
    GameSocket::CreateSock("k", 0, 12.0f, keep, 77);
    // Connected by hand, because Open creates its sockets without a keep-alive message.
    GameSocket::Connect("k", "127.0.0.1", server.port(), "", 0);
    loopback::Peer peer(server.Accept());
    std::vector<float> sentAt;
    for (int frame = 0; frame < 4 * 46; ++frame) { // 46 s at 0.25 s a frame
        Step(); // a keep-alive is written inside the frame
        // A keep-alive is 16 bytes: 4 of frame header and the 12-byte head. The short timeout
        // keeps the many frames without one cheap.
        if (peer.Read(16, 5).size() == 16) sentAt.push_back(engine::Time::unscaledTime());
    }
    // The interval of 12 s is checked every 5 s, so it is not yet reached at 5 and 10 and is due
    // at 15. The count then restarts from zero: carrying the extra 3 s over would make the second
    // send fall at 25, not 30. Steps of 0.25 add up exactly in a float, so plain equality works.
    EXPECT_EQ(sentAt, (std::vector<float>{15.0f, 30.0f, 45.0f}));
    EXPECT_EQ(engine::Time::time(), 0.0f);
}

TEST_F(GameSocketTest, KeepAliveBytesAndEntries)
{
    loopback::Listener server;
    Bytes keep(12, 0);
    keep[4] = 0x33;
    GameSocket::CreateSock("k", 0, 5.0f, keep, 77);
    GameSocket::Connect("k", "127.0.0.1", server.port(), "", 0);
    loopback::Peer peer(server.Accept());
    // 20 frames of 0.25 s make 5 s, exactly one check.
    for (int i = 0; i < 20; ++i) Step();
    // The first four bytes are the frame header, with the length 16 in its last two. The type 77
    // follows, and the 0x33 at body offset 4 survives the head write.
    EXPECT_EQ(peer.Read(16, 1000), (Bytes{3, 1, 0, 16, 77, 0, 0, 0, 0x33, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0}));

    // a second CreateSock keeps the connection and replaces the keep-alive message
    const auto first = GameSocket::g_dicSocket.at("k");
    GameSocket::CreateSock("k", 3, 10.0f, Bytes(12, 0), 5);
    EXPECT_TRUE(log.logged("Error: GameSocket:CreateSock error can not build more then one same socket:k"));
    EXPECT_EQ(GameSocket::g_dicSocket.at("k"), first);
    // The entry is replaced even though the call logs an error about the socket.
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.at("k").iMsgType, 5);
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.at("k").fSendTime, 10.0f);
    for (int i = 0; i < 40; ++i) Step();
    // still the 12-byte game head of the first connection, now with type 5
    EXPECT_EQ(peer.Read(16, 1000), (Bytes{3, 1, 0, 16, 5, 0, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0}));

    // entries without bytes, and entries whose socket has gone, are dropped when they come up
    GameSocket::CreateSock("empty", 0, 5.0f, Bytes{}, 1);
    GameSocket::CreateSock("gone", 0, 5.0f, Bytes(12, 0), 1);
    GameSocket::CloseSocket("gone");
    // CloseSocket leaves the keep-alive entry in place, so "gone" still counts beside "k" and
    // "empty".
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.size(), 3u);
    for (int i = 0; i < 20; ++i) Step();
    // At the next 5 s check both useless entries are dropped, while "k" stays.
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.size(), 1u);
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.count("k"), 1u);
}

TEST_F(GameSocketTest, KeylessSendsUseTheDefaultKeyUntilItsSocketCloses)
{
    auto a = Open("a");
    auto b = Open("b");
    GameSocket::SetDefaultSocketKey("a");
    Bytes msg(12, 0);
    GameSocket::SendMsgByte(msg, 4);
    EXPECT_EQ(a->ReadBody()[0], 4);

    Ping ping;
    ping.value = 0x55;
    GameSocket::SendMsg(ping, 6);
    // The record's 16 bytes with the head written over the first 12; value begins at offset 12 as
    // 0x55.
    EXPECT_EQ(a->ReadBody(), (Bytes{6, 0, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0, 0x55, 0, 0, 0}));
    EXPECT_EQ(ping.type, 0) << "a record is marshalled, not changed";

    GameSocket::CloseSocket("a");
    // The default key is cleared along with its socket, so later keyless sends have no target.
    EXPECT_EQ(GameSocket::g_strDefSocketKey, "");
    GameSocket::SendMsgByte(msg, 8);
    GameSocket::SendMsg(ping, 8);
    // The hub does not fall back to another open socket: b receives neither of the two sends.
    EXPECT_TRUE(b->peer->Read(1, 100).empty());
    EXPECT_TRUE(a->peer->SeesEnd());
    // closing another socket leaves the default key
    GameSocket::SetDefaultSocketKey("b");
    GameSocket::CloseSocket("zz");
    // The key "a" was the default once, but its socket is gone and "b" is the default now, so this
    // close must leave it alone.
    GameSocket::CloseSocket("a");
    EXPECT_EQ(GameSocket::g_strDefSocketKey, "b");
}

TEST_F(GameSocketTest, UnknownKeysAndCleanAll)
{
    GameSocket::Connect("zz", "127.0.0.1", 1, "", 0);
    EXPECT_TRUE(log.logged("Error: GameSocket:Connect failed not create the socket:zz"));
    EXPECT_FALSE(GameSocket::IsConnect("zz"));
    EXPECT_FALSE(GameSocket::IsProxy("zz"));
    Bytes msg(12);
    GameSocket::SendMsgByte("zz", msg, 1);
    GameSocket::ResetProxy("zz");
    GameSocket::SetProxy("zz", {"127.0.0.1"}, {1}, "", 0);
    GameSocket::SetUseProxyFirst("zz", true);
    GameSocket::CloseSocket("zz");
    // For an unknown key the head is not written either, so the caller's buffer keeps its zeros.
    EXPECT_EQ(msg, Bytes(12)) << "nothing was sent";

    // created but never connected: IsConnect is false, closing it removes it
    GameSocket::CreateSock("idle", 0, 0, std::nullopt, 0);
    EXPECT_FALSE(GameSocket::IsConnect("idle"));
    auto a = Open("a");
    auto l = Listen("A");
    auto lua = std::make_shared<LuaGameSocketListener>();
    // Placed straight into the map, as a bound table would be, to show below that CleanAll does
    // not clear script bindings.
    LuaGameSocketListener::g_dicAllListener[12345] = lua;
    // The socket exists already, so this adds only a keep-alive entry for CleanAll to remove.
    GameSocket::CreateSock("a", 0, 5.0f, Bytes(12), 1);
    GameSocket::CleanAll();
    EXPECT_TRUE(a->peer->SeesEnd());
    EXPECT_TRUE(GameSocket::g_dicSocket.empty());
    EXPECT_TRUE(GameSocket::g_dicKeepMsgInfo.empty());
    EXPECT_TRUE(GameSocket::g_listListener.empty());
    EXPECT_EQ(LuaGameSocketListener::g_dicAllListener.size(), 1u);
    Step();
    // The link statuses of "a" were never drained; they went with the socket, and the listener was
    // removed too.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(GameSocketTest, InitMakesOneHostObjectKeptAcrossLoads)
{
    // The fixture has called Init once, so these are the second and third calls.
    GameSocket::Init();
    GameSocket::Init();
    EXPECT_TRUE(GameSocket::g_bHasInit);
    ASSERT_TRUE(GameSocket::g_gameSocket);
    engine::GameObject* go = engine::GameObject::Find("[GameSocket]");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<GameSocket>(), GameSocket::g_gameSocket.get());
    // Repeated calls must not add a second component: two hubs would both drain the same static
    // sockets.
    EXPECT_EQ(go->GetComponents<GameSocket>().size(), 1u);
}

// ---- handlers that change the hub while it drains ----

TEST_F(GameSocketTest, HandlerClosingSocketsMidDrain)
{
    auto a = Open("a");
    auto b = Open("b");
    auto c = Open("c");
    Step();
    Journal().clear();
    auto l = Listen("A");
    // Closes sockets from inside the drain: first the one being drained, then one whose turn has
    // not come.
    l->onMsg = [](int type, const std::string& key) {
        if (type == 1) GameSocket::CloseSocket("a"); // its own socket, with two more messages waiting
        if (type == 2) GameSocket::CloseSocket("c"); // a socket later in the pass
    };
    a->Send({GameBody(1), GameBody(11), GameBody(12)});
    b->Send({GameBody(2), GameBody(21)});
    c->Send({GameBody(3)});
    Step();
    // Messages 11 and 12 go with socket a, and message 3 with c. Socket b closes another socket,
    // not itself, so its second message still comes.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"A:1", "A:2", "A:21"}));
    EXPECT_EQ(GameSocket::g_dicSocket.size(), 1u);
    EXPECT_TRUE(a->peer->SeesEnd());
    EXPECT_TRUE(c->peer->SeesEnd());
    Journal().clear();
    Step();
    EXPECT_TRUE(Journal().empty()) << "nothing of a closed socket comes later";
}

TEST_F(GameSocketTest, HandlerReplacingASocketUnderItsKey)
{
    auto a = Open("a");
    auto b = Open("b");
    Step();
    Journal().clear();
    // Declared outside the handler so that the new link stays open after the handler returns.
    std::unique_ptr<Link> b2;
    auto l = Listen("A");
    l->onMsg = [&](int type, const std::string&) {
        if (type != 1) return;
        GameSocket::CloseSocket("b");
        b2 = Open("b");
        // Send waits until the message is queued, so message 5 is already pending when the pass
        // gets to "b".
        b2->Send({GameBody(5)});
    };
    a->Send({GameBody(1)});
    b->Send({GameBody(2)});
    Step();
    // The pass keeps to the sockets it started with and does not look the key up afresh, so the
    // replacement waits for the next frame although it has a message ready.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"A:1"})) << "the old b's message belongs to a closed socket";
    Journal().clear();
    Step();
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"A:5"}));
}

TEST_F(GameSocketTest, HandlerCleaningEverythingMidDrain)
{
    auto a = Open("a");
    auto b = Open("b");
    Step();
    Journal().clear();
    auto first = Listen("first");
    auto second = Listen("second");
    // Removes the running handler's own listener, its socket and the sockets still to come.
    first->onMsg = [](int, const std::string&) { GameSocket::CleanAll(); };
    a->Send({GameBody(1), GameBody(2)});
    b->Send({GameBody(3)});
    Step();
    // Message 1 does not go on to second either: removal takes effect within the offer.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"first:1"}));
    EXPECT_TRUE(GameSocket::g_dicSocket.empty());
    Step();
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(GameSocketTest, ListenersChangedDuringAnOffer)
{
    auto a = Open("a");
    Step();
    Journal().clear();
    auto first = Listen("first");
    auto second = Listen("second");
    // Held by the test as well; the handler fills it while message 1 is being offered.
    std::shared_ptr<RecordingListener> late;
    first->onMsg = [&](int type, const std::string&) {
        if (type != 1) return;
        GameSocket::RemoveListener(second);       // not offered this message any more
        late = std::make_shared<RecordingListener>("late");
        GameSocket::RegistListener(late);         // offered from the next message on
        GameSocket::RemoveListener(first);        // the running handler stays alive
    };
    a->Send({GameBody(1), GameBody(2)});
    Step();
    // Message 1 reaches neither second, removed before its turn, nor late, which joined during the
    // offer. By message 2, late is the only listener left.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"first:1", "late:2"}));
}

TEST_F(GameSocketTest, AFailingListenerEndsTheFramesWork)
{
    // Records the offer first and then throws, so the journal shows that the failing call took
    // place.
    struct Failing : RecordingListener {
        using RecordingListener::RecordingListener;
        int failures = 1;
        bool HandleNetMsg(int t, const Bytes& m, int n, const std::string& k) override
        {
            RecordingListener::HandleNetMsg(t, m, n, k);
            // Throws on the first call only: failures drops from 1 to 0 there, and later calls
            // find it no longer positive.
            if (failures-- > 0) throw GameBase::ListenerFailure("LuaGameSocketListener.HandleNetMsg failed");
            return false;
        }
    };
    auto a = Open("a");
    auto b = Open("b");
    auto failing = std::make_shared<Failing>("F");
    // Registered directly, since Listen creates plain recording listeners.
    GameSocket::RegistListener(failing);
    auto after = Listen("next");
    a->Send({GameBody(1), GameBody(2)});
    b->Send({GameBody(3)});
    Step();
    // The exception ends the offer itself, so next misses message 1 for good, as the second frame
    // confirms.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"F:1"}));
    EXPECT_TRUE(log.logged("Warning: GameSocket: LuaGameSocketListener.HandleNetMsg failed; the remaining messages wait for the next frame"));
    // Statuses wait too, including those of socket a, whose messages were being drained.
    EXPECT_TRUE(Seen("socketLinkSuccess").empty());
    Journal().clear();
    Step();
    // The second frame resumes with message 2 and goes on to socket b; message 1 is not repeated.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"F:2", "next:2", "F:3", "next:3"}));
    // Two sockets times two listeners: the held-back link statuses reach both.
    EXPECT_EQ(Seen("socketLinkSuccess").size(), 4u);
}

TEST(GameGetIpTypeTest, KeepsTheAddressAndLogsBeforeAndAfter)
{
    engine::testing::LogCapture log;
    GameGetIpType t;
    // Both outputs start with values other than the expected ones, so the checks prove that the
    // call sets them.
    std::string out = "x";
    VelmoCommon::AddressFamily family = VelmoCommon::AddressFamily::IPv6;
    t.GetIPType("10.0.0.7", "8080", out, family);
    EXPECT_EQ(out, "10.0.0.7");
    EXPECT_EQ(family, VelmoCommon::AddressFamily::IPv4);
    EXPECT_TRUE(log.logged("Log: GetIPType Before ============================ 10.0.0.7"));
    EXPECT_TRUE(log.logged("Log: GetIPType After  ============================ 10.0.0.7"));

    using F = VelmoCommon::AddressFamily;
    // An IPv4 address embedded in IPv6 notation still counts as IPv6.
    EXPECT_EQ(GameGetIpType::FamilyOf("64:ff9b::a00:7"), F::IPv6);
    EXPECT_EQ(GameGetIpType::FamilyOf("::1"), F::IPv6);
    EXPECT_EQ(GameGetIpType::FamilyOf("192.168.1.2"), F::IPv4);
    // A host name is not resolved: text that is not a numeric address has no family, and neither
    // has an empty one.
    EXPECT_EQ(GameGetIpType::FamilyOf("game.example"), std::nullopt);
    EXPECT_EQ(GameGetIpType::FamilyOf(""), std::nullopt);
}
