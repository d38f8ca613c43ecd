/*
 * Builds rotations from angles, axes, bases and directions, reads them back, and blends between
 * them. Most results go through Normalize, which keeps them at unit length and turns a vanishing
 * quaternion into identity. LookRotation leans on FromBasis and FromToRotation, and the clamped
 * blends and RotateTowards on the unclamped ones. A quaternion and its negative are the same
 * rotation, so Angle and the blends check the sign of the dot product.
 */
#include "platform/engine/math/quaternion.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

constexpr Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
constexpr Quaternion Sum(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Degrees into [0, 360), without negative zero.
float WrapDegrees(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would fall
    // outside the range.
    if (d >= 360.0f) d -= 360.0f;
    return d == 0.0f ? 0.0f : d;
}

// Below this, one of the two half-angle pairs used by eulerAngles() carries no information:
// the rotation sits on a gimbal pole (x = +-90 degrees).
constexpr float kPoleEpsilon = 1e-5f;

} // namespace

float& Quaternion::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Quaternion index");
    }
}

// The cast only shares the switch and its throw; the element is returned by value, so nothing is
// written.
float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

// Works on half angles, since a quaternion holds the sine and cosine of half the turn. Euler(0,
// 90, 0) gives about (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::Euler(float ex, float ey, float ez)
{
    float hx = ex * Mathf::Deg2Rad * 0.5f;
    float hy = ey * Mathf::Deg2Rad * 0.5f;
    float hz = ez * Mathf::Deg2Rad * 0.5f;
    float sx = Mathf::Sin(hx), cx = Mathf::Cos(hx);
    float sy = Mathf::Sin(hy), cy = Mathf::Cos(hy);
    float sz = Mathf::Sin(hz), cz = Mathf::Cos(hz);
    // qY * qX * qZ expanded.
    return {sx * cy * cz + cx * sy * sz,
            cx * sy * cz - sx * cy * sz,
            cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Vector3 Quaternion::eulerAngles() const
{
    // With half angles (hx, hy, hz) of q = qY * qX * qZ:
    //   w + x = (cos hx + sin hx) cos(hy - hz),  y - z = (cos hx + sin hx) sin(hy - hz)
    //   w - x = (cos hx - sin hx) cos(hy + hz),  y + z = (cos hx - sin hx) sin(hy + hz)
    // so both sums/differences come from atan2 and x from the ratio of the two magnitudes.
    // At the poles one magnitude vanishes; then z is set to 0.
    Quaternion q = Normalize(*this);
    float plusMag = Mathf::Sqrt((q.w + q.x) * (q.w + q.x) + (q.y - q.z) * (q.y - q.z));
    float minusMag = Mathf::Sqrt((q.w - q.x) * (q.w - q.x) + (q.y + q.z) * (q.y + q.z));
    // The magnitudes are in the ratio tan(hx + 45 degrees), so doubling the arctangent and taking
    // off 90 degrees leaves x. Equal magnitudes give 2 * 45 - 90 = 0.
    float ax = 2.0f * Mathf::Atan2(plusMag, minusMag) - Mathf::PI * 0.5f;
    float ay, az;
    if (minusMag < kPoleEpsilon) {
        // Only hy - hz survives at x = +90, so y takes the whole difference: Euler(90, 30, 10)
        // reads back as (90, 20, 0).
        ay = 2.0f * Mathf::Atan2(q.y - q.z, q.w + q.x);
        az = 0.0f;
    } else if (plusMag < kPoleEpsilon) {
        // At x = -90 only hy + hz survives, so Euler(-90, 30, 10) reads back as (270, 40, 0).
        ay = 2.0f * Mathf::Atan2(q.y + q.z, q.w - q.x);
        az = 0.0f;
    } else {
        float halfSum = Mathf::Atan2(q.y + q.z, q.w - q.x);
        float halfDiff = Mathf::Atan2(q.y - q.z, q.w + q.x);
        // halfSum is hy + hz and halfDiff is hy - hz, so adding them gives the full y and
        // subtracting them the full z.
        ay = halfSum + halfDiff;
        az = halfSum - halfDiff;
    }
    return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg), WrapDegrees(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis)
{
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const
{
    Quaternion q = Normalize(*this);
    // Rounding may push w just past 1, where Acos has no result. A negative w is kept and gives an
    // angle above 180.
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * Mathf::Acos(cw) * Mathf::Rad2Deg;
    float s = Mathf::Sqrt(1.0f - cw * cw);
    // s is the sine of the half angle and the length of (x, y, z); near zero the axis cannot be
    // recovered by dividing.
    if (s < 1e-6f) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3{q.x / s, q.y / s, q.z / s}.normalized();
}

Quaternion Quaternion::FromBasis(const Vector3& r, const Vector3& u, const Vector3& f)
{
    // Columns r, u, f; mRC is row R, column C.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    // Each branch solves for a component that is well away from zero, with s four times that
    // component, so the divisions stay stable. A half turn about y has trace -1 and m11 = 1, so s
    // = 4 and the result is (0, 1, 0, 0).
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards)
{
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(upwards.normalized(), f);
    // Both inputs are unit length, so this length is the sine of the angle between them; near zero
    // no sideways axis can be derived.
    if (r.magnitude() <= kNormalizeEpsilon) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both vanish, and Normalize would return
    // identity. A half turn about a perpendicular axis is used instead.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // This is the wanted quaternion scaled by twice the cosine of the half angle, which Normalize
    // removes. No trigonometry is needed.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q)
{
    float n = Dot(q, q);
    Quaternion conj{-q.x, -q.y, -q.z, q.w};
    if (n == 0.0f) return conj;
    // Dividing by the squared length makes this a true inverse for non-unit input too: (0, 0, 0,
    // 2) becomes (0, 0, 0, 0.5).
    return Scaled(conj, 1.0f / n);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // Rotations closer than about 0.16 degrees report exactly 0, in step with operator==.
    return dot > kQuaternionEqualDot ? 0.0f : Mathf::Acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    float cosom = Dot(a, b);
    Quaternion end = b;
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (cosom < 0.0f) {
        cosom = -cosom;
        end = Scaled(b, -1.0f);
    }
    float s0, s1;
    // For nearly equal rotations sinom approaches zero, so linear weights replace the division.
    if (1.0f - cosom > 1e-6f) {
        float omega = Mathf::Acos(Mathf::Min(cosom, 1.0f));
        float sinom = Mathf::Sin(omega);
        s0 = Mathf::Sin((1.0f - t) * omega) / sinom;
        s1 = Mathf::Sin(t * omega) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    return Normalize(Sum(Scaled(a, s0), Scaled(end, s1)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion end = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    return Normalize(Sum(Scaled(a, 1.0f - t), Scaled(end, t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    // Snaps to the target and also keeps the division below from dividing by zero.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3. A negative step gives a negative t and
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q)
{
    float mag = Mathf::Sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

std::string Quaternion::ToString(std::string_view format) const { return detail::FormatTuple({x, y, z, w}, format); }

// Applies the rotation matrix of q without building it. For q = (0, 0.7071, 0, 0.7071), +z goes to
// +x.
Vector3 operator*(const Quaternion& q, const Vector3& v)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

} // namespace engine
