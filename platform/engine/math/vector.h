/*
 * Defines small value types whose public components are the whole state, along with operators that
 * build new values from them. Short operations are inline here; longer ones are declared here and
 * defined out of line. The float types share tolerant equality and a zero result when normalising
 * very short vectors, while the integer types compare exactly and wrap on overflow. Many
 * operations come as a pair, with a member that changes the vector in place and a static that
 * returns a new one. Conversions are defined after the types because they need them complete.
 */
#pragma once
// Vector value types: Vector2, Vector3, Vector4 (float) and Vector2Int, Vector3Int (int32).
// Plain aggregates: Vector3{1, 2, 3}. Conversions between kinds are explicit: Vector3(v2).
// Float vectors compare equal when the squared distance is below 9.99999944E-11 (1e-5 squared).
#include "platform/engine/math/format_detail.h"
#include "platform/engine/math/mathf.h"

#include <string>
#include <string_view>

namespace engine {

// Declared ahead so the conversion operators can name types that are defined further down; a
// return type may be incomplete in a declaration.
struct Vector2;
struct Vector3;
struct Vector4;
struct Vector2Int;
struct Vector3Int;

// Squared distance below which two float vectors compare equal.
inline constexpr float kVectorEqualSqr = 9.99999944E-11f;
// Magnitude at or below which normalized() gives zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;
// Guard on the product of squared magnitudes in Angle().
inline constexpr float kAngleEpsilonSqr = 1e-15f;

// Two floats with no invariant between them; a default-constructed value is zero. Adding a
// constructor would stop it from being an aggregate and change how the brace initialisers in this
// code resolve.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    // Useful as a starting value for a running Min, with negativeInfinity() for a running Max.
    static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    // 0 -> x, 1 -> y; throws std::out_of_range otherwise.
    float& operator[](int index);
    // Returns a copy, so a const vector cannot be changed through the index; the range check is
    // the same as above.
    float operator[](int index) const;
    void Set(float newX, float newY) { x = newX; y = newY; }

    // Avoids the square root, so it suits comparing lengths, provided the other side is squared as
    // well.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(x * x + y * y); }
    Vector2 normalized() const;
    // Vectors no longer than kNormalizeEpsilon become zero, so do not count on unit length
    // afterwards. The static overload returns the result and leaves its argument alone.
    void Normalize() { *this = normalized(); }
    void Scale(const Vector2& s) { x *= s.x; y *= s.y; }

    // Zero for perpendicular vectors and negative when they point more than 90 degrees apart; for
    // unit vectors it is the cosine of the angle.
    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
    static float Magnitude(const Vector2& v) { return v.magnitude(); }
    static Vector2 Normalize(const Vector2& v) { return v.normalized(); }
    static float Distance(const Vector2& a, const Vector2& b);
    // Unsigned angle in degrees, 0 when either vector is (almost) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // Clamps t to 0..1, so the result stays between a and b.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // Takes t as given: values below 0 or above 1 continue along the line beyond a or b.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Lands exactly on target once within reach. A negative maxDistanceDelta moves away from
    // target without limit.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Shortens v to maxLength while keeping its direction; shorter vectors pass through untouched.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Expects inNormal to have unit length, as it is not normalised here; its sign does not matter
    // because it enters the formula twice.
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // Rotates by 90 degrees counter-clockwise and keeps the length: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    // currentVelocity is both input and output: keep one variable per animated value and pass it
    // again on the next call. Start it at zero for a value at rest.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    // Explicit so that a change in the number of components is visible at the call site.
    explicit operator Vector3() const;
    explicit operator Vector4() const;

    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view format) const;
};

