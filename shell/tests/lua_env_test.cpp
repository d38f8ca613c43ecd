// The Lua environment of the shell: script loading (signed and packaged), table caching and identities,
// resets with live handles, and the LuaBehaviour contract from C++.
#include "platform/engine/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/lua/env.h"
#include "shell/lua/lua_behaviour.h"
#include "shell/lua/lua_env_helper.h"
#include "shell/lua/script_signature.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace XluaTool;

namespace {

struct LuaShell : ::testing::Test {
    fs::path root;
    std::vector<std::string> errors;
    int token = 0;
    void SetUp() override
    {
        engine::Engine::Reset();
        root = fs::temp_directory_path() / ("lua5-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        engine::ApplicationPaths p;
        p.persistentDataPath = (root / "files").string();
        p.resourcesPath = (root / "resources").string();
        p.streamingAssetsPath = (root / "streaming").string();
        p.temporaryCachePath = (root / "cache").string();
        p.dataPath = (root / "app").string();
        p.externalStoragePath = (root / "sd").string();
        for (auto* s : {&p.persistentDataPath, &p.resourcesPath, &p.streamingAssetsPath}) fs::create_directories(*s);
        engine::Application::SetPaths(p);
        engine::Engine::SetFrameTime(0.25f);
        token = engine::Debug::AddMessageHandler([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error || t == engine::LogType::Warning) errors.push_back(m);
        });
    }
    void TearDown() override
    {
        engine::Engine::Shutdown();
        LuaEnvHelper::ResetLuaEvn();
        engine::Debug::RemoveMessageHandler(token);
        engine::Settings::Clear();
        engine::Engine::Reset();
        fs::remove_all(root);
    }
    void write(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    bool run(const std::string& code)
    {
        LuaEnvHelper::XLuaEnv();
        return lua::Env::DoString(code, "test");
    }
    bool anyError(const std::string& part) const
    {
        for (auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

std::vector<uint8_t> signWith(const std::string& priv, const std::string& text)
{
    return ScriptSignature::Sign(priv, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

} // namespace

TEST_F(LuaShell, DoLuaFileRunsOnceAndCutsTheNameAtItsFirstSuffix)
{
    write(root / "resources/ui/counter.lua", "runs = (runs or 0) + 1\nreturn { n = runs }");
    write(root / "resources/a.lua", "return { which = 'a' }");
    write(root / "resources/a/lua/bak.lua", "return { which = 'a.lua.bak' }");
    lua::TableRef t1 = LuaEnvHelper::DoLuaFile("ui.counter.lua");
    lua::TableRef t2 = LuaEnvHelper::DoLuaFile("ui.counter");
    ASSERT_FALSE(t1.empty());
    EXPECT_TRUE(t1.SameAs(t2));
    EXPECT_EQ(LuaEnvHelper::ModuleName("a.lua.bak"), "a");
    EXPECT_EQ(LuaEnvHelper::ModuleName("ui.lua.main"), "ui");
    EXPECT_EQ(LuaEnvHelper::DoLuaFile("a.lua.bak").GetString("which"), "a");
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("a.lua.bak").SameAs(LuaEnvHelper::DoLuaFile("a")));
    // A quote in the name is a module name, not code.
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("x' .. os.exit(9) .. '").empty());
    EXPECT_FALSE(engine::Application::quitRequested());
    // Each holder owns its reference: disposing one leaves the cache's and the other's intact.
    t1.Dispose();
    t1.Dispose();
    EXPECT_TRUE(t2.valid());
    lua_State* L = LuaEnvHelper::DoLuaFile("ui.counter").PushField("n");
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_pop(L, 1);
}

TEST_F(LuaShell, ResetMakesLiveHandlesInertAndIdentitiesKeepCounting)
{
    ASSERT_TRUE(run("T = {}"));
    lua_State* L = LuaEnvHelper::XLuaEnv();
    lua_getglobal(L, "T");
    lua::TableRef t = lua::TableRef::FromStack(L, -1);
    lua_pop(L, 1);
    const int first = LuaTableEx::GetGID(t);
    EXPECT_EQ(LuaTableEx::GetGID(t), first);
    const int tick = LuaEnvHelper::TickEventID();
    EXPECT_NE(tick, 0);

    auto* go = engine::GameObject::Create("keeper");
    auto* lb = go->AddComponent<LuaBehaviour>();
    ASSERT_TRUE(run("calls = 0; K = { Update = function() calls = calls + 1 end }"));
    lua_getglobal(L, "K");
    lb->BindLuaTable(lua::TableRef::FromStack(L, -1));
    lua_pop(L, 1);
    lua::FunctionRef fn = t.GetFunction("missing");

    LuaEnvHelper::ResetLuaEvn();
    EXPECT_FALSE(LuaEnvHelper::HasEnv());
    EXPECT_FALSE(t.valid());
    EXPECT_EQ(t.PushField("x"), nullptr);
    engine::Engine::Run(2); // the component's Update goes through a dead handle: logged, nothing else
    EXPECT_TRUE(anyError("closed environment"));
    t.Dispose();

    ASSERT_TRUE(run("U = {}"));
    EXPECT_NE(LuaEnvHelper::TickEventID(), 0);
    L = LuaEnvHelper::XLuaEnv();
    lua_getglobal(L, "U");
    EXPECT_EQ(LuaTableEx::GetGID(L, -1), first + 1);
    lua_pop(L, 1);
}

TEST_F(LuaShell, SignedScriptsLoadOnlyWhenTheSignatureVerifies)
{
    const auto pair = ScriptSignature::Generate();
    ASSERT_EQ(pair.publicKey.size(), 200u);
    std::string settingsError;
    ASSERT_TRUE(engine::Settings::LoadText("{\"lua\": {\"signaturePublicKey\": \"" + pair.publicKey + "\"}}", settingsError));
    const fs::path dir = root / "files/LuaScript";
    const std::string good = "return { ok = 'signed' }";
    auto signedGood = signWith(pair.privateKey, good);
    write(dir / "ui/main.lua", std::string(signedGood.begin(), signedGood.end()));
    auto tampered = signedGood;
    tampered.back() ^= 1;
    write(dir / "ui/tampered.lua", std::string(tampered.begin(), tampered.end()));
    write(dir / "ui/short.lua", "return {}");
    write(root / "resources/ui/fallback.lua", "return { ok = 'unsigned' }");
    write(root / "resources/ui/short.lua", "return { ok = 'unsigned' }");

    EXPECT_EQ(LuaEnvHelper::DoLuaFile("ui.main").GetString("ok"), "signed");
    EXPECT_TRUE(LuaEnvHelper::UsesPersistentScripts());
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("ui.tampered").empty());
    EXPECT_TRUE(anyError("ui/tampered.lua' refused: the signature does not verify"));
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("ui.short").empty()); // no fallback to the built-in copy
    EXPECT_TRUE(anyError("ui/short.lua' refused: the file is shorter"));
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("ui.fallback").empty());

