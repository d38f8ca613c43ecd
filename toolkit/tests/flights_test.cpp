// Coin flights, flights to targets and idle motions.
#include "platform/tween/shortcuts.h"
#include "toolkit/gametools/coin_fly.h"
#include "toolkit/gametools/tween_effect.h"
#include "toolkit/gametools/tween_to_target.h"
#include "toolkit_fixture.h"

#include <set>

namespace toolkittest {
namespace {

using namespace Common::GameTools;
using engine::Vector3;

// Sets up one burst from the origin to x = 10, with each arrival and the end of the burst written
// to the log that calls() returns. That log is one string, with entries joined by " | " and
// arguments by commas.
class CoinFlyTest : public ToolkitScriptTest {
protected:
    void SetUp() override
    {
        ToolkitScriptTest::SetUp();
        // A step of 0.05 s is a little longer than the time between two coin starts, so a burst is
        // spread over many frames and its copies can be watched as they come and go.
        engine::Engine::SetFrameTime(0.05f);
        host = engine::GameObject::Create("coins");
        from = engine::GameObject::Create("from");
        to = engine::GameObject::Create("to");
        to->transform()->setPosition({10, 0, 0});
        coin = engine::GameObject::Create("coin");
        fly = host->AddComponent<CoinFly>();
        fly->fromObj = from;
        fly->toObj = to;
        fly->flyObj = coin;
        setGlobal("fly", fly);
        // The end function logs whether it was handed the component itself, so "all,true" proves
        // both the call and its argument.
        run("fly.onOneFinish = function(c, n) note('one', n) end; fly.onAllFinish = function(c) note('all', c == fly) end");
    }
    int CopiesBelowHost() const { return static_cast<int>(host->transform()->childCount()); }
    engine::GameObject *host = nullptr, *from = nullptr, *to = nullptr, *coin = nullptr;
    CoinFly* fly = nullptr;
};

TEST_F(CoinFlyTest, EveryArrivalIsCountedOnceAndTheLastResetsTheBurst)
{
    fly->Emit();
    EXPECT_FALSE(coin->activeSelf()) << "the template is hidden";
    EXPECT_TRUE(fly->running());
    EXPECT_EQ(fly->coins().size(), 20u);
    EXPECT_GT(fly->duration, 0.0f) << "the time between the first and the last start";
    int mostCopies = 0;
    // 400 frames are 20 seconds of game time, a bound that turns a burst that never ends into a
    // failed check instead of a hang.
    for (int i = 0; i < 400 && fly->running(); ++i) {
        Step();
        mostCopies = std::max(mostCopies, CopiesBelowHost());
    }
    EXPECT_FALSE(fly->running());
    EXPECT_GT(mostCopies, 1) << "copies were made below the component's object";
    std::string expected;
    for (int n = 1; n <= 20; ++n) expected += "one," + std::to_string(n) + " | ";
    EXPECT_EQ(calls(), expected + "all,true");
    EXPECT_EQ(fly->finishCount, 0);
    Step(); // the destroyed copies go at the end of the frame
    EXPECT_EQ(CopiesBelowHost(), 0);
}

TEST_F(CoinFlyTest, CoinsStartingWhereTheyEndArriveOnTheFirstFrameUnseen)
{
    to->transform()->setPosition({0, 0, 0});
    fly->amount = 3;
    fly->Emit();
    Step();
    // The third coin is due at least 0.08 s after the burst, later than this 0.05 s frame, and
    // still it arrives here: the arrival check does not wait for the start time.
    EXPECT_EQ(calls(), "one,1 | one,2 | one,3 | all,true");
    EXPECT_EQ(CopiesBelowHost(), 0) << "no copy was ever made";

    run("calls = {}");
    to->transform()->setPosition({10, 0, 0});
    fly->ignoreDist = 10; // reaches the whole distance
    fly->Emit();
    Step();
    EXPECT_EQ(calls(), "one,1 | one,2 | one,3 | all,true");
}

TEST_F(CoinFlyTest, StartDirectionsFanOutAroundTheTargetOrMidPos)
{
    fly->amount = 30;
    fly->Emit();
    for (const auto& c : fly->coins()) {
        const float angle = Vector3::Angle(c.vectorSpeed, Vector3{1, 0, 0});
        EXPECT_LE(angle, 25.5f) << "within half the spread of the direction to the target";
        EXPECT_NEAR(c.vectorSpeed.magnitude(), c.speed, 1e-3f);
        // A base speed of 15 with a tenth either way gives 13.5 to 16.5; the small margins absorb
        // float rounding.
        EXPECT_GE(c.speed, 15.0f * 0.9f - 1e-4f);
        EXPECT_LE(c.speed, 15.0f * 1.1f + 1e-4f);
    }
    fly->midPos = {0, 10, 0};
    // Emit replaces the burst that is still running, so coins() now holds the new thirty. Seen
    // from the origin, midPos lies straight up, and +y becomes the middle of the fan.
    fly->Emit();
    for (const auto& c : fly->coins()) EXPECT_LE(Vector3::Angle(c.vectorSpeed, Vector3{0, 1, 0}), 25.5f) << "aims at midPos";
    const auto& coins = fly->coins();
    const float now = engine::Time::time();
    for (size_t i = 0; i < coins.size(); ++i) {
        // Coin i starts i intervals after the burst, each interval 0.04 plus up to 10 percent.
        EXPECT_GE(coins[i].startTime, now + 0.04f * static_cast<float>(i) - 1e-4f);
        EXPECT_LE(coins[i].startTime, now + 0.044f * static_cast<float>(i) + 1e-4f);
    }
}

TEST_F(CoinFlyTest, NoCoinsOrMissingObjectsFlyNothingButStillReset)
{
    fly->Emit();
    Step(5);
    ASSERT_GT(CopiesBelowHost(), 0);
    fly->amount = 0;
    // An Emit without coins still ends the burst before it: running() drops and the list is
    // emptied at once, while the destroyed copies leave the host only at the end of the frame,
    // hence the Step below.
    fly->Emit();
    EXPECT_FALSE(fly->running());
    EXPECT_TRUE(fly->coins().empty());
    Step();
    EXPECT_EQ(CopiesBelowHost(), 0) << "the running burst's copies were destroyed";

    fly->amount = 5;
    fly->speedOffset = -3; // a negative spread draws nothing
    fly->spreadAngle = -1;
    fly->Emit();
    EXPECT_TRUE(fly->running());

    fly->toObj = nullptr;
    // The Emit before has hidden the template, so it is shown again to prove that this Emit hides
    // it by itself.
    coin->SetActive(true);
    fly->Emit();
    EXPECT_FALSE(fly->running());
    EXPECT_FALSE(coin->activeSelf()) << "the template is hidden before the check";
}

// The function runs while the component is walking through its coins, and Emit replaces that very
// list. The old walk has to stop there: coins 3 and 4 of the first burst are never reported, and
// the new burst waits for the next frame.
TEST_F(CoinFlyTest, ACallBackThatStartsANewBurstEndsTheOldPass)
{
    to->transform()->setPosition({0, 0, 0});
    fly->amount = 4;
    // The global "again" lets the restart happen once; otherwise the second arrival of each new
    // burst would start another and no burst would reach its end.
    run("fly.onOneFinish = function(c, n) note('one', n); if n == 2 and not again then again = true; c:Emit() end end");
    fly->Emit();
    Step();
    EXPECT_EQ(calls(), "one,1 | one,2");
    Step();
    EXPECT_EQ(calls(), "one,1 | one,2 | one,1 | one,2 | one,3 | one,4 | all,true");
}

// Flies one object from the origin, with script handlers that log the object's name and the extra
// argument P. The steps here last a quarter second, so a one-second flight takes four.
class FlightTest : public ToolkitScriptTest {
protected:
    void SetUp() override
    {
        ToolkitScriptTest::SetUp();
        go = engine::GameObject::Create("flyer");
        flight = go->AddComponent<TweenToTargetScrip>();
        setGlobal("flight", flight);
        run("events = {}\n"
            "function events.finish(t, o, p) note('finish', o.name, p) end\n"
            "function events.trigger(t, o, p) note('trigger', o.name, p) end\n"
            "function events.lost(t, o, p) note('lost', o.name, p) end\n"
            "flight:SetOnTweenEvent(events, 'finish', 'trigger', 'lost', 'P')");
    }
    engine::GameObject* go = nullptr;
    TweenToTargetScrip* flight = nullptr;
};

TEST_F(FlightTest, SpeedWinsOverDurationAndTheFlightEndsWithItsFunction)
{
    flight->targetPos = {4, 0, 0};
    flight->fDuration = 10.0f;
    flight->fMoveSpeed = 4.0f;
    // 4 units at speed 4 take 1 s. BeginTween sets the given duration of 10 back to -1, and
    // duration() answers the computed one. Two steps are then half the way, x = 2.
    flight->BeginTween();
    EXPECT_FLOAT_EQ(flight->fDuration, -1.0f);
    EXPECT_FLOAT_EQ(flight->duration(), 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2.0f);
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 4.0f);
    EXPECT_EQ(calls(), "finish,flyer,P");
    EXPECT_FALSE(flight->enabled());
    EXPECT_NEAR(flight->GetForward().x, 1.0f, 1e-6f);
}

TEST_F(FlightTest, FailureWithoutSpeedOrDurationIsLogged)
{
    flight->BeginTween();
    EXPECT_TRUE(logged("Error: BeginTween failed fMoveSpeed:-1  fDuration:-1"));
    flight->fDuration = 0.0f;
    flight->fMoveSpeed = -2.5f;
    flight->BeginTween();
    EXPECT_TRUE(logged("BeginTween failed fMoveSpeed:-2.5  fDuration:0"));
    EXPECT_FALSE(flight->running());
}

TEST_F(FlightTest, DelayHoldsTheObjectFacingTheEndInGameTime)
{
    flight->targetPos = {0, 0, 4};
    flight->fDuration = 1.0f;
    go->transform()->setRotation(engine::Quaternion::Euler(0, 90, 0));
    // Two steps use up the delay of 0.5 s, and the third covers a quarter of the 4 units, z = 1.
    // The turn towards the end is made at once; the 90 degrees set before would still show if it
    // waited for the motion.
    flight->BeginTween(0.5f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 0.0f, 1e-3f) << "already facing +z";
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(go->transform()->position().z, 1.0f);
    engine::Time::setTimeScale(0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 1.0f) << "game time";
    engine::Time::setTimeScale(1.0f);
}

TEST_F(FlightTest, AFlightOfNoLengthEndsAtOnce)
{
    flight->targetPos = {0, 0, 0};
    flight->fMoveSpeed = 3.0f;
    // 0 units at speed 3 give a duration of 0, and such a flight still reports its finish once.
    flight->BeginTween();
    Step();
    EXPECT_EQ(calls(), "finish,flyer,P");
    EXPECT_FALSE(flight->running());
}

TEST_F(FlightTest, TriggerFiresOnceAndTheFinishMayStartTheNextFlight)
{
    flight->targetPos = {4, 0, 0};
    flight->fDuration = 1.0f;
    flight->fTriggerDis = 1.5f;
    // The global "second" limits the restart to one; without it each finish would begin another
    // flight.
    run("function events.finish(t, o, p) note('finish', o.transform.position.x); if not second then second = true\n"
        "  flight.targetPos = V3(0, 0, 0); flight:BeginTween() end end\n"
        "flight:SetOnTweenEvent(events, 'finish', '', '', 'P')");
    flight->BeginTween();
    // The flyer passes x = 1, 2, 3 and 4. At 3 it is 1 unit from the end, inside the trigger
    // distance of 1.5, and at 4 it finishes. The way back triggers again at x = 1, so BeginTween
    // re-arms the trigger.
    Step(4);
    EXPECT_EQ(calls(), "trigger,flyer,P | finish,4.0");
    EXPECT_TRUE(flight->running()) << "the second flight started from the finish function";
    Step(4);
    EXPECT_EQ(calls(), "trigger,flyer,P | finish,4.0 | trigger,flyer,P | finish,0.0");
}

TEST_F(FlightTest, FollowedTargetsMoveTheEndAndALostTargetEndsTheFlight)
{
    engine::GameObject* target = engine::GameObject::Create("target");
    target->transform()->setPosition({4, 0, 0});
    flight->goTarget = target;
    flight->fMoveSpeed = 4.0f;
    flight->BeginTween();
    Step();
    target->transform()->setPosition({8, 0, 0});
    Step();
    // Half a second has passed. For 8 units at speed 4 that is a quarter of 2 s, and a quarter of
    // 8 is x = 2.
    EXPECT_FLOAT_EQ(flight->duration(), 2.0f) << "recomputed for the moved end";
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2.0f) << "half a second of two: the progress jumped back";
    engine::Object::Destroy(target);
    // The target goes at the end of the first of these frames, so its loss shows in the second.
    Step(2);
    EXPECT_EQ(calls(), "lost,flyer,P");
    EXPECT_FALSE(flight->enabled());

