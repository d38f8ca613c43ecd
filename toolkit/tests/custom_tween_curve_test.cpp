// Path tweens: the curve points, one completion per pass, stop and pause, scale, and the end of a pass
// with its object.
#include "platform/tween/tween.h"
#include "toolkit/gametools/custom_tween_curve.h"
#include "toolkit/gametools/lua_table_destroy.h"
#include "toolkit_fixture.h"

namespace toolkittest {
namespace {

using Common::GameTools::CustomTweenCurve;
using engine::Vector3;

// Compares axis by axis with an absolute tolerance of 1e-5. The checks are non-fatal, so one call
// reports all wrong axes; a failure points at the lines in here, and what tells the callers apart.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(CustomTweenCurvePointsTest, CurvesAndTheParabola)
{
    // The expected end fits p0 + p2*T + p1*T*T with T = 1.5 at time 1: x = 2*1.5 = 3 and y =
    // 10*1.5 - 10*2.25 = -7.5. The z of 5 in p0 is there to show that the result stays flat.
    const Vector3 p0{0, 0, 5}, p1{0, -10, 0}, p2{2, 10, 0};
    ExpectNear(CustomTweenCurve::calcParabolaPoint(0.0f, p0, p1, p2), {0, 0, 0}); // z dropped
    ExpectNear(CustomTweenCurve::calcParabolaPoint(1.0f, p0, p1, p2), {3, -7.5f, 0});
    ExpectNear(CustomTweenCurve::calcBezierPoint1(0.25f, {0, 0, 0}, {4, 8, 0}), {1, 2, 0});
    // The quadratic weights at 0.5 are 1/4, 1/2 and 1/4, so x = 2/2 + 4/4 = 2 and y = 2/2 = 1.
    ExpectNear(CustomTweenCurve::calcBezierPoint2(0.5f, {0, 0, 0}, {2, 2, 0}, {4, 0, 0}), {2, 1, 0});
    // The cubic weights at 0.5 are 1/8, 3/8, 3/8 and 1/8, so x = 4*3/8 + 4/8 = 2 and y = 2*4*3/8 =
    // 3.
    ExpectNear(CustomTweenCurve::calcBezierPoint3(0.5f, {0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}), {2, 3, 0});
    ExpectNear(CustomTweenCurve::calcBezierPoint3(1.0f, {0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}), {4, 0, 0});
}

class CustomTweenCurveTest : public ToolkitScriptTest {
protected:
    void SetUp() override
    {
        ToolkitScriptTest::SetUp();
        go = engine::GameObject::Create("path");
        curve = go->AddComponent<CustomTweenCurve>();
        // A straight line of 4 units in 1 second. A Step is a frame of 0.25 seconds, so each one
        // moves the object by 1 unit; the positions expected below are counted from that.
        curve->iType = 1;
        curve->pBegin = {0, 0, 0};
        curve->pEnd = {4, 0, 0};
        curve->fDuration = 1.0f;
        setGlobal("go", go);
        setGlobal("path", curve);
        // Both callbacks are registered with tab, but the progress function takes (object, time).
        // The table has a name of its own, so a table passed first would show up as "tab" in the
        // log.
        run("tab = {name = 'tab'}\n"
            "path:SetComplateCallBack(tab, function(...) note('done', ...) end, 'P')\n"
            "path:SetUpdateCallback(tab, function(o, t) note('update', o.name, t) end, nil)");
    }
    engine::GameObject* go = nullptr;
    CustomTweenCurve* curve = nullptr;
};

TEST_F(CustomTweenCurveTest, APassMovesAlongTheLineAndCompletesOnce)
{
    run("path:play()");
    Step(2);
    ExpectNear(go->transform()->position(), {2, 0, 0});
    // Two steps would reach the end. The third shows that nothing is called after the completion,
    // which must still be the last entry.
    Step(3);
    ExpectNear(go->transform()->position(), {4, 0, 0});
    EXPECT_EQ(value("calls[#calls]"), "done," + value("tostring(tab)") + ",path (GameObject),P")
        << "the completion gets (table, object, param)";
    EXPECT_FLOAT_EQ(curve->getTime(), 0.0f) << "the completion clears the time";
    EXPECT_FALSE(curve->tweener()) << "idle again";
    EXPECT_EQ(value("calls[1]"), "update,path,0.25") << "progress gets (object, time), not the table";
}

TEST_F(CustomTweenCurveTest, PlayingAgainCompletesTheRunningPassFirst)
{
    run("path:play()");
    Step(2);
    // The log is cleared first and no frame passes before it is read, so it holds just what play()
    // does at once to the running pass.
    run("calls = {}; path:play()");
    EXPECT_EQ(calls(), "update,path,1.0 | done," + value("tostring(tab)") + ",path (GameObject),P")
        << "the old pass jumps to its end and completes";
    ExpectNear(go->transform()->position(), {0, 0, 0}, "back at the start for the new pass");
    Step(5);
    // The second result of gsub is its number of replacements: one completion from the pass cut
    // short and one from the new pass.
    EXPECT_EQ(value("select(2, table.concat(calls, '|'):gsub('done', ''))"), "2") << "each pass completes once";
}

TEST_F(CustomTweenCurveTest, StopWithoutCompletionForgetsThePass)
{
    run("path:play()");
    Step(2);
    // The handle is copied before the stop because the curve lets go of its own. The copy shows
    // that the tween was really killed and not just forgotten.
    const tween::Tween pass = curve->tweener();
    run("calls = {}; path:stop(false)");
    EXPECT_EQ(calls(), "") << "no completion";
    ExpectNear(go->transform()->position(), {2, 0, 0}, "left at its last point");
    EXPECT_FALSE(pass.IsActive());
    EXPECT_FALSE(curve->tweener()) << "the killed pass is not kept";
    run("path:togglePause()");
    EXPECT_FALSE(curve->getPause()) << "nothing to pause";

    run("path:play()");
    Step();
    run("calls = {}; path:stop(true)");
    EXPECT_EQ(value("calls[#calls]:match('^done')"), "done");
    ExpectNear(go->transform()->position(), {4, 0, 0}, "completing puts it at the end");
}

TEST_F(CustomTweenCurveTest, TogglePauseHoldsThePass)
{
    run("path:togglePause()");
    EXPECT_FALSE(curve->getPause()) << "before any play nothing happens";
    run("path:play()");
    Step();
    run("path:togglePause()");
    EXPECT_TRUE(curve->getPause());
    // The pass stood at x = 1 when it was paused. These frames must add nothing, and the same
    // number after resuming covers the remaining 0.75 seconds.
    Step(3);
    ExpectNear(go->transform()->position(), {1, 0, 0});
    run("path:togglePause()");
    Step(3);
    ExpectNear(go->transform()->position(), {4, 0, 0});
}

TEST_F(CustomTweenCurveTest, DestroyingTheObjectEndsThePassWithoutCallbacks)
{
    run("path:play()");
    Step();
    engine::Object::Destroy(go); // at the end of this frame
    // Destruction is deferred, so the first of these frames still moves the pass to 0.5 before the
    // object goes. The others run past the 1 second duration, when a surviving tween would have
    // completed.
    Step(6);
    EXPECT_EQ(value("calls[#calls]"), "update,path,0.5") << "the pass moved it until it went, and did not complete";
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
}

TEST_F(CustomTweenCurveTest, ScaleFollowsTheEasedTimeAndStartsAtZeroBeforeInit)
{
    curve->reset(true);
    ExpectNear(go->transform()->localScale(), {0, 0, 0}, "the scale vectors are still zero");
    // reset() has just set the scale to zero. It must be 1 again before play(), since the first
    // play takes the end scale from it and replaces the 0 set in fEndScale.
    go->transform()->setLocalScale({1, 1, 1});
    curve->fBeginScale = 0.5f;
    curve->fEndScale = 0.0f; // the local x scale at the first play
    curve->pEase = 27;       // OutBack
    curve->play();
    float largest = 0.0f;
    // The peak is collected frame by frame because the final value is exactly 1. With the usual
    // OutBack overshoot the ease is about 1.088 halfway, which gives a scale of 0.5 + 0.5*1.088 =
    // 1.044.
    for (int i = 0; i < 5; ++i) {
        Step();
        largest = std::max(largest, go->transform()->localScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "overshoots its end scale";
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(curve->fEndScale, 1.0f);
}

TEST_F(CustomTweenCurveTest, LocalPositionsAndOtherKinds)
{
    engine::GameObject* parent = engine::GameObject::Create("parent");
    parent->transform()->setPosition({10, 0, 0});
    go->transform()->SetParent(parent->transform(), false);
    curve->iPosType = 2;
    curve->iType = 9; // no path: the origin
    curve->play();
    Step();
    ExpectNear(go->transform()->localPosition(), {0, 0, 0});
    curve->iType = 2;
    // The curve now bends through one control point: halfway it is at (2, 1) locally, which the
    // parent's offset of 10 turns into x = 12 in the world.
    curve->pC1 = {2, 2, 0};
    curve->play();
    Step(2);
    ExpectNear(go->transform()->localPosition(), {2, 1, 0});
    ExpectNear(go->transform()->position(), {12, 1, 0});
}

TEST_F(ToolkitScriptTest, TablesAndFunctionsAreDisposedWithTheirObjectOnce)
{
    using Common::GameTools::LuaTableDestroy;
    engine::GameObject* go = engine::GameObject::Create("holder");
    run("t = {}; f = function() end");
    lua_State* L = lua::Env::State();
    lua_getglobal(L, "t");
    // The references are taken while the values are on the stack and used after the pop, which
    // leaves the stack as it was found.
    const lua::TableRef t = lua::TableRef::FromStack(L, -1);
    lua_getglobal(L, "f");
    const lua::FunctionRef f = lua::FunctionRef::FromStack(L, -1);
    lua_pop(L, 2);
    // One table twice, one function, an empty reference and a null object: just the first table
    // and the function may leave an entry.
    LuaTableDestroy::AddLuaTableToDestroy(go, t);
    LuaTableDestroy::AddLuaTableToDestroy(go, t);
    LuaTableDestroy::AddLuaTableFuncDestroy(go, f);
    LuaTableDestroy::AddLuaTableToDestroy(go, lua::TableRef());
    LuaTableDestroy::AddLuaTableToDestroy(nullptr, t);
    auto* holder = go->GetComponent<LuaTableDestroy>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tables().size(), 1u) << "one entry per script value";
    EXPECT_EQ(holder->functions().size(), 1u);
    EXPECT_EQ(go->GetComponents<LuaTableDestroy>().size(), 1u);

    engine::GameObject* other = engine::GameObject::Create("empty");
    LuaTableDestroy::AddLuaTableFuncDestroy(other, lua::FunctionRef());
    EXPECT_EQ(other->GetComponent<LuaTableDestroy>(), nullptr) << "nothing registered, nothing added";

    // OnDestroy is called by hand while the component still exists, so the list can be read
    // afterwards. The real destruction then meets lists that are already empty.
    const std::vector<lua::TableRef>* tables = &holder->tables();
    holder->OnDestroy();
    EXPECT_TRUE(tables->empty());
    engine::Object::Destroy(go);
    Step(); // disposing twice is harmless
}

} // namespace
} // namespace toolkittest
