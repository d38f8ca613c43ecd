// The general tools and the log component as scripts call them: overloads chosen by the argument's Lua
// type, values or one list for formatting, characters as text or codes, and the legacy animation
// component passed from a script.
#include "core/lua/bind_core.h"
#include "platform/engine/gameobject.h"
#include "platform/lua/env.h"
#include "platform/testing/lua_test.h"
#include "platform/testing/sandbox.h"

namespace {

// Calls the general tools from Lua and compares results as text. BindCore runs before the
// environment opens, and the globals U and E set there shorten the later scripts. The inherited
// helpers do the work: run executes statements, value turns an expression into text, and
// expectError checks the message of a call that must fail.
class BindCoreTest : public engine::testing::LuaScripts<> {
protected:
    void SetUp() override
    {
        lua::BindCore();
        ASSERT_NE(lua::Env::Open(), nullptr);
        run("U, E = CS.Common.Util, CS.Engine");
    }
    void TearDown() override { lua::Env::Close(); }

    // Members are built before SetUp and destroyed after TearDown, so the sandbox and the log
    // capture outlive the Lua environment.
    engine::testing::Sandbox sandbox{"bind_core_test"};
    engine::testing::LogCapture log;
};

TEST_F(BindCoreTest, ChangeLayerTakesALayerNumberOrALayerName)
{
    // go and child are globals because the following calls are separate scripts.
    run("go = E.GameObject('root'); child = E.GameObject('child'); child.transform:SetParent(go.transform)");
    // value takes an expression, so the statements are wrapped in a function that is called at
    // once.
    EXPECT_EQ(value("(function() U.CTools.ChangeLayer(go.transform, 5); return go.layer .. ',' .. child.layer end)()"), "5,5");
    EXPECT_FALSE(log.logged("no layer named")) << "a number is a layer number, not a name";
    EXPECT_EQ(value("(function() U.CTools.ChangeLayer(go.transform, 'Unit'); return go.layer .. ',' .. child.layer end)()"),
              "10,10");
    run("U.CTools.ChangeLayer(go.transform, '5')");
    EXPECT_TRUE(log.logged("CTools.ChangeLayer Failed! no layer named: 5")) << "a string stays a name";
    // The failed lookup leaves the layer at the 10 set through 'Unit'.
    EXPECT_EQ(value("go.layer"), "10");
}

TEST_F(BindCoreTest, FormatStrTakesValuesOrOneListAndFormatStrArrTheList)
{
    struct Case {
        const char* call;
        const char* text;
    };
    // In the newline case the doubled escapes leave Lua a backslash followed by n, two characters,
    // which FormatStr turns into a real line break. A nil value formats as empty text, and true as
    // "True".
    const Case cases[] = {
        {"FormatStr('a{0}', 5)", "a5"},
        {"FormatStr('{0}-{1}-{2}', 'x', 2.5, true)", "x-2.5-True"},
        {"FormatStr('{0}', {7})", "7"},
        {"FormatStr('{1}{0}', {1, 2})", "21"},
        {"FormatStr('plain')", "plain"},
        {"FormatStr('[{0}]', nil)", "[]"},
        {"FormatStr('{0}\\\\n', 1)", "1\n"},
        {"FormatStrArr('{1}{0}', {'a', 'b'})", "ba"},
    };
    for (const Case& c : cases) EXPECT_EQ(value(std::string("U.CTools.") + c.call), c.text) << c.call;
    expectError("return U.CTools.FormatStrArr('{0}', 5)", "Common.Util.CTools.FormatStrArr(string, {nil|boolean|number|string})");
    // A list followed by another value fits neither form, so no overload matches.
    expectError("return U.CTools.FormatStr('{0}', {}, 1)", "invalid arguments to Common.Util.CTools.FormatStr");
}

TEST_F(BindCoreTest, HexToDecimalTakesACharacterAsTextOrCode)
{
    struct Case {
        const char* arg;
        const char* result;
    };
    // 55 and 97 are the codes of '7' and 'a'. The letter 'g' is no hex digit and gives 15, the
    // same as 'f'.
    const Case cases[] = {{"'7'", "7"}, {"'A'", "10"}, {"'f'", "15"}, {"'g'", "15"}, {"55", "7"}, {"97", "10"}};
    for (const Case& c : cases) EXPECT_EQ(value(std::string("U.CTools.HexToDecimal(") + c.arg + ")"), c.result) << c.arg;
    expectError("return U.CTools.HexToDecimal('ab')", "Common.Util.CTools.HexToDecimal(character) -> integer");
}

TEST_F(BindCoreTest, ALegacyAnimationMadeByAScriptPlaysAtASpeed)
{
    // anim is global so that the checks below can reach it. With a negative speed, play starts
    // from the end of the clip, so the time of the 2-second swim reads 2.0.
    run(R"(
        local go = E.GameObject('fish')
        anim = go:AddComponent(E.Animation)
        anim:AddClip('swim', 2)
        anim:AddClip('turn', 0.5)
        U.CTools.PalyAnimWithSpeed(anim, 'swim', -1)
        assert(rawequal(go:GetComponent('Animation'), anim))
    )");
    EXPECT_EQ(value("anim['swim'].time .. ',' .. anim['swim'].speed .. ',' .. tostring(anim:IsPlaying('swim'))"), "2.0,-1.0,true");
    EXPECT_EQ(value("anim['none']"), "nil");
    // A positive speed starts from the beginning, which moves the time from 2.0 back to 0.0.
    run("U.CTools.PalyAnimWithSpeed(anim, '', 2)");
    EXPECT_EQ(value("anim['swim'].time .. ',' .. anim['swim'].speed"), "0.0,2.0") << "no name: the default, the first clip";
}

TEST_F(BindCoreTest, LogUtilTellsItsFolder)
{
    run("U.LogUtil.AddComponent()");
    EXPECT_EQ(value("U.LogUtil.GetInsance().logDirectory"), engine::Application::persistentDataPath() + "/Log/");
    expectError("U.LogUtil.GetInsance().logDirectory = 'x'", "Common.Util.LogUtil.logDirectory is read-only");
}

} // namespace
