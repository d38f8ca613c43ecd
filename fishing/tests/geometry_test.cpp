// Screen-space polygon tests: point in polygon, polygon overlap, segments, circles, line intersections.
#include "fishing/collision/fish_collision.h"

#include <gtest/gtest.h>

#include <climits>

namespace FishingGame {
namespace {

using FC = FG_FishCollision;
const Polygon kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PtInRegion, ClassifiesPointsOfASquareAndATriangle)
{
    struct Case {
        int x, y, expected;
    };
    // (5,5) crosses no edge but has edges on all four sides; (10,5) and (0,5) sit on vertical edges
    // whose lower end counts as a crossing; (5,0) lies inside the horizontal bottom edge.
    for (const Case& c : {Case{5, 5, 2}, Case{0, 0, 2}, Case{5, 0, 3}, Case{10, 5, 1}, Case{0, 5, 1}, Case{15, 5, 0}, Case{5, 15, 0}})
        EXPECT_EQ(FC::PtInRegion(kSquare, c.x, c.y), c.expected) << c.x << "," << c.y;
    const Polygon triangle = {{0, 0}, {10, 0}, {5, 10}};
    EXPECT_EQ(FC::PtInRegion(triangle, 5, 3), 1);
    EXPECT_EQ(FC::PtInRegion(triangle, 9, 9), 0);
    EXPECT_EQ(FC::PtInRegion({}, 0, 0), 0);
}

TEST(PtInRegion, WrapsInsteadOfOverflowingOnHugeCoordinates)
{
    const Polygon huge = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 1}, {INT_MAX, INT_MAX}, {INT_MIN + 1, INT_MAX}};
    // Only checks that the arithmetic is defined (the sanitizer build fails on signed overflow).
    const int r = FC::PtInRegion(huge, 3, -7);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 3);
}

TEST(OccurCollision, TestsBulletPointsInTheFishThenFishPointsInTheBullet)
{
    const Polygon inside = {{4, 4}, {6, 4}, {6, 6}};
    EXPECT_TRUE(FC::OccurCollision(kSquare, inside));
    // A bullet bigger than the fish: no bullet point lies in the fish, but the fish's points lie in it.
    const Polygon big = {{-5, -5}, {20, -5}, {20, 20}, {-5, 20}};
    EXPECT_TRUE(FC::OccurCollision(kSquare, big));
    // A two-point fish is never tested as a region: only its points inside the bullet count.
    const Polygon twoPointFish = {{30, 30}, {31, 31}};
    EXPECT_FALSE(FC::OccurCollision(twoPointFish, big));
    EXPECT_TRUE(FC::OccurCollision(Polygon{{1, 1}, {2, 2}}, big));
    // A two-point bullet is tested only by its points.
    EXPECT_FALSE(FC::OccurCollision(kSquare, Polygon{{-1, -1}, {-2, -2}}));
    EXPECT_TRUE(FC::OccurCollision(kSquare, Polygon{{-1, -1}, {3, 3}}));
    const PolygonSet fish = {{{100, 100}, {110, 100}, {110, 110}}, kSquare};
    EXPECT_TRUE(FC::OccurCollisions(fish, {inside}));
    EXPECT_FALSE(FC::OccurCollisions(fish, {{{50, 50}, {51, 50}, {51, 51}}}));
    EXPECT_FALSE(FC::OccurCollisions({}, {inside}));
}

TEST(Segments, IntersectWhenTheyCrossOrTouch)
{
    EXPECT_TRUE(FC::TwoLineIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_FALSE(FC::TwoLineIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}));
    EXPECT_TRUE(FC::TwoLineIntersect({0, 0}, {10, 0}, {10, 0}, {10, 5})); // touching ends
    // Only the closing edge of the second polygon (its last point back to its first) crosses the bar.
    const Polygon bar = {{2, 7}, {8, 7}, {8, 9}, {2, 9}};
    const Polygon closingOnly = {{9, 8}, {9, 20}, {1, 20}, {1, 8}};
    EXPECT_TRUE(FC::TwoPolygonIntersect(bar, closingOnly));
    EXPECT_FALSE(FC::TwoPolygonIntersect(bar, Polygon(closingOnly.begin(), closingOnly.end() - 1)));
    EXPECT_FALSE(FC::TwoPolygonIntersect(bar, {}));
}

