#include "platform/engine/math/mathf.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace engine {

float Mathf::Abs(float f) { return std::fabs(f); }

int Mathf::Abs(int value) { return value < 0 ? WrapSub(0, value) : value; }

namespace {
// The least (or, with `greater`, the largest) value; 0 for an empty list.
template <class T, bool greater>
T extreme(std::span<const T> values)
{
    if (values.empty()) return T{};
    T m = values[0];
    for (T v : values.subspan(1))
        if (greater ? v > m : v < m) m = v;
    return m;
}
} // namespace

float Mathf::Min(std::span<const float> values) { return extreme<float, false>(values); }
float Mathf::Max(std::span<const float> values) { return extreme<float, true>(values); }
int Mathf::Min(std::span<const int> values) { return extreme<int, false>(values); }
int Mathf::Max(std::span<const int> values) { return extreme<int, true>(values); }

float Mathf::Clamp(float value, float min, float max)
{
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max)
{
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value)
{
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t)
{
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // Critically damped spring with a cubic approximation of exp(-omega * dt).
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target; stop there at rest.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime)
{
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b)
{
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Exp(float power) { return std::exp(power); }
float Mathf::Log(float f) { return std::log(f); }
float Mathf::Log(float f, float p) { return std::log(f) / std::log(p); }
float Mathf::Log10(float f) { return std::log10(f); }
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }

float Mathf::Round(float f)
{
    if (!std::isfinite(f)) return f;
    float lower = std::floor(f);
    float diff = f - lower; // exact for floats
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

float Mathf::Sin(float f) { return std::sin(f); }
float Mathf::Cos(float f) { return std::cos(f); }
float Mathf::Tan(float f) { return std::tan(f); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Atan(float f) { return std::atan(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

int Mathf::NextPowerOfTwo(int value)
{
    if (value <= 0) return 0;
    if (value > (1 << 30)) throw std::out_of_range("NextPowerOfTwo: value above 2^30");
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value)
{
    if (value <= 0) return 0;
    if (value >= (1 << 30)) return 1 << 30;
    int next = NextPowerOfTwo(value);
    int prev = next == value ? value : next >> 1;
    return (next - value) <= (value - prev) ? next : prev;
}

bool Mathf::IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

float Mathf::GammaToLinearSpace(float value)
{
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value)
{
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

// PerlinNoise: classic gradient noise on the integer lattice.
//   cell = floor(x, y), (fx, fy) = fractional part, u = fade(fx), v = fade(fy),
//   fade(t) = t^3 (t (6t - 15) + 10),
//   each corner c has gradient g(c) = (+-1, +-1) picked by hash(c) & 3, where
//   hash(i, j) = perm[perm[i & 255] + (j & 255)] and perm is a fixed shuffle of 0..255
//   (Fisher-Yates driven by xorshift32 seeded with 0x9E3779B9), repeated to 512 entries;
//   n = bilerp of dot(g(c), p - c) with weights u, v; result = 0.5 + 0.5 n.
// n lies in [-1, 1] (the extremes at cell centres), so the result lies in [0, 1]; every lattice
// point gives 0.5.
namespace {

struct PerlinTable {
    std::array<uint8_t, 512> perm{};
    PerlinTable()
    {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        uint32_t s = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            uint32_t j = s % static_cast<uint32_t>(i + 1);
            std::swap(p[static_cast<size_t>(i)], p[j]);
        }
        for (size_t i = 0; i < 512; ++i) perm[i] = p[i & 255];
    }
};

const PerlinTable& Perlin()
{
    static const PerlinTable table;
    return table;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Grad(uint8_t hash, float x, float y)
{
    float gx = (hash & 1) ? -x : x;
    float gy = (hash & 2) ? -y : y;
    return gx + gy;
}

} // namespace

float Mathf::PerlinNoise(float x, float y)
{
    const auto& perm = Perlin().perm;
    float fx0 = std::floor(x);
    float fy0 = std::floor(y);
    int ix = SaturateToInt(fx0) & 255;
    int iy = SaturateToInt(fy0) & 255;
    float fx = x - fx0;
    float fy = y - fy0;
    float u = Fade(fx);
    float v = Fade(fy);
    auto hash = [&](int i, int j) { return perm[static_cast<size_t>(perm[static_cast<size_t>(i)] + j)]; };
    float n00 = Grad(hash(ix, iy), fx, fy);
    float n10 = Grad(hash(ix + 1, iy), fx - 1.0f, fy);
    float n01 = Grad(hash(ix, iy + 1), fx, fy - 1.0f);
    float n11 = Grad(hash(ix + 1, iy + 1), fx - 1.0f, fy - 1.0f);
    float nx0 = n00 + (n10 - n00) * u;
    float nx1 = n01 + (n11 - n01) * u;
    float n = nx0 + (nx1 - nx0) * v;
    return Clamp01(0.5f + 0.5f * n); // rounding may step a hair past the ends
}

int32_t Mathf::SaturateToInt(float f) { return SaturateToInt(static_cast<double>(f)); }

int32_t Mathf::SaturateToInt(double d)
{
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

} // namespace engine
