/*
 * Checks how an animation curve turns a time into a value and how its key list is edited. Between
 * two keys the value follows a cubic Hermite segment built from both key values, the left key's
 * out tangent and the right key's in tangent; outside the keys, separate wrap modes for the early
 * and late side map the time back into range. Evaluation relies on keys being sorted with distinct
 * times, which the editing calls and the constructor maintain.
 */
#include "platform/tests/math_test_util.h"

#include <limits>
#include <stdexcept>

using namespace engine;

TEST(CurveTest, LinearAndEaseInOutKnownValues)
{
    // The arguments are start time, start value, end time, end value. The slope here is 20 / 2 =
    // 10 per unit, so time 1.5 gives 15.
    AnimationCurve lin = AnimationCurve::Linear(1, 10, 3, 30);
    struct Case { float t, v; };
    for (const Case& c : {Case{1, 10}, Case{1.5f, 15}, Case{2, 20}, Case{2.9f, 29}, Case{3, 30}})
        EXPECT_NEAR(lin.Evaluate(c.t), c.v, 1e-4f) << c.t;

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 1);
    // Flat tangents: smoothstep 3s^2 - 2s^3.
    for (const Case& c : {Case{0, 0}, Case{0.5f, 0.15625f}, Case{1, 0.5f}, Case{1.5f, 0.84375f}, Case{2, 1}})
        EXPECT_NEAR(ease.Evaluate(c.t), c.v, 1e-6f) << c.t;

    AnimationCurve flat = AnimationCurve::Constant(0, 5, 7);
    EXPECT_EQ(flat.Evaluate(2.2f), 7.0f);
    // Equal start and end times would put two keys at one time, so a single key results.
    EXPECT_EQ(AnimationCurve::Linear(2, 4, 2, 8).length(), 1);
}

TEST(CurveTest, HermiteSegmentsHitKeysAndUseTangents)
{
    // Each key lists time, value, in tangent and out tangent.
    AnimationCurve c{{0, 0, 0, 2}, {1, 1, -1, 0}, {3, -1, 0, 0}};
    EXPECT_EQ(c.Evaluate(0), 0.0f);
    EXPECT_EQ(c.Evaluate(1), 1.0f);
    EXPECT_EQ(c.Evaluate(3), -1.0f);
    // s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; dt = 1.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f + 0.125f * 2.0f + 0.125f * 1.0f, 1e-6f);
    // Second segment with flat tangents, dt = 2, midpoint.
    EXPECT_NEAR(c.Evaluate(2.0f), 0.0f, 1e-6f);
    // The slope leaving the first key matches its out tangent.
    EXPECT_NEAR((c.Evaluate(1e-3f) - c.Evaluate(0)) / 1e-3f, 2.0f, 1e-2f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent on either side of a segment turns it into a step that holds the left
    // value until the next key. The first segment is stepped by its left key's out tangent, the
    // second by its right key's in tangent.
    AnimationCurve step{{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 3, inf, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
    EXPECT_EQ(step.Evaluate(2.0f), 3.0f);
}

TEST(CurveTest, WrapModes)
{
    AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 2); // value = t - 1 on [1, 3]
    struct Case { WrapMode mode; float t, v; };
    // The range is 2 long and starts at 1. Loop at 6.25 is 5.25 past the start, which leaves 1.25
    // after whole laps. PingPong repeats every 4, so 3.5 is 2.5 past the start and is mirrored to
    // 4 - 2.5 = 1.5.
    const Case post[] = {{WrapMode::Clamp, 5, 2},      {WrapMode::Once, 10, 2},        {WrapMode::ClampForever, 4, 2},
                         {WrapMode::Default, 4, 2},    {WrapMode::Loop, 3.5f, 0.5f},   {WrapMode::Loop, 6.25f, 1.25f},
                         {WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::PingPong, 5.5f, 0.5f}, {WrapMode::PingPong, 7, 2}};
    for (const auto& k : post) {
        c.postWrapMode = k.mode;
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << static_cast<int>(k.mode) << " at " << k.t;
        EXPECT_NEAR(c.Evaluate(0.5f), 0.0f, 1e-6f); // pre side still clamps
    }
    // The loop above ends in PingPong, under which time 9 would give 0; the late side must clamp
    // again for the checks of 2 below.
    c.postWrapMode = WrapMode::Clamp;
    // Times before the start wrap backwards: Loop at 0.5 is half a unit early, so it reads half a
    // unit before the end, 1.5. PingPong mirrors at the start and gives 0.5.
    const Case pre[] = {{WrapMode::Clamp, -3, 0}, {WrapMode::Loop, 0.5f, 1.5f}, {WrapMode::Loop, -2, 1},
                        {WrapMode::PingPong, 0.5f, 0.5f}, {WrapMode::PingPong, -2.5f, 0.5f}, {WrapMode::PingPong, -0.5f, 1.5f}};
    for (const auto& k : pre) {
        c.preWrapMode = k.mode;
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << static_cast<int>(k.mode) << " at " << k.t;
        EXPECT_NEAR(c.Evaluate(9), 2.0f, 1e-6f);
    }
}

TEST(CurveTest, KeyEditingKeepsTimeOrder)
{
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(3), 0.0f);
    // AddKey returns the index at which the key landed, or -1 when its time is already in use; the
    // existing key then keeps its value.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.Evaluate(-5), 20.0f); // one key: constant
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(3, 30), 3);
    EXPECT_EQ(c.AddKey(1, 99), -1); // time taken
    EXPECT_EQ(c.length(), 4);
    EXPECT_EQ(c[1].value, 10.0f);

    // The returned index is counted after the move: times 0, 1, 2, 3 become 1, 2, 2.5, 3, so the
    // moved key sits at 2. Indices held from before a move may point at other keys.
    EXPECT_EQ(c.MoveKey(0, Keyframe{2.5f, 25}), 2);
    EXPECT_EQ(c[0].time, 1.0f);
    EXPECT_EQ(c[2].value, 25.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe{3, 0}), -1); // would collide: unchanged
    EXPECT_EQ(c.length(), 4);
    EXPECT_EQ(c[0].value, 10.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe{1, 11}), 0); // same time is fine
    EXPECT_EQ(c[0].value, 11.0f);

    c.RemoveKey(1);
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].time, 2.5f);
    EXPECT_THROW(c.RemoveKey(3), std::out_of_range);
    EXPECT_THROW(c.MoveKey(-1, Keyframe{}), std::out_of_range);
    EXPECT_THROW(c[7], std::out_of_range);

    AnimationCurve unsorted{{5, 1}, {1, 2}, {3, 3}};
    EXPECT_EQ(unsorted[0].time, 1.0f);
    EXPECT_EQ(unsorted[2].time, 5.0f);
}