TEST(GetTargetPt, WritesTheIntersectionAndSaysWhetherItIsOnBothSegments)
{
    struct Case {
        CollisionPoint a, b, c, d;
        int result;
        CollisionPoint at;
    };
    for (const Case& k : {Case{{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}}, Case{{0, 0}, {10, 10}, {20, 0}, {0, 20}, 1, {10, 10}},
                          Case{{0, 0}, {2, 2}, {10, 0}, {0, 10}, -1, {5, 5}}}) {
        CollisionPoint t{-7, -7};
        EXPECT_EQ(FC::GetTargetPt(k.a, k.b, k.c, k.d, t), k.result);
        EXPECT_EQ(t, k.at) << t.ToString();
    }
    CollisionPoint t{-7, -7};
    EXPECT_EQ(FC::GetTargetPt({0, 0}, {10, 0}, {0, 1}, {10, 1}, t), -10);
    EXPECT_EQ(FC::GetTargetPt({3, 3}, {3, 3}, {0, 1}, {10, 1}, t), -100);
    EXPECT_EQ(t, (CollisionPoint{-7, -7}));
    // A divisor of -1 with the smallest numerator wraps instead of trapping.
    EXPECT_NE(FC::GetTargetPt({0, 0}, {1, 0}, {INT_MIN, 0}, {INT_MIN + 1, 1}, t), 0);
}

TEST(PtInCircle, TouchesVerticalAndSlopedEdges)
{
    const Polygon vertical = {{10, 0}, {10, 20}};
    EXPECT_TRUE(FC::PtInCircle(vertical, {13, 10}, 5));
    EXPECT_FALSE(FC::PtInCircle(vertical, {16, 10}, 5)); // distance 6 exceeds 5
    // The slope 3/10 truncates to 0: the edge counts as the line y = 3.
    const Polygon shallow = {{0, 0}, {10, 3}};
    EXPECT_TRUE(FC::PtInCircle(shallow, {5, 5}, 4));
    // A circle on the middle of a shallow edge misses: each direction of the edge is taken as the
    // horizontal line through its end point (y = 30 and y = 0), both far from the centre.
    EXPECT_FALSE(FC::PtInCircle(Polygon{{0, 0}, {100, 30}}, {50, 15}, 3));
    EXPECT_FALSE(FC::PtInCircle({}, {0, 0}, 100));
    // A zero-length edge divides by zero and never hits.
    EXPECT_FALSE(FC::PtInCircle(Polygon{{4, 4}}, {4, 4}, 3));
}

TEST(GetLength, ChangesItsFirstArgument)
{
    CollisionPoint a{3, 4};
    EXPECT_DOUBLE_EQ(AlgorithmColl::GetLength(a, {0, 0}), 5.0);
    EXPECT_EQ(a, (CollisionPoint{3, 4}));
    CollisionPoint b{5, 5};
    EXPECT_DOUBLE_EQ(AlgorithmColl::GetLength(b, {2, 1}), 5.0);
    EXPECT_EQ(b, (CollisionPoint{3, 4}));
}

TEST(FGBump, AddFillsPolygonsAndPointsSetTruncates)
{
    FG_Bump bump;
    bump.Add(1, 2, 7, 8);
    ASSERT_EQ(bump.Get()->size(), 2u);
    EXPECT_TRUE((*bump.Get())[0].empty());
    EXPECT_EQ((*bump.Get())[1], (Polygon{{7, 8}, {7, 8}, {7, 8}}));
    bump.Add(1, 0, 1, 1); // existing points stay
    EXPECT_EQ(bump.Get(1, 0), (CollisionPoint{7, 8}));
    bump.Set(1, 1, -3.9f, 4.9f);
    EXPECT_EQ(bump.Get(1, 1), (CollisionPoint{-3, 4}));
    EXPECT_THROW(bump.Set(0, 0, 1, 1), std::out_of_range);
    EXPECT_THROW(bump.Add(-1, 0, 1, 1), std::out_of_range);
    EXPECT_THROW(bump.Add(0, FG_Bump::kMaxPoints, 1, 1), std::out_of_range);
    EXPECT_EQ(CollisionPoint(3, -4).ToString(), "x:3y:-4");

    FG_Bump fish;
    for (int j = 0; j < 4; ++j) fish.Add(0, j, 0, 0);
    fish.Set(0, 1, 10, 0);
    fish.Set(0, 2, 10, 10);
    fish.Set(0, 3, 0, 10);
    FG_Bump shot;
    shot.Add(0, 2, 5, 5);
    EXPECT_TRUE(FG_Bump::CollisionObject(&fish, &shot));
    EXPECT_FALSE(FG_Bump::CollisionObject(&fish, nullptr));
}

} // namespace
} // namespace FishingGame
