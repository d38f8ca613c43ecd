/*
 * Tests the float and integer vector types: tolerant equality, normalizing, angles, projections,
 * motion helpers, conversions and text output. EXPECT_EQ on float vectors goes through their ==,
 * which accepts a distance of about 1e-5, so it is not a bitwise check; Near3 is used where a
 * different tolerance is wanted. Particular attention goes to degenerate input such as zero,
 * parallel or opposite vectors, and to integer overflow.
 */
#include "platform/tests/math_test_util.h"

#include <fmt/format.h>

#include <stdexcept>

using namespace engine;
using engine::testing::Near3;

TEST(VectorTest, EqualityUsesSquaredDistanceTolerance)
{
    Vector3 a{1.0f, 2.0f, 3.0f};
    // Equal means a squared distance below 1e-10. An offset of 5e-6 squares to 2.5e-11 and passes,
    // while 2e-5 squares to 4e-10 and does not.
    EXPECT_TRUE(a == (Vector3{1.0f + 5e-6f, 2.0f, 3.0f}));
    EXPECT_TRUE(a != (Vector3{1.0f + 2e-5f, 2.0f, 3.0f}));
    // The tolerance is on the distance, not per component: 3 * (6e-6)^2 > 1e-10.
    EXPECT_TRUE(a != (Vector3{1.0f + 6e-6f, 2.0f + 6e-6f, 3.0f + 6e-6f}));
    EXPECT_TRUE((Vector2{0.0f, 0.0f}) == (Vector2{9e-6f, 0.0f}));
    EXPECT_TRUE((Vector2{0.0f, 0.0f}) != (Vector2{1.1e-5f, 0.0f}));
    EXPECT_TRUE((Vector4{0, 0, 0, 0}) == (Vector4{0, 0, 0, 9e-6f}));
    EXPECT_TRUE((Vector4{0, 0, 0, 0}) != (Vector4{0, 0, 0, 1.1e-5f}));
}

TEST(VectorTest, NormalizedOfTinyVectorsIsZero)
{
    // Because == is tolerant, the input itself would also compare equal to zero; what this rules
    // out is a result scaled up to (1, 0, 0).
    EXPECT_EQ((Vector3{1e-6f, 0.0f, 0.0f}).normalized(), Vector3::zero());
    EXPECT_EQ((Vector3{1e-5f, 0.0f, 0.0f}).normalized(), Vector3::zero()); // <= 1e-5 counts as zero
    // Just above the limit the vector is scaled to full unit length; there is no gradual fade.
    Vector3 small = Vector3{2e-5f, 0.0f, 0.0f}.normalized();
    EXPECT_FLOAT_EQ(small.x, 1.0f);
    EXPECT_EQ((Vector2{0.0f, 5e-6f}).normalized(), Vector2::zero());
    Vector3 v{3.0f, 0.0f, -4.0f};
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, -0.8f);
    EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
}

TEST(VectorTest, AngleAndSignedAngle)
{
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::up(), Vector3{0.0f, 5.0f, 5.0f}), 45.0f);
    EXPECT_EQ(Vector3::Angle(Vector3{1e-16f, 0, 0}, Vector3::up()), 0.0f); // guarded, not NaN
    // This cutoff is far lower than the one in normalized(): a length of 1e-8 still has a
    // direction here but would normalize to zero.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3{1e-8f, 0, 0}, Vector3::up()), 90.0f);   // small but usable
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Left-handed, y up: turning from forward to right is positive about up.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    // The sign depends on the axis, so turning the axis over turns the sign.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
    // In 2D, turning from +x towards +y is positive.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2{1, 1}, Vector2{-1, 1}), 90.0f);
}

TEST(VectorTest, CrossFollowsTheUsualFormula)
{
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::up()), Vector3::left());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // The components are 2 * 6 - 3 * 5, 3 * 4 - 1 * 6 and 1 * 5 - 2 * 4.
    EXPECT_EQ(Vector3::Cross(Vector3{1, 2, 3}, Vector3{4, 5, 6}), (Vector3{-3, 6, -3}));
}

TEST(VectorTest, ProjectionsAndReflection)
{
    Vector3 v{3.0f, 4.0f, 5.0f};
    // The target need not be unit length: the dot product 40 over the squared length 100, times
    // 10, gives 4.
    EXPECT_EQ(Vector3::Project(v, Vector3{0, 10, 0}), (Vector3{0, 4, 0}));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3{0, 10, 0}), (Vector3{3, 0, 5}));
    // With nothing to project on, the projection is zero, so ProjectOnPlane below keeps the whole
    // vector.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    EXPECT_EQ(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector2::Reflect(Vector2{1, -2}, Vector2::up()), (Vector2{1, 2}));
    EXPECT_EQ((Vector4::Project(Vector4{1, 2, 3, 4}, Vector4{0, 0, 0, 2})), (Vector4{0, 0, 0, 4}));
}