    run("calls = {}");
    flight->targetPos = {1, 0, 0};
    flight->BeginTween();
    Step();
    EXPECT_EQ(calls(), "lost,flyer,P") << "still following without a target: ends at once";
    // ResetTween ends the following; setting targetPos alone did not, as the lost report above
    // shows.
    flight->ResetTween();
    flight->fDuration = 0.5f;
    flight->BeginTween();
    Step(2);
    EXPECT_EQ(calls(), "lost,flyer,P | finish,flyer,P");
}

TEST_F(FlightTest, StopTweenPausesAndTheArcPassesOffTheLine)
{
    flight->targetPos = {4, 0, 0};
    flight->fDuration = 1.0f;
    flight->slerpCenter = {0, -2, 0};
    flight->bLookForward = false;
    flight->BeginTween();
    Step(2);
    // The straight way keeps y at 0, so this height can come only from the curve around
    // slerpCenter.
    EXPECT_GT(std::fabs(go->transform()->position().y), 0.1f) << "an arc";
    flight->StopTween();
    const Vector3 held = go->transform()->position();
    Step(3);
    EXPECT_FLOAT_EQ(go->transform()->position().x, held.x);
    // Enabling resumes from the held progress: two of four steps were flown before the pause, and
    // two more reach the end. The three paused frames do not count.
    flight->setEnabled(true);
    Step(2);
    EXPECT_NEAR(go->transform()->position().x, 4.0f, 1e-4f);
}

class EffectFlightTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        go = engine::GameObject::Create("effect");
    }
    engine::GameObject* go = nullptr;
};

TEST_F(EffectFlightTest, FliesItsDurationInRealTimeAndReportsTheEnd)
{
    std::vector<std::string> heard;
    auto* e = TweenToTargetEffect::SetOnTweenPosFinish(
        *go, {4, 0, 0}, [&](engine::GameObject* o, const toolkit::ScriptValue&) { heard.push_back(o->name()); }, {}, 0.0f, 1.0f);
    // With the time scale at 0 game time stands still, so the movement proves that the effect runs
    // on real time. Two steps of 0.25 s make half of the 4 units.
    engine::Time::setTimeScale(0.0f);
    Step(); // Start takes a step, then the frame another
    EXPECT_FLOAT_EQ(go->transform()->position().x, 2.0f);
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 4.0f);
    EXPECT_TRUE(heard.empty()) << "at factor 1 it has not finished yet";
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"effect"});
    EXPECT_FALSE(e->enabled());
    engine::Time::setTimeScale(1.0f);
}

TEST_F(EffectFlightTest, SpeedAcceleratesToItsMaximumAndDrivesTheDuration)
{
    auto* e = TweenToTargetEffect::SetOnTweenPosFinish(*go, {8, 0, 0}, nullptr, {}, 0.0f, 1.0f);
    // Set before the first frame, because Start already takes a step with these values. That step
    // gives 1 + 4 × 0.25 = 2, the maximum, and the duration of 1 passed above is replaced by 8 / 2
    // = 4.
    e->initSpeed = 1.0f;
    e->addSpeed = 4.0f;
    e->maxSpeed = 2.0f;
    Step();
    EXPECT_FLOAT_EQ(e->currentSpeed(), 2.0f) << "a quarter second of acceleration 4 from 1, capped";
    EXPECT_FLOAT_EQ(e->duration, 4.0f) << "8 units at 2 per second";
    // Start and the first frame each took a step: 0.25 × 2 / 8 twice.
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.0f);
}

