// Frame-by-frame timing of tweens: eased values, delays, loops, update modes and integer rounding.
#include "tween_fixture.h"

#include "platform/tween/tween.h"

#include <gmock/gmock.h>

#include <cmath>

namespace tweentest {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using tween::Ease;
using tween::LoopType;

// Plays tweens on the fixture's value in frames of 0.25 s; FloatTo takes the end value and the
// duration, and Frames collects the value after each frame. From 0 to 8 in one second is 2 a
// frame. The fifth frame shows that the value stays put once the tween is gone.
TEST_F(TweenTest, FloatTweenMovesOnEachPassAndCompletesOnItsLastFrame)
{
    tween::Tween tw = FloatTo(8.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(value, 0.0f) << "nothing moves before the first pass";
    EXPECT_THAT(Frames(5), ElementsAre(2.0f, 4.0f, 6.0f, 8.0f, 8.0f));
    EXPECT_FALSE(tw.IsActive()) << "auto-killed after completing";
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndZeroSelectsIt)
{
    FloatTo(1.0f, 1.0f);
    float withZero = 0;
    // The number 0 picks the default ease and not a linear one: OutQuad gives 1 - 0.5 * 0.5 = 0.75
    // at half time, linear would give 0.5.
    tween::To([&] { return withZero; }, [&](float v) { withZero = v; }, 1.0f, 1.0f).SetEase(0);
    Step(2);
    EXPECT_FLOAT_EQ(value, 0.75f); // OutQuad at 0.5
    EXPECT_FLOAT_EQ(withZero, 0.75f);
}

TEST_F(TweenTest, CurveEaseEvaluatesOverNormalisedTime)
{
    engine::AnimationCurve curve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.25f, 0.0f, 0.0f}};
    // The curve's value is used as the fraction of the way, even at the end. Its last key is 0.25,
    // so the tween completes at 4 * 0.25 = 1 and does not jump to its end value of 4.
    FloatTo(4.0f, 1.0f).SetEase(curve);
    EXPECT_THAT(Frames(4), ElementsAre(FloatEq(4.0f * curve.Evaluate(0.25f)), FloatEq(4.0f), FloatEq(4.0f * curve.Evaluate(0.75f)),
                                       FloatEq(1.0f)))
        << "the curve's own end value stands at the end";
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds)
{
    // After the first frame the delay has 0.25 s left, which the next frame uses up exactly. The
    // tween then starts from the 6 it finds, and the remaining 4 pass at 1 a frame. A start read
    // at creation would be 0 and would undo the change.
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(1);
    value = 6.0f; // changed during the delay
    EXPECT_THAT(Frames(4), ElementsAre(6.0f, 7.0f, 8.0f, 9.0f)) << "the frame the delay ends moves by the rest: 0";
}

