/*
 * Decides whether pixel polygons touch, without keeping any state between calls. OccurCollisions
 * pairs the polygons of two sets, OccurCollision tests the points of each polygon against the
 * other, and PtInRegion classifies a single point. The segment, circle and line intersection tests
 * stand beside this path and do not feed it. FG_Bump holds a set that is grown with Add and
 * changed with Set, and passes two such sets to OccurCollisions.
 */
#include "fishing/collision/fish_collision.h"

#include "fishing/common/int_math.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace FishingGame {
namespace IM = IntMath;

std::string CollisionPoint::ToString() const { return "x:" + std::to_string(x) + "y:" + std::to_string(y); }

// Only an edge whose bounding box holds the point can add a crossing; other edges just record the
// side they lie on. For the square (0,0) to (10,10) and the point (5,5) there are no crossings,
// but all four sides are recorded, so the result is 2.
int FG_FishCollision::PtInRegion(PolygonView p, int X, int Y)
{
    const size_t n = p.size();
    if (n == 0) return 0;
    int crossings = 0;
    bool left = false, right = false, below = false, above = false;
    for (size_t k = 0; k < n; ++k) {
        const size_t next = k + 1 == n ? 0 : k + 1;
        const int x1 = p[k].x, y1 = p[k].y;
        const int x2 = p[next].x, y2 = p[next].y;
        if (std::max(x1, x2) < X) {
            left = true;
        } else if (X < std::min(x1, x2)) {
            right = true;
        } else if (y1 < Y && y2 < Y) {
            below = true;
        } else if (Y < y1 && Y < y2) {
            above = true;
        } else if (x1 == X && y1 == Y) {
            return 2;
        } else if (y2 == Y) {
            if (x2 == X) return 2;
            // X is already known to lie within the edge's x range, so a level edge at height Y
            // passes through the point.
            if (y1 == Y) return 3;
        } else if (y1 == Y) {
            // An edge that starts at height Y may count, one that ends there does not, so a vertex
            // shared by two edges is not counted twice.
            if (x1 > X) ++crossings;
        } else if (X == std::min(x1, x2)) {
            // Y lies strictly between the ends here and no part of the edge is left of X, so the
            // crossing needs no division.
            ++crossings;
        } else {
            // The divisor cannot be zero, as level edges were handled above. The quotient is
            // truncated: the edge (0,0) to (10,4) at Y = 1 gives 10 / 4 = 2, so the point (2,1)
            // counts as on the edge.
            const int xc = IM::Add(x1, IM::Div(IM::Mul(IM::Sub(Y, y1), IM::Sub(x2, x1)), IM::Sub(y2, y1)));
            if (xc == X) return 3;
            if (xc > X) ++crossings;
        }
    }
    if (crossings % 2 == 1) return 1;
    return (left && right && below && above) ? 2 : 0;
}

// Points are tested both ways because a small polygon may lie wholly inside a large one, which
// then has no point in the small one. With two points or fewer a polygon encloses nothing and
// serves only as a source of points.
bool FG_FishCollision::OccurCollision(PolygonView fish, PolygonView bullet)
{
    if (fish.size() > 2)
        for (const CollisionPoint& pt : bullet)
            if (PtInRegion(fish, pt.x, pt.y) > 0) return true;
    if (bullet.size() <= 2) return false;
    for (const CollisionPoint& pt : fish)
        if (PtInRegion(bullet, pt.x, pt.y) > 0) return true;
    return false;
}

bool FG_FishCollision::OccurCollisions(const PolygonSet& fishs, const PolygonSet& bullets)
{
    for (const Polygon& f : fishs)
        for (const Polygon& s : bullets)
            if (OccurCollision(f, s)) return true;
    return false;
}

// Cross product of ps-pe and ps-p: its sign tells the side of the line p is on, and 0 means on the
// line. For (0,0), (10,0) and (3,4) it is 40. The double result lets TwoLineIntersect multiply two
// of them beyond the int range.
double FG_FishCollision::Mulpti(const CollisionPoint& ps, const CollisionPoint& pe, const CollisionPoint& p)
{
    return static_cast<double>(
        IM::Sub(IM::Mul(IM::Sub(pe.x, ps.x), IM::Sub(p.y, ps.y)), IM::Mul(IM::Sub(p.x, ps.x), IM::Sub(pe.y, ps.y))));
}

