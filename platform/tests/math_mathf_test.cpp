/*
 * Checks the scalar maths helpers: rounding, saturating and wrapping integers, tolerant
 * comparison, angles, interpolation, damping, powers of two, sRGB curves and noise. Many cases sit
 * on the borders where such functions usually differ, such as exact halves, NaN, the ends of the
 * int range, equal interpolation ends and a zero time step. Most helpers depend on their arguments
 * alone; damping is the exception, since it carries a velocity from call to call through a
 * reference.
 */
#include "platform/tests/math_test_util.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace engine;

TEST(MathfTest, RoundHalvesToEven)
{
    struct Case { float in, out; };
    // Exact halves go to the even neighbour, so 0.5 and 2.5 both round down, while the floats just
    // beside 2.5 round normally. At 8388609 floats have no fraction bits left, so adding 0.5 and
    // flooring would give 8388610. The check on -0.5 does not see the sign of zero, since -0
    // equals 0.
    const Case cases[] = {{0.5f, 0.0f}, {1.5f, 2.0f}, {2.5f, 2.0f}, {-0.5f, -0.0f}, {-1.5f, -2.0f}, {-2.5f, -2.0f},
                          {2.4999998f, 2.0f}, {2.5000002f, 3.0f}, {-3.7f, -4.0f}, {8388609.0f, 8388609.0f}};
    for (const auto& c : cases) EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-3.5f), -4);
    EXPECT_EQ(Mathf::FloorToInt(-0.1f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.9f), 0);
    // A value beyond the int range stops at its end, because converting it directly is undefined
    // in C++.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int32_t>::max());
}