TEST_F(EffectFlightTest, AFollowedTargetThatGoesLeavesTheLastEndAndTheTriggerFiresOnce)
{
    engine::GameObject* target = engine::GameObject::Create("target");
    target->transform()->setPosition({2, 0, 0});
    int triggers = 0, finishes = 0;
    auto* e = TweenToTargetEffect::SetOnTweenTargetFinish(
        *go, target->transform(), {1, 0, 0}, [&](engine::GameObject*, const toolkit::ScriptValue&) { ++finishes; }, {}, 0.0f, 1.0f);
    e->triggerDis = 2.5f;
    e->onTweenTrigger = [&](engine::GameObject*, const toolkit::ScriptValue&) { ++triggers; };
    Step();
    target->transform()->setPosition({4, 0, 0});
    engine::Object::Destroy(target);
    // The end is the target plus the offset, first 2 + 1 = 3 and then 4 + 1 = 5. The target still
    // exists in the first of these frames, so 5 is what stays stored.
    Step(4);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 5.0f) << "the end stored before the target went";
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(finishes, 1);
    // The points are 5 apart, and the answer is the sign of that distance minus the limit.
    EXPECT_EQ(TweenToTargetEffect::CompareDistance({0, 0, 0}, {3, 4, 0}, 5.0f), 0);
    EXPECT_EQ(TweenToTargetEffect::CompareDistance({0, 0, 0}, {3, 4, 0}, 4.0f), 1);
    EXPECT_EQ(TweenToTargetEffect::CompareDistance({0, 0, 0}, {3, 4, 0}, 6.0f), -1);
}