    // Signed with another key: refused.
    const auto other = ScriptSignature::Generate();
    auto foreign = signWith(other.privateKey, good);
    write(dir / "ui/foreign.lua", std::string(foreign.begin(), foreign.end()));
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("ui.foreign").empty());
}

TEST_F(LuaShell, SignedScriptsReachedThroughALinkOutOfTheFolderAreRefused)
{
    const auto pair = ScriptSignature::Generate();
    std::string settingsError;
    ASSERT_TRUE(engine::Settings::LoadText("{\"lua\": {\"signaturePublicKey\": \"" + pair.publicKey + "\"}}", settingsError));
    const auto bytes = signWith(pair.privateKey, "return { ok = 'signed' }");
    const fs::path outside = root / "elsewhere";
    write(outside / "lib.lua", std::string(bytes.begin(), bytes.end()));
    write(root / "files/LuaScript/ui/main.lua", std::string(bytes.begin(), bytes.end()));
    fs::create_directory_symlink(outside, root / "files/LuaScript/ext");
    fs::create_symlink(outside / "lib.lua", root / "files/LuaScript/lib.lua");

    EXPECT_EQ(LuaEnvHelper::DoLuaFile("ui.main").GetString("ok"), "signed");
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("ext.lib").empty());
    EXPECT_TRUE(anyError("ext/lib.lua' refused: it leads outside"));
    EXPECT_TRUE(LuaEnvHelper::DoLuaFile("lib").empty());
    EXPECT_TRUE(anyError("LuaScript/lib.lua' refused: it leads outside"));
}

TEST_F(LuaShell, DestroyMeInsideTheTablesOwnCallWaitsForItToReturn)
{
    auto* go = engine::GameObject::Create("self-destroying");
    auto* lb = go->AddComponent<LuaBehaviour>();
    ASSERT_TRUE(run("after = nil; S = { Start = function(self) self.this:DestroyMe(); after = self.gameObject:IsNull() end,"
                    " OnDestroy = function(self) destroyed = true end }"));
    lua_State* L = LuaEnvHelper::XLuaEnv();
    lua_getglobal(L, "S");
    lb->BindLuaTable(lua::TableRef::FromStack(L, -1));
    lua_pop(L, 1);
    engine::Ref<engine::GameObject> ref(go);
    ASSERT_TRUE(run("assert(after == false)"));
    EXPECT_TRUE(ref);
    engine::Engine::Step();
    EXPECT_FALSE(ref);
    ASSERT_TRUE(run("assert(destroyed == true)"));
}

