// The downloads and the hot update as scripts use them, by their names: a DownloadOne with script
// callbacks, the remote size, a ResChecker stepped by the script, and a NetResTool added to an object.
#include "download_fixture.h"

#include "core/lua/bind_core.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

using namespace dltest;

namespace {

// Runs downloads against a local test server and steps them from C++ or from the script until a
// Lua callback has set a global. The callbacks leave their results in globals, global tells when
// one has arrived, and eval reads it as text for comparison. The environment is closed before the
// base fixture is torn down.
class BindDownloadTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        lua::BindEngine();
        lua::BindCore();
        L = lua::Env::Open();
        ASSERT_NE(L, nullptr);
        // ROOT ends in a slash, so scripts append relative paths directly.
        run("U = CS.Common.Util; BASE = '" + server.base() + "'; ROOT = '" + files().string() + "/'");
    }
    void TearDown() override
    {
        lua::Env::Close();
        DownloadTest::TearDown();
    }
    void run(const std::string& code)
    {
        std::string error;
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(lua::Env::DoString(code, "=test", 0, &error)) << error;
    }
    std::string eval(const std::string& expr)
    {
        std::string error;
        // The error comes back as text, so the caller's comparison fails and shows the message.
        if (!lua::Env::DoString("return " + expr, "=test", 1, &error)) return "error: " + error;
        size_t n = 0;
        const char* s = luaL_tolstring(L, -1, &n);
        std::string out(s, n);
        // Two values are on the stack: the expression's result and the string luaL_tolstring
        // pushed. The bytes are copied out first, since Lua may free the string once it is popped.
        lua_pop(L, 2);
        return out;
    }
    bool global(const char* name)
    {
        lua_getglobal(L, name);
        // Only nil counts as unset; 0 and false count as set.
        const bool set = !lua_isnil(L, -1);
        lua_pop(L, 1);
        return set;
    }
    lua_State* L = nullptr;
};

TEST_F(BindDownloadTest, ADownloadWithScriptCallbacks)
{
    const std::string body = RandomBytes(MiB + 5);
    server.Put("/f.bin", body);
    // alias is a second name for the same object, used inside its own callback. Reading the
    // unknown field onStart must raise, hence the pcall.
    run("d = U.DownloadOne()\n"
        "alias = d\n"
        "d.onSuccess = function() result = 'ok'; sizeAtEnd = alias.lDownloadSize end\n"
        "d.onFailed = function(code) result = code end\n"
        "d.onProgress = function(p) last = p end\n"
        "assert(type(d.onSuccess) == 'function' and not pcall(function() return d.onStart end))\n"
        "d:Start(BASE .. '/f.bin', ROOT .. 'a/f.bin')");
    ASSERT_TRUE(StepUntil([&] { return global("result"); }));
    EXPECT_EQ(eval("result"), "ok");
    EXPECT_EQ(eval("sizeAtEnd"), std::to_string(body.size()));
    EXPECT_EQ(eval("last"), "1.0");
    EXPECT_EQ(eval("d.isDone"), "true");
    EXPECT_EQ(eval("d.lContinueStartSize"), "0");
    // Compared as a bool, so a mismatch doesn't print more than a mebibyte of bytes.
    EXPECT_TRUE(ReadFile(files() / "a/f.bin") == body);

    // result is cleared first; otherwise the wait would end at once on the old 'ok'.
    run("result = nil; d:Start(BASE .. '/missing', ROOT .. 'a/m.bin')");
    ASSERT_TRUE(StepUntil([&] { return global("result"); }));
    EXPECT_EQ(eval("result"), "404");
    run("d.onFailed = nil; d:Stop(); d:DebugLog()");
    EXPECT_EQ(eval("d.onFailed"), "nil");

    // select(2, ...) picks the second return value. The body of MiB + 5 bytes is reported there as
    // 1, not as a byte count.
    EXPECT_EQ(eval("select(2, U.DownloadOne.GetRemoteResSizeByUrl(BASE .. '/f.bin'))"), "1");
    EXPECT_EQ(eval("U.DownloadOne.GetRemoteResSizeByUrl(BASE .. '/missing')"), "false");
    EXPECT_EQ(eval("d:CheckSingleFileSize(BASE .. '/f.bin')"), "1");
}

TEST_F(BindDownloadTest, AScriptStepsAChecker)
{
    // Each line holds name, checksum and size, separated by tabs. b.pkg is on disk with matching
    // content and a.pkg is absent, so only a.pkg ends up in the download list.
    WriteFile(files() / "mod" / "files.dat", "a.pkg\t1234\t5\nb.pkg\t" + ResourceServer::CrcText("bbb") + "\t3\n");
    WriteFile(files() / "mod" / "b.pkg", "bbb");
    run("c = U.ResChecker()\n"
        "c.m_OnResCheckerStart = function(n) total = n end\n"
        "c.m_OnResCheckerEnd = function(down, del) names = {} for i = 1, #down do names[i] = down[i].strFileName .. ':' .. down[i].iSize end ended = #del end\n"
        "c:StartCheck(ROOT, 'mod', '')\n"
        "function tick() c:Update() end");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The script itself calls Update here, so the loop polls by hand, and the deadline turns a
    // checker that never ends into failed checks instead of a hang. ended becomes 0, which global
    // still counts as set.
    while (!global("ended") && std::chrono::steady_clock::now() < deadline) {
        run("tick()");
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(eval("total"), "2");
    EXPECT_EQ(eval("table.concat(names, ',')"), "a.pkg:5");
    EXPECT_EQ(eval("ended"), "0");
    EXPECT_EQ(eval("U.ResChecker.CHECK_ST.ST_CHECK_NEED_DOWN"), "2");
}

TEST_F(BindDownloadTest, AScriptRunsTheHotUpdate)
{
    server.PublishModule("5", {{"x.pkg", "xx"}, {"y.pkg", "yyy"}});
    // The end callback appends to seen before it sets result, so the list is complete when the
    // wait returns. ResetResInfo comes after the callbacks are in place, and no StartDown call is
    // needed for the update to run.
    run("go = CS.Engine.GameObject('[NetRes]')\n"
        "tool = go:AddComponent(U.NetResTool)\n"
        "seen = {}\n"
        "tool.m_OnStartDownFiles = function(n, size) seen[#seen + 1] = 'files ' .. n .. ' ' .. size end\n"
        "tool.m_OnNetResEnd = function(r) seen[#seen + 1] = 'end ' .. r; result = r end\n"
        "tool:ResetResInfo('mod', '5', BASE, '1')");
    EXPECT_EQ(eval("U.NetResTool.m_strSuffix .. ' ' .. U.NetResTool.GetPlatformName()"), ".vq123 android");
    EXPECT_EQ(eval("U.NetResTool.RES_ST.ST_WAIT_DOWN_ALL"), "7");
    ASSERT_TRUE(StepUntil([&] { return global("result"); }));
    // Two files of 2 and 3 bytes give "files 2 5".
    EXPECT_EQ(eval("table.concat(seen, ', ')"), "files 2 5, end 0");
    EXPECT_EQ(ReadFile(files() / "mod" / "y.pkg"), "yyy");
    // Start and stop run in one script with no step between them, so only an end with 3 is added
    // and no second "files" entry.
    run("tool:StartDown(); tool:StopDown()");
    EXPECT_EQ(eval("table.concat(seen, ', ')"), "files 2 5, end 0, end 3");
}

} // namespace
