#include "core/config/config_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Common::Util::conftext {
namespace {

bool isNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the white-space character that starts at `i`, or 0.
size_t spaceAt(std::string_view s, size_t i)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const size_t left = s.size() - i;
    const unsigned char c = b(i);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && left >= 2 && (b(i + 1) == 0x85 || b(i + 1) == 0xA0)) return 2;
    if (left < 3) return 0;
    const unsigned c1 = b(i + 1), c2 = b(i + 2);
    if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;                 // U+1680
    if (c == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
    if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;                 // U+205F
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;                 // U+3000
    return 0;
}

// Length of the white-space character that ends just before `end`, or 0.
size_t spaceBefore(std::string_view s, size_t end)
{
    for (size_t len = 1; len <= 3 && len <= end; ++len)
        if (spaceAt(s, end - len) == len) return len;
    return 0;
}

// The power of ten of the leading digit of a normalised number text ("123.4e2" gives 4); the number is
// not zero.
int64_t decimalOrder(const std::string& digits)
{
    size_t i = 0;
    int64_t intDigits = 0, fracZeros = 0;
    bool seenNonZero = false;
    for (; i < digits.size() && isDigit(digits[i]); ++i) {
        if (digits[i] != '0') seenNonZero = true;
        if (seenNonZero) ++intDigits;
    }
    if (i < digits.size() && digits[i] == '.') {
        for (++i; i < digits.size() && isDigit(digits[i]); ++i)
            if (!seenNonZero) {
                if (digits[i] != '0') seenNonZero = true;
                else ++fracZeros;
            }
    }
    int64_t exponent = 0;
    if (i < digits.size() && digits[i] == 'e') {
        ++i;
        bool negative = false;
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
        for (; i < digits.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (digits[i] - '0'), int64_t(1) << 40);
        if (negative) exponent = -exponent;
    }
    return (intDigits > 0 ? intDigits - 1 : -(fracZeros + 1)) + exponent;
}

} // namespace

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::string Trim(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end) {
        const size_t n = spaceAt(text, begin);
        if (n == 0 || begin + n > end) break;
        begin += n;
    }
    while (end > begin) {
        const size_t n = spaceBefore(text, end);
        if (n == 0 || end - n < begin) break;
        end -= n;
    }
    return std::string(text.substr(begin, end - begin));
}

std::optional<int> ParseInt(std::string_view s)
{
    size_t i = 0, n = s.size();
    while (i < n && isNumberSpace(s[i])) ++i;
    while (n > i && isNumberSpace(s[n - 1])) --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == n) return std::nullopt;
    int64_t value = 0;
    for (; i < n; ++i) {
        if (!isDigit(s[i])) return std::nullopt;
        value = value * 10 + (s[i] - '0');
        if (value > int64_t(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> ParseFloat(std::string_view s, bool allowGrouping)
{
    size_t i = 0, n = s.size();
    while (i < n && isNumberSpace(s[i])) ++i;
    while (n > i && isNumberSpace(s[n - 1])) --n;
    bool negative = false, signed_ = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i++] == '-';
        signed_ = true;
    }
    if (n > i && (s[n - 1] == '+' || s[n - 1] == '-')) {
        if (signed_) return std::nullopt;
        negative = s[n - 1] == '-';
        --n;
    }
    std::string digits;
    digits.reserve(n - i + 2);
    bool anyDigit = false;
    for (; i < n; ++i) {
        if (isDigit(s[i])) {
            digits.push_back(s[i]);
            anyDigit = true;
        } else if (s[i] == ',' && allowGrouping && anyDigit) {
            continue;
        } else {
            break;
        }
    }
    if (i < n && s[i] == '.') {
        digits.push_back('.');
        for (++i; i < n && isDigit(s[i]); ++i) {
            digits.push_back(s[i]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        digits.push_back('e');
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) digits.push_back(s[i++]);
        bool expDigit = false;
        for (; i < n && isDigit(s[i]); ++i) {
            digits.push_back(s[i]);
            expDigit = true;
        }
        if (!expDigit) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    if (digits.front() == '.') digits.insert(digits.begin(), '0');

    float value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the float range: overflow reads as infinity, underflow as zero.
        value = decimalOrder(digits) > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FormatFixed3(float value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{:.3f}", static_cast<double>(value));
}

std::string DecodeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        size_t need = 0;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) need = 1;
        else if (c == 0xE0) need = 2, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) need = 2;
        else if (c == 0xED) need = 2, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF) need = 2;
        else if (c == 0xF0) need = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) need = 3;
        else if (c == 0xF4) need = 3, hi = 0x8F;
        if (need == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k <= need; ++k) {
            if (i + k >= bytes.size()) break;
            const unsigned char b = at(i + k);
            const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
            if (b < l || b > h) break;
        }
        if (k > need) {
            out.append(bytes.substr(i, need + 1));
            i += need + 1;
        } else {
            out += kReplacement; // the valid prefix is one maximal subpart
            i += k;
        }
    }
    return out;
}

} // namespace Common::Util::conftext
