/*
 * Implements the vector operations too long for the header: normalising, angles, interpolation,
 * stepping, projection and text output. The float types repeat one pattern: lengths are checked
 * against a small threshold before any division, cosines are clamped before Acos, and clamped
 * interpolations forward to the unclamped ones. Slerp and RotateTowards share two helpers, one
 * choosing a rotation axis and one turning a unit vector about it. SmoothDamp for two and three
 * components runs through a single template that updates the caller's velocity. The integer types
 * rely on wrapping helpers and convert to float before computing lengths.
 */
#include "platform/engine/math/vector.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Being noreturn lets the index operators end in a default case without returning a value.
[[noreturn]] void BadIndex(const char* type) { throw std::out_of_range(std::string("Invalid ") + type + " index"); }

int DivToward0(int a, int d)
{
    // Integer division by zero is undefined in C++, so it is turned into an exception before the
    // divide.
    if (d == 0) throw std::domain_error("integer vector division by zero");
    if (d == -1) return Mathf::WrapSub(0, a); // INT32_MIN / -1 wraps
    return a / d;
}

} // namespace

// ---------------- Vector2 ----------------

float& Vector2::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: BadIndex("Vector2");
    }
}

// Reuses the mutable overload for its index check. The cast does no harm because the element is
// read and returned by value, never written.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::normalized() const
{
    float mag = magnitude();
    // Very short vectors give zero rather than a direction made of rounding noise or a division by
    // zero. A NaN magnitude fails the comparison and gives zero as well.
    if (mag > kNormalizeEpsilon) return *this / mag;
    return zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

float Vector2::Angle(const Vector2& from, const Vector2& to)
{
    // One square root of the product yields the product of both lengths, saving a second root.
    float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // Keeps the division below from running on zero or nearly zero: two vectors of length 1e-8
    // give 1e-16 and return 0 degrees.
    if (denominator < kAngleEpsilonSqr) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where Acos would return
    // NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to)
{
    float unsignedAngle = Angle(from, to);
    // This is the z component of the 3D cross product. From (1, 0) to (0, 1) it is 1, giving +90;
    // swapping the arguments gives -90. For parallel or opposite vectors it is 0 and the sign is
    // whatever Mathf::Sign returns for 0.
    float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return unsignedAngle * sign;
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t)
{
    // A t outside 0..1 extrapolates: from 2 to 6 with t=1.5 gives 8.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta)
{
    Vector2 delta = target - current;
    float sqDist = delta.sqrMagnitude();
    // Coincident points return here because dist would be 0 in the division below. The sign test
    // is needed since squaring hides a negative step, which must move away from the target instead
    // of snapping to it. Returning target itself makes arrival exact, free of rounding.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = Mathf::Sqrt(sqDist);
    // From (0, 0) to (3, 4) with a step of 2, dist is 5 and the result is (1.2, 1.6).
    return current + delta / dist * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength)
{
    // Comparing squares avoids a square root for vectors already short enough, which come back
    // unchanged.
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal)
{
    // Mirrors correctly when inNormal has unit length. For direction (1, -1) and normal (0, 1) the
    // dot is -1, factor is 2 and the result is (1, 1).
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

namespace {

// Shared SmoothDamp step for any vector type with the usual operators.
template <class V>
V SmoothDampVector(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime)
{
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of exp(-x), the decay of a critically damped spring. At x=1 it gives
    // 1/2.715, about 0.3683, against the exact 0.3679.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    // Kept because target is overwritten below, while the overshoot test needs the real goal.
    V originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the offset to maxSpeed * smoothTime is what limits the speed; the spring then
    // chases a nearer point.
    change = V::ClampMagnitude(change, maxChange);
    // Shifts the goal to match the clamped offset, so that target + change still equals current.
    target = current - change;
    // Must use the old velocity, so it comes before the update on the next line. With deltaTime 0,
    // temp is zero and decay is 1, leaving position and velocity as they were.
    V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    // A positive dot means output lies beyond the goal as seen from current: going from 0 to 10
    // and landing on 10.2 gives 10 * 0.2. The result then snaps to the goal and the velocity is
    // cleared so the next call does not carry on past it.
    if (V::Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = V::zero();
    }
    return output;
}

} // namespace

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector2::ToString(std::string_view format) const { return detail::FormatTuple({x, y}, format); }

// ---------------- Vector3 ----------------

float& Vector3::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: BadIndex("Vector3");
    }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::normalized() const
{
    float mag = magnitude();
    if (mag > kNormalizeEpsilon) return *this / mag;
    return zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    // Same scheme as Vector2::Angle: root of the product, guard, clamp, then Acos.
    float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kAngleEpsilonSqr) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    float unsignedAngle = Angle(from, to);
    // The axis decides which side counts as positive: right() to up() about forward() gives +90,
    // about back() gives -90.
    return unsignedAngle * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::AnyPerpendicular(const Vector3& v)
{
    // Cross with the axis least aligned with v.
    float ax = Mathf::Abs(v.x), ay = Mathf::Abs(v.y), az = Mathf::Abs(v.z);
    // Choosing the smallest component keeps the cross product well away from zero for a non-zero
    // v. Ties prefer right(), then up(): for (0, 0, 2) the choice is right() and the result is (0,
    // 1, 0).
    Vector3 other = ax <= ay && ax <= az ? right() : (ay <= az ? up() : forward());
    return Cross(v, other).normalized();
}

namespace {

// Rotates the unit vector dir (perpendicular to the unit axis) by angle radians about axis.
Vector3 RotatePerpendicular(const Vector3& dir, const Vector3& axis, float angle)
{
    // Rodrigues' rotation formula without its term along the axis, which vanishes because dir is
    // perpendicular to axis. A dir that is not perpendicular would give a wrong result.
    return dir * Mathf::Cos(angle) + Vector3::Cross(axis, dir) * Mathf::Sin(angle);
}

// Axis that turns dirA towards dirB (unit inputs); any perpendicular when they are (anti)parallel.
Vector3 TurnAxis(const Vector3& dirA, const Vector3& dirB)
{
    Vector3 axis = Vector3::Cross(dirA, dirB);
    float len = axis.magnitude();
    // For unit inputs len is the sine of the angle between them, so it is near 0 both for equal
    // and for opposite directions, where the cross product no longer defines an axis.
    if (len > 1e-6f) return axis / len;
    return Vector3::AnyPerpendicular(dirA);
}

} // namespace

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t)
{
    float lenA = a.magnitude();
    float lenB = b.magnitude();
    // A vector of almost no length has no direction to rotate, so the blend falls back to a
    // straight line.
    if (lenA <= kNormalizeEpsilon || lenB <= kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / lenA;
    Vector3 dirB = b / lenB;
    float angle = Mathf::Acos(Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
    // Length is blended separately from direction. From (2, 0, 0) to (0, 4, 0) with t=0.5 the
    // length is 3 and the turn 45 degrees, giving about (2.12, 2.12, 0).
    float length = lenA + (lenB - lenA) * t;
    // Directions already agree, so there is no turn to make and just the length changes.
    if (angle < 1e-6f) return dirA * length;
    // For opposite vectors the axis is an arbitrary perpendicular, so the path goes through a
    // plane the inputs do not determine.
    Vector3 axis = TurnAxis(dirA, dirB);
    return RotatePerpendicular(dirA, axis, angle * t) * length;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    Vector3 delta = target - current;
    float sqDist = delta.sqrMagnitude();
    // Same arrival rule as the Vector2 version: exact target when within reach, and negative steps
    // go away from it.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = Mathf::Sqrt(sqDist);
    return current + delta / dist * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta)
{
    float lenA = current.magnitude();
    float lenB = target.magnitude();
    // Without a usable direction on both sides the angle limit has no meaning, so only the
    // distance limit applies.
    if (lenA <= kNormalizeEpsilon || lenB <= kNormalizeEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 dirA = current / lenA;
    Vector3 dirB = target / lenB;
    float angle = Mathf::Acos(Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
    float length = Mathf::MoveTowards(lenA, lenB, maxMagnitudeDelta);
    // The upper bound stops the turn at the target direction. The lower bound, never above zero,
    // stops a negative turn at the direction opposite the target: with 60 degrees between the
    // vectors, at most 120 degrees away.
    float step = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    // Covers both a zero limit and vectors already aligned when turning towards; the length still
    // moves.
    if (step == 0.0f) return dirA * length;
    Vector3 axis = TurnAxis(dirA, dirB);
    return RotatePerpendicular(dirA, axis, step) * length;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength)
{
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal)
{
    float sqrMag = Dot(onNormal, onNormal);
    // Protects the division by sqrMag; projecting on an almost zero vector gives zero.
    if (sqrMag < Mathf::Epsilon) return zero();
    float dot = Dot(v, onNormal);
    // Dividing by the squared length means onNormal need not be unit. Projecting (3, 4, 0) on (2,
    // 0, 0) has dot 6 and sqrMag 4, giving (3, 0, 0).
    return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}

// What remains after removing the part along the normal. An almost zero planeNormal leaves v
// unchanged, because Project then returns zero.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal)
{
    float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
            factor * inNormal.z + inDirection.z};
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b)
{
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b)
{
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime)
{
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent)
{
    normal = normal.normalized();
    // normalized() yields either a unit vector or zero, so the tolerant comparison tells the two
    // apart reliably.
    if (normal == zero()) normal = right();
    // Gram-Schmidt step: it relies on normal being final, so it must follow the lines above.
    // Normal (0, 2, 0) and tangent (1, 1, 0) become (0, 1, 0) and (1, 0, 0).
    tangent = (tangent - Project(tangent, normal)).normalized();
    // Reached when tangent was zero or parallel to normal and nothing was left after the
    // subtraction.
    if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal)
{
    // The first two must be final, since binormal is cleaned against both of them.
    OrthoNormalize(normal, tangent);
    binormal = (binormal - Project(binormal, normal) - Project(binormal, tangent)).normalized();
    // normal and tangent are perpendicular units here, so their cross product is a valid third
    // direction.
    if (binormal == zero()) binormal = Cross(normal, tangent).normalized();
}

std::string Vector3::ToString(std::string_view format) const { return detail::FormatTuple({x, y, z}, format); }

// ---------------- Vector4 ----------------

float& Vector4::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: BadIndex("Vector4");
    }
}

float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

Vector4 Vector4::normalized() const
{
    float mag = magnitude();
    if (mag > kNormalizeEpsilon) return *this / mag;
    return zero();
}

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta)
{
    Vector4 delta = target - current;
    float sqDist = delta.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    float dist = Mathf::Sqrt(sqDist);
    return current + delta / dist * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b)
{
    float sqrMag = Dot(b, b);
    if (sqrMag < Mathf::Epsilon) return zero();
    // The scalar ratio is computed first, so b may have any length above the guard.
    return b * (Dot(a, b) / sqrMag);
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b)
{
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b)
{
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

std::string Vector4::ToString(std::string_view format) const { return detail::FormatTuple({x, y, z, w}, format); }

// ---------------- Vector2Int ----------------

int& Vector2Int::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: BadIndex("Vector2Int");
    }
}

int Vector2Int::operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

// For (50000, 0) the square 2500000000 exceeds int32 and wraps to -1794967296; use magnitude() for
// large components.
int Vector2Int::sqrMagnitude() const { return Mathf::WrapAdd(Mathf::WrapMul(x, x), Mathf::WrapMul(y, y)); }

float Vector2Int::magnitude() const
{
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return Mathf::Sqrt(fx * fx + fy * fy);
}

void Vector2Int::Scale(const Vector2Int& s) { *this = Scale(*this, s); }

void Vector2Int::Clamp(const Vector2Int& min, const Vector2Int& max)
{
    // The upper bound is applied last and so wins if the bounds are reversed: min 5, max 3 and x 4
    // give 3.
    x = Mathf::Min(max.x, Mathf::Max(min.x, x));
    y = Mathf::Min(max.y, Mathf::Max(min.y, y));
}

float Vector2Int::Distance(const Vector2Int& a, const Vector2Int& b)
{
    // Converting before subtracting avoids int overflow for far apart points, at the cost of
    // rounding for components beyond 16777216.
    float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
    return Mathf::Sqrt(dx * dx + dy * dy);
}

Vector2Int Vector2Int::Min(const Vector2Int& a, const Vector2Int& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2Int Vector2Int::Max(const Vector2Int& a, const Vector2Int& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

Vector2Int Vector2Int::Scale(const Vector2Int& a, const Vector2Int& b)
{
    return {Mathf::WrapMul(a.x, b.x), Mathf::WrapMul(a.y, b.y)};
}

Vector2Int Vector2Int::FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
Vector2Int Vector2Int::CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
Vector2Int Vector2Int::RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

std::string Vector2Int::ToString() const { return fmt::format("({}, {})", x, y); }

// Components divide independently: (7, -7) / 2 gives (3, -3), not (3, -4).
Vector2Int operator/(const Vector2Int& a, int d) { return {DivToward0(a.x, d), DivToward0(a.y, d)}; }

// ---------------- Vector3Int ----------------

int& Vector3Int::operator[](int index)
{
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: BadIndex("Vector3Int");
    }
}

int Vector3Int::operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

int Vector3Int::sqrMagnitude() const
{
    // Wrapping each product and sum keeps overflow defined, but a wrapped result no longer orders
    // vectors by length.
    return Mathf::WrapAdd(Mathf::WrapAdd(Mathf::WrapMul(x, x), Mathf::WrapMul(y, y)), Mathf::WrapMul(z, z));
}

float Vector3Int::magnitude() const
{
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    return Mathf::Sqrt(fx * fx + fy * fy + fz * fz);
}

void Vector3Int::Scale(const Vector3Int& s) { *this = Scale(*this, s); }

void Vector3Int::Clamp(const Vector3Int& min, const Vector3Int& max)
{
    x = Mathf::Min(max.x, Mathf::Max(min.x, x));
    y = Mathf::Min(max.y, Mathf::Max(min.y, y));
    z = Mathf::Min(max.z, Mathf::Max(min.z, z));
}

float Vector3Int::Distance(const Vector3Int& a, const Vector3Int& b)
{
    // Differences are taken in float for the same reason as in Vector2Int::Distance.
    float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
    float dz = static_cast<float>(a.z) - static_cast<float>(b.z);
    return Mathf::Sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3Int Vector3Int::Min(const Vector3Int& a, const Vector3Int& b)
{
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3Int Vector3Int::Max(const Vector3Int& a, const Vector3Int& b)
{
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3Int Vector3Int::Scale(const Vector3Int& a, const Vector3Int& b)
{
    return {Mathf::WrapMul(a.x, b.x), Mathf::WrapMul(a.y, b.y), Mathf::WrapMul(a.z, b.z)};
}

Vector3Int Vector3Int::FloorToInt(const Vector3& v)
{
    // Floor goes towards negative infinity, so -0.5 becomes -1, unlike the truncation in
    // operator/.
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}

Vector3Int Vector3Int::CeilToInt(const Vector3& v)
{
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}

Vector3Int Vector3Int::RoundToInt(const Vector3& v)
{
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

std::string Vector3Int::ToString() const { return fmt::format("({}, {}, {})", x, y, z); }

Vector3Int operator/(const Vector3Int& a, int d) { return {DivToward0(a.x, d), DivToward0(a.y, d), DivToward0(a.z, d)}; }

} // namespace engine