TEST_F(LuaShell, ByNameCallsBeforeBindingLogAndStartNothingAndFinishedOnesArePruned)
{
    auto* go = engine::GameObject::Create("early");
    auto* lb = go->AddComponent<LuaBehaviour>();
    LuaEnvHelper::XLuaEnv();
    lb->LuaInvoke(0.5f, "Fire", lua::TableRef());
    EXPECT_TRUE(anyError("LuaBehaviour LuaInvoke() 未获得到调用方法：Fire"));
    EXPECT_EQ(lb->InvokeCount("Fire"), 0);
    ASSERT_TRUE(run("n = 0; B = { Fire = function(a, b) n = n + a + b end }"));
    lua_State* L = LuaEnvHelper::XLuaEnv();
    lua_getglobal(L, "B");
    lb->BindLuaTable(lua::TableRef::FromStack(L, -1));
    lua_pop(L, 1);
    ASSERT_TRUE(run("ARGS = {2, 3}"));
    lua_getglobal(L, "ARGS");
    lua::TableRef args = lua::TableRef::FromStack(L, -1);
    lua_pop(L, 1);
    lb->LuaInvoke(0.5f, "Fire", args);
    lb->LuaInvoke(0.5f, "Fire", args);
    EXPECT_EQ(lb->InvokeCount("Fire"), 2);
    engine::Engine::Run(3);
    EXPECT_EQ(lb->InvokeCount("Fire"), 0);
    ASSERT_TRUE(run("assert(n == 10, n)"));
}

TEST_F(LuaShell, AnimationEventsOnASharedClipFireOnlyForTheirOwnComponent)
{
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    auto* animA = a->AddComponent<engine::Animator>();
    auto* animB = b->AddComponent<engine::Animator>();
    animA->runtimeAnimatorController = std::make_shared<engine::RuntimeAnimatorController>();
    animA->runtimeAnimatorController->AddClip("attack", 1.0f);
    animB->runtimeAnimatorController = animA->runtimeAnimatorController;
    ASSERT_TRUE(run(R"(
        hits = {}
        local A = CS.Common.Util.LuaAnimationEvent
        local ga = CS.Engine.GameObject.Find("a")
        local gb = CS.Engine.GameObject.Find("b")
        local anA = ga:GetComponent(CS.Engine.Animator)
        local anB = gb:GetComponent(CS.Engine.Animator)
        assert(A.Get(ga):AddEvent(anA, "attack", 0.5, function(w) hits[#hits + 1] = w end, {"A"}) == 1)
        assert(A.Get(gb):AddEvent(anB, "attack", 0.5, function(w) hits[#hits + 1] = w end, {"B"}) == 1)
        assert(A.Get(gb):AddEvent(anB, "nope", 0.5, function() end, nil) == -1)
        anA:Play("attack")
    )"));
    EXPECT_TRUE(anyError("LuaAnimationEvent Add Event: No Animation Clip [nope]"));
    engine::Engine::Run(4);
    ASSERT_TRUE(run("assert(#hits == 1 and hits[1] == 'A', table.concat(hits, ','))"));
}

TEST_F(LuaShell, TheBuiltInPublicKeyIsWellFormedAndASettingReplacesIt)
{
    const auto pair = ScriptSignature::Generate();
    const auto file = signWith(pair.privateKey, "return 1");
    std::string why, whyDefault, whyBroken;
    EXPECT_EQ(ScriptSignature::Verify(pair.publicKey, file, why), std::optional<std::string>("return 1")) << why;
    EXPECT_FALSE(ScriptSignature::Verify(ScriptSignature::PublicKey(), file, whyDefault));
    EXPECT_FALSE(ScriptSignature::Verify("AAAA", file, whyBroken));
    EXPECT_NE(whyDefault, whyBroken) << "the built-in key parses as a public key";
    std::string error;
    ASSERT_TRUE(engine::Settings::LoadText("{\"lua\": {\"signaturePublicKey\": \"" + pair.publicKey + "\"}}", error)) << error;
    EXPECT_EQ(ScriptSignature::PublicKey(), pair.publicKey);
    engine::Settings::Clear();
    EXPECT_EQ(ScriptSignature::ScriptKey().size(), 56u);
}

TEST_F(LuaShell, PerFrameCallsFollowTheFunctionsOfTheBoundTable)
{
    ASSERT_TRUE(run(R"(
        seen = {}
        A = { Update = function() seen[#seen + 1] = "A.Update" end }
        B = { LateUpdate = function() seen[#seen + 1] = "B.LateUpdate" end,
              FixedUpdate = function() seen[#seen + 1] = "B.FixedUpdate" end }
    )"));
    lua_State* L = LuaEnvHelper::XLuaEnv();
    engine::Time::setFixedDeltaTime(0.25f);
    auto* lb = engine::GameObject::Create("host")->AddComponent<LuaBehaviour>();
    auto bind = [&](const char* name) {
        lua_getglobal(L, name);
        lb->BindLuaTable(lua::TableRef::FromStack(L, -1));
        lua_pop(L, 1);
    };
    auto seen = [&] {
        lua::Env::DoString("return table.concat(seen, ','); ", "seen", 1);
        std::string s = lua_tostring(L, -1);
        lua_pop(L, 1);
        run("seen = {}");
        return s;
    };
    bind("A");
    engine::Engine::Step();
    EXPECT_EQ(seen(), "A.Update");
    bind("B"); // another table: its own hooks now, A's no more
    engine::Engine::Step();
    EXPECT_EQ(seen(), "B.FixedUpdate,B.LateUpdate");
    lb->usingLateUpdate = false;
    engine::Engine::Step();
    EXPECT_EQ(seen(), "B.FixedUpdate");
    lb->usingLateUpdate = true;
    engine::Engine::Step();
    EXPECT_EQ(seen(), "B.FixedUpdate,B.LateUpdate");
}
