#pragma once
// Ease curves of the tweening library, numbered as callers pass them (0 to 37).
#include <cstdint>

namespace tween {

enum class Ease : uint8_t {
    Unset = 0, // the default ease (OutQuad)
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
    INTERNAL_Zero = 36,   // jumps to the end: 1 at every time
    INTERNAL_Custom = 37, // the tween's own curve (linear when it has none)
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = 38;

// The ease of a caller's number: 0 and numbers outside 0..37 give the default.
Ease EaseFromNumber(int number);

// Eased progress at normalised time t. Times at or below 0 give 0 and at or above 1 give 1 (INTERNAL_Zero
// gives 1 everywhere); in between, Back and Elastic leave 0..1. Unset evaluates the default;
// INTERNAL_Custom evaluates as Linear here (the curve belongs to the tween).
float Evaluate(Ease ease, float t);

} // namespace tween
