/*
 * Stores rectangles as a corner and a size and derives the far edges, centre and corner pairs from
 * those four fields. Near-edge setters rewrite both corner and size, far-edge setters rewrite the
 * size, and position setters leave the size alone. Sizes may be negative, and nothing here
 * reorders the edges on construction. Equality is exact on the four fields, unlike the tolerant
 * comparison of the float vectors.
 */
#pragma once
// Axis-aligned 2D rectangles: Rect (float) and RectInt. (x, y) is the minimum corner.
#include "platform/engine/math/vector.h"

#include <string>
#include <string_view>

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // The edges are not sorted: MinMaxRect(4, 0, 1, 2) gives width -3.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static Rect FromPositionSize(const Vector2& position, const Vector2& size) { return {position.x, position.y, size.x, size.y}; }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edge setters keep the opposite edge where it is.
    void setXMin(float v);
    void setYMin(float v);
    // The near edge is stored directly, so changing the width is enough; v below x makes the width
    // negative.
    void setXMax(float v) { width = v - x; }
    void setYMax(float v) { height = v - y; }

    Vector2 position() const { return {x, y}; }
    // Moves the whole rectangle, whereas setMin() resizes it.
    void setPosition(const Vector2& p) { x = p.x; y = p.y; }
    Vector2 size() const { return {width, height}; }
    // The corner stays put, so the far edges move with the new size.
    void setSize(const Vector2& s) { width = s.x; height = s.y; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rectangle, keeping its size.
    void setCenter(const Vector2& c) { x = c.x - width / 2.0f; y = c.y - height / 2.0f; }
    Vector2 min() const { return {xMin(), yMin()}; }
    // Drags the near corner while the far one stays: (0, 0, 4, 4) with setMin({1, 1}) becomes (1,
    // 1, 3, 3).
    void setMin(const Vector2& v) { setXMin(v.x); setYMin(v.y); }
    Vector2 max() const { return {xMax(), yMax()}; }
    void setMax(const Vector2& v) { setXMax(v.x); setYMax(v.y); }
    void Set(float newX, float newY, float newWidth, float newHeight);

    // min edges inclusive, max edges exclusive. allowInverse also accepts negative sizes.
    bool Contains(const Vector2& point) const;
    // Drops z and tests x and y; the explicit Vector2 selects the overload above and avoids
    // calling itself.
    bool Contains(const Vector3& point) const { return Contains(Vector2(point)); }
    bool Contains(const Vector3& point, bool allowInverse) const;
    bool Overlaps(const Rect& other) const;
    bool Overlaps(const Rect& other, bool allowInverse) const;

    // Point at normalised coordinates (0..1, clamped) inside the rectangle, and back.
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoordinates);
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

    std::string ToString() const { return ToString({}); }
    // "(x:0.00, y:0.00, width:1.00, height:1.00)"
    std::string ToString(std::string_view format) const;
};

// Compares floats exactly, so rectangles reached by different arithmetic may differ in the last
// bits, and a NaN field makes a rectangle unequal to itself.
constexpr bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static RectInt MinMaxRect(int xmin, int ymin, int xmax, int ymax);

    int xMin() const { return x; }
    int yMin() const { return y; }
    // Wraps on int32 overflow instead of being undefined, in which case xMax() ends up below
    // xMin() for a positive width.
    int xMax() const { return Mathf::WrapAdd(x, width); }
    int yMax() const { return Mathf::WrapAdd(y, height); }
    void setXMin(int v);
    void setYMin(int v);
    void setXMax(int v) { width = Mathf::WrapSub(v, x); }
    void setYMax(int v) { height = Mathf::WrapSub(v, y); }
    Vector2Int position() const { return {x, y}; }
    void setPosition(const Vector2Int& p) { x = p.x; y = p.y; }
    Vector2Int size() const { return {width, height}; }
    void setSize(const Vector2Int& s) { width = s.x; height = s.y; }
    // Dividing by a float keeps the half cell: x=0, width=3 gives 1.5.
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2Int min() const { return {xMin(), yMin()}; }
    Vector2Int max() const { return {xMax(), yMax()}; }
    void SetMinMax(const Vector2Int& min, const Vector2Int& max);

    // Cells with min <= p < max (either edge order).
    bool Contains(const Vector2Int& point) const;
    bool Overlaps(const RectInt& other) const;
    // Shrinks this rectangle to lie inside bounds.
    void ClampToBounds(const RectInt& bounds);

    // Explicit because large ints lose precision: a float holds integers exactly up to 16777216.
    explicit operator Rect() const
    {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
    }

    std::string ToString() const;
    // Accepts a format so calls look the same as for Rect, but ignores it.
    std::string ToString(std::string_view) const { return ToString(); }
};

constexpr bool operator==(const RectInt& a, const RectInt& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const RectInt& a, const RectInt& b) { return !(a == b); }

} // namespace engine

// These specialisations sit outside engine because a template must be specialised in a namespace
// that encloses it.
template <> struct fmt::formatter<engine::Rect> : engine::detail::ToStringFormatter<engine::Rect> {};
template <> struct fmt::formatter<engine::RectInt> : engine::detail::ToStringFormatter<engine::RectInt> {};