// Three floats with the same conventions as Vector2: no invariant, zero by default, brace
// initialised.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    // Forward is +z, and with the formula in Cross(), right() cross up() gives forward().
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity()
    {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // 0 -> x, 1 -> y, 2 -> z; throws std::out_of_range otherwise.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, with a length equal to the product of their lengths times the
    // sine of the angle. Swapping the arguments flips the sign, and parallel inputs give zero.
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    // Returns zero, not a unit vector, when v is no longer than kNormalizeEpsilon.
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static float Distance(const Vector3& a, const Vector3& b);
    // Unsigned angle in degrees, 0 when either vector is (almost) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle with the sign of Dot(axis, Cross(from, to)).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Moves along the straight line, so the length dips in the middle when the directions differ:
    // halfway from right() to up() it is about 0.71. Slerp keeps it at 1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Spherical interpolation of the directions, linear interpolation of the lengths.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // A t beyond 1 keeps rotating past b: from right() to up() with t=2 the turn is 180 degrees
    // and the result is left().
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Limits the distance covered per call; RotateTowards limits angle and length separately.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Turns current towards target by at most maxRadiansDelta (negative turns away, at most to the
    // opposite direction) and moves its length by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // maxLength is squared for the comparison, so pass a non-negative value.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Zero when onNormal is (almost) zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // planeNormal may have any length that is not almost zero, since Project divides by its
    // square.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unlike Project, this does not compensate for the length of inNormal, so pass a unit vector.
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    // Same contract as the Vector2 version, including the velocity kept by the caller.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Normalises normal and makes tangent (and binormal) normalised and perpendicular to the
    // earlier ones. Degenerate inputs get an arbitrary perpendicular direction.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    // Earlier arguments take priority: normal keeps its direction, tangent is adjusted to it, and
    // binormal to both. Handedness follows the inputs, except that a degenerate binormal becomes
    // Cross(normal, tangent).
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
    // Some unit vector perpendicular to v (v non-zero).
    static Vector3 AnyPerpendicular(const Vector3& v);

    explicit operator Vector2() const;
    explicit operator Vector4() const;

    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view format) const;
};

// Four equal components: w takes part in lengths, dots and comparisons just like the others and
// has no special role as a homogeneous coordinate.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Vector4 positiveInfinity()
    {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector4 negativeInfinity()
    {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // 0..3 -> x, y, z, w; throws std::out_of_range otherwise.
    float& operator[](int index);
    float operator[](int index) const;
    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    // Divides by the length over all four components, so a non-zero w shrinks the resulting x, y
    // and z.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }
    void Scale(const Vector4& s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }

    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float SqrMagnitude(const Vector4& v) { return v.sqrMagnitude(); }
    static float Magnitude(const Vector4& v) { return v.magnitude(); }
    static Vector4 Normalize(const Vector4& v) { return v.normalized(); }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    // b may have any length; an almost zero b gives zero, as with Vector3::Project.
    static Vector4 Project(const Vector4& a, const Vector4& b);
    static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);

    // Discards the extra components without dividing by w.
    explicit operator Vector2() const;
    explicit operator Vector3() const;

    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view format) const;
};

// Integer vectors. Arithmetic wraps on int32 overflow; division by zero throws std::domain_error.
struct Vector2Int {
    int x = 0;
    int y = 0;

    // The constants are constexpr, but the arithmetic operators are not, so sums of them cannot be
    // used in constant expressions.
    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    // Throws std::out_of_range for anything but 0 and 1, like the float version.
    int& operator[](int index);
    int operator[](int index) const;
    void Set(int newX, int newY) { x = newX; y = newY; }

    int sqrMagnitude() const; // wraps on overflow
    float magnitude() const;  // in float from float components: no int overflow
    void Scale(const Vector2Int& s);
    // Changes this vector component by component; bounds are inclusive, and max wins if it lies
    // below min.
    void Clamp(const Vector2Int& min, const Vector2Int& max);