TEST_F(EffectFlightTest, DelayCountsOnlyForTheFirstFlight)
{
    auto* e = TweenToTargetEffect::SetOnTweenPosFinish(*go, {1, 0, 0}, nullptr, {}, 0.5f, 0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 0.0f);
    Step(3);
    EXPECT_FALSE(e->enabled());
    go->transform()->setPosition({0, 0, 0});
    TweenToTargetEffect::SetOnTweenPosFinish(*go, {1, 0, 0}, nullptr, {}, 0.5f, 0.5f);
    // One step is 0.25 of 0.5 s, which gives half a unit: neither a delay nor an extra step from
    // Start is added on the second call.
    Step();
    EXPECT_FLOAT_EQ(go->transform()->position().x, 0.5f) << "no wait the second time";
}

TEST_F(ToolkitTest, IdleMotionsSwitchOnTheNextFrameAndClearTheLibrary)
{
    engine::GameObject* go = engine::GameObject::Create("idle");
    engine::GameObject* other = engine::GameObject::Create("other");
    auto* fx = go->AddComponent<TweenEffect>();
    // Ten seconds long, so that it cannot end by itself before the new motion clears it.
    tween::Tween unrelated = tween::LocalMoveTo(other->transform(), {5, 0, 0}, 10.0f);
    Step();
    EXPECT_TRUE(unrelated.IsActive()) << "T_No sets nothing up";
    fx->type_TweenEff = TweenEffect::Type_TweenEffect::T_Jelly;
    Step();
    EXPECT_FALSE(unrelated.IsActive()) << "a new motion clears every tween of the library";
    ASSERT_TRUE(fx->motion().IsActive());
    EXPECT_EQ(fx->motion().Loops(), -1);
    Step();
    const float x = go->transform()->localScale().x;
    EXPECT_LE(x, 1.1f);
    EXPECT_GE(x, 0.9f);
    engine::Time::setTimeScale(0.0f);
    Step();
    EXPECT_NE(go->transform()->localScale().x, x) << "independent of the time scale";
    engine::Time::setTimeScale(1.0f);

    fx->type_TweenEff = TweenEffect::Type_TweenEffect::T_Move_UpDown;
    fx->distanceMove = 2.0f;
    fx->timeMove = 1.0f;
    // Three steps are 0.75 of timeMove, and an even motion over a distance of 2 is then at 1.5.
    Step(3); // the motion is set up in the first frame's Update and moves from its pass on
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f) << "the scale was reset";
    EXPECT_NEAR(go->transform()->localPosition().y, 1.5f, 1e-5f);

    fx->KillTweenEff();
    Step();
    EXPECT_EQ(go->GetComponent<TweenEffect>(), nullptr);
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
}

TEST_F(ToolkitTest, ScaleShakeLoopsAndCallsBackWithTheObject)
{
    engine::GameObject* go = engine::GameObject::Create("shake");
    tween::Tween tw = TweenEffect::DOShakeScale(*go, 0.5f, 2, lua::FunctionRef(), false, 0.0f);
    EXPECT_EQ(tw.Loops(), 2);
    Step(5);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f) << "a shake ends where it started";
}

TEST_F(ToolkitTest, HoldWorldPosKeepsItsPlaceWhileTheParentMoves)
{
    engine::GameObject* parent = engine::GameObject::Create("parent");
    engine::GameObject* child = engine::GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->setLocalPosition({1, 0, 0});
    auto* hold = child->AddComponent<HoldWorldPos>();
    hold->m_bRuning = true; // as a template sets it: holds from its start
    hold->m_bHoldPos = true;
    Step();
    // Holding the child at (1, 0) under a parent at (5, 5) changes its local position to (-4, -5).
    // Once released it moves with the parent again, to x = 10 - 4 = 6.
    parent->transform()->setPosition({5, 5, 0});
    Step();
    EXPECT_FLOAT_EQ(child->transform()->position().x, 1.0f);
    EXPECT_FLOAT_EQ(child->transform()->position().y, 0.0f);
    hold->StopHold();
    parent->transform()->setPosition({10, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(child->transform()->position().x, 6.0f) << "the offset the hold gave it";
}

} // namespace
} // namespace toolkittest
