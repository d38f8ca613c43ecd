// The eases of the GameKit tween engine against their reference values.
#include "toolkit/gamekit/tweener_ease.h"

#include <gtest/gtest.h>

namespace {

using GameKit::TweenerEase;
using E = TweenerEase::EaseType;

// Evaluates the easing functions without an engine and compares them with fixed numbers. Ease()
// runs a type over the range 0 to 1, so its result is the eased factor itself, and the table test
// compares it with one value per case. The remaining tests cover the clamping of Linear, numbers
// without an ease, other ranges and the halves of the elastic in-out form.
float Ease(E type, float t) { return TweenerEase::EaseManager::EasingFromType(0.0f, 1.0f, t, type); }

TEST(TweenerEaseTest, ReferenceValues)
{
    struct Case {
        E type;
        float t;
        float expected;
    };
    // Many values follow from one another. An out form is 1 minus the in form at 1 - t: OutBounce
    // at 0.5 is 0.765625, so InBounce there is 0.234375. InOutBounce at 0.25 is half of that,
    // 0.1171875. InOutBack does not follow this rule: it overshoots further, giving -0.0996818
    // where half of InBack at 0.5 would be about -0.0438.
    const Case cases[] = {
        {E::OutExpo, 1.0f, 0.99902344f},  // no special case at the end: 1 - 1/1024
        {E::InExpo, 0.0f, 0.00097656f},   // nor at the start: 1/1024
        {E::InOutExpo, 0.0f, 0.00048828f},
        {E::OutBounce, 0.5f, 0.765625f},
        {E::OutBack, 0.5f, 1.0876975f},
        {E::InBack, 0.5f, -0.0876975f},
        {E::InElastic, 0.5f, -0.015625f},
        {E::OutElastic, 0.5f, 1.015625f},
        {E::InElastic, 1.0f, 1.0f},
        {E::OutElastic, 0.0f, 0.0f},
        {E::InOutElastic, 1.0f, 1.0f},
        {E::Punch, 0.5f, 0.5f},
        {E::Flash, 0.25f, 0.25f},
        {E::INTERNAL_Zero, 0.25f, 0.25f},
        {E::InSine, 0.5f, 0.29289323f},
        {E::OutSine, 0.5f, 0.70710677f},
        {E::InOutSine, 0.25f, 0.14644662f},
        {E::InQuad, 0.5f, 0.25f},
        {E::OutQuad, 0.5f, 0.75f},
        {E::InOutQuad, 0.75f, 0.875f},
        {E::InCubic, 0.5f, 0.125f},
        {E::OutCubic, 0.5f, 0.875f},
        {E::InOutCubic, 0.25f, 0.0625f},
        {E::InQuart, 0.5f, 0.0625f},
        {E::OutQuart, 0.5f, 0.9375f},
        {E::InOutQuart, 0.75f, 0.96875f},
        {E::InQuint, 0.5f, 0.03125f},
        {E::OutQuint, 0.5f, 0.96875f},
        {E::InOutQuint, 0.25f, 0.015625f},
        {E::InCirc, 0.5f, 0.13397461f},
        {E::OutCirc, 0.5f, 0.8660254f},
        {E::InOutCirc, 0.25f, 0.066987306f},
        {E::InBounce, 0.5f, 0.234375f},
        {E::InOutBounce, 0.25f, 0.1171875f},
        {E::InOutBounce, 0.75f, 0.8828125f},
        {E::InOutBack, 0.25f, -0.0996818f},
        {E::Spring, 1.0f, 1.0f},
        {E::Spring, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-6f) << "ease " << static_cast<int>(c.type) << " at " << c.t;
}

TEST(TweenerEaseTest, LinearFallbackClampsAndUnknownNumbersAreLinear)
{
    EXPECT_FLOAT_EQ(Ease(E::Linear, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Ease(E::Linear, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Ease(static_cast<E>(99), 0.3f), 0.3f);
    // Only this function treats None as linear; a Tweener set to None samples its animationCurve
    // instead.
    EXPECT_FLOAT_EQ(Ease(E::None, 0.3f), 0.3f);
    // Other eases clamp nothing: the quadratic keeps going past the end.
    EXPECT_FLOAT_EQ(Ease(E::InQuad, 2.0f), 4.0f);
    // Start and end are honoured.
    EXPECT_FLOAT_EQ(TweenerEase::EaseManager::EasingFromType(10.0f, 20.0f, 0.5f, E::OutQuad), 17.5f);
    // 10 + (20 - 10) * 0.765625, the OutBounce value from the table.
    EXPECT_FLOAT_EQ(TweenerEase::EaseManager::EasingFromType(10.0f, 20.0f, 0.5f, E::OutBounce), 17.65625f);
}

TEST(TweenerEaseTest, ElasticInOutUsesThePeriodOfTheInAndOutForms)
{
    // At t = 0.25 the in-out form is half of the in form at 0.5.
    EXPECT_NEAR(Ease(E::InOutElastic, 0.25f), Ease(E::InElastic, 0.5f) / 2.0f, 1e-7f);
    // The second half maps t to 2t - 1, so 0.75 reads the out form at 0.5: 0.5 + 1.015625 / 2 =
    // 1.0078125. A separate period for the in-out form would break both equalities.
    EXPECT_NEAR(Ease(E::InOutElastic, 0.75f), 0.5f + (Ease(E::OutElastic, 0.5f)) / 2.0f, 1e-6f);
}

} // namespace
