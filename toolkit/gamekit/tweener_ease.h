#pragma once
// The eases of the GameKit tween engine. Unlike the tweening library's, these curves keep their
// classic end values (OutExpo stops at 1023/1024, InExpo starts at 1/1024) and the unused numbers fall
// back to the linear curve.
namespace GameKit {

class TweenerEase {
public:
    enum class EaseType : int {
        None = 0, // Tweener::Sample evaluates its animation curve instead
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
        INTERNAL_Zero = 36,
        INTERNAL_Custom = 37,
        Spring = 38,
        Punch = 39,
    };

    class EaseManager {
    public:
        // The ease between start and end at t. Nothing is clamped except by the linear fallback (t to
        // 0..1) and Spring; Back and Elastic leave the range.
        static float EasingFromType(float start, float end, float t, EaseType type);
    };
};

} // namespace GameKit