TEST(VectorTest, MoveTowardsAndClampMagnitude)
{
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3{10, 0, 0}, 3.0f), (Vector3{3, 0, 0}));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3{10, 0, 0}, 30.0f), (Vector3{10, 0, 0}));
    // A negative step moves away from the target, and the distance to it does not limit the move.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3{10, 0, 0}, -2.0f), (Vector3{-2, 0, 0}));
    // Already at the target the distance is zero, so dividing by it must be avoided.
    EXPECT_EQ(Vector2::MoveTowards(Vector2{1, 1}, Vector2{1, 1}, 0.0f), (Vector2{1, 1}));
    // The length 10 is cut to 5, which halves each component; the next vector has length 1 and
    // stays as it is.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 6, 8}, 5.0f), (Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 0.6f, 0.8f}, 5.0f), (Vector3{0, 0.6f, 0.8f}));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2{3, 4}, 1.0f), (Vector2{0.6f, 0.8f}));
}

TEST(VectorTest, SlerpInterpolatesDirectionAndLength)
{
    // Length and direction are blended apart: halfway between 1 and 3 is 2, at 45 degrees, so x
    // and z are 2 / sqrt(2) = 1.414.
    Vector3 mid = Vector3::Slerp(Vector3::right(), Vector3::forward() * 3.0f, 0.5f);
    EXPECT_TRUE(Near3(mid, Vector3{1.41421356f, 0.0f, 1.41421356f}, 1e-5f));
    EXPECT_TRUE(Near3(Vector3::Slerp(Vector3::right(), Vector3::forward(), 2.0f), Vector3::forward(), 1e-6f));
    // Going on to t = 2 doubles the 90 degree turn, which ends at left.
    EXPECT_TRUE(Near3(Vector3::SlerpUnclamped(Vector3::right(), Vector3::forward(), 2.0f), Vector3::left(), 1e-5f));
    // Opposite directions still turn through a perpendicular, keeping unit length.
    Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right()), 0.0f, 1e-5f);
    // A zero end falls back to a straight lerp.
    EXPECT_TRUE(Near3(Vector3::Slerp(Vector3::zero(), Vector3{0, 0, 4}, 0.25f), Vector3{0, 0, 1}, 1e-6f));
}

TEST(VectorTest, RotateTowardsLimitsTurnAndLengthChange)
{
    // The two limits act separately. The turn stops at 30 degrees, given in radians, and the
    // length goes from 1 towards 5 but may change by 1, so it ends at 2.
    Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 5.0f, 30.0f * Mathf::Deg2Rad, 1.0f);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward()), 30.0f, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 2.0f, 1e-5f);
    EXPECT_GT(r.x, 0.0f);
    Vector3 done = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10.0f, 10.0f);
    EXPECT_TRUE(Near3(done, Vector3::right(), 1e-6f));
    // Negative turns away, never past the opposite direction.
    Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -10.0f, 0.0f);
    EXPECT_TRUE(Near3(away, Vector3::left(), 1e-5f));
}

TEST(VectorTest, OrthoNormalizeBuildsPerpendicularUnitAxes)
{
    // Arguments are changed in place and earlier ones win: n is only scaled, t loses its part
    // along n and becomes (1, 0, 0), and b loses both parts and becomes (0, 0, 1).
    Vector3 n{0, 2, 0}, t{1, 1, 0}, b{1, 1, 1};
    Vector3::OrthoNormalize(n, t, b);
    EXPECT_EQ(n, Vector3::up());
    EXPECT_EQ(t, Vector3::right());
    EXPECT_EQ(b, Vector3::forward());
    // Removing the part along n2 leaves nothing of t2, so some perpendicular is picked. Which one
    // is left open; only length and right angle are checked.
    Vector3 n2{0, 0, 3}, t2{0, 0, 7}; // parallel tangent
    Vector3::OrthoNormalize(n2, t2);
    EXPECT_NEAR(t2.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(n2, t2), 0.0f, 1e-6f);
}

