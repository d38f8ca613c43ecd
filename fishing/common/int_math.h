#pragma once
// 32-bit integer steps of the fish geometry: wrapping like the machine's int, truncating division that
// never traps (a zero divisor gives 0, INT32_MIN / -1 wraps to INT32_MIN).
#include "platform/engine/math/mathf.h"

#include <cstdint>
#include <limits>

namespace FishingGame::IntMath {

inline int32_t Add(int32_t a, int32_t b) { return engine::Mathf::WrapAdd(a, b); }
inline int32_t Sub(int32_t a, int32_t b) { return engine::Mathf::WrapSub(a, b); }
inline int32_t Mul(int32_t a, int32_t b) { return engine::Mathf::WrapMul(a, b); }
inline int32_t Neg(int32_t a) { return engine::Mathf::WrapSub(0, a); }
inline int32_t Div(int32_t a, int32_t b)
{
    if (b == 0) return 0;
    if (b == -1) return Neg(a);
    return a / b;
}
inline int32_t Abs(int32_t a) { return a < 0 ? Neg(a) : a; }
// Float to int, truncating toward zero and saturating (NaN gives 0).
inline int32_t Trunc(float f) { return engine::Mathf::SaturateToInt(f); }
inline int32_t Trunc(double d) { return engine::Mathf::SaturateToInt(d); }

} // namespace FishingGame::IntMath
