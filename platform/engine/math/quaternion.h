#pragma once
// Rotation quaternion (x, y, z, w). Euler angles are in degrees and applied Z first, then X,
// then Y: Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
#include "platform/engine/math/vector.h"

#include <string>
#include <string_view>

namespace engine {

// Dot product above which two rotations compare equal.
inline constexpr float kQuaternionEqualDot = 0.999999f;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // 0..3 -> x, y, z, w; throws std::out_of_range otherwise.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Degrees in [0, 360). x is taken in [-90, 90] (stored as [0, 90] and [270, 360)); at the poles
    // (x = 90 or 270) z is 0 and y carries the whole turn about the vertical.
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& euler) { *this = Euler(euler); }

    // Rotation of angle degrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // angle in [0, 360] degrees; axis is (1, 0, 0) when the angle is 0.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // z axis along forward, y as close to upwards as possible. Identity for a zero forward; when
    // upwards is parallel to forward the shortest turn from +z to forward is used.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) { *this = LookRotation(view, up); }
    // Shortest rotation that turns from onto to; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation whose matrix has the given orthonormal columns (x, y and z axes).
    static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }

    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Unit length; identity for a (near) zero quaternion.
    static Quaternion Normalize(const Quaternion& q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }

    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view format) const;
};

// Hamilton product: (a * b) rotates by b first, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates the vector by q (q assumed unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);

inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }
inline bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > kQuaternionEqualDot; }
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

} // namespace engine

template <> struct fmt::formatter<engine::Quaternion> : engine::detail::ToStringFormatter<engine::Quaternion> {};
