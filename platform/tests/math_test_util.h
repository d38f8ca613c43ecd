/*
 * Supplies the printers and tolerance checks the math tests build on. The PrintTo overloads let
 * gtest show engine values in readable form, and Near3, SameRotation and SameAngle return an
 * AssertionResult, so a failed EXPECT_TRUE prints both values. Everything is inline because
 * several test sources include this header.
 */
#pragma once
// Comparison helpers shared by the math tests.
#include "platform/engine/math/math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {
// Readable gtest failure output.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << v.ToString("F6"); }
// gtest finds these through the namespace of the argument, so they must stay in engine beside the
// types. Six decimals show differences that the default two would round away.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << v.ToString("F6"); }
inline void PrintTo(const Vector4& v, std::ostream* os) { *os << v.ToString("F6"); }
inline void PrintTo(const Vector2Int& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Vector3Int& v, std::ostream* os) { *os << v.ToString(); }
inline void PrintTo(const Quaternion& q, std::ostream* os) { *os << q.ToString("F6"); }
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.ToString("F6"); }
inline void PrintTo(const Color32& c, std::ostream* os) { *os << c.ToString(); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << r.ToString("F6"); }
inline void PrintTo(const RectInt& r, std::ostream* os) { *os << r.ToString(); }
inline void PrintTo(const Bounds& b, std::ostream* os) { *os << b.ToString("F6"); }
inline void PrintTo(const Matrix4x4& m, std::ostream* os) { *os << "\n" << m.ToString(); }
} // namespace engine

namespace engine::testing {

inline ::testing::AssertionResult Near3(const Vector3& a, const Vector3& b, float tol)
{
    // The tolerance holds per component, not for the distance. A NaN fails the <= test and so
    // counts as a mismatch.
    if (Mathf::Abs(a.x - b.x) <= tol && Mathf::Abs(a.y - b.y) <= tol && Mathf::Abs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString("F6") << " vs " << b.ToString("F6") << " (tol " << tol << ")";
}

// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolDegrees = 1e-2f)
{
    float angle = Quaternion::Angle(a, b);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString("F6") << " vs " << b.ToString("F6") << " differ by " << angle
                                         << " degrees";
}

// Angles equal modulo 360.
inline ::testing::AssertionResult SameAngle(float a, float b, float tol = 1e-2f)
{
    // DeltaAngle takes the short way round, so 359.995 and 0.002 differ by 0.007, not by almost
    // 360.
    float d = Mathf::Abs(Mathf::DeltaAngle(a, b));
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

} // namespace engine::testing
