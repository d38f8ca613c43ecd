/*
 * Evaluates easing curves in closed form. The entry point turns start and end into a base b and a
 * signed change c, and a switch shapes t before scaling it by c and adding b, so a falling tween
 * needs no extra case. "In" curves work on t directly, "Out" curves mostly on t - 1, and "InOut"
 * curves double t and join two half-height pieces at the middle. The bounce cases share one helper
 * and mirror it. Nothing is stored between calls, so the result depends on the arguments alone.
 */
#include "toolkit/gamekit/tweener_ease.h"

#include <cmath>

namespace GameKit {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f; // a quarter period
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f; // 1.70158 × 1.525

// A t of 1.3 gives b + c and a t of -0.2 gives b. A NaN passes both comparisons and comes out as
// NaN.
float Linear(float b, float c, float t)
{
    if (t < 0.0f) t = 0.0f;
    else if (t > 1.0f) t = 1.0f;
    return b + c * t;
}

// Four parabolas of equal curvature, 7.5625 = 2.75², meet at full height at 1/2.75, 2/2.75 and
// 2.5/2.75. Subtracting the middle of an arc from t puts its low point at zero; the added constant
// is the height of that low point. For t = 0.5: 0.5 - 0.54545 = -0.04545, squared and scaled
// 0.015625, plus 0.75 gives 0.765625 of c.
float OutBounce(float b, float c, float t)
{
    if (t < 0.36363637f) return c * (7.5625f * t * t) + b;
    if (t < 0.72727275f) {
        t -= 0.54545456f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    // The limit 10/11 is compared in double, so it is not rounded to float first. Only a t right
    // at the limit could change branch, and both arcs are near full height there.
    if (static_cast<double>(t) < 0.9090909090909091) {
        t -= 0.8181818f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 0.95454544f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}

float Pow2(float exponent) { return std::pow(2.0f, exponent); }

} // namespace

float TweenerEase::EaseManager::EasingFromType(float start, float end, float t, EaseType type)
{
    const float b = start;
    const float c = end - start;
    switch (type) {
    case EaseType::InSine:
        return -c * std::cos(t * kHalfPi) + c + b;
    case EaseType::OutSine:
        return c * std::sin(t * kHalfPi) + b;
    case EaseType::InOutSine:
        // The cosine falls from 1 to -1, so the bracket runs from 0 to -2 and -c / 2 turns that
        // into 0 to c.
        return -c / 2.0f * (std::cos(t * kPi) - 1.0f) + b;
    case EaseType::InQuad:
        return c * t * t + b;
    case EaseType::OutQuad:
        return -c * t * (t - 2.0f) + b;
    case EaseType::InOutQuad: {
        // With t = 0.75, u is 1.5 and then 0.5; 0.5 × -1.5 - 1 = -1.75, and times -c / 2 that is
        // 0.875 of c.
        float u = t * 2.0f;
        if (u < 1.0f) return c / 2.0f * u * u + b;
        u -= 1.0f;
        return -c / 2.0f * (u * (u - 2.0f) - 1.0f) + b;
    }
    case EaseType::InCubic:
        return c * t * t * t + b;
    case EaseType::OutCubic: {
        const float u = t - 1.0f;
        return c * (u * u * u + 1.0f) + b;
    }
    case EaseType::InOutCubic: {
        float u = t * 2.0f;
        if (u < 1.0f) return c / 2.0f * u * u * u + b;
        // Subtracting 2 makes u run from -1 to 0, so the second half is the first one mirrored. At
        // t = 0.75, u is -0.5 and the result (-0.125 + 2) / 2 = 0.9375 of c.
        u -= 2.0f;
        return c / 2.0f * (u * u * u + 2.0f) + b;
    }
    case EaseType::InQuart:
        return c * t * t * t * t + b;
    case EaseType::OutQuart: {
        const float u = t - 1.0f;
        // An even power loses the sign of u, so the factor is negated here, unlike in the cubic
        // and quintic cases.
        return -c * (u * u * u * u - 1.0f) + b;
    }
    case EaseType::InOutQuart: {
        float u = t * 2.0f;
        if (u < 1.0f) return c / 2.0f * u * u * u * u + b;
        u -= 2.0f;
        return -c / 2.0f * (u * u * u * u - 2.0f) + b;
    }
    case EaseType::InQuint:
        return c * t * t * t * t * t + b;
    case EaseType::OutQuint: {
        const float u = t - 1.0f;
        return c * (u * u * u * u * u + 1.0f) + b;
    }
    case EaseType::InOutQuint: {
        float u = t * 2.0f;
        if (u < 1.0f) return c / 2.0f * u * u * u * u * u + b;
        u -= 2.0f;
        return c / 2.0f * (u * u * u * u * u + 2.0f) + b;
    }
    case EaseType::InExpo:
        return c * Pow2(10.0f * (t - 1.0f)) + b;
    case EaseType::OutExpo:
        return c * (-Pow2(-10.0f * t) + 1.0f) + b;
    // The halves meet at c / 2, but the ends miss by 1/2048 of c: t = 0 gives b + c / 2048.
    case EaseType::InOutExpo: {
        float u = t * 2.0f;
        if (u < 1.0f) return c / 2.0f * Pow2(10.0f * (u - 1.0f)) + b;
        u -= 1.0f;
        return c / 2.0f * (-Pow2(-10.0f * u) + 2.0f) + b;
    }
    // The circular cases need t in 0..1; outside it the root can get a negative argument and
    // return NaN.
    case EaseType::InCirc:
        return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b;
    case EaseType::OutCirc: {
        const float u = t - 1.0f;
        return c * std::sqrt(1.0f - u * u) + b;
    }
    case EaseType::InOutCirc: {
        float u = t * 2.0f;
        if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
        u -= 2.0f;
        return c / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f) + b;
    }
    case EaseType::InElastic: {
        // The formula alone would miss b by about c / 2048 at t = 0, so both ends are returned
        // exactly.
        if (t == 0.0f) return b;
        if (t == 1.0f) return b + c;
        const float u = t - 1.0f;
        return -(c * Pow2(10.0f * u) * std::sin((u - kElasticShift) * kTwoPi / kElasticPeriod)) + b;
    }
    case EaseType::OutElastic: {
        if (t == 0.0f) return b;
        if (t == 1.0f) return b + c;
        return c * Pow2(-10.0f * t) * std::sin((t - kElasticShift) * kTwoPi / kElasticPeriod) + c + b;
    }
    case EaseType::InOutElastic: {
        if (t == 0.0f) return b;
        float u = t * 2.0f;
        if (u == 2.0f) return b + c;
        // The half is chosen before u is shifted, because both halves then share the same sine. At
        // u = 0 the sine is -1 and both give c / 2.
        const bool firstHalf = u < 1.0f;
        u -= 1.0f;
        const float s = std::sin((u - kElasticShift) * kTwoPi / kElasticPeriod);
        if (firstHalf) return -0.5f * (c * Pow2(10.0f * u) * s) + b;
        return c * Pow2(-10.0f * u) * s * 0.5f + c + b;
    }
    case EaseType::InBack:
        // Dips below b first when c is positive: t = 0.5 gives about -0.088 of c.
        return c * t * t * ((kBack + 1.0f) * t - kBack) + b;
    case EaseType::OutBack: {
        const float u = t - 1.0f;
        return c * (u * u * ((kBack + 1.0f) * u + kBack) + 1.0f) + b;
    }
    case EaseType::InOutBack: {
        float u = t * 2.0f;
        if (u < 1.0f) return c / 2.0f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut)) + b;
        u -= 2.0f;
        return c / 2.0f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) + b;
    }
    case EaseType::InBounce:
        // The helper runs with base 0 to yield a pure offset, which is flipped in time and height
        // before b is added.
        return c - OutBounce(0.0f, c, 1.0f - t) + b;
    case EaseType::OutBounce:
        return OutBounce(b, c, t);
    case EaseType::InOutBounce:
        if (t < 0.5f) return (c - OutBounce(0.0f, c, 1.0f - t * 2.0f)) * 0.5f + b;
        return OutBounce(0.0f, c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f + b;
    case EaseType::Spring: {
        // The clamp also keeps 1 - u from going negative, where the fractional power below would
        // be NaN.
        float u = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        u = (std::sin(u * kPi * (0.2f + 2.5f * u * u * u)) * std::pow(1.0f - u, 2.2f) + u) * (1.0f + 1.2f * (1.0f - u));
        return b + c * u;
    }
    default:
        // Linear, None, the flash family, the internal values, Punch and unknown numbers.
        return Linear(b, c, t);
    }
}

} // namespace GameKit