bool FG_FishCollision::TwoLineIntersect(const CollisionPoint& p1, const CollisionPoint& p2, const CollisionPoint& p3, const CollisionPoint& p4)
{
    // The box checks are needed for segments on one line: (0,0)-(2,0) and (5,0)-(9,0) give only
    // zero products and would pass the side test below.
    if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::max(p3.x, p4.x) < std::min(p1.x, p2.x)) return false;
    if (std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::max(p3.y, p4.y) < std::min(p1.y, p2.y)) return false;
    return Mulpti(p1, p2, p3) * Mulpti(p1, p2, p4) <= 0.0 && Mulpti(p3, p4, p1) * Mulpti(p3, p4, p2) <= 0.0;
}

bool FG_FishCollision::TwoPolygonIntersect(PolygonView a, PolygonView b)
{
    const size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (TwoLineIntersect(a[i], a[i + 1 == na ? 0 : i + 1], b[j], b[j + 1 == nb ? 0 : j + 1])) return true;
    return false;
}

// Twice the area of the triangle ABC divided by the length of AB, which is the distance to the
// endless line, not to the segment. A (0,0), B (10,0), C (3,4) give 40 / 10 = 4. When A equals B
// this is 0 / 0, a NaN.
float FG_FishCollision::FishDistance(const CollisionPoint& A, const CollisionPoint& B, const CollisionPoint& C)
{
    const int num = IM::Abs(IM::Add(IM::Add(IM::Sub(IM::Mul(A.x, B.y), IM::Mul(B.x, A.y)), IM::Mul(C.x, IM::Sub(A.y, B.y))),
                                    IM::Mul(C.y, IM::Sub(B.x, A.x))));
    const int dy = IM::Sub(A.y, B.y), dx = IM::Sub(B.x, A.x);
    const float den = static_cast<float>(std::sqrt(static_cast<double>(IM::Add(IM::Mul(dy, dy), IM::Mul(dx, dx)))));
    return static_cast<float>(num) / den;
}

bool FG_FishCollision::PtInCircle(PolygonView p, const CollisionPoint& C, int r)
{
    const size_t n = p.size();
    const int r2 = IM::Mul(r, r);
    for (size_t k = 0; k < n; ++k) {
        const CollisionPoint& A = p[k];
        const CollisionPoint& B = p[k + 1 == n ? 0 : k + 1];
        const float d = FishDistance(A, B, C);
        // Only a cheap rejection, since the line may pass near the circle far from the edge. The
        // NaN of a repeated point gets past it but fails h >= 0 below, so such an edge is skipped.
        if (d > static_cast<float>(r)) continue;
        if (B.x == A.x) {
            const float h = static_cast<float>(r2) - d * d;
            if (h >= 0.0f) {
                // Half the chord the circle cuts from the vertical line: r = 5 and d = 3 give 4,
                // so the edge must reach into C.y - 4 to C.y + 4.
                const int s = IM::Trunc(std::sqrt(static_cast<double>(h)));
                const int top = IM::Add(C.y, s), bottom = IM::Sub(C.y, s);
                if (std::min(A.y, B.y) <= top && std::max(A.y, B.y) >= bottom) return true;
            }
            continue;
        }
        const int k1 = IM::Div(IM::Sub(B.y, A.y), IM::Sub(B.x, A.x));
        const float kf = static_cast<float>(k1);
        // Putting the line y = k1 * x + b into the circle, with m = b - C.y, gives qa * x² - qb *
        // x + (C.x² - r² + m²) = 0. For the edge (0,0)-(10,0), C (5,3) and r = 5, m is -3, qb 10
        // and disc 64, so the circle spans x2 = 1 to x1 = 9.
        const int m = IM::Sub(IM::Sub(B.y, IM::Mul(B.x, k1)), C.y);
        const int qa = IM::Trunc(kf * kf + 1.0f);
        const int qb = IM::Trunc(static_cast<float>(IM::Mul(2, C.x)) - kf * static_cast<float>(IM::Mul(2, m)));
        const int disc =
            IM::Sub(IM::Mul(qb, qb), IM::Mul(IM::Mul(4, qa), IM::Add(IM::Sub(IM::Mul(C.x, C.x), r2), IM::Mul(m, m))));
        if (disc < 0) continue;
        const float s = std::sqrt(static_cast<float>(disc));
        const int twoQa = IM::Mul(2, qa);
        const int x1 = IM::Div(IM::Trunc(s + static_cast<float>(qb)), twoQa);
        const int x2 = IM::Div(IM::Trunc(static_cast<float>(qb) - s), twoQa);
        if (std::min(A.x, B.x) <= x1 && std::max(A.x, B.x) >= x2) return true;
    }
    return false;
}

