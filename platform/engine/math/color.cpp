#include "platform/engine/math/color.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

uint8_t ToByte(float c)
{
    if (!(c > 0.0f)) return 0; // also NaN
    if (c >= 1.0f) return 255;
    return static_cast<uint8_t>(Mathf::RoundToInt(c * 255.0f));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xFF0000},     {"cyan", 0x00FFFF},      {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF}, {"white", 0xFFFFFF},     {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"black", 0x000000},   {"orange", 0xFFA500},    {"brown", 0xA52A2A},  {"maroon", 0x800000},
    {"green", 0x008000},   {"olive", 0x808000},     {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00FFFF},    {"magenta", 0xFF00FF},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char ca = a[i];
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (ca != b[i]) return false;
    }
    return true;
}

} // namespace

float& Color::operator[](int index)
{
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color index");
    }
}

float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::linear() const
{
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const
{
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& a, const Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v)
{
    float max = rgb.maxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (max == rgb.r)
        hue = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    else
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    hue /= 6.0f;
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr)
{
    Color out{v, v, v, 1.0f};
    if (s != 0.0f) {
        float h6 = (h - Mathf::Floor(h)) * 6.0f;
        float sector = Mathf::Floor(h6);
        float f = h6 - sector;
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (static_cast<int>(sector)) {
        case 0: out = {v, t, p, 1.0f}; break;
        case 1: out = {q, v, p, 1.0f}; break;
        case 2: out = {p, v, t, 1.0f}; break;
        case 3: out = {p, q, v, 1.0f}; break;
        case 4: out = {t, p, v, 1.0f}; break;
        default: out = {v, p, q, 1.0f}; break;
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

std::string Color::ToString(std::string_view format) const
{
    std::string_view f = format.empty() ? std::string_view("F3") : format;
    return "RGBA" + detail::FormatTuple({r, g, b, a}, f);
}

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t)
{
    // Blends of 8-bit channels truncate toward zero, as the engine's byte colours do.
    auto channel = [t](uint8_t x, uint8_t y) {
        float v = static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t;
        return static_cast<uint8_t>(Mathf::Clamp(Mathf::SaturateToInt(v), 0, 255));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

uint8_t& Color32::operator[](int index)
{
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color32 index");
    }
}

uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

std::string Color32::ToString() const { return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a); }

bool TryParseHtmlString(std::string_view html, Color& color)
{
    if (html.empty()) return false;
    if (html[0] == '#') {
        std::string_view hex = html.substr(1);
        size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        int digits[8];
        for (size_t i = 0; i < n; ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) return false;
        }
        uint8_t ch[4] = {0, 0, 0, 255};
        if (n <= 4) {
            for (size_t i = 0; i < n; ++i) ch[i] = static_cast<uint8_t>(digits[i] * 17); // 0xF -> 0xFF
        } else {
            for (size_t i = 0; i < n / 2; ++i) ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
        }
        color = Color32{ch[0], ch[1], ch[2], ch[3]}.ToColor();
        return true;
    }
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoreCase(html, named.name)) {
            color = Color32{static_cast<uint8_t>(named.rgb >> 16), static_cast<uint8_t>((named.rgb >> 8) & 0xFF),
                            static_cast<uint8_t>(named.rgb & 0xFF), 255}
                        .ToColor();
            return true;
        }
    }
    return false;
}

std::optional<Color> ParseHtmlString(std::string_view html)
{
    Color c;
    if (!TryParseHtmlString(html, c)) return std::nullopt;
    return c;
}

std::string ToHtmlStringRGB(const Color& color)
{
    Color32 c = Color32::FromColor(color);
    return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string ToHtmlStringRGBA(const Color& color)
{
    Color32 c = Color32::FromColor(color);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

} // namespace engine
