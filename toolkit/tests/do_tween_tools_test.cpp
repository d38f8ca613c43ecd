// The script tween facade as scripts call it: argument lists of the calls back, registration with the
// object, value tweens, control of handles, sequences, ids and curves.
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/tween.h"
#include "toolkit/gametools/lua_table_destroy.h"
#include "toolkit_fixture.h"

namespace toolkittest {
namespace {

class DoTweenToolsTest : public ToolkitScriptTest {
protected:
    void SetUp() override
    {
        ToolkitScriptTest::SetUp();
        go = engine::GameObject::Create("mover");
        setGlobal("go", go);
        // A table prints as its address, which differs from run to run, so tabName is kept for
        // building the expected text. The handler logs all its arguments, including nil ones.
        run("tab = {}; tabName = tostring(tab); handler = function(...) note('done', ...) end");
    }
    engine::GameObject* go = nullptr;
};

TEST_F(DoTweenToolsTest, CompletionArgumentsWithAndWithoutTableAndNoneInSequences)
{
    // After the handler and its param come the ease (1 is linear), the number of plays, the loop
    // kind, whether the tween is meant for a sequence, and the delay. The variants ending in L
    // take a script table first.
    run("T.DOLocalMoveL(tab, go, V3(1, 2, 3), 1, handler, 'P', 1, 0, 0, false, 0)");
    Step(5);
    EXPECT_EQ(calls(), "done," + value("tabName") + ",mover (GameObject),P");
    const engine::Vector3 p = go->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.y, 2.0f);

    run("calls = {}; T.DOMove(go, V3(0, 0, 0), 0.5, handler, nil, 1, 0, 0, false, 0)");
    Step(3);
    EXPECT_EQ(calls(), "done,mover (GameObject),nil") << "no table: (object, param), param passed also when nil";

    // The flag before the delay is true here, which marks the tween for a sequence, so the handler
    // must stay silent.
    run("calls = {}; T.DOScaleL(tab, go, V3(2, 2, 2), 0.5, handler, 'P', 1, 0, 0, true, 0)");
    Step(3);
    EXPECT_EQ(calls(), "") << "a tween for a sequence has no completion";
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f) << "it still runs on its own";
}

TEST_F(DoTweenToolsTest, RegisteredReferencesGoWithTheObjectAndItsTweenNeverCompletes)
{
    run("T.DOMoveL(tab, go, V3(5, 0, 0), 1, handler, nil, 1, 0, 0, false, 0)");
    auto* holder = go->GetComponent<Common::GameTools::LuaTableDestroy>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tables().size(), 1u);
    EXPECT_EQ(holder->functions().size(), 1u);
    // The punch gets a function of its own. Had it been registered, the count of functions would
    // be 2.
    run("T.DOPunchPositionL(tab, go, V3(1, 0, 0), 0.5, 10, 1, function() end, nil, 0, 0, 0, false, 0)");
    EXPECT_EQ(holder->functions().size(), 1u) << "a punch registers nothing";
    Step();
    engine::Object::Destroy(go);
    // Six frames outlast both tweens, so a tween that survived its object would have called the
    // handler or would still be counted as active.
    Step(6);
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
}

TEST_F(DoTweenToolsTest, ObjectTweensIgnoreTheTimeScale)
{
    engine::Time::setTimeScale(0.0f);
    run("T.DOLocalMove(go, V3(4, 0, 0), 1, nil, nil, 1, 0, 0, false, 0)");
    // Half of the second passes in unscaled time, so x is half of 4 although the game stands
    // still.
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(DoTweenToolsTest, LoopsDelayAndRotateMode)
{
    // The frames below follow the parts: one of delay, two for the way to 2, two for the way back.
    // The handler runs once for the whole tween and not for each play.
    run("T.DOLocalMove(go, V3(2, 0, 0), 0.5, handler, nil, 1, 2, 1, false, 0.25)"); // two plays, back and forth
    Step(); // the delay
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f) << "the second play runs back";
    EXPECT_EQ(value("#calls"), "1");

    // The last argument is the rotate mode. With 1 the 720 degrees are turned in full instead of
    // by the shortest way, so two of four frames make 360 degrees, which reads as 0.
    run("T.DORotation(go, V3(0, 0, 720), 1, nil, nil, 1, 0, 0, false, 0, 1)"); // full turns
    Step(2);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f) << "half of two turns is a whole turn";
}

TEST_F(DoTweenToolsTest, TofCallsEveryUpdateAndOnceAtTheExactEnd)
{
    // Four frames give the values 2.5, 5, 7.5 and 10 with 0 and false. The end then adds a call
    // with 1 and true, so the end value arrives twice; the fifth frame adds nothing.
    run("T.TofL(tab, 0, 10, 1, function(t, v, p, done) note(t == tab, v, p, done) end, 1, 0)");
    Step(5);
    EXPECT_EQ(calls(), "true,2.5,0,false | true,5.0,0,false | true,7.5,0,false | true,10.0,0,false | true,10.0,1,true");
    // Toi passes true integers to the script, which math.type tells apart from floats of the same
    // value.
    run("calls = {}; T.Toi(0, 3, 1, function(v, p, done) note(math.type(v), v, done) end, 1, 0)");
    Step(5);
    EXPECT_EQ(value("calls[#calls]"), "integer,3,true") << "without a table the value comes first";
    run("calls = {}; T.Tov2(V2(0, 0), V2(2, 4), 0.5, function(v, p, done) note(v.x, v.y, done) end, 1, 0)");
    Step(3);
    EXPECT_EQ(value("calls[#calls]"), "2.0,4.0,true");
}

