/*
 * Checks the rectangle, box, ray and plane types against results that can be worked out by hand.
 * The shapes differ in what counts as inside: a rectangle excludes its maximum edges, a bounding
 * box includes all its faces, and a point lying on a plane is not on its positive side. Rays
 * normalise their direction, so the distances that box and plane hits report are lengths in world
 * units. The setters change objects in place, so each expectation in a sequence builds on the
 * calls before it.
 */
#include "platform/tests/math_test_util.h"

using namespace engine;
using engine::testing::Near3;

TEST(RectTest, EdgeSettersKeepTheOppositeEdge)
{
    // A rectangle is stored as x, y, width and height, so moving one edge must also change the
    // size. Raising the left edge from 10 to 30 keeps the right edge at 110 and cuts the width to
    // 80.
    Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.center(), (Vector2{60, 45}));
    r.setXMin(30);
    EXPECT_EQ(r, (Rect{30, 20, 80, 50}));
    r.setYMin(0);
    EXPECT_EQ(r, (Rect{30, 0, 80, 70}));
    r.setXMax(40);
    EXPECT_EQ(r, (Rect{30, 0, 10, 70}));
    r.setMin({0, 10});
    EXPECT_EQ(r.max(), (Vector2{40, 70}));
    EXPECT_EQ(r.min(), (Vector2{0, 10}));
    // Unlike the edge setters, the centre and position setters move the whole rectangle and keep
    // its size.
    r.setCenter({0, 0});
    EXPECT_EQ(r, (Rect{-20, -30, 40, 60}));
    r.setPosition({1, 2});
    r.setSize({3, 4});
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
}

TEST(RectTest, ContainsAndOverlaps)
{
    Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains(Vector2{0, 0}));   // min edge inside
    EXPECT_FALSE(r.Contains(Vector2{10, 2})); // max edge outside
    EXPECT_TRUE(r.Contains(Vector3{9.99f, 4.99f, -100}));
    // A negative size makes a rectangle that covers the same area as r but starts from the
    // opposite corner. It contains and overlaps nothing here unless the extra flag allows inverse
    // rectangles.
    Rect inverted{10, 5, -10, -5};
    EXPECT_FALSE(inverted.Contains(Vector3{5, 2, 0}));
    EXPECT_TRUE(inverted.Contains(Vector3{5, 2, 0}, true));

    EXPECT_TRUE(r.Overlaps(Rect{9, 4, 5, 5}));
    EXPECT_FALSE(r.Overlaps(Rect{10, 0, 5, 5})); // touching edges only
    EXPECT_FALSE(r.Overlaps(inverted));
    // With the flag, {12, 6, -4, -3} is read as 8 to 12 across and 3 to 6 up, which cuts into the
    // corner of r.
    EXPECT_TRUE(r.Overlaps(Rect{12, 6, -4, -3}, true));

    EXPECT_EQ(Rect::NormalizedToPoint(r, {0.5f, 0.2f}), (Vector2{5, 1}));
    // Fractions are clamped to 0 and 1 first, so the point stays on the rectangle.
    EXPECT_EQ(Rect::NormalizedToPoint(r, {2, -1}), (Vector2{10, 0}));
    EXPECT_EQ(Rect::PointToNormalized(r, {2.5f, 5}), (Vector2{0.25f, 1}));
    EXPECT_EQ(r.ToString(), "(x:0.00, y:0.00, width:10.00, height:5.00)");
}

TEST(RectTest, RectIntCellsAndClamping)
{
    RectInt r{0, 0, 4, 3};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({3, 2}));
    EXPECT_FALSE(r.Contains({4, 2}));
    // The integer rectangle sorts its edges itself, so a negative size works without a flag.
    EXPECT_TRUE((RectInt{4, 3, -4, -3}).Contains({0, 0}));
    EXPECT_TRUE(r.Overlaps({3, 2, 5, 5}));
    EXPECT_FALSE(r.Overlaps({4, 0, 5, 5}));
    RectInt big{-5, -5, 20, 20};
    big.ClampToBounds(r);
    EXPECT_EQ(big, r);
    RectInt outside{10, 10, 2, 2};
    // A rectangle wholly past the bounds ends with no width.
    outside.ClampToBounds(r);
    EXPECT_EQ(outside.width, 0);
    r.setXMin(1);
    EXPECT_EQ(r, (RectInt{1, 0, 3, 3}));
    EXPECT_EQ(Rect(r), (Rect{1, 0, 3, 3}));
}