TEST_F(TweenTest, DelayAndMovementFollowTheTimeScaleUnlessIndependent)
{
    float independent = 0;
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    tween::To([&] { return independent; }, [&](float v) { independent = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f)
        .SetUpdate(true);
    engine::Time::setTimeScale(0.5f);
    Step(3); // game time 0.375: 0.125 past the delay; real time 0.75: 0.5 past it
    EXPECT_FLOAT_EQ(value, 0.125f);
    EXPECT_FLOAT_EQ(independent, 0.5f);
    // The independent tween has played 0.5 s by now. Two more frames of real time, 0.5 s, bring it
    // to its end while the normal one stands still.
    engine::Time::setTimeScale(0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(value, 0.125f) << "a time scale of 0 stops a normal tween";
    EXPECT_FLOAT_EQ(independent, 1.0f);
}

TEST_F(TweenTest, FixedUpdateTweensMoveInFixedStepsOnly)
{
    // Two fixed steps fit exactly into a frame, and 0.125 has no rounding error in binary, so
    // eight steps in four frames add up to 1.
    engine::Time::setFixedDeltaTime(0.125f);
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(tween::UpdateType::Fixed);
    Step(1);
    EXPECT_FLOAT_EQ(value, 0.25f) << "two fixed steps of 0.125 in a frame of 0.25";
    Step(3);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

// One row of the loop table. The length of frames also sets how many frames are played, so a row
// that should show the value resting after the end needs one frame more than the loops take.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> frames; // value after each frame of 0.25 s, duration 0.5, 0 to 4, linear
    bool activeAfter;
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValuesFrameByFrame)
{
    const LoopCase& c = GetParam();
    int steps = 0;
    tween::Tween tw = FloatTo(4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    std::vector<float> got = Frames(static_cast<int>(c.frames.size()));
    EXPECT_EQ(got, c.frames);
    EXPECT_EQ(tw.IsActive(), c.activeAfter);
    // Rows that play once or endlessly are not counted. The count can equal the loops because a
    // loop lasts two frames, so no frame finishes more than one.
    if (c.loops > 1) EXPECT_EQ(steps, c.loops);
}

// On the frame that ends a loop, a restarting tween already shows the start of the next one, hence
// 2, 0, 2, 0; only its last loop stays at 4. Back and forth shows 4 at the turn, and an even
// number of loops ends at the start. Incremental moves the range on by 4 each loop: 4, 8, 12.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(LoopCase{"zero_plays_once", 0, LoopType::Restart, {2, 4, 4}, false},
                      LoopCase{"one_plays_once", 1, LoopType::Restart, {2, 4, 4}, false},
                      LoopCase{"restart", 3, LoopType::Restart, {2, 0, 2, 0, 2, 4, 4}, false},
                      LoopCase{"back_and_forth_even_ends_at_start", 2, LoopType::BackAndForth, {2, 4, 2, 0, 0}, false},
                      LoopCase{"back_and_forth_odd_ends_at_end", 3, LoopType::BackAndForth, {2, 4, 2, 0, 2, 4, 4}, false},
                      LoopCase{"incremental", 3, LoopType::Incremental, {2, 4, 6, 8, 10, 12, 12}, false},
                      LoopCase{"endless_restart", -1, LoopType::Restart, {2, 0, 2, 0, 2, 0, 2, 0}, true},
                      LoopCase{"endless_back_and_forth", -1, LoopType::BackAndForth, {2, 4, 2, 0, 2, 4, 2, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ALongFrameCrossesSeveralLoopsAndStepCompleteRunsOncePerPass)
{
    int steps = 0;
    // 0.25 s over loops of 0.1 s is 2.5 loops, so the value is 2.5 * 4 = 10. Two loops ended in
    // that frame, yet the callback runs once: code that counts loops by it would come up short on
    // long frames.
    FloatTo(4.0f, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    Step(1); // 0.25 s: two loops and a half
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    EXPECT_EQ(steps, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstPass)
{
    int completes = 0;
    // Without a duration all four loops collapse into the first pass, with a single completion.
    FloatTo(3.0f, 0.0f).SetLoops(4, LoopType::Restart).OnComplete([&] { ++completes; });
    Step(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);

    float endless = 0;
    // No finite number of zero-length loops fills a frame, so an endless tween may play just one
    // loop in each pass; otherwise the pass would not end. Three frames therefore count three
    // loops.
    tween::Tween tw = tween::To([&] { return endless; }, [&](float v) { endless = v; }, 5.0f, 0.0f).SetLoops(-1);
    Step(3);
    EXPECT_EQ(endless, 5.0f);
    EXPECT_TRUE(tw.IsActive()) << "an endless tween without duration plays a loop a pass and goes on";
    EXPECT_EQ(tw.CompletedLoops(), 3);
}

TEST_F(TweenTest, IntTweenRoundsToTheNearestWithHalvesAwayFromZero)
{
    // 2.5 becomes 3 and -2.5 becomes -3, where rounding halves to even would give 2 and -2. The
    // third value starts at the lowest int because the distance from there to INT32_MAX does not
    // fit in an int, so the interpolation has to run in a wider type.
    int up = 0, down = 0, wide = INT32_MIN;
    tween::To([&] { return up; }, [&](int v) { up = v; }, 5, 1.0f).SetEase(Ease::Linear);      // 1.25, 2.5, 3.75
    tween::To([&] { return down; }, [&](int v) { down = v; }, -5, 1.0f).SetEase(Ease::Linear); // -1.25, -2.5, ...
    tween::To([&] { return wide; }, [&](int v) { wide = v; }, INT32_MAX, 1.0f).SetEase(Ease::Linear);
    std::vector<int> ups, downs;
    for (int i = 0; i < 4; ++i) {
        Step(1);
        ups.push_back(up);
        downs.push_back(down);
        if (i == 1) EXPECT_EQ(wide, -1) << "the whole int range without overflow: -0.5 rounds to -1";
    }
    EXPECT_THAT(ups, ElementsAre(1, 3, 4, 5));
    EXPECT_THAT(downs, ElementsAre(-1, -3, -4, -5));
    EXPECT_EQ(wide, INT32_MAX);
}

// All components share one eased fraction. Half time is 0.5 for the linear vector, so -8 gives -4;
// InQuad makes it 0.25 for the colour, so green's 0.5 gives 0.125.
TEST_F(TweenTest, VectorAndColourTweensInterpolateEveryComponent)
{
    engine::Vector3 v{0, 0, 0};
    engine::Color c{0, 0, 0, 0};
    tween::To([&] { return v; }, [&](const engine::Vector3& x) { v = x; }, engine::Vector3{4, -8, 2}, 1.0f)
        .SetEase(Ease::Linear);
    tween::To([&] { return c; }, [&](const engine::Color& x) { c = x; }, engine::Color{1, 0.5f, 0.25f, 1}, 1.0f)
        .SetEase(Ease::InQuad);
    Step(2);
    EXPECT_FLOAT_EQ(v.x, 2);
    EXPECT_FLOAT_EQ(v.y, -4);
    EXPECT_FLOAT_EQ(v.z, 1);
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.125f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST_F(TweenTest, QuaternionTweenTakesTheShortestWay)
{
    engine::Quaternion q = engine::Quaternion::Euler(0, 0, 170);
    // From 170 to -170 is 20 degrees by way of 180 and 340 by way of 0, so the middle of the short
    // way is 180.
    tween::To([&] { return q; }, [&](const engine::Quaternion& x) { q = x; }, engine::Quaternion::Euler(0, 0, -170), 1.0f)
        .SetEase(Ease::Linear);
    Step(2);
    EXPECT_NEAR(engine::Quaternion::Angle(q, engine::Quaternion::Euler(0, 0, 180)), 0.0f, 0.05f)
        << "through 180, not through 0";
}

TEST_F(TweenTest, FromAndRelativeStartValues)
{
    value = 100;
    // The given start replaces the current 100 altogether: from 2 to 10, half way is 6.
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).From(2.0f);
    EXPECT_EQ(value, 2.0f) << "From sets the start at once";
    Step(2);
    EXPECT_FLOAT_EQ(value, 6.0f);

    float rel = 5;
    tween::To([&] { return rel; }, [&](float v) { rel = v; }, 4.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    Step(4);
    EXPECT_FLOAT_EQ(rel, 9.0f);
}

TEST_F(TweenTest, ChangingTheStartOfARunningTween)
{
    tween::Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // The time already played is kept. After the next frame 0.75 s have passed, so the value is 6
    // + 0.75 * (10 - 6) = 9.
    tw.ChangeStartValue(6.0f);
    Step(1);
    EXPECT_FLOAT_EQ(value, 9.0f) << "0.75 of the way from the new start";
    tw.ChangeStartValue(0.0f, 2.0f);
    Step(1);
    EXPECT_FLOAT_EQ(value, 5.0f) << "a new duration: one second into two";
    // Emptied first, so that the message found below can come from nothing but the next call. The
    // tween is still running, one second into two, so the refusal is about the type of the start
    // and not about a finished tween.
    capture.clear();
    tw.ChangeStartValue(engine::Vector3{1, 2, 3});
    EXPECT_TRUE(capture.logged("does not match")) << "a start of another type is refused";
}

} // namespace
} // namespace tweentest
