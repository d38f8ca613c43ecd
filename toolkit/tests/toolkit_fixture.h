#pragma once
// Shared fixture of the toolkit tests: a clean engine stepping a quarter second a frame, the engine log
// captured, and (for script tests) the engine and toolkit bindings in an open environment.
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"
#include "platform/testing/lua_test.h"
#include "platform/testing/sandbox.h"
#include "toolkit/lua/bind_toolkit.h"

#include <gtest/gtest.h>

#include <string>

namespace toolkittest {

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Engine::SetFrameTime(kFrame);
        engine::Time::setFixedDeltaTime(kFrame);
    }
    static void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) engine::Engine::Step();
    }
    bool logged(const std::string& needle) const { return log.logged(needle); }

    static constexpr float kFrame = 0.25f;
    engine::testing::Sandbox sandbox{"toolkit_test"};
    engine::testing::LogCapture log;
};

// The same with the toolkit's classes reachable from scripts; note(...) records a call's arguments.
class ToolkitScriptTest : public engine::testing::LuaScripts<ToolkitTest> {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        lua::BindEngine();
        toolkit::BindLua();
        ASSERT_NE(lua::Env::Open(), nullptr);
        run("E, V2, V3 = CS.Engine, CS.Engine.Vector2, CS.Engine.Vector3; T = CS.Common.GameTools.DoTweenTools\n"
            "calls = {}\n"
            "function note(...)\n"
            "  local parts = {}\n"
            "  for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end\n"
            "  calls[#calls + 1] = table.concat(parts, ',')\n"
            "end");
    }
    void TearDown() override { lua::Env::Close(); }
    // The calls recorded by note(...), one "a,b,c" entry each, joined by " | ".
    std::string calls() { return value("table.concat(calls, ' | ')"); }
    void setGlobal(const char* name, engine::Object* o)
    {
        lua_State* L = lua::Env::State();
        lua::PushObject(L, o);
        lua_setglobal(L, name);
    }
};

} // namespace toolkittest