int FG_FishCollision::GetTargetPt(const CollisionPoint& a, const CollisionPoint& b, const CollisionPoint& c, const CollisionPoint& d,
                                  CollisionPoint& targetPt)
{
    if (a == b || c == d) return -100;
    const int dx1 = IM::Sub(b.x, a.x), dy1 = IM::Sub(b.y, a.y);
    const int e = IM::Sub(c.x, d.x), f = IM::Sub(c.y, d.y);
    const int den = IM::Sub(IM::Mul(dy1, e), IM::Mul(dx1, f));
    if (den == 0) return -10;
    const int x = IM::Div(IM::Sub(IM::Mul(IM::Add(IM::Mul(a.x, dy1), IM::Mul(dx1, IM::Sub(c.y, a.y))), e), IM::Mul(IM::Mul(dx1, f), c.x)), den);
    const int y = IM::Div(IM::Sub(IM::Mul(IM::Add(IM::Mul(dx1, a.y), IM::Mul(dy1, IM::Sub(c.x, a.x))), f), IM::Mul(IM::Mul(dy1, e), c.y)),
                          IM::Neg(den));
    // Written for a crossing outside the segments too. targetPt must not be one of the four
    // inputs, which are read again below.
    targetPt.x = x;
    targetPt.y = y;
    // A product of at most 0 means the coordinate lies between the two ends, ends included.
    const bool inside = IM::Mul(IM::Sub(x, b.x), IM::Sub(x, a.x)) <= 0 && IM::Mul(IM::Sub(x, d.x), IM::Sub(x, c.x)) <= 0 &&
                        IM::Mul(IM::Sub(y, b.y), IM::Sub(y, a.y)) <= 0 && IM::Mul(IM::Sub(y, d.y), IM::Sub(y, c.y)) <= 0;
    return inside ? 1 : -1;
}

// The start point is overwritten with the offset: (7,9) and (4,5) leave (3,4) and return 5.
double AlgorithmColl::GetLength(CollisionPoint& ptStart, const CollisionPoint& ptEnd)
{
    ptStart.x = IM::Sub(ptStart.x, ptEnd.x);
    ptStart.y = IM::Sub(ptStart.y, ptEnd.y);
    const float sum = static_cast<float>(IM::Mul(ptStart.y, ptStart.y)) + static_cast<float>(IM::Mul(ptStart.x, ptStart.x));
    return std::sqrt(static_cast<double>(sum));
}

// Fills gaps with the same point and leaves existing ones alone: on an empty set, Add(0, 2, 5, 7)
// makes three points (5,7), and a later Add(0, 1, 9, 9) changes nothing.
void FG_Bump::Add(int i, int j, int x, int y)
{
    if (i < 0 || i >= kMaxPolygons || j < 0 || j >= kMaxPoints)
        throw std::out_of_range("FG_Bump.Add: polygon " + std::to_string(i) + " point " + std::to_string(j) + " is outside 0.." +
                                std::to_string(kMaxPolygons - 1));
    PolygonSet& set = *listPoints;
    while (set.size() <= static_cast<size_t>(i)) set.emplace_back();
    // Taken after the set has grown, because growing may move the polygons.
    Polygon& poly = set[static_cast<size_t>(i)];
    while (poly.size() <= static_cast<size_t>(j)) poly.emplace_back(x, y);
}

// The reference points into the vectors, so a later Add can invalidate it.
CollisionPoint& FG_Bump::Get(int i, int j)
{
    PolygonSet& set = *listPoints;
    if (i < 0 || static_cast<size_t>(i) >= set.size() || j < 0 || static_cast<size_t>(j) >= set[static_cast<size_t>(i)].size())
        throw std::out_of_range("FG_Bump: there is no point " + std::to_string(j) + " in polygon " + std::to_string(i));
    return set[static_cast<size_t>(i)][static_cast<size_t>(j)];
}

void FG_Bump::Set(int i, int j, float x, float y)
{
    CollisionPoint& p = Get(i, j);
    p.x = IM::Trunc(x);
    p.y = IM::Trunc(y);
}

// A null argument means no hit, and swapping the two gives the same answer.
bool FG_Bump::CollisionObject(const FG_Bump* b1, const FG_Bump* b2)
{
    if (!b1 || !b2) return false;
    return FG_FishCollision::OccurCollisions(*b1->listPoints, *b2->listPoints);
}

} // namespace FishingGame
