#pragma once
// A value that is a constant, a curve, a random pick between two constants or between two curves,
// evaluated at a normalised time (0..1) and a random factor (0..1).
#include "platform/engine/math/curve.h"

namespace engine {

enum class ParticleSystemCurveMode : int { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f; // the constant of Constant mode
    float curveMultiplier = 1.0f;
    AnimationCurve curveMin;
    AnimationCurve curveMax; // the curve of Curve mode

    MinMaxCurve() = default;
    MinMaxCurve(float constant);
    MinMaxCurve(float min, float max);
    MinMaxCurve(float multiplier, AnimationCurve curve);
    MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max);

    float constant() const { return constantMax; }
    void setConstant(float v) { constantMax = v; }
    const AnimationCurve& curve() const { return curveMax; }
    void setCurve(AnimationCurve c) { curveMax = std::move(c); }

    // The overall scale: the constant (Constant), the larger constant (TwoConstants; setting it scales
    // the smaller one alike), the curve multiplier (curve modes).
    float multiplier() const;
    void setMultiplier(float m);

    float Evaluate(float time, float lerpFactor = 0.0f) const;
};

} // namespace engine
