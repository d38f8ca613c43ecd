#pragma once
// Scalar maths for the engine: constants, interpolation, rounding and the project's
// float->int / wrapping-int helpers. Trigonometry here takes radians; the vector and
// rotation types take degrees.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 360.0f / (PI * 2.0f);
    // Smallest positive normal float (FLT_MIN).
    static constexpr float Epsilon = 1.17549435E-38f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f);
    static int Abs(int value); // Abs(INT32_MIN) wraps to INT32_MIN
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // Lists: an empty list gives 0.
    static float Min(std::span<const float> values);
    static float Max(std::span<const float> values);
    static int Min(std::span<const int> values);
    static int Max(std::span<const int> values);
    static float Min(std::initializer_list<float> values) { return Min(std::span<const float>(values.begin(), values.size())); }
    static float Max(std::initializer_list<float> values) { return Max(std::span<const float>(values.begin(), values.size())); }
    static int Min(std::initializer_list<int> values) { return Min(std::span<const int>(values.begin(), values.size())); }
    static int Max(std::initializer_list<int> values) { return Max(std::span<const int>(values.begin(), values.size())); }

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    static float LerpAngle(float a, float b, float t);
    // Shortest difference from current to target in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target);
    // t wrapped into [0, length].
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target. velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    static bool Approximately(float a, float b);
    // 1 for values >= 0, else -1.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Exp(float power);
    static float Log(float f);
    static float Log(float f, float p);
    static float Log10(float f);

    static float Floor(float f);
    static float Ceil(float f);
    // Halves go to the even neighbour.
    static float Round(float f);
    static int FloorToInt(float f) { return SaturateToInt(Floor(f)); }
    static int CeilToInt(float f) { return SaturateToInt(Ceil(f)); }
    static int RoundToInt(float f) { return SaturateToInt(Round(f)); }

    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    // Non-positive values give 0. Ties go to the larger power; results stop at 2^30.
    static int ClosestPowerOfTwo(int value);
    static bool IsPowerOfTwo(int value);
    // Smallest power of two >= value; non-positive values give 0.
    // Throws std::out_of_range above 2^30.
    static int NextPowerOfTwo(int value);

    // sRGB transfer curves.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

    // 2D gradient noise, deterministic. See mathf.cpp for the construction.
    static float PerlinNoise(float x, float y);

    // NaN -> 0, out of range clamps to the int32 limits, otherwise truncates toward zero.
    static int32_t SaturateToInt(float f);
    static int32_t SaturateToInt(double d);
    // Two's-complement wrapping arithmetic.
    static int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    static int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    static int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
};

} // namespace engine
