/*
 * Checks colour parsing, formatting, byte conversion, arithmetic and HSV conversion, mainly by
 * running tables of inputs against known results. Two kinds of colour meet here: Color with float
 * channels, which may leave the 0 to 1 range, and Color32 with one byte per channel. Text and byte
 * results pass through the rounding conversion from float to byte, whereas blending two Color32
 * values truncates, so the same 127.5 ends as 128 in one place and 127 in the other.
 */
#include "platform/tests/math_test_util.h"

#include <fmt/format.h>

using namespace engine;

TEST(ColorTest, ParsesHtmlStrings)
{
    struct Case { const char* text; Color32 expected; };
    // Short forms double each digit, so in #F80 the 8 becomes 0x88, which is 136. Without alpha
    // digits the colour is opaque. Names match in any letter case, as Cyan and MAGENTA show.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}},   {"#ff8000", {255, 128, 0, 255}}, {"#12345678", {0x12, 0x34, 0x56, 0x78}},
        {"#F80", {255, 136, 0, 255}},      {"#F808", {255, 136, 0, 136}},   {"#000", {0, 0, 0, 255}},
        {"red", {255, 0, 0, 255}},         {"Cyan", {0, 255, 255, 255}},    {"darkblue", {0, 0, 160, 255}},
        {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}}, {"yellow", {255, 255, 0, 255}},
        {"lime", {0, 255, 0, 255}},        {"fuchsia", {255, 0, 255, 255}}, {"white", {255, 255, 255, 255}},
        {"silver", {192, 192, 192, 255}},  {"grey", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},
        {"orange", {255, 165, 0, 255}},    {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},       {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},
        {"teal", {0, 128, 128, 255}},      {"aqua", {0, 255, 255, 255}},    {"MAGENTA", {255, 0, 255, 255}},
        {"blue", {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        Color color;
        ASSERT_TRUE(TryParseHtmlString(c.text, color)) << c.text;
        EXPECT_EQ(Color32::FromColor(color), c.expected) << c.text;
    }
    Color parsed;
    ASSERT_TRUE(TryParseHtmlString("#FF8000", parsed));
    EXPECT_FLOAT_EQ(parsed.g, 128.0f / 255.0f);
}

TEST(ColorTest, RejectsMalformedHtmlStringsWithoutTouchingTheColor)
{
    // Only 3, 4, 6 or 8 digits after the hash are accepted in these tables. "#FF 000" and "#-12"
    // have an accepted length and fail on a character that is no hex digit; "redd" shows that a
    // name must match to its end.
    const char* bad[] = {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "FF0000", "gray", "re d",
                         "#FF 000", "redd", "#-12"};
    for (const char* text : bad) {
        // Starting from magenta makes a partial write visible: a failed parse has to leave the
        // caller's colour as it was.
        Color color = Color::magenta();
        EXPECT_FALSE(TryParseHtmlString(text, color)) << text;
        EXPECT_EQ(color, Color::magenta()) << text;
        EXPECT_FALSE(ParseHtmlString(text).has_value()) << text;
    }
    // The constant Color::green() is full green, 00FF00. The HTML name green in the table above is
    // the darker 0, 128, 0, and full green is called lime there.
    EXPECT_EQ(ParseHtmlString("#00FF00"), std::optional<Color>(Color::green()));
}

