/*
 * Turns a normalised time into eased progress with closed formulas that keep no state. A caller's
 * number goes through EaseFromNumber, and Evaluate then picks the formula, after settling both
 * ends of the range so that the curves see only times strictly between 0 and 1. The bounce curves
 * share one helper and the flash curves another, and their variants come from mirroring, halving
 * or weighting it.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace tween {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// With this overshoot InBack dips to about -0.1 and OutBack peaks near 1.1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f; // kBack * 1.525
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f; // period / 4, amplitude 1
constexpr int kFlashes = 3;             // odd: the last flash ends on the end value

// Four parabolas joined where each reaches 1, near 0.364, 0.727 and 0.909, with shallower dips
// each time. At t = 0.5 the second one gives 7.5625 * 0.0455 * 0.0455 + 0.75, about 0.766.
float outBounce(float t)
{
    if (t < 0.36363637f) return 7.5625f * t * t;
    if (t < 0.72727275f) {
        t -= 0.54545456f;
        return 7.5625f * t * t + 0.75f;
    }
    if (static_cast<double>(t) < 0.9090909090909091) {
        t -= 0.8181818f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 0.95454544f;
    return 7.5625f * t * t + 0.984375f;
}

// Triangle wave through 0 at even and 1 at odd multiples of 1/kFlashes.
float flashWave(float t)
{
    // The wave repeats every 2 units of u: t = 0.5 gives u = 1.5 and height 0.5, while t = 1 gives
    // u = 1 and height 1.
    const float u = std::fmod(t * static_cast<float>(kFlashes), 2.0f);
    return 1.0f - std::fabs(1.0f - u);
}

// Flashes blended over the straight progress by an envelope: 1 (Flash), fading (In), growing (Out) or
// strongest in the middle (InOut).
float flash(float t, float envelope) { return t + (flashWave(t) - t) * envelope; }

} // namespace

Ease EaseFromNumber(int number)
{
    // Checked while still an int: cast first, 257 would wrap in the 8-bit enum to 1, Linear.
    if (number <= 0 || number >= kEaseCount) return kDefaultEase;
    return static_cast<Ease>(number);
}

float Evaluate(Ease ease, float t)
{
    // Must come before the time checks, or time 0 would give 0.
    if (ease == Ease::INTERNAL_Zero) return 1.0f;
    if (!(t > 0.0f)) return 0.0f; // NaN counts as the start
    // Makes every curve land exactly on 1; the OutExpo formula alone would stop at 1 - 1/1024.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Unset:
        return Evaluate(kDefaultEase, t);
    case Ease::Linear:
    case Ease::INTERNAL_Zero:
    case Ease::INTERNAL_Custom:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(t * kPi) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.0f);
    case Ease::InOutQuad:
        // The InOut curves run the In form at half height, then the Out form. Here t = 0.75
        // becomes 1.5, then 0.5, and gives 0.875.
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t;
        t -= 1.0f;
        return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        t -= 1.0f;
        return t * t * t + 1.0f;
    case Ease::InOutCubic:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t * t;
        t -= 2.0f;
        return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        t -= 1.0f;
        return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t * t * t;
        t -= 2.0f;
        return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        t -= 1.0f;
        return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * t * t * t * t * t;
        t -= 2.0f;
        return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
        return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
        return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
    case Ease::InCirc:
        return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
        t -= 1.0f;
        return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
        t *= 2.0f;
        if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
        t -= 2.0f;
        return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic:
        t -= 1.0f;
        return -(std::exp2(10.0f * t) * std::sin((t - kElasticShift) * kTwoPi / kElasticPeriod));
    case Ease::OutElastic:
        // The shift makes the sine -1 at t = 0, so the curve leaves from 0. At t = 0.15 the sine
        // is 1 and the result about 1.35.
        return std::exp2(-10.0f * t) * std::sin((t - kElasticShift) * kTwoPi / kElasticPeriod) + 1.0f;
    case Ease::InOutElastic: {
        const float u = t * 2.0f - 1.0f;
        const float s = std::sin((u - kElasticShift) * kTwoPi / kElasticPeriod);
        if (t * 2.0f < 1.0f) return -0.5f * std::exp2(10.0f * u) * s;
        return 0.5f * std::exp2(-10.0f * u) * s + 1.0f;
    }
    case Ease::InBack:
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack:
        t -= 1.0f;
        return t * t * ((kBack + 1.0f) * t + kBack) + 1.0f;
    case Ease::InOutBack:
        t *= 2.0f;
        if (t < 1.0f) return 0.5f * (t * t * ((kBackInOut + 1.0f) * t - kBackInOut));
        t -= 2.0f;
        return 0.5f * (t * t * ((kBackInOut + 1.0f) * t + kBackInOut) + 2.0f);
    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // Each half squeezes a whole bounce into half the time and height: t = 0.25 gives (1 -
        // 0.766) / 2, about 0.117.
        if (t < 0.5f) return (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f;
        return outBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
    case Ease::Flash:
        return flash(t, 1.0f);
    case Ease::InFlash:
        return flash(t, 1.0f - t);
    case Ease::OutFlash:
        return flash(t, t);
    case Ease::InOutFlash:
        return flash(t, 1.0f - std::fabs(2.0f * t - 1.0f));
    }
    // Reached only by a value that names no enumerator; it runs linearly.
    return t;
}

} // namespace tween
