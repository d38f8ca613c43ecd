/*
 * Fixes the rotation conventions of Quaternion: axis order and direction of turn, the range of
 * angles read back, and what degenerate input returns. Most checks compare rotations with
 * SameRotation or rotated vectors with Near3, not raw components, because q and -q turn vectors
 * alike and several Euler triples can name one rotation. Where == is used on quaternions, its
 * tolerance is the dot product threshold tested in InverseAngleAndEquality. Angles are in degrees
 * throughout.
 */
#include "platform/tests/math_test_util.h"

using namespace engine;
using engine::testing::Near3;
using engine::testing::SameAngle;
using engine::testing::SameRotation;

TEST(QuaternionTest, EulerAppliesZThenXThenY)
{
    // Z then X done by hand equals the combined Euler rotation.
    Quaternion z90 = Quaternion::Euler(0, 0, 90);
    Quaternion x90 = Quaternion::Euler(90, 0, 0);
    Vector3 v{1.0f, 2.0f, 3.0f};
    // The right factor acts first. z90 takes (1, 2, 3) to (-2, 1, 3) and x90 takes that to (-2,
    // -3, 1); the other order ends at (3, 1, 2).
    Vector3 stepwise = x90 * (z90 * v);
    EXPECT_TRUE(Near3(Quaternion::Euler(90, 0, 90) * v, stepwise, 1e-5f));
    // And the reverse order is a different rotation.
    EXPECT_FALSE(Near3(z90 * (x90 * v), stepwise, 1e-2f));

    // Full order with all three axes.
    Quaternion q = Quaternion::Euler(30, 50, 70);
    // Read from right to left this is z, then x, then y, about the fixed axes.
    Quaternion manual = Quaternion::AngleAxis(50, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(70, Vector3::forward());
    EXPECT_TRUE(SameRotation(q, manual, 1e-3f));
    EXPECT_TRUE(Near3(q * v, manual * v, 1e-5f));
}

TEST(QuaternionTest, RotatesVectorsInTheLeftHandedFrame)
{
    // Positive y turns forward to the right; positive x tips forward down; positive z turns right to up.
    EXPECT_TRUE(Near3(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-6f));
    EXPECT_TRUE(Near3(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), 1e-6f));
    EXPECT_TRUE(Near3(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), 1e-6f));
    // Half a turn about y negates x and z and leaves y alone.
    EXPECT_TRUE(Near3(Quaternion::AngleAxis(180, Vector3::up()) * Vector3{1, 2, 3}, Vector3{-1, 2, -3}, 1e-5f));
    EXPECT_TRUE(Near3(Quaternion::identity() * Vector3{1, 2, 3}, Vector3{1, 2, 3}, 0.0f));
    // Product order: (a * b) * v == a * (b * v).
    Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 5, 60);
    EXPECT_TRUE(Near3((a * b) * Vector3{1, -2, 0.5f}, a * (b * Vector3{1, -2, 0.5f}), 1e-5f));
}

TEST(QuaternionTest, EulerRoundTripOverAngleTable)
{
    // These x angles stay within 90 degrees of level, either 0 to 90 or 270 to 360, where the
    // decomposition gives back the same triple it was built from.
    const Vector3 canonical[] = {{0, 0, 0},     {10, 20, 30},  {45, 0, 0},    {0, 45, 0},   {0, 0, 45},
                                 {89, 10, 20},  {300, 200, 10}, {271, 359, 1}, {30, 180, 270}, {5, 350, 355},
                                 {60, 90, 120}, {330, 45, 300}};
    for (const Vector3& e : canonical) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_TRUE(SameAngle(back.x, e.x) && SameAngle(back.y, e.y) && SameAngle(back.z, e.z))
            << e.ToString() << " -> " << back.ToString("F4");
        // The upper bound is strict on purpose: a tiny negative angle plus 360 rounds to exactly
        // 360 in float and still has to come back as 0.
        for (float c : {back.x, back.y, back.z}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, 360.0f);
        }
    }
    // Outside the canonical x range the result is another triple for the same rotation.
    const Vector3 other[] = {{120, 30, 40}, {180, 0, 0}, {-100, 10, 10}, {500, -720, 33}};
    for (const Vector3& e : other) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back.ToString();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << e.ToString() << " -> " << back.ToString("F4");
    }
}

TEST(QuaternionTest, EulerAnglesAtTheGimbalPoles)
{
    // At x = 90 only y - z matters, at x = 270 only y + z; z is reported as 0.
    struct Case { Vector3 in; Vector3 out; };
    // At x = 90, (90, 30, 20) folds into y = 30 - 20 = 10, and (90, 0, 45) into -45, which reads
    // as 315. At x = 270 the sum counts: 30 + 20 = 50.
    const Case cases[] = {{{90, 30, 0}, {90, 30, 0}},   {{90, 30, 20}, {90, 10, 0}}, {{90, 0, 45}, {90, 315, 0}},
                          {{270, 30, 0}, {270, 30, 0}}, {{270, 30, 20}, {270, 50, 0}}, {{-90, 100, 0}, {270, 100, 0}}};
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 back = q.eulerAngles();
        EXPECT_TRUE(SameAngle(back.x, c.out.x, 1e-2f) && SameAngle(back.y, c.out.y, 1e-2f) &&
                    SameAngle(back.z, c.out.z, 1e-2f))
            << c.in.ToString() << " -> " << back.ToString("F4");
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 1e-2f));
    }
    // Just off the pole the decomposition still reproduces the rotation.
    for (float x : {89.99f, 89.9f, 270.01f, 270.1f}) {
        Quaternion q = Quaternion::Euler(x, 40, 25);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 2e-2f)) << x;
    }
}