TEST(BoundsTest, SizeMinMaxAndEncapsulate)
{
    // A box stores its centre and its half size, called extents, so the size {2, 4, 6} becomes {1,
    // 2, 3}. The braces used for the second Encapsulate below take extents directly and thus reach
    // 5 to either side.
    Bounds b = Bounds::FromCenterSize({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{2, 4, 6}));
    b.Encapsulate(Vector3{-2, 1, 10});
    EXPECT_EQ(b.min(), (Vector3{-2, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{2, 4, 10}));
    b.Encapsulate(Bounds{{0, 0, 0}, {5, 0.5f, 0.5f}});
    EXPECT_EQ(b.min(), (Vector3{-5, -0.5f, -0.5f}));
    EXPECT_EQ(b.max(), (Vector3{5, 4, 10}));
    // Expand adds to the full size, so each face moves out by 1 and the x size goes from 10 to 12.
    b.Expand(2.0f);
    EXPECT_EQ(b.size(), (Vector3{12, 6.5f, 12.5f}));
    b.SetMinMax({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(b.center, (Vector3{0.5f, 0.5f, 0.5f}));
    b.setMax({3, 1, 1});
    EXPECT_EQ(b.min(), Vector3::zero());
    EXPECT_EQ(b.size(), (Vector3{3, 1, 1}));
}

TEST(BoundsTest, ContainmentDistanceAndIntersection)
{
    Bounds b = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    EXPECT_TRUE(b.Contains({1, 1, 1})); // faces are inside
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_EQ(b.ClosestPoint({0.5f, 0.2f, 0}), (Vector3{0.5f, 0.2f, 0}));
    EXPECT_EQ(b.ClosestPoint({3, -5, 0.5f}), (Vector3{1, -1, 0.5f}));
    // The nearest point of the box is (1, 1, 0), so the gaps are 3 and 4 and the squared distance
    // is 25.
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 5, 0}), 25.0f);
    EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);
    // The boxes share just the corner (1, 1, 1), and that counts as intersecting, whereas
    // rectangles that only touch do not overlap.
    EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({1, 1, 1}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds::FromMinMax({1.5f, 0, 0}, {2, 2, 2})));
}

TEST(BoundsTest, IntersectRay)
{
    Bounds b = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    float d = -1;
    // The direction's length of 2 does not halve the result, since the ray normalises it: from z
    // -5 to the face at -1 is 4.
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, -5}, {0, 0, 2}), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    // Both x and y must advance by 4 to enter, which is 4 times the root of 2 along the diagonal.
    EXPECT_TRUE(b.IntersectRay(Ray({-5, -5, 0}, {1, 1, 0}), d));
    EXPECT_NEAR(d, 4.0f * Mathf::Sqrt(2.0f), 1e-5f);
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0.5f, 0}, {1, 0, 0}), d)); // starts inside
    EXPECT_EQ(d, 0.0f);
    EXPECT_FALSE(b.IntersectRay(Ray({0, 0, -5}, {0, 0, -1}))); // pointing away
    EXPECT_FALSE(b.IntersectRay(Ray({0, 2, -5}, {0, 0, 1})));  // parallel, outside the slab
    // The ray starts at z 3 and climbs, so it moves away from the box's z range while crossing its
    // x range.
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 0, 3}, {1, 0, 0.1f})));
}

TEST(RayTest, DirectionIsNormalised)
{
    Ray r({1, 2, 3}, {0, 0, 10});
    EXPECT_EQ(r.direction, Vector3::forward());
    EXPECT_EQ(r.GetPoint(2.5f), (Vector3{1, 2, 5.5f}));
    r.setDirection({3, 4, 0});
    EXPECT_EQ(r.direction, (Vector3{0.6f, 0.8f, 0}));
    Ray2D r2({1, 1}, {0, -3});
    EXPECT_EQ(r2.GetPoint(2), (Vector2{1, -1}));
}

TEST(PlaneTest, SidesDistancesAndRaycast)
{
    Plane p(Vector3{0, 2, 0}, Vector3{0, 3, 0}); // y = 3, normal up
    EXPECT_EQ(p.normal, Vector3::up());
    // The stored distance is the negated dot product of the normal with a point on the plane, so a
    // plane at height 3 facing up holds -3.
    EXPECT_FLOAT_EQ(p.distance, -3.0f);
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({5, 10, 5}), 7.0f);
    EXPECT_TRUE(p.GetSide({0, 4, 0}));
    EXPECT_FALSE(p.GetSide({0, 3, 0}));
    EXPECT_TRUE(p.SameSide({0, 0, 0}, {9, -9, 9}));
    EXPECT_FALSE(p.SameSide({0, 0, 0}, {0, 5, 0}));
    EXPECT_EQ(p.ClosestPointOnPlane({1, -2, 7}), (Vector3{1, 3, 7}));

    float enter = 0;
    // The unit direction climbs 1 / root 2 per unit of length, so rising by 3 takes 3 times root
    // 2.
    EXPECT_TRUE(p.Raycast(Ray({0, 0, 0}, {0, 1, 1}), enter));
    EXPECT_NEAR(enter, 3.0f * Mathf::Sqrt(2.0f), 1e-5f);
    EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, {0, -1, 0}), enter)); // plane behind
    // A miss still writes the output: a negative distance for a plane behind the origin, and 0 for
    // a parallel ray. Callers must test the return value, not the distance.
    EXPECT_FLOAT_EQ(enter, -3.0f);
    EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, {1, 0, 0}), enter)); // parallel
    EXPECT_EQ(enter, 0.0f);

    Plane tri({0, 0, 0}, {0, 0, 1}, {1, 0, 0}); // winding gives +y
    EXPECT_EQ(tri.normal, Vector3::up());
    EXPECT_EQ(tri.distance, 0.0f);
    // Flipping returns a new plane and leaves p alone, so Translate below still starts from height
    // 3 and moves p to height 5.
    Plane f = p.flipped();
    EXPECT_EQ(f.normal, Vector3::down());
    EXPECT_FLOAT_EQ(f.GetDistanceToPoint({0, 10, 0}), -7.0f);
    p.Translate({0, 2, 0});
    EXPECT_FLOAT_EQ(p.GetDistanceToPoint({0, 5, 0}), 0.0f);
}