    // Computed in float, so distant points do not overflow but very large coordinates are rounded.
    static float Distance(const Vector2Int& a, const Vector2Int& b);
    static Vector2Int Min(const Vector2Int& a, const Vector2Int& b);
    static Vector2Int Max(const Vector2Int& a, const Vector2Int& b);
    // Component-wise product with wrapping; operator* between two vectors forwards here.
    static Vector2Int Scale(const Vector2Int& a, const Vector2Int& b);
    // Rounds down, also for negatives: (-1.5, 1.5) gives (-2, 1), while CeilToInt gives (-1, 2).
    static Vector2Int FloorToInt(const Vector2& v);
    static Vector2Int CeilToInt(const Vector2& v);
    // How exact halves are rounded is decided by Mathf::RoundToInt.
    static Vector2Int RoundToInt(const Vector2& v);

    explicit operator Vector2() const;
    explicit operator Vector3Int() const;

    std::string ToString() const;
    // Ignores the format, since integers print in full; it exists so that integer and float
    // vectors can be called alike.
    std::string ToString(std::string_view) const { return ToString(); }
};

// Follows the rules of Vector2Int with a third component: wrapping arithmetic, exact equality, and
// lengths in float.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    // Valid indices are 0 to 2; others throw std::out_of_range.
    int& operator[](int index);
    int operator[](int index) const;
    void Set(int newX, int newY, int newZ) { x = newX; y = newY; z = newZ; }

    int sqrMagnitude() const; // wraps on overflow
    float magnitude() const;  // in float from float components: no int overflow
    void Scale(const Vector3Int& s);
    // Bounds are inclusive and applied per axis, with max taking precedence.
    void Clamp(const Vector3Int& min, const Vector3Int& max);

    static float Distance(const Vector3Int& a, const Vector3Int& b);
    static Vector3Int Min(const Vector3Int& a, const Vector3Int& b);
    static Vector3Int Max(const Vector3Int& a, const Vector3Int& b);
    static Vector3Int Scale(const Vector3Int& a, const Vector3Int& b);
    // Picks the unit grid cell containing v, consistently on both sides of zero; a plain cast
    // would merge -0.5 and 0.5 into cell 0.
    static Vector3Int FloorToInt(const Vector3& v);
    static Vector3Int CeilToInt(const Vector3& v);
    static Vector3Int RoundToInt(const Vector3& v);

    explicit operator Vector3() const;
    // Drops z; converting back with the operator above gives z=0, so the round trip loses it.
    explicit operator Vector2Int() const;

    std::string ToString() const;
    std::string ToString(std::string_view) const { return ToString(); }
};

// ---- Vector2 operators ----
constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
// No zero check: dividing by 0 follows float rules and yields infinities or NaN, whereas the
// integer vectors throw.
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
// Component-wise.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
// Divides x by x and y by y, so a zero component in b affects just that axis.
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
// The sum is built before it is assigned, so a and b may be the same object.
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
inline Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// Differences of 1e-6 count as equal, differences of 1e-4 do not. Being tolerant, it is not
// transitive, so it does not suit hashing or grouping by equality. A NaN component compares
// unequal, and so do matching infinities, because their difference is NaN.
inline bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < kVectorEqualSqr; }
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

// ---- Vector3 operators ----
constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
// Divides each component directly instead of multiplying by 1/d, which would round twice.
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
inline Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
// The tolerance is absolute, not relative to the lengths: two different vectors shorter than about
// 5e-6 always compare equal.
inline bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < kVectorEqualSqr; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// ---- Vector4 operators ----
constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
inline Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
inline Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
inline Vector4& operator*=(Vector4& a, float d) { return a = a * d; }
inline Vector4& operator/=(Vector4& a, float d) { return a = a / d; }
// The squared differences of all four components share one tolerance, so a small error in several
// of them adds up.
inline bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < kVectorEqualSqr; }
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

