// The script side of the game-socket hub: LuaGameSocketListener (binding by table identity, the argument
// lists of "HandleNetMsg" / "HandleNetStatus" / "AcceptSocketKey", results, script errors, handlers that
// unbind or close while the hub drains) and the bindings under CS.GameBase.
#include "game_socket_fixture.h"

#include "platform/lua/env.h"
#include "shell/lua/lua_env_helper.h"

#include <lauxlib.h>

using namespace gstest;

namespace {

// Adds a live script environment to the hub fixture. Tests set up tables and handlers with run,
// drive the hub from C++ with Send and Step, and read script values back as text with eval. Script
// errors logged during a drain collect in scriptErrors.
class GameSocketLuaTest : public GameSocketTest {
protected:
    void SetUp() override
    {
        GameSocketTest::SetUp();
        L = XluaTool::LuaEnvHelper::XLuaEnv();
        ASSERT_NE(L, nullptr);
        run("G, LL = CS.GameBase.GameSocket, CS.GameBase.LuaGameSocketListener");
        // rfind with position 0 is a prefix test, so other log lines are ignored. The handler
        // captures this fixture, so TearDown has to remove it.
        traces = engine::Debug::AddMessageHandler([this](const std::string& m, const std::string& trace, engine::LogType) {
            if (m.rfind("LuaException:", 0) == 0) scriptErrors.push_back(m + "\n" + trace);
        });
    }
    void TearDown() override
    {
        engine::Debug::RemoveMessageHandler(traces);
        // The hub lets go of its listeners while the environment their tables belong to still
        // exists; the environment is reset last.
        GameSocketTest::TearDown();
        XluaTool::LuaEnvHelper::ResetLuaEvn();
    }
    // A failed ASSERT_TRUE returns from run alone: the test is marked as failed, but its next
    // lines still execute.
    void run(const std::string& code) { ASSERT_TRUE(lua::Env::DoString(code, "=test")) << code; }
    // The value of an expression as text ("error: ..." when it raised).
    std::string eval(const std::string& expr)
    {
        std::string error;
        // One result is requested, so an expression with several values yields its first.
        if (!lua::Env::DoString("return " + expr, "=test", 1, &error)) return "error: " + error;
        size_t n = 0;
        const char* s = luaL_tolstring(L, -1, &n);
        // Copied before the pop, because Lua may collect the string once it is off the stack; the
        // explicit length keeps embedded zero bytes.
        std::string out(s, n);
        // Two values go: the text pushed by luaL_tolstring and the result beneath it.
        lua_pop(L, 2);
        return out;
    }
    size_t countLogged(const std::string& needle) const
    {
        return static_cast<size_t>(std::count_if(log.lines.begin(), log.lines.end(),
                                                 [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
    }

    lua_State* L = nullptr;
    int traces = 0;
    // One entry per script exception: the message, a newline, then the trace.
    std::vector<std::string> scriptErrors;
};

} // namespace

TEST_F(GameSocketLuaTest, BindingATableTwiceGivesItsFirstListener)
{
    run("t = {}; a = LL.BindLuaTable(t, 3); b = LL.BindLuaTable(t, 9)");
    // The second bind asked for priority 9, but the table is already known, so the listener made
    // with 3 comes back unchanged.
    EXPECT_EQ(eval("a == b and a.m_iPriority == 3 and a:GetSocketListenerPriority() == 3 and a.luaTable == t"), "true");
    EXPECT_EQ(GameSocket::g_listListener.size(), 1u);
    EXPECT_EQ(LuaGameSocketListener::g_dicAllListener.size(), 1u);
    EXPECT_EQ(countLogged("Log: <color=#00FF00>LuaGameSocketListener.BindLuaTable--</color>"), 1u);
    // Identity counts, not content: another empty table gets its own listener, which is the one
    // left after the unbinding below.
    EXPECT_EQ(eval("a == LL.BindLuaTable({}, 0)"), "false");

    run("LL.UnBindLuaTable(t)");
    EXPECT_TRUE(log.logged("<color=#00FF00>LuaGameSocketListener.UnBindLuaTable--11</color>"));
    EXPECT_TRUE(log.logged("<color=#00FF00>LuaGameSocketListener.UnBindLuaTable--22</color>"));
    EXPECT_EQ(GameSocket::g_listListener.size(), 1u) << "only the other table's listener is left";
    EXPECT_EQ(LuaGameSocketListener::g_dicAllListener.size(), 1u);
    log.clear();
    // A repeated unbind is harmless. It logs the first line but not the second, which appears only
    // when a listener was found.
    run("LL.UnBindLuaTable(t)");
    EXPECT_TRUE(log.logged("UnBindLuaTable--11"));
    EXPECT_FALSE(log.logged("UnBindLuaTable--22"));

    // after CleanAll a still-bound table gets its old listener back, no longer registered
    run("u = {}; c = LL.BindLuaTable(u, 0); G.CleanAll(); d = LL.BindLuaTable(u, 0)");
    EXPECT_EQ(eval("c == d"), "true");
    // CleanAll empties the hub's list but leaves g_dicAllListener alone, so the bind finds the
    // known table and does not register it again. Unbinding first and then binding does register
    // it.
    EXPECT_TRUE(GameSocket::g_listListener.empty());
    EXPECT_EQ(eval("LL.BindLuaTable(nil, 0)"), "nil");
    EXPECT_TRUE(log.logged("Error: LuaGameSocketListener.BindLuaTable: no table"));
}

TEST_F(GameSocketLuaTest, ScriptHandlersGetTheBufferTheLengthAndTheKey)
{
    auto link = Open("k");
    // Each handler joins its arguments into one text. Lua strings count from 1, so bytes:sub(13,
    // len) starts right after the 12-byte head, and len, not #bytes, marks the end of the message.
    run(R"(
        got = {}
        t = {}
        function t:HandleNetMsg(type, bytes, len, key)
            got[#got + 1] = table.concat({ "msg", tostring(self == t), type, #bytes, len, key,
                                           bytes:sub(13, len), tostring(bytes:sub(len + 1) == string.rep("\0", #bytes - len)) }, "|")
            return 1
        end
        function t:HandleNetStatus(type, name, text, key)
            got[#got + 1] = table.concat({ "status", tostring(self == t), type, name, text, key }, "|")
            return 0
        end
        LL.BindLuaTable(t, 0)
    )");
    // Bound after the table, so it sees just what the table passes on.
    auto after = Listen("after");
    link->Send({GameBody(0x4321, {'h', 'e', 'l', 'l', 'o'})});
    Step();
    const std::string addr = "127.0.0.1:" + std::to_string(link->server.port());
    // 0x4321 is 17185, and the 12-byte head plus the 5 letters make 17 bytes in a 256-byte buffer.
    // The message comes before the statuses, although the link statuses were queued first.
    EXPECT_EQ(eval("table.concat(got, '\\n')"), "msg|true|17185|256|17|k|hello|true\n"
                                                 "status|true|0|socketNormal|:0|k\n"
                                                 "status|true|0|socketLinkSuccess|" + addr + "|k");
    // the message was handled (1); the statuses were not (0) and went on
    EXPECT_EQ(Seen("msg"), std::vector<std::string>{});
    EXPECT_EQ(Seen("socketLinkSuccess"), (std::vector<std::string>{"after:0"}));
}

TEST_F(GameSocketLuaTest, AcceptedKeysAndResults)
{
    auto a = Open("a");
    auto b = Open("b");
    // Uses up the link statuses before a listener exists.
    Step();
    Journal().clear();
    run(R"(
        seen = {}
        onlyB = { AcceptSocketKey = function(self) return "b" end,
                  HandleNetMsg = function(self, type, bytes, len, key) seen[#seen + 1] = "onlyB:" .. key; return 0 end }
        yes = { HandleNetMsg = function(self, type, bytes, len, key) seen[#seen + 1] = "yes:" .. key; return true end }
        LL.BindLuaTable(onlyB, 0)
        LL.BindLuaTable(yes, 0)
    )");
    auto after = Listen("after");
    a->Send({GameBody(1)});
    b->Send({GameBody(2)});
    Step();
    // Socket a is drained before b. Its message skips onlyB because of the key; b's message
    // reaches both tables in binding order.
    EXPECT_EQ(eval("table.concat(seen, ',')"), "yes:a,onlyB:b,yes:b");
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"after:1", "after:2"})) << "true is not a nonzero integer";

    // The new function takes effect through the rebinding, which also moves the table to the end
    // of the listener list.
    run("seen = {}; yes.HandleNetMsg = function(self, type, bytes, len, key) seen[#seen + 1] = 'two:' .. key; return 2 end;"
        "LL.UnBindLuaTable(yes); LL.BindLuaTable(yes, 0)");
    // Puts "after" behind the rebound table again; otherwise it would be offered the message first
    // and the journal could not stay empty.
    GameSocket::RemoveListener(after);
    GameSocket::RegistListener(after);
    Journal().clear();
    a->Send({GameBody(3)});
    Step();
    EXPECT_EQ(eval("table.concat(seen, ',')"), "two:a");
    EXPECT_TRUE(Journal().empty());
}

TEST_F(GameSocketLuaTest, AScriptErrorIsLoggedAndEndsTheFramesWork)
{
    auto a = Open("a");
    Step();
    Journal().clear();
    run(R"(
        calls = {}
        bad = { HandleNetMsg = function(self, type)
                    calls[#calls + 1] = "bad:" .. type
                    if type == 1 then error("no such fish") end
                    return 0
                end }
        LL.BindLuaTable(bad, 0)
    )");
    auto after = Listen("after");
    a->Send({GameBody(1), GameBody(2)});
    // The close queues a status, so the failing frame has both a message and a status to hold
    // back.
    a->peer->Close();
    ASSERT_TRUE(loopback::WaitFor([&] { return a->socket().PendingStatus() >= 1; }));
    Step();
    EXPECT_EQ(eval("table.concat(calls, ',')"), "bad:1");
    ASSERT_EQ(scriptErrors.size(), 1u);
    EXPECT_NE(scriptErrors[0].find("no such fish"), std::string::npos);
    EXPECT_NE(scriptErrors[0].find("stack traceback"), std::string::npos) << scriptErrors[0];
    EXPECT_TRUE(Journal().empty()) << "the failed message is not offered again, the rest waits";
    Step();
    // The next frame resumes at message 2: message 1 left the queue before its handler raised.
    EXPECT_EQ(eval("table.concat(calls, ',')"), "bad:1,bad:2");
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"after:2"}));
    EXPECT_EQ(Seen("socketNotLink"), (std::vector<std::string>{"after:0"}));

    // a failing AcceptSocketKey ends the frame's work the same way
    run("bad.AcceptSocketKey = function() error('which key?') end; LL.UnBindLuaTable(bad); LL.BindLuaTable(bad, 0)");
    auto b = Open("b");
    Journal().clear();
    Step();
    EXPECT_EQ(scriptErrors.size(), 2u);
    // "after", now first, saw b's first status; the failure ended the frame before anything else
    EXPECT_EQ(Seen("socketNormal"), (std::vector<std::string>{"after:0"}));
    // The link status stays queued, as the frame stopped at b's first status.
    EXPECT_TRUE(Seen("socketLinkSuccess").empty());
}

TEST_F(GameSocketLuaTest, HandlersThatUnbindOrCloseWhileTheHubDrains)
{
    auto a = Open("a");
    auto b = Open("b");
    Step();
    run(R"(
        calls = {}
        t = {}
        function t:HandleNetMsg(type, bytes, len, key)
            calls[#calls + 1] = key .. type
            LL.UnBindLuaTable(self)
            G.CloseSocket(key)
            return 0
        end
        LL.BindLuaTable(t, 0)
        u = { HandleNetMsg = function(self, type, bytes, len, key) calls[#calls + 1] = "u" .. key .. type; return 0 end }
        LL.BindLuaTable(u, 0)
    )");
    // Two messages per socket: one of a's is left to be discarded, while b's show that the pass
    // goes on.
    a->Send({GameBody(1), GameBody(2)});
    b->Send({GameBody(3), GameBody(4)});
    Step();
    // t's call outlives its unbinding; u still gets that message; a's second one died with its socket
    EXPECT_EQ(eval("table.concat(calls, ',')"), "a1,ua1,ub3,ub4");
    EXPECT_EQ(GameSocket::g_dicSocket.count("a"), 0u);

    run(R"(
        calls = {}
        function u:HandleNetMsg(type, bytes, len, key) calls[#calls + 1] = "u" .. key .. type; G.CleanAll(); return 0 end
        LL.UnBindLuaTable(u); LL.BindLuaTable(u, 0) -- the functions are fetched when a table is bound
        LL.BindLuaTable({ HandleNetMsg = function() calls[#calls + 1] = "never" end }, 0)
    )");
    b->Send({GameBody(5), GameBody(6)});
    Step();
    // CleanAll drops message 6 and also keeps the second table from being offered message 5, whose
    // offer was still running.
    EXPECT_EQ(eval("table.concat(calls, ',')"), "ub5");
    EXPECT_TRUE(GameSocket::g_dicSocket.empty());
    EXPECT_TRUE(GameSocket::g_listListener.empty());
    EXPECT_TRUE(scriptErrors.empty());
}

TEST_F(GameSocketLuaTest, AListenerOfAClosedEnvironmentHandlesNothing)
{
    auto a = Open("a");
    Step();
    // In a live environment this table would claim key "a" and end the offer by returning 1.
    run("LL.BindLuaTable({ HandleNetMsg = function() return 1 end, AcceptSocketKey = function() return 'a' end }, 0)");
    XluaTool::LuaEnvHelper::ResetLuaEvn();
    auto after = Listen("after");
    a->Send({GameBody(7)});
    Step();
    // With the environment gone, neither the filter nor the result counts, and the offer passes to
    // the next listener.
    EXPECT_EQ(Seen("msg"), (std::vector<std::string>{"after:7"}));
    L = XluaTool::LuaEnvHelper::XLuaEnv(); // for TearDown
}

TEST_F(GameSocketLuaTest, BindingsOfTheHubTheCodecsAndTheTranslator)
{
    auto a = Open("a");
    // ByteArray indexes from 0, so 13 is the last of 14 bytes: 12 of head and 2 of body.
    run("msg = CS.Engine.ByteArray(14); msg:Set(13, 0x7E); G.SendMsgByte('a', msg, 0x0203)");
    EXPECT_EQ(a->ReadBody(), (Bytes{3, 2, 0, 0, 0, 0, 0, 0, 0xEF, 0xCD, 0xAB, 0, 0, 0x7E}));
    EXPECT_EQ(eval("msg:Get(0) .. ',' .. msg:Get(1) .. ',' .. msg:Get(8)"), "3,2,239") << "written in place";
    run("s = string.rep('\\0', 12); G.SendMsgByte('a', s, 5); G.SetDefaultSocketKey('a'); G.SendMsg(s, 6)");
    EXPECT_EQ(a->ReadBody()[0], 5);
    EXPECT_EQ(a->ReadBody()[0], 6);
    // Lua strings cannot change, so the head went into a copy, unlike the byte array above. The
    // "and" yields its last operand, hence the key as result.
    EXPECT_EQ(eval("s == string.rep('\\0', 12) and G.g_strDefSocketKey"), "a");
    EXPECT_EQ(eval("G.IsConnect('a') and not G.IsConnect('zz') and not G.IsProxy('a')"), "true");
    EXPECT_EQ(eval("G.g_bHasInit and G.g_gameSocket.gameObject.name"), "[GameSocket]");
    run("G.g_bHasInit = false");
    EXPECT_FALSE(GameSocket::g_bHasInit);

    run("G.CreateSock('k1', 1, 12, nil, 0); G.CreateSock('k2', 3, 12, CS.Engine.ByteArray(8), 9); G.CreateSock('k3', 2, 5, 'abc', 4)");
    // Socket "a" from Open plus the three new ones. The nil message of k1 leaves no keep-alive
    // entry, while a byte array and a string both do.
    EXPECT_EQ(GameSocket::g_dicSocket.size(), 4u);
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.count("k1"), 0u);
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.at("k2").byteMsg, Bytes(8, 0));
    EXPECT_EQ(GameSocket::g_dicKeepMsgInfo.at("k3").byteMsg, (Bytes{'a', 'b', 'c'}));
    run("G.SetProxy('k1', { '127.0.0.1' }, { 9 }, '', 0); G.SetUseProxyFirst('k1', true); G.ResetProxy('k1'); G.CloseSocket('k1')");
    EXPECT_EQ(GameSocket::g_dicSocket.count("k1"), 0u);

    // codecs: in place over a byte array, a new string from a string, the type back
    run("h = CS.Engine.ByteArray(8); CS.GameBase.MailMsgPack():Pack(h, 0x10203)");
    // The mail head keeps the low 16 bits of the type: 0x10203 becomes 0x0203, stored as 3, 2, and
    // reads back as 515. The 170 is the 0xAA that follows.
    EXPECT_EQ(eval("h:Get(0) .. ',' .. h:Get(1) .. ',' .. h:Get(2) .. ',' .. h:Get(3)"), "3,2,170,0");
    EXPECT_EQ(eval("CS.GameBase.MailMsgPack():UnPack(h)"), "515");
    EXPECT_EQ(eval("#CS.GameBase.SMGameMsgPack():Pack(string.rep('x', 30), -1)"), "30");
    EXPECT_EQ(eval("CS.GameBase.SMGameMsgPack():UnPack(CS.GameBase.SMGameMsgPack():Pack(string.rep('x', 24), -1))"), "-1");
    // The one-byte head keeps the low 8 bits: 0x1AB becomes 0xAB, which is 171.
    EXPECT_EQ(eval("CS.GameBase.GameUdpMsgPack():Pack('\\1', 0x1AB):byte(1)"), "171");
    EXPECT_EQ(eval("CS.GameBase.GameMsgPack():UnPack('short')"), "0");
    // Pack on a short message raises a script error carrying the C++ text, whereas UnPack just
    // returns 0.
    const std::string err = eval("CS.GameBase.GameMsgPack():Pack('short', 1)");
    EXPECT_NE(err.find("GameMsgPack: a message of 5 bytes is shorter than its 12-byte head"), std::string::npos) << err;

    // eval puts "return" in front, so statements have to sit inside a function that is called at
    // once.
    EXPECT_EQ(eval("(function() local k = CS.GameBase.GameSocket.KeepMsgInfo(); k.fSendTime = 12; k.byteMsg = 'ab';"
                   " return k.fSendTime == 12 and k.byteMsg == 'ab' and k.fCurTime == 0 end)()"), "true");

    // The two C++ output parameters come back as two results. eval keeps one value, so they are
    // counted here and joined through a table below.
    EXPECT_EQ(eval("select('#', CS.GameBase.GameGetIpType():GetIPType('10.1.2.3', '80'))"), "2");
    EXPECT_EQ(eval("table.concat({ CS.GameBase.GameGetIpType():GetIPType('10.1.2.3', '80') }, ',')"), "10.1.2.3,2");
}