TEST(ColorTest, FormatsHtmlStrings)
{
    struct Case { Color color; const char* rgb; const char* rgba; };
    // Each channel gives two capital hex digits with a leading zero where needed, so 10 is written
    // 0A. For the second row, 0.25 times 255 is 63.75, which rounds to 64, or 40 in hex.
    const Case cases[] = {
        {Color::red(), "FF0000", "FF0000FF"},
        {{0.5f, 0.25f, 1.0f, 0.0f}, "8040FF", "8040FF00"},
        {{2.0f, -1.0f, 0.999f, 0.5f}, "FF00FF", "FF00FF80"}, // clamped; 127.5 rounds to even 128
        {{1.0f / 255.0f, 10.0f / 255.0f, 171.0f / 255.0f, 1}, "010AAB", "010AABFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHtmlStringRGB(c.color), c.rgb);
        EXPECT_EQ(ToHtmlStringRGBA(c.color), c.rgba);
    }
    // Parse of a formatted colour gives it back.
    Color back;
    // The formatter leaves out the hash that the parser demands, so it is added here. These
    // channels fall on whole bytes, such as 51 for 0.2, so the trip through eight bits loses
    // nothing beyond float error.
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color{0.2f, 0.4f, 0.6f, 0.8f}), back));
    EXPECT_EQ(back, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST(ColorTest, Color32ConversionRoundsAndClamps)
{
    struct Case { float in; uint8_t out; };
    // NaN becomes 0 and out-of-range values stop at the nearest end. Near the bottom, 0.003 times
    // 255 is 0.765 and rounds up to 1, while 0.001 gives 0.255 and falls to 0.
    const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.498f, 127}, {-3.0f, 0}, {7.0f, 255},
                          {std::nanf(""), 0}, {0.003f, 1}, {0.001f, 0}};
    for (const auto& c : cases) EXPECT_EQ(Color32::FromColor({c.in, 0, 0, 1}).r, c.out) << c.in;
    Color c = Color32{255, 0, 51, 102};
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    // Byte blends truncate toward zero: 127.5 gives 127, 0.9 gives 0 and a falling 127.5 gives 127.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), (Color32{127, 50, 5, 127}));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 9.0f), (Color32{255, 100, 10, 255}));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {9, 9, 9, 9}, 0.1f), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(Color32::LerpUnclamped({255, 0, 0, 0}, {0, 0, 0, 0}, 0.5f), (Color32{127, 0, 0, 0}));
    // Unclamped applies to the blend factor only. The result here would be -100, and it stops at 0
    // instead of wrapping round to a large byte.
    EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {100, 0, 0, 0}, -1.0f), (Color32{0, 0, 0, 0}));
}

TEST(ColorTest, ArithmeticAndConversions)
{
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), (Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.0f), Color::white());
    // Scaling touches alpha too: each half has alpha 0.5, and the sum is opaque again.
    EXPECT_EQ(Color::red() * 0.5f + Color::blue() * 0.5f, (Color{0.5f, 0, 0.5f, 1}));
    // The yellow constant has green 235/255 and blue 4/255, so it differs from the HTML name
    // yellow. Multiplying by cyan removes the red and leaves those two channels as they are.
    EXPECT_EQ(Color::yellow() * Color::cyan(), (Color{0, 235.0f / 255.0f, 4.0f / 255.0f, 1}));
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_FLOAT_EQ((Color{1, 0, 0, 1}).grayscale(), 0.299f);
    Color lin = Color{0.5f, 1.0f, 0.0f, 0.3f}.linear();
    EXPECT_NEAR(lin.r, 0.214041f, 1e-5f);
    // Alpha is not a light intensity, so the gamma conversions pass it through unchanged.
    EXPECT_EQ(lin.a, 0.3f);
    EXPECT_EQ(lin.gamma(), (Color{0.5f, 1.0f, 0.0f, 0.3f}));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ((Color{1, 0.5f, 0}).ToString(), "RGBA(1.000, 0.500, 0.000, 1.000)");
    EXPECT_EQ(fmt::format("{:F1}", Color::red()), "RGBA(1.0, 0.0, 0.0, 1.0)");
}

TEST(ColorTest, HsvRoundTrip)
{
    struct Case { Color rgb; float h, s, v; };
    // Hue runs from 0 to 1 around the wheel. For (0.2, 0.4, 0.1) the spread is 0.3, so saturation
    // is 0.3 / 0.4 = 0.75 and hue is (2 + (0.1 - 0.2) / 0.3) / 6, about 0.2778. Greys and black
    // have no hue, and 0 is reported for them.
    const Case cases[] = {{Color::red(), 0, 1, 1},           {Color::green(), 1.0f / 3, 1, 1},
                          {Color::blue(), 2.0f / 3, 1, 1},   {{1, 0, 1, 1}, 5.0f / 6, 1, 1},
                          {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f}, {{0.2f, 0.4f, 0.1f, 1}, 0.27777778f, 0.75f, 0.4f},
                          {Color::black(), 0, 0, 0}};
    for (const auto& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.ToString();
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_EQ(Color::HSVToRGB(h, s, v), c.rgb) << c.rgb.ToString();
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red()); // hue wraps
    // The last argument decides whether a value above 1 survives: with true the channels reach 2,
    // with false they stop at 1.
    EXPECT_EQ(Color::HSVToRGB(0.5f, 1, 2, true), (Color{0, 2, 2, 1}));
    EXPECT_EQ(Color::HSVToRGB(0.5f, 1, 2, false), (Color{0, 1, 1, 1}));
}
