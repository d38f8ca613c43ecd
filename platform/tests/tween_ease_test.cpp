// Every ease by the number callers pass, against values worked out independently.
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tween::Ease;
using tween::EaseFromNumber;
using tween::Evaluate;

// Checks the easing curves against a table that holds, for each ease, its number and its expected
// values at a quarter, half and three quarters of the way. Each table row becomes a test of its
// own, which first turns the number into an ease and then samples the curve. Separate tests cover
// unknown numbers, times outside the range and the shape of the flash curves.
struct EaseCase {
    const char* name;
    int number;
    float at25, at50, at75;
};

// Values at 0.25, 0.5 and 0.75, computed in double precision from the curves' formulas.
const EaseCase kEases[] = {
    {"Linear", 1, 0.25f, 0.5f, 0.75f},
    {"InSine", 2, 0.07612047f, 0.2928932f, 0.6173166f},
    {"OutSine", 3, 0.3826834f, 0.7071068f, 0.9238795f},
    {"InOutSine", 4, 0.1464466f, 0.5f, 0.8535534f},
    {"InQuad", 5, 0.0625f, 0.25f, 0.5625f},
    {"OutQuad", 6, 0.4375f, 0.75f, 0.9375f},
    {"InOutQuad", 7, 0.125f, 0.5f, 0.875f},
    {"InCubic", 8, 0.015625f, 0.125f, 0.421875f},
    {"OutCubic", 9, 0.578125f, 0.875f, 0.984375f},
    {"InOutCubic", 10, 0.0625f, 0.5f, 0.9375f},
    {"InQuart", 11, 0.00390625f, 0.0625f, 0.3164062f},
    {"OutQuart", 12, 0.6835938f, 0.9375f, 0.9960938f},
    {"InOutQuart", 13, 0.03125f, 0.5f, 0.96875f},
    {"InQuint", 14, 0.0009765625f, 0.03125f, 0.2373047f},
    {"OutQuint", 15, 0.7626953f, 0.96875f, 0.9990234f},
    {"InOutQuint", 16, 0.015625f, 0.5f, 0.984375f},
    {"InExpo", 17, 0.005524272f, 0.03125f, 0.1767767f},
    {"OutExpo", 18, 0.8232233f, 0.96875f, 0.9944757f},
    {"InOutExpo", 19, 0.015625f, 0.5f, 0.984375f},
    {"InCirc", 20, 0.03175416f, 0.1339746f, 0.3385622f},
    {"OutCirc", 21, 0.6614378f, 0.8660254f, 0.9682458f},
    {"InOutCirc", 22, 0.0669873f, 0.5f, 0.9330127f},
    {"InElastic", 23, -0.005524272f, -0.015625f, 0.08838835f},
    {"OutElastic", 24, 0.9116117f, 1.015625f, 1.005524f},
    {"InOutElastic", 25, -0.0078125f, 0.5f, 1.007812f},
    {"InBack", 26, -0.06413656f, -0.0876975f, 0.1825903f},
    {"OutBack", 27, 0.8174097f, 1.087697f, 1.064137f},
    {"InOutBack", 28, -0.09968184f, 0.5f, 1.099682f},
    {"InBounce", 29, 0.02734377f, 0.234375f, 0.5273438f},
    {"OutBounce", 30, 0.4726562f, 0.765625f, 0.9726562f},
    {"InOutBounce", 31, 0.1171875f, 0.5f, 0.8828125f},
    // Three flashes between start and end, blended over the straight progress by the envelope.
    {"Flash", 32, 0.75f, 0.5f, 0.25f},
    {"InFlash", 33, 0.625f, 0.5f, 0.625f},
    {"OutFlash", 34, 0.375f, 0.5f, 0.375f},
    {"InOutFlash", 35, 0.5f, 0.5f, 0.5f},
    {"INTERNAL_Zero", 36, 1.0f, 1.0f, 1.0f},
    {"INTERNAL_Custom", 37, 0.25f, 0.5f, 0.75f},
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, ValuesByNumber)
{
    // The number has to survive the conversion, and the test stops if it does not, as the samples
    // would then belong to another curve.
    const EaseCase& c = GetParam();
    const Ease e = EaseFromNumber(c.number);
    ASSERT_EQ(static_cast<int>(e), c.number);
    EXPECT_NEAR(Evaluate(e, 0.25f), c.at25, 2e-6f);
    EXPECT_NEAR(Evaluate(e, 0.5f), c.at50, 2e-6f);
    EXPECT_NEAR(Evaluate(e, 0.75f), c.at75, 2e-6f);
    // The ends are exact, so a tween lands on its end value.
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    // Number 36 is the constant curve, already at 1 when time is 0. The others start at exactly 0.
    EXPECT_EQ(Evaluate(e, 0.0f), c.number == 36 ? 1.0f : 0.0f);
}

// The names become part of the test names, so they must be unique and use letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseNumbers, ZeroAndUnknownNumbersSelectTheDefault)
{
    EXPECT_EQ(tween::kDefaultEase, Ease::OutQuad);
    // Covers zero, a negative, the first number past the table's last entry of 37 and one far
    // beyond it.
    for (int n : {0, -1, 38, 1000}) EXPECT_EQ(EaseFromNumber(n), Ease::OutQuad) << n;
    EXPECT_EQ(Evaluate(Ease::Unset, 0.5f), 0.75f);
}

TEST(EaseNumbers, TimesOutsideZeroToOneAreClamped)
{
    EXPECT_EQ(Evaluate(Ease::OutBack, -3.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::InElastic, 7.0f), 1.0f);
    // NaN fails every ordered comparison, so a plain range check would let it through. It has to
    // give the start value.
    EXPECT_EQ(Evaluate(Ease::InQuad, std::nanf("")), 0.0f);
}

TEST(EaseNumbers, FlashReachesTheEndThreeTimes)
{
    // Three straight legs of a third each: up to 1, down to 0, then up to 1 again.
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3.0f), 0.0f, 1e-6f);
    // In: the flashes die away as the value settles; Out: they grow towards the end.
    EXPECT_LT(Evaluate(Ease::InFlash, 2.0f / 3.0f) - 2.0f / 3.0f, 0.0f);
    // The flash is at 0 here, 2/3 below the straight progress. Weighted by the remaining third,
    // that pulls 2/3 down to 4/9.
    EXPECT_NEAR(Evaluate(Ease::InFlash, 2.0f / 3.0f), 2.0f / 3.0f - (2.0f / 3.0f) / 3.0f, 1e-6f);
    // The flash is at 1, 2/3 above the progress. Weighted by the third already elapsed, it lifts
    // 1/3 to 5/9.
    EXPECT_NEAR(Evaluate(Ease::OutFlash, 1.0f / 3.0f), 1.0f / 3.0f + (2.0f / 3.0f) / 3.0f, 1e-6f);
}

} // namespace
