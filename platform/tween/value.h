#pragma once
// Internal: the values a tween carries, and how each value type maps onto them.
#include "platform/engine/math/color.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

#include <cstdint>

namespace tween::detail {

// Four floats, or one 64-bit integer for integer tweens.
union Value {
    float f[4];
    int64_t i;
};

enum class Kind : uint8_t {
    Float,
    Int,
    Vector2,
    Vector3,
    Vector4,
    Color,
    Quaternion,       // end given as a rotation; the shortest way
    RotateShortest,   // end given as Euler angles; the shortest way
    RotateFullTurns,  // Euler angles interpolated as numbers (full turns)
    RotateWorldAxes,  // Euler angles added about the outer axes
    RotateLocalAxes,  // Euler angles added about the object's own axes
    ShakeVector,      // a path of offsets added to a vector
    ShakeRotation,    // a path of Euler offsets turned onto a rotation
    Sequence,
};

inline bool IsRotation(Kind k) { return k >= Kind::Quaternion && k <= Kind::RotateLocalAxes; }

template <class T>
struct Traits;

template <>
struct Traits<float> {
    static constexpr Kind kind = Kind::Float;
    static Value To(float v) { return Value{{v, 0, 0, 0}}; }
    static float From(const Value& v) { return v.f[0]; }
};
template <>
struct Traits<int> {
    static constexpr Kind kind = Kind::Int;
    static Value To(int v)
    {
        Value r;
        r.i = v;
        return r;
    }
    static int From(const Value& v) { return static_cast<int>(v.i); }
};
template <>
struct Traits<engine::Vector2> {
    static constexpr Kind kind = Kind::Vector2;
    static Value To(const engine::Vector2& v) { return Value{{v.x, v.y, 0, 0}}; }
    static engine::Vector2 From(const Value& v) { return {v.f[0], v.f[1]}; }
};
template <>
struct Traits<engine::Vector3> {
    static constexpr Kind kind = Kind::Vector3;
    static Value To(const engine::Vector3& v) { return Value{{v.x, v.y, v.z, 0}}; }
    static engine::Vector3 From(const Value& v) { return {v.f[0], v.f[1], v.f[2]}; }
};
template <>
struct Traits<engine::Vector4> {
    static constexpr Kind kind = Kind::Vector4;
    static Value To(const engine::Vector4& v) { return Value{{v.x, v.y, v.z, v.w}}; }
    static engine::Vector4 From(const Value& v) { return {v.f[0], v.f[1], v.f[2], v.f[3]}; }
};
template <>
struct Traits<engine::Color> {
    static constexpr Kind kind = Kind::Color;
    static Value To(const engine::Color& v) { return Value{{v.r, v.g, v.b, v.a}}; }
    static engine::Color From(const Value& v) { return {v.f[0], v.f[1], v.f[2], v.f[3]}; }
};
template <>
struct Traits<engine::Quaternion> {
    static constexpr Kind kind = Kind::Quaternion;
    static Value To(const engine::Quaternion& q) { return Value{{q.x, q.y, q.z, q.w}}; }
    static engine::Quaternion From(const Value& v) { return {v.f[0], v.f[1], v.f[2], v.f[3]}; }
};

} // namespace tween::detail