TEST(MathfTest, SaturateToIntAndWrapping)
{
    EXPECT_EQ(Mathf::SaturateToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::SaturateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::SaturateToInt(Mathf::Infinity), INT32_MAX);
    EXPECT_EQ(Mathf::SaturateToInt(-Mathf::Infinity), INT32_MIN);
    EXPECT_EQ(Mathf::SaturateToInt(3e9), INT32_MAX);
    EXPECT_EQ(Mathf::SaturateToInt(-3e9), INT32_MIN);
    // The fraction is cut toward zero, and values a fraction past either limit stay at that limit.
    EXPECT_EQ(Mathf::SaturateToInt(2147483647.9), INT32_MAX);
    EXPECT_EQ(Mathf::SaturateToInt(-2147483648.9), INT32_MIN);
    EXPECT_EQ(Mathf::SaturateToInt(-7.9f), -7);
    EXPECT_EQ(Mathf::SaturateToInt(7.9), 7);

    // Signed overflow is undefined in C++, so these helpers give the two's complement result
    // explicitly. 65536 squared is 2 to the 32nd, whose low 32 bits are all 0.
    EXPECT_EQ(Mathf::WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(Mathf::WrapSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(Mathf::WrapMul(65536, 65536), 0);
    EXPECT_EQ(Mathf::WrapMul(-3, 7), -21);
    // The lowest int has no positive counterpart in 32 bits, so it comes back negative.
    EXPECT_EQ(Mathf::Abs(INT32_MIN), INT32_MIN);
}

TEST(MathfTest, ApproximatelyUsesRelativeAndAbsoluteTolerance)
{
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the inputs: a gap of 0.5 passes at a million, while 0.00001 fails
    // near one. Next to zero only a tiny absolute allowance is left, so 1e-30 already counts as
    // different.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 4.0f));
}

TEST(MathfTest, AnglesWrapAndTakeShortestPath)
{
    // The raw difference is 340, and going 20 backwards is shorter. Exactly half a turn, as with
    // 540, is reported as positive 180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    // The result is not folded back into one turn: from 350 the short way is 20 up, and half of
    // that gives 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The remaining 20 degrees are less than the allowed 50, so the target comes back exactly as
    // passed, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
    // Repeat stays at or above 0 for negative input, unlike the C++ remainder, and the length
    // itself maps to 0.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 2.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-0.5f, 2.0f), 0.5f);
}

TEST(MathfTest, InterpolationClampsWhereItShould)
{
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    // Equal ends would divide by zero, so 0 is returned.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.5f), 0.0f);
    // Reversed ends work as well: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 1.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 1, 3), 1);
    EXPECT_FLOAT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    // An empty list gives 0 instead of failing.
    EXPECT_FLOAT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    // Zero counts as positive, so Sign returns 1 or -1 in these cases and not 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(MathfTest, SmoothDampReachesTargetWithoutOvershoot)
{
    float value = 0.0f, velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 200; ++i) {
        // The velocity is read and updated by each call, so one variable must stay with one moving
        // value. The 200 frames cover about 3.3 seconds, some eleven times the smoothing time,
        // which is enough to settle within 0.001.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // maxSpeed caps the step: at most maxSpeed * dt per frame once moving.
    value = 0.0f;
    // The velocity left from the first run must be cleared, or it would push the new one.
    velocity = 0.0f;
    for (int i = 0; i < 10; ++i) value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 1.0f, 0.1f);
    // Ten steps of 0.1 seconds at a top speed of 1 allow a travel of about 1, far short of the
    // target at 100.
    EXPECT_LT(value, 1.5f);

    // Already at the target with no time step: stays put at rest (no NaN velocity).
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 4.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 0.0f);

    float angleVelocity = 0.0f;
    float angle = Mathf::SmoothDampAngle(350.0f, 10.0f, angleVelocity, 0.2f, Mathf::Infinity, 0.05f);
    // The short way from 350 to 10 leads up through 360, so the angle must grow; damping the plain
    // numbers would go down.
    EXPECT_GT(angle, 350.0f);
}

TEST(MathfTest, PowersOfTwo)
{
    struct Case { int in, next, closest; bool isPow; };
    // A tie goes to the larger power: 3 lies midway between 2 and 4 and gives 4, and 6 gives 8.
    // Zero and negative input give 0 and are not powers of two.
    const Case cases[] = {{0, 0, 0, false},   {1, 1, 1, true},    {2, 2, 2, true},      {3, 4, 4, false},
                          {5, 8, 4, false},   {6, 8, 8, false},   {7, 8, 8, false},     {1000, 1024, 1024, false},
                          {-4, 0, 0, false},  {1 << 30, 1 << 30, 1 << 30, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPow) << c.in;
    }
    // The nearest power would be 2 to the 31st, which does not fit an int, so the largest that
    // fits is returned. Asking for the next power above 2 to the 30th has no answer and throws.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(INT32_MAX), 1 << 30);
    EXPECT_THROW(Mathf::NextPowerOfTwo((1 << 30) + 1), std::out_of_range);
}

TEST(MathfTest, SrgbCurves)
{
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    // Dark values lie on the straight part of the sRGB curve, which is a division by 12.92 and not
    // a power.
    EXPECT_FLOAT_EQ(Mathf::GammaToLinearSpace(0.02f), 0.02f / 12.92f);
    EXPECT_FLOAT_EQ(Mathf::GammaToLinearSpace(1.0f), 1.0f);
    for (float v = 0.0f; v <= 1.0f; v += 0.05f)
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 2e-6f) << v;
}

TEST(MathfTest, PerlinNoiseIsDeterministicSmoothAndBounded)
{
    // Gradient noise is zero wherever both coordinates are whole numbers, and shifting the range
    // to 0 to 1 turns that into 0.5.
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f); // lattice points
    EXPECT_EQ(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f, 2.7f));
    float lo = 1.0f, hi = 0.0f;
    for (int i = -200; i < 200; ++i) {
        for (int j = -50; j < 50; ++j) {
            // The uneven steps fall on many different positions inside the cells, negative ones
            // included; whole steps would read 0.5 everywhere.
            float x = i * 0.173f, y = j * 0.291f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = Mathf::Min(lo, n);
            hi = Mathf::Max(hi, n);
            // Continuous: a tiny step moves the value only a little.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 1e-2f);
        }
    }
    // The bounds alone would also hold for a constant, so the 40000 samples must spread well to
    // both sides of 0.5.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // The lattice repeats every 256 cells.
    EXPECT_NEAR(Mathf::PerlinNoise(0.37f + 256.0f, 0.61f), Mathf::PerlinNoise(0.37f, 0.61f), 1e-4f);
}
