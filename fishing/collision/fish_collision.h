#pragma once
// Screen-space polygon geometry of the bullet and fish tests: integer pixel points, 32-bit integer
// arithmetic with truncating division, and the float steps where the tests take them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace FishingGame {

struct CollisionPoint {
    int x = 0;
    int y = 0;
    CollisionPoint() = default;
    CollisionPoint(int iX, int iY)
        : x(iX), y(iY)
    {
    }
    // "x:" + x + "y:" + y
    std::string ToString() const;
    friend bool operator==(const CollisionPoint& a, const CollisionPoint& b) { return a.x == b.x && a.y == b.y; }
};

// Points in drawing order; the last edge closes the polygon.
using Polygon = std::vector<CollisionPoint>;
using PolygonSet = std::vector<Polygon>;
using PolygonView = std::span<const CollisionPoint>;

// A body that offers its current screen polygons.
class FG_IBumped {
public:
    virtual ~FG_IBumped() = default;
    virtual const PolygonSet& GetCollisions() const = 0;
};

// Something that tests itself against bodies; part of the scripts' vocabulary only.
class FG_IBump {
public:
    virtual ~FG_IBump() = default;
    virtual bool CollisionObject(const std::vector<FG_IBumped*>& bumpedObjs) = 0;
};

class FG_FishCollision {
public:
    // Whether any fish polygon touches any bullet polygon (first hit ends the search).
    static bool OccurCollisions(const PolygonSet& vPtFishs, const PolygonSet& vPtBullets);
    static bool OccurCollision(PolygonView vPtFish, PolygonView vPtBullet);
    // Whether the circle of radius iRound pixels touches an edge of the polygon.
    static bool PtInCircle(PolygonView vPtObject, const CollisionPoint& ptCircle, int iRound);
    static bool TwoPolygonIntersect(PolygonView vPtPolygon1, PolygonView vPtPolygon2);
    // The intersection of the lines ab and cd into targetPt: 1 inside both segments, -1 outside, -10
    // for parallel lines and -100 when a = b or c = d (targetPt unchanged for the last two).
    static int GetTargetPt(const CollisionPoint& a, const CollisionPoint& b, const CollisionPoint& c, const CollisionPoint& d,
                           CollisionPoint& targetPt);

    // The steps the tests are made of (not offered to the scripts).
    // 0 outside, 1 inside, 2 on a vertex or enclosed, 3 on an edge.
    static int PtInRegion(PolygonView vPtObject, int iX, int iY);
    static float FishDistance(const CollisionPoint& ptA, const CollisionPoint& ptB, const CollisionPoint& ptCircle);
    static double Mulpti(const CollisionPoint& ps, const CollisionPoint& pe, const CollisionPoint& p);
    static bool TwoLineIntersect(const CollisionPoint& p1, const CollisionPoint& p2, const CollisionPoint& p3, const CollisionPoint& p4);
};

class AlgorithmColl {
public:
    // Writes ptStart - ptEnd into ptStart and returns its length.
    static double GetLength(CollisionPoint& ptStart, const CollisionPoint& ptEnd);

private:
    AlgorithmColl() = default;
};

// A polygon set that scripts fill point by point and test against another.
class FG_Bump {
public:
    static constexpr int kMaxPolygons = 65536;
    static constexpr int kMaxPoints = 65536;

    // Appends empty polygons until polygon i exists, then points (x, y) to it until point j exists.
    void Add(int i, int j, int x, int y);
    // Point j of polygon i becomes (truncate(x), truncate(y)); both must exist.
    void Set(int i, int j, float x, float y);
    CollisionPoint& Get(int i, int j);
    const std::shared_ptr<PolygonSet>& Get() const { return listPoints; }
    static bool CollisionObject(const FG_Bump* b1, const FG_Bump* b2);

protected:
    std::shared_ptr<PolygonSet> listPoints = std::make_shared<PolygonSet>();
};

} // namespace FishingGame
