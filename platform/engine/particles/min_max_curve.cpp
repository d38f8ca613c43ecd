/*
 * Builds and evaluates a value in one of four modes, where the constructor picks the mode and
 * every other method switches on it. Constant modes read constantMin and constantMax; curve modes
 * read the curves and scale them by curveMultiplier.
 */
#include "platform/engine/particles/min_max_curve.h"

#include "platform/engine/math/mathf.h"

namespace engine {

MinMaxCurve::MinMaxCurve(float constant)
    : constantMin(constant), constantMax(constant)
{
}

MinMaxCurve::MinMaxCurve(float min, float max)
    : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max)
{
}

MinMaxCurve::MinMaxCurve(float multiplier, AnimationCurve curve)
    : mode(ParticleSystemCurveMode::Curve), curveMultiplier(multiplier), curveMax(std::move(curve))
{
}

MinMaxCurve::MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
    : mode(ParticleSystemCurveMode::TwoCurves), curveMultiplier(multiplier), curveMin(std::move(min)), curveMax(std::move(max))
{
}

float MinMaxCurve::multiplier() const
{
    switch (mode) {
    case ParticleSystemCurveMode::Constant:
    case ParticleSystemCurveMode::TwoConstants: return constantMax;
    default: return curveMultiplier;
    }
}

void MinMaxCurve::setMultiplier(float m)
{
    switch (mode) {
    case ParticleSystemCurveMode::Constant:
        constantMax = constantMin = m;
        break;
    case ParticleSystemCurveMode::TwoConstants:
        // Keeps the ratio of the two constants: 2 and 4 set to 10 become 5 and 10. The minimum
        // goes first because it needs the old maximum, and a zero maximum gives no ratio, so both
        // become m.
        constantMin = constantMax != 0.0f ? constantMin / constantMax * m : m;
        constantMax = m;
        break;
    default:
        curveMultiplier = m;
        break;
    }
}

float MinMaxCurve::Evaluate(float time, float lerpFactor) const
{
    switch (mode) {
    case ParticleSystemCurveMode::Constant: return constantMax;
    case ParticleSystemCurveMode::TwoConstants: return Mathf::Lerp(constantMin, constantMax, lerpFactor);
    case ParticleSystemCurveMode::Curve: return curveMax.Evaluate(time) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves:
        // The blend is scaled once: samples 1 and 3 at factor 0.5 with multiplier 2 give 4.
        return Mathf::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), lerpFactor) * curveMultiplier;
    }
    // Reached only when mode holds a value outside the enum.
    return 0.0f;
}

} // namespace engine
