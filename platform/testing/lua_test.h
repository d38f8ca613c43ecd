#pragma once
// Test support for script-level tests: running code in the open Lua environment and reading what it gives.
// Mixed into a fixture (`class MyTest : public engine::testing::LuaScripts<ResourcesTest>`); the fixture
// opens the environment itself (lua::Env::Open, or the shell's LuaEnvHelper::XLuaEnv).
#include "platform/lua/env.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <string>

namespace engine::testing {

template <class Base = ::testing::Test>
class LuaScripts : public Base {
protected:
    // Runs code; the test fails when it raises.
    void run(const std::string& code)
    {
        std::string error;
        EXPECT_TRUE(lua::Env::DoString(code, "=test", 0, &error)) << code << "\n" << error;
    }
    // The first result of code as `tostring` gives it, or "error: <message>" when it raised.
    std::string eval(const std::string& code)
    {
        lua_State* L = lua::Env::State();
        if (!L) return "error: no environment";
        std::string error;
        if (!lua::Env::DoString(code, "=test", 1, &error)) return "error: " + error;
        size_t n = 0;
        const char* s = luaL_tolstring(L, -1, &n);
        std::string out(s, n);
        lua_pop(L, 2);
        return out;
    }
    // The value of an expression (eval of "return <expr>").
    std::string value(const std::string& expr) { return eval("return " + expr); }
    // The error text of code that must raise (empty, and the test fails, when it did not).
    std::string raises(const std::string& code)
    {
        std::string error;
        EXPECT_FALSE(lua::Env::DoString(code, "=test", 0, &error)) << code;
        return error;
    }
    void expectError(const std::string& code, const std::string& needle)
    {
        const std::string got = eval(code);
        EXPECT_TRUE(got.rfind("error: ", 0) == 0 && got.find(needle) != std::string::npos) << code << "\n gave: " << got;
    }
};

} // namespace engine::testing
