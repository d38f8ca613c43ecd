#pragma once
// Bounds (axis-aligned box), Ray, Ray2D and Plane.
#include "platform/engine/math/vector.h"

#include <string>
#include <string_view>

namespace engine {

struct Ray;

// Axis-aligned box stored as center and extents (half the size): Bounds{center, extents}.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds FromCenterSize(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 size() const { return extents * 2.0f; }
    void setSize(const Vector3& s) { extents = s * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void setMin(const Vector3& v) { SetMinMax(v, max()); }
    void setMax(const Vector3& v) { SetMinMax(min(), v); }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows the box to take in the point / the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis (extents by half of it).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    // Faces count as inside.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    // Hit at distance >= 0 along the ray; distance is 0 when the ray starts inside.
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;

    std::string ToString() const { return ToString({}); }
    // "Center: (..), Extents: (..)"
    std::string ToString(std::string_view format) const;
};

inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

// Half-line; the constructor and setDirection normalise the direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

    void setDirection(const Vector3& d) { direction = d.normalized(); }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString() const { return ToString({}); }
    // "Origin: (..), Dir: (..)"
    std::string ToString(std::string_view format) const;
};

struct Ray2D {
    Vector2 origin;
    Vector2 direction{1.0f, 0.0f};

    Ray2D() = default;
    Ray2D(const Vector2& origin_, const Vector2& direction_) : origin(origin_), direction(direction_.normalized()) {}

    void setDirection(const Vector2& d) { direction = d.normalized(); }
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }

    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view format) const;
};

// Points p with Dot(normal, p) + distance == 0; normal is unit length, the positive side is the one
// the normal points to.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    // Normal from the winding a -> b -> c: normalize(Cross(b - a, c - a)).
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);
    void Flip() { normal = -normal; distance = -distance; }
    Plane flipped() const;
    void Translate(const Vector3& translation) { distance -= Vector3::Dot(normal, translation); }

    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the positive side.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
    // Distance along the ray to the plane. False when the ray is parallel (enter = 0) or the plane
    // lies behind the origin (enter is then the negative distance).
    bool Raycast(const Ray& ray, float& enter) const;

    std::string ToString() const { return ToString({}); }
    // "(normal:(..), distance:..)"
    std::string ToString(std::string_view format) const;
};

} // namespace engine

template <> struct fmt::formatter<engine::Bounds> : engine::detail::ToStringFormatter<engine::Bounds> {};
template <> struct fmt::formatter<engine::Ray> : engine::detail::ToStringFormatter<engine::Ray> {};
template <> struct fmt::formatter<engine::Ray2D> : engine::detail::ToStringFormatter<engine::Ray2D> {};
template <> struct fmt::formatter<engine::Plane> : engine::detail::ToStringFormatter<engine::Plane> {};