TEST_F(DoTweenToolsTest, StopAndPlayControlAHandleAndNilHandlesAreIgnoredOrRefused)
{
    run("tw = T.DOLocalMove(go, V3(4, 0, 0), 1, nil, nil, 1, 0, 0, false, 0)");
    Step(2);
    // With true the tween goes back to its start as well as pausing: x was 2 by now.
    run("T.StopTweener(tw, true)");
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f) << "paused at its start";
    run("T.PlayTweener(tw, false, false)");
    Step();
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.0f) << "plays on from there";
    // Playing, stopping and killing accept a nil handle and do nothing. The calls below need a
    // real handle or object and raise a script error instead.
    run("T.PlayTweener(nil, true, true); T.StopTweener(nil, true); T.KillTweener(nil, true); T.KillSequence(nil, false)");
    expectError("T.TweenerSetId(nil, 'x')", "invalid arguments to Common.GameTools.DoTweenTools.TweenerSetId");
    expectError("T.SeAppendTw(nil, tw)", "invalid arguments to Common.GameTools.DoTweenTools.SeAppendTw");
    expectError("T.DOMove(nil, V3(0, 0, 0), 1, nil, nil, 1, 0, 0, false, 0)", "invalid arguments");
    expectError("T.DOAnchorPos(go, V2(1, 1), 1, nil, nil, 1, 0, 0, false, 0)", "DOAnchorPos: 'mover' has no RectTransform");
    // With true the kill first jumps to the end, from 1 to 4.
    run("T.KillTweener(tw, true)");
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 4.0f) << "completed first";
}

TEST_F(DoTweenToolsTest, IdsByValueAndByIdentityAndClearedByNil)
{
    // No frame passes before the kills, so all three tweens are still alive and the returned
    // counts depend on the ids alone.
    run("a = T.TweenerSetId(T.DOLocalMove(go, V3(1, 0, 0), 1, nil, nil, 1, 0, 0, false, 0), 7)\n"
        "b = T.TweenerSetId(T.Tof(0, 1, 1, nil, 1, 0), tab)\n"
        "c = T.TweenerSetId(T.Tof(0, 1, 1, nil, 1, 0), 'name')\n"
        "T.TweenerSetId(c, nil)");
    EXPECT_EQ(value("T.Kill(7.0, false)"), "1") << "numbers by value";
    EXPECT_EQ(value("T.Kill({}, false)"), "0") << "another table is another id";
    EXPECT_EQ(value("T.Kill(tab, false)"), "1");
    EXPECT_EQ(value("T.Kill('name', false)"), "0") << "the nil id cleared it";
    // The third tween is running without an id at this point. A nil id must match nothing, not the
    // tweens that have none.
    EXPECT_EQ(value("T.Kill(nil, false)"), "0");
    // DOKill goes by the object, so both of its tweens count, whatever they animate. The value
    // tween left over from above has no such object and stays until Clear.
    run("T.DOScale(go, V3(2, 2, 2), 1, nil, nil, 1, 0, 0, false, 0); T.DOLocalMove(go, V3(1, 0, 0), 1, nil, nil, 1, 0, 0, false, 0)");
    EXPECT_EQ(value("T.DOKill(go, false)"), "2");
    run("T.Tof(0, 1, 1, nil, 1, 0); T.Clear(false)");
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
}

TEST_F(DoTweenToolsTest, SequenceWithIntervalsCallbacksAndCompletion)
{
    // The move fills the first 0.5 seconds, the first callback follows it, and the interval puts
    // the second callback at 1 second. The scale is inserted at 0 and runs beside the move. The
    // param is given before the object here, but the completion passes the object first.
    run("se = T.CreateSequenceL(tab, handler, 'P', 'obj')\n"
        "T.SeAppendTw(se, T.DOLocalMove(go, V3(1, 0, 0), 0.5, nil, nil, 1, 0, 0, true, 0))\n"
        "T.SeAppendCallback(se, tab, function(...) note('cb', ...) end, 'Q')\n"
        "T.SeAppendInterval(se, 0.5)\n"
        "T.SeAppendCallback(se, nil, function(...) note('cb2', ...) end, 'R')\n"
        "T.SeInsertTw(se, T.DOScale(go, V3(3, 3, 3), 0.25, nil, nil, 1, 0, 0, true, 0), 0)\n"
        "T.SequenceSetId(se, 'seq')");
    Step(2);
    EXPECT_EQ(calls(), "cb," + value("tabName") + ",Q");
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3.0f);
    Step(3);
    EXPECT_EQ(calls(), "cb," + value("tabName") + ",Q | cb2,R | done," + value("tabName") + ",obj,P");

    // Without a table the handler gets (object, param), so 1 and 2 arrive swapped. Completing by
    // the kill calls it at once, although the interval has not run. The earlier sequence with this
    // id has ended, so the count is 1.
    run("calls = {}; se2 = T.CreateSequence(handler, 1, 2); T.SeAppendInterval(se2, 1); T.SequenceSetId(se2, 'seq')");
    EXPECT_EQ(value("T.Kill('seq', true)"), "1");
    EXPECT_EQ(calls(), "done,2,1");
}