// ---- integer vector operators (wrapping) ----
inline Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {Mathf::WrapAdd(a.x, b.x), Mathf::WrapAdd(a.y, b.y)}; }
inline Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {Mathf::WrapSub(a.x, b.x), Mathf::WrapSub(a.y, b.y)}; }
// Subtracting from 0 with wrapping keeps INT32_MIN defined: it negates to itself.
inline Vector2Int operator-(const Vector2Int& a) { return {Mathf::WrapSub(0, a.x), Mathf::WrapSub(0, a.y)}; }
inline Vector2Int operator*(const Vector2Int& a, int d) { return {Mathf::WrapMul(a.x, d), Mathf::WrapMul(a.y, d)}; }
inline Vector2Int operator*(int d, const Vector2Int& a) { return a * d; }
// Component-wise, not a dot product: (2, 3) * (4, 5) gives (8, 15).
inline Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return Vector2Int::Scale(a, b); }
Vector2Int operator/(const Vector2Int& a, int d); // truncates toward zero
inline Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) { return a = a + b; }
inline Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) { return a = a - b; }
inline Vector2Int& operator*=(Vector2Int& a, int d) { return a = a * d; }
// Exact, so unlike the float version it is a true equivalence and fits use as a key.
inline bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }

inline Vector3Int operator+(const Vector3Int& a, const Vector3Int& b)
{
    return {Mathf::WrapAdd(a.x, b.x), Mathf::WrapAdd(a.y, b.y), Mathf::WrapAdd(a.z, b.z)};
}
inline Vector3Int operator-(const Vector3Int& a, const Vector3Int& b)
{
    return {Mathf::WrapSub(a.x, b.x), Mathf::WrapSub(a.y, b.y), Mathf::WrapSub(a.z, b.z)};
}
// Goes through the wrapping subtraction above, so INT32_MIN components stay as they are.
inline Vector3Int operator-(const Vector3Int& a) { return Vector3Int::zero() - a; }
inline Vector3Int operator*(const Vector3Int& a, int d)
{
    return {Mathf::WrapMul(a.x, d), Mathf::WrapMul(a.y, d), Mathf::WrapMul(a.z, d)};
}
inline Vector3Int operator*(int d, const Vector3Int& a) { return a * d; }
inline Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) { return Vector3Int::Scale(a, b); }
Vector3Int operator/(const Vector3Int& a, int d); // truncates toward zero
inline Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) { return a = a + b; }
inline Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) { return a = a - b; }
// Multiplies with wrapping; there is no matching /= for the integer vectors, so write a = a / d.
inline Vector3Int& operator*=(Vector3Int& a, int d) { return a = a * d; }
inline bool operator==(const Vector3Int& a, const Vector3Int& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3Int& a, const Vector3Int& b) { return !(a == b); }

// ---- conversions ----
inline Vector2::operator Vector3() const { return {x, y, 0.0f}; }
// The added components are zero, w included; set w afterwards if the vector is to stand for a
// point in homogeneous coordinates.
inline Vector2::operator Vector4() const { return {x, y, 0.0f, 0.0f}; }
inline Vector3::operator Vector2() const { return {x, y}; }
inline Vector3::operator Vector4() const { return {x, y, z, 0.0f}; }
inline Vector4::operator Vector2() const { return {x, y}; }
// Keeps x, y and z as they are; a perspective divide has to be done by the caller.
inline Vector4::operator Vector3() const { return {x, y, z}; }
// Integers beyond 16777216 in size may be rounded to the nearest float.
inline Vector2Int::operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
inline Vector2Int::operator Vector3Int() const { return {x, y, 0}; }
inline Vector3Int::operator Vector3() const
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}
inline Vector3Int::operator Vector2Int() const { return {x, y}; }

} // namespace engine

// Lets fmt print the vectors directly. The specialisations must come before the first use that
// would instantiate the formatter for these types, so they are kept in this header with the types
// themselves.
template <> struct fmt::formatter<engine::Vector2> : engine::detail::ToStringFormatter<engine::Vector2> {};
template <> struct fmt::formatter<engine::Vector3> : engine::detail::ToStringFormatter<engine::Vector3> {};
template <> struct fmt::formatter<engine::Vector4> : engine::detail::ToStringFormatter<engine::Vector4> {};
template <> struct fmt::formatter<engine::Vector2Int> : engine::detail::ToStringFormatter<engine::Vector2Int> {};
template <> struct fmt::formatter<engine::Vector3Int> : engine::detail::ToStringFormatter<engine::Vector3Int> {};