TEST(QuaternionTest, LookRotationAlongAxesAndArbitraryDirections)
{
    struct Case { Vector3 forward, up; };
    // Looking straight up or down needs another up hint, here forward, since up would be parallel
    // to the view. The last two pairs are neither unit length nor perpendicular.
    const Case cases[] = {{Vector3::forward(), Vector3::up()}, {Vector3::back(), Vector3::up()},
                          {Vector3::right(), Vector3::up()},   {Vector3::left(), Vector3::up()},
                          {Vector3::up(), Vector3::forward()}, {Vector3::down(), Vector3::forward()},
                          {Vector3::forward(), Vector3::right()}, {{3, -2, 7}, Vector3::up()},
                          {{-1, 5, 0.5f}, {0.3f, 1, 0.2f}}};
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Forward is met exactly, whatever its length; up is only a hint and gives way when the
        // two are not perpendicular.
        EXPECT_TRUE(Near3(q * Vector3::forward(), c.forward.normalized(), 1e-5f)) << c.forward.ToString();
        // The local up stays in the plane of forward and up, on up's side.
        Vector3 up = q * Vector3::up();
        // The cross product is the normal of the plane through forward and up, so a zero dot keeps
        // the local up in that plane.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0), 1e-3f));
    // Positive z turns right to up, so bringing up to right takes -90.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 0, -90), 1e-3f));
    // A zero direction gives nothing to look along, and identity is returned.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // up parallel to forward: still looks along forward.
    Quaternion q = Quaternion::LookRotation(Vector3::up() * 2.0f, Vector3::up());
    EXPECT_TRUE(Near3(q * Vector3::forward(), Vector3::up(), 1e-5f));
}

TEST(QuaternionTest, FromToRotationAndAngleAxis)
{
    // The third pair points in opposite directions: its cross product is zero, so a perpendicular
    // axis has to be picked another way. Any such axis will do, and only the end direction is
    // checked.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 1}, {0, 0, -5}},
                                {{1, 1, 0}, {1, 1, 0}}};
    for (const auto& p : pairs) {
        Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(Near3(q * p[0].normalized(), p[1].normalized(), 1e-5f)) << p[0].ToString() << p[1].ToString();
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());

    // The axis has length 2 and is normalized on the way in; otherwise the result would not be a
    // unit quaternion and the angle read back would be off.
    Quaternion q = Quaternion::AngleAxis(120, Vector3{0, 0, 2});
    float angle;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-4f);
    EXPECT_TRUE(Near3(axis, Vector3::forward(), 1e-6f));
    // No turn means no axis, so the x axis is reported in its place.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, InverseAngleAndEquality)
{
    Quaternion q = Quaternion::Euler(20, -35, 170);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-3f));
    EXPECT_TRUE(Near3(Quaternion::Inverse(q) * (q * Vector3{4, 5, 6}), Vector3{4, 5, 6}, 1e-5f));
    // Non-unit input still gives a true inverse.
    Quaternion twice{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    Quaternion prod = twice * Quaternion::Inverse(twice);
    EXPECT_NEAR(prod.w, 1.0f, 1e-5f);

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 75, 0)), 75.0f, 1e-3f);
    Quaternion neg{-q.x, -q.y, -q.z, -q.w};
    // Negating all components leaves the rotation as it was, so the angle between the two is zero
    // although == tells them apart.
    EXPECT_EQ(Quaternion::Angle(q, neg), 0.0f);
    // Equality is Dot > 0.999999: the negated quaternion is not "equal".
    EXPECT_TRUE(q != neg);
    // The dot product is the cosine of half the angle. For 0.01 degrees it is within 4e-9 of 1;
    // for 0.5 degrees it is about 0.99999, below the threshold. The limit lies near 0.16 degrees.
    EXPECT_TRUE(q == Quaternion::Euler(20, -35, 170.01f));
    EXPECT_TRUE(q != Quaternion::Euler(20, -35, 170.5f));
}

TEST(QuaternionTest, InterpolationTakesTheShortArc)
{
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    // Lerp and Slerp agree at the midpoint by symmetry; between there and the ends they can
    // differ.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b, 1e-3f));
    // Unclamped t = 2 carries on past b, to twice the 90 degree turn.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), 1e-2f));
    // b and -b give the same path.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // The dot product of a and -b is negative. Without a sign flip the path would go the long way
    // round instead of reaching 0.25 * 90 = 22.5 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.25f), Quaternion::Euler(0, 22.5f, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    // Nearly equal rotations do not blow up.
    Quaternion c = Quaternion::Euler(0, 1e-4f, 0);
    // The sine of such a small angle is almost zero, so dividing by it in the usual slerp formula
    // would lose the result.
    Quaternion s = Quaternion::Slerp(a, c, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(s, s), 1.0f, 1e-6f);

    Quaternion step = Quaternion::RotateTowards(a, Quaternion::Euler(0, 0, 100), 30.0f);
    EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-2f);
    // The allowed step of 200 degrees is more than the 90 left, so it stops at b and does not
    // overshoot.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 200.0f), b, 1e-3f));
}

TEST(QuaternionTest, NormalizeAndDefaults)
{
    Quaternion q{0, 0, 0, 0};
    // A zero quaternion has no direction to scale, so identity comes back instead of NaN.
    EXPECT_EQ(Quaternion::Normalize(q), Quaternion::identity());
    Quaternion d;
    EXPECT_EQ(d.w, 1.0f);
    // The length is sqrt(9 + 16) = 5, hence 3 / 5 and 4 / 5.
    Quaternion n = Quaternion::Normalize({0, 3, 0, 4});
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00, 0.00, 0.00, 1.00)");
}