TEST_F(DoTweenToolsTest, SequencesFollowTheTimeScale)
{
    // The same move ignores the time scale when it runs alone. Inside a sequence it takes its time
    // from the sequence, which stands still at a scale of 0.
    run("se = T.CreateSequence(nil, nil, nil); T.SeAppendTw(se, T.DOLocalMove(go, V3(1, 0, 0), 0.5, nil, nil, 1, 0, 0, true, 0))");
    engine::Time::setTimeScale(0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
    engine::Time::setTimeScale(1.0f);
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.0f);
}

TEST_F(DoTweenToolsTest, FadesAndColours)
{
    auto* group = go->AddComponent<engine::CanvasGroup>();
    setGlobal("group", group);
    // The target is the component, but the completion gets the object that carries it.
    run("T.DOFadeGroupL(tab, group, 0, 0.5, handler, 'g', 1, 0, 0, false, 0)");
    Step(3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(calls(), "done," + value("tabName") + ",mover (GameObject),g") << "the group's object";
}

TEST_F(DoTweenToolsTest, CreateAnimationCurveChecksEveryArray)
{
    const std::string message = "DoTweenTools.CreateAnimationCurve 关键帧数量与传入参数数量不匹配，请检查参数";
    // The arguments are the number of keys, times, values, in tangents and out tangents. Here the
    // out tangents have one entry for two keys, while the nil in tangents are allowed.
    EXPECT_EQ(value("T.CreateAnimationCurve(2, {0, 1}, {0, 1}, nil, {0})"), "nil");
    EXPECT_TRUE(logged("Error: " + message));
    log.clear();
    EXPECT_EQ(value("T.CreateAnimationCurve(2, {0, 1}, {0, 1}, nil, {0, 0}).length"), "2");
    EXPECT_FALSE(logged(message));
    // Times and values are required, tangents optional, and an array that is given must have one
    // entry per key. The log is cleared for each case so that an earlier message cannot stand in
    // for the one expected.
    for (const char* bad : {"T.CreateAnimationCurve(2, nil, {0, 1}, nil, nil)", "T.CreateAnimationCurve(2, {0, 1}, nil, nil, nil)",
                            "T.CreateAnimationCurve(3, {0, 1}, {0, 1}, nil, nil)", "T.CreateAnimationCurve(2, {0, 1}, {0, 1}, {1}, nil)",
                            "T.CreateAnimationCurve(-1, {}, {}, nil, nil)"}) {
        log.clear();
        EXPECT_EQ(value(bad), "nil") << bad;
        EXPECT_TRUE(logged(message)) << bad;
    }
    // Tangents of 1 on both keys make the curve a straight line from (0, 0) to (1, 1).
    EXPECT_EQ(value("T.CreateAnimationCurve(2, {0, 1}, {0, 1}, {1, 1}, {1, 1}):Evaluate(0.5)"), "0.5");
    // Script arrays count from 1, so keys[2] is the second key and takes the 5 from the in
    // tangents.
    EXPECT_EQ(value("T.CreateAnimationCurve(2, {0, 1}, {0, 2}, {1, 5}, nil).keys[2].inTangent"), "5.0");
}

TEST_F(DoTweenToolsTest, DOCurveSetsUpThePathAndPlaysUnlessAsked)
{
    // The four points run from begin to end, followed by the duration. The true near the end holds
    // the path back until play() is called; the last argument is an optional curve.
    run("path = T.DOCurveL(tab, go, V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0), V3(2, 0, 0), 0.5, 1, 2, handler, 'P', 0, 1, true, nil)");
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f) << "not started";
    EXPECT_EQ(value("path.pEnd.x"), "2.0");
    run("path:play()");
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
    EXPECT_EQ(calls(), "done," + value("tabName") + ",mover (GameObject),P");
    engine::Time::setTimeScale(0.0f);
    // The path starts at once this time, which puts the object from x = 2 back to the begin point,
    // where it stays while time is stopped. Unlike the object tweens, a path leaves out a nil
    // param altogether.
    run("calls = {}; T.DOCurve(go, V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0), V3(4, 0, 0), 0.5, 1, 2, handler, nil, 0, 1, false, "
        "T.CreateAnimationCurve(2, {0, 1}, {0, 1}, nil, nil))");
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f) << "a path tween follows the time scale";
    engine::Time::setTimeScale(1.0f);
    Step(3);
    EXPECT_EQ(calls(), "done,mover (GameObject)") << "(object) when there is neither table nor param";
}

} // namespace
} // namespace toolkittest
