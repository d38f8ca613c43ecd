/*
 * Stateless vector arithmetic. The angle functions work in radians inside and convert at the edge,
 * while the signed variant takes its size from the engine's angle and its sign from the cross
 * product.
 */
#include "toolkit/gamekit/vector_extension.h"

#include "platform/engine/math/mathf.h"

#include <cmath>

namespace GameKit {

namespace {
constexpr float kDegPerRad = 57.29578f;
constexpr float kRadPerDeg = 0.017453292f;
} // namespace

engine::Vector2 VectorExtension::Divide(const engine::Vector2& a, const engine::Vector2& b) { return {a.x / b.x, a.y / b.y}; }

engine::Vector3 VectorExtension::Divide(const engine::Vector3& a, const engine::Vector3& b)
{
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

// Turning (1, 0) by 90 gives about (0, 1).
engine::Vector2 VectorExtension::Rotate(const engine::Vector2& v, float degrees)
{
    const float r = degrees * kRadPerDeg;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float VectorExtension::VectorAngleByDot(const engine::Vector3& a, const engine::Vector3& b)
{
    return std::acos(engine::Vector3::Dot(a.normalized(), b.normalized())) * kDegPerRad;
}

// The sine is the same for an angle and its supplement, so vectors 120 degrees apart report 60.
float VectorExtension::VectorAngleByCross(const engine::Vector3& a, const engine::Vector3& b)
{
    return std::asin(engine::Vector3::Cross(a.normalized(), b.normalized()).magnitude()) * kDegPerRad;
}

float VectorExtension::VectorAngle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& up)
{
    const float angle = engine::Vector3::Angle(a, b);
    const engine::Vector3 normal = engine::Vector3::Cross(a, b).normalized();
    // For a = x, b = y and up = z the result is +90; swapping a and b gives -90.
    return angle * engine::Mathf::Sign(engine::Vector3::Dot(normal, up));
}

} // namespace GameKit
