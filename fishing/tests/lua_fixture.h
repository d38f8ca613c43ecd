#pragma once
// Script-level tests of the fishing bindings: the engine and fishing classes bound, one environment
// open, and the fishing tables emptied.
#include "fishing_fixture.h"

#include "fishing/lua/bind_fishing.h"
#include "platform/tests/lua_fixture.h"

namespace fishtest {

class FishingLuaTest : public enginetest::LuaEngineTest {
protected:
    void RegisterBindings() override { FishingGame::BindLua(); }
    void SetUp() override
    {
        ResetFishingTables();
        Common::Util::AssetUtilU5::ResetForTests();
        enginetest::LuaEngineTest::SetUp();
        run("F = CS.FishingGame; D = CS.FishingGame.TollGate.Data");
    }
    // The value of a Lua expression as text ("error: ..." when it raised).
    std::string value(const std::string& expr) { return eval("return " + expr); }
    void TearDown() override
    {
        enginetest::LuaEngineTest::TearDown();
        ResetFishingTables();
        Common::Util::AssetUtilU5::ResetForTests();
    }
};

} // namespace fishtest
