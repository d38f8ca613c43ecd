#pragma once
// Shared fixture for script-level tests of the bindings: a clean engine, the engine bindings and one open
// environment with the prelude `E = CS.Engine; V2, V3, Q = E.Vector2, E.Vector3, E.Quaternion`.
#include "engine_fixture.h"

#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

#include <string>

namespace enginetest {

class LuaEngineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        lua::BindEngine();
        RegisterBindings();
        L = lua::Env::Open();
        ASSERT_TRUE(lua::Env::DoString("E = CS.Engine; V2, V3, Q = E.Vector2, E.Vector3, E.Quaternion", "=prelude"));
    }
    void TearDown() override { lua::Env::Close(); }
    // Classes a test registers before the environment opens.
    virtual void RegisterBindings() {}

    // Runs code that returns one value and gives it as text ("error: ..." when it raised).
    std::string eval(const std::string& code)
    {
        std::string error;
        if (!lua::Env::DoString(code, "=test", 1, &error)) return "error: " + error;
        size_t n = 0;
        const char* s = luaL_tolstring(L, -1, &n);
        std::string out(s, n);
        lua_pop(L, 2);
        return out;
    }
    void run(const std::string& code) { ASSERT_TRUE(lua::Env::DoString(code, "=test")) << code; }
    void expectError(const std::string& code, const std::string& needle)
    {
        const std::string got = eval(code);
        EXPECT_TRUE(got.rfind("error: ", 0) == 0 && got.find(needle) != std::string::npos) << code << "\n gave: " << got;
    }
    void setGlobal(const char* name, engine::Object* o)
    {
        lua::PushObject(L, o);
        lua_setglobal(L, name);
    }
    lua_State* L = nullptr;
};

} // namespace enginetest