TEST(VectorTest, SmoothDampConverges)
{
    Vector3 pos = Vector3::zero(), vel = Vector3::zero();
    const Vector3 target{3, -4, 12};
    // vel carries the speed from one call to the next and must be kept between them. The 300 steps
    // make 5 seconds, twenty times the smoothing time, enough to settle on the target.
    for (int i = 0; i < 300; ++i) pos = Vector3::SmoothDamp(pos, target, vel, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_EQ(pos, target);
    Vector2 p2 = Vector2::zero(), v2 = Vector2::zero();
    // At a top speed of 2, a step of 0.1 seconds covers at most 0.2, so the bound leaves a little
    // slack.
    p2 = Vector2::SmoothDamp(p2, Vector2{10, 0}, v2, 0.5f, 2.0f, 0.1f);
    EXPECT_GT(p2.x, 0.0f);
    EXPECT_LT(p2.x, 0.25f);
}

TEST(VectorTest, ConstantsOperatorsAndIndexer)
{
    EXPECT_EQ(Vector3::forward(), (Vector3{0, 0, 1}));
    EXPECT_EQ(Vector3::left(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(Vector2::down(), (Vector2{0, -1}));
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v * 2.0f - Vector3::one(), (Vector3{1, 3, 5}));
    EXPECT_EQ(-v / 2.0f, (Vector3{-0.5f, -1, -1.5f}));
    EXPECT_EQ(Vector3::Scale(v, Vector3{2, 0, -1}), (Vector3{2, 0, -3}));
    // Multiplying two Vector2 works per component and is not a dot product.
    EXPECT_EQ((Vector2{2, 3} * Vector2{4, 5}), (Vector2{8, 15}));
    v[1] = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW((Vector2{}[-1]), std::out_of_range);
    EXPECT_EQ(Vector3::Min(Vector3{1, 5, -2}, Vector3{3, 0, -1}), (Vector3{1, 0, -2}));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3{1, 1, 1}, Vector3{1, 4, 5}), 5.0f);
    // Conversions between kinds.
    EXPECT_EQ(Vector3(Vector2{1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(Vector2(Vector4{1, 2, 3, 4}), (Vector2{1, 2}));
    EXPECT_EQ(Vector4(Vector3{1, 2, 3}), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(Vector3(Vector3Int{1, -2, 3}), (Vector3{1, -2, 3}));
    // Halves round to the even neighbour, so 2.5 becomes 2 and not 3.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2{2.5f, -1.6f}), (Vector2Int{2, -2}));
    // Floor goes towards minus infinity, so -1.2 becomes -2, while the ceiling below gives -1.
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3{2.5f, -1.2f, 0}), (Vector3Int{2, -2, 0}));
    EXPECT_EQ(Vector3Int::CeilToInt(Vector3{2.1f, -1.2f, 0}), (Vector3Int{3, -1, 0}));
}

TEST(VectorTest, IntegerVectorsWrapAndRejectDivisionByZero)
{
    Vector2Int a{INT32_MAX, 5};
    // Overflow wraps round to INT32_MIN; plain signed addition would be undefined here.
    EXPECT_EQ(a + Vector2Int::one(), (Vector2Int{INT32_MIN, 6}));
    // Integer division drops the fraction towards zero, so -7 / 2 is -3, not -4.
    EXPECT_EQ((Vector3Int{7, -7, 9}) / 2, (Vector3Int{3, -3, 4}));
    // The true quotient 2147483648 does not fit an int, so it wraps back to INT32_MIN.
    EXPECT_EQ((Vector2Int{INT32_MIN, 4}) / -1, (Vector2Int{INT32_MIN, -4}));
    EXPECT_THROW((Vector2Int{1, 1}) / 0, std::domain_error);
    EXPECT_THROW((Vector3Int{1, 1, 1}) / 0, std::domain_error);
    EXPECT_FLOAT_EQ((Vector2Int{3, 4}).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ((Vector3Int{100000, 0, 0}).magnitude(), 100000.0f); // squares overflow int
    // The difference itself overflows an int, so it has to be taken in a wider type before
    // squaring.
    EXPECT_FLOAT_EQ(Vector3Int::Distance(Vector3Int{INT32_MIN, 0, 0}, Vector3Int{INT32_MAX, 0, 0}), 4294967295.0f);
    Vector3Int c{5, -5, 0};
    c.Clamp(Vector3Int{-1, -1, -1}, Vector3Int{1, 1, 1});
    EXPECT_EQ(c, (Vector3Int{1, -1, 0}));
}

TEST(VectorTest, ToStringAndFormatter)
{
    Vector3 v{1.0f, 2.5f, -3.14159f};
    EXPECT_EQ(v.ToString(), "(1.00, 2.50, -3.14)");
    EXPECT_EQ(v.ToString("F3"), "(1.000, 2.500, -3.142)");
    // With no decimals 2.5 prints as 2, since the tie goes to the even digit.
    EXPECT_EQ(v.ToString("F0"), "(1, 2, -3)");
    // Both spellings are accepted: F with a digit count, or a printf-like precision such as .1f.
    EXPECT_EQ(v.ToString(".1f"), "(1.0, 2.5, -3.1)");
    EXPECT_EQ(fmt::format("{}", v), "(1.00, 2.50, -3.14)");
    EXPECT_EQ(fmt::format("{:F1}", Vector2{0.26f, 10}), "(0.3, 10.0)");
    EXPECT_EQ(fmt::format("{}", Vector4{1, 2, 3, 4}), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(fmt::format("{}", Vector3Int{1, -2, 3}), "(1, -2, 3)");
    // An unknown format throws instead of falling back to the default two decimals.
    EXPECT_THROW(v.ToString("Fx"), std::invalid_argument);
    EXPECT_THROW(v.ToString("q"), std::invalid_argument);
}
