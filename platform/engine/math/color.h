#pragma once
// Colours: Color (float channels, nominally 0..1) and Color32 (8-bit channels).
#include "platform/engine/math/vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color32;

// Color{r, g, b} is opaque: alpha defaults to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // 0..3 -> r, g, b, a; throws std::out_of_range otherwise.
    float& operator[](int index);
    float operator[](int index) const;

    // Rec. 601 luma of the rgb channels.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // sRGB conversions of the rgb channels; alpha is kept.
    Color linear() const;
    Color gamma() const;

    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // h, s, v in 0..1 (h wraps).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // hdr = false clamps the result to 0..1. Alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    explicit operator Vector4() const { return {r, g, b, a}; }
    static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

    // "RGBA(1.000, 0.500, 0.000, 1.000)"; format as for the vector types (default three decimals).
    std::string ToString() const { return ToString({}); }
    std::string ToString(std::string_view format) const;
};

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // round(c * 255) after clamping c to 0..1 (NaN gives 0).
    static Color32 FromColor(const Color& c);
    Color ToColor() const;
    operator Color() const { return ToColor(); }

    static Color32 Lerp(const Color32& a, const Color32& b, float t);
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

    uint8_t& operator[](int index);
    uint8_t operator[](int index) const;

    std::string ToString() const; // "RGBA(255, 128, 0, 255)"
    std::string ToString(std::string_view) const { return ToString(); }
};

constexpr Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
constexpr Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(const Color& a, float d) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator*(float d, const Color& a) { return a * d; }
constexpr Color operator/(const Color& a, float d) { return {a.r / d, a.g / d, a.b / d, a.a / d}; }
inline Color& operator+=(Color& a, const Color& b) { return a = a + b; }
inline Color& operator-=(Color& a, const Color& b) { return a = a - b; }
inline Color& operator*=(Color& a, const Color& b) { return a = a * b; }
inline Color& operator*=(Color& a, float d) { return a = a * d; }
// Same tolerance as Vector4.
inline bool operator==(const Color& a, const Color& b) { return Vector4(a) == Vector4(b); }
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }
inline bool operator==(const Color32& a, const Color32& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool operator!=(const Color32& a, const Color32& b) { return !(a == b); }

// Html colours: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or one of the
// names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey,
// black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta (any case).
// On failure returns false and leaves color untouched.
bool TryParseHtmlString(std::string_view html, Color& color);
std::optional<Color> ParseHtmlString(std::string_view html);
// Upper-case hex without '#': "RRGGBB" / "RRGGBBAA", channels converted as by Color32::FromColor.
std::string ToHtmlStringRGB(const Color& color);
std::string ToHtmlStringRGBA(const Color& color);

// Same functions under the names scripts know.
struct ColorUtility {
    static bool TryParseHtmlString(std::string_view html, Color& color) { return engine::TryParseHtmlString(html, color); }
    static std::string ToHtmlStringRGB(const Color& color) { return engine::ToHtmlStringRGB(color); }
    static std::string ToHtmlStringRGBA(const Color& color) { return engine::ToHtmlStringRGBA(color); }
};

} // namespace engine

template <> struct fmt::formatter<engine::Color> : engine::detail::ToStringFormatter<engine::Color> {};
template <> struct fmt::formatter<engine::Color32> : engine::detail::ToStringFormatter<engine::Color32> {};
