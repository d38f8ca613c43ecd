// CTools::FormatStr: composite formatting of "{index[,alignment][:format]}" items.
//
// Numbers use the invariant conventions: "." before decimals, "," between thousands. Reals are first
// reduced to 15 significant digits (17 for "R" when 15 do not read back), then rounded half away from
// zero. Standard formats are a letter with up to two digits (C D E F G N P R X, either case); anything
// else is a custom pattern of "0", "#", ".", ",", "%", quoted literals and "\" escapes, with up to three
// ";" sections (positive, negative, zero).
#include "core/util/ctools.h"

#include "core/util/utf16.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Common::Util {

namespace {

[[noreturn]] void formatError()
{
    throw std::invalid_argument("Input string was not in a correct format.");
}

// value = 0.d1 d2 d3 ... x 10^exponent; digits carry no leading or trailing zeros ("" is zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool zero() const { return digits.empty(); }
    void trim()
    {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        exponent -= static_cast<int>(lead);
        if (digits.empty()) exponent = 0;
    }
    // Keeps `keep` leading digits, rounding half away from zero.
    void roundDigits(int keep)
    {
        if (keep < 0) {
            digits.clear();
            exponent = 0;
            return;
        }
        if (static_cast<size_t>(keep) >= digits.size()) return;
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[static_cast<size_t>(i)];
            }
        }
        trim();
    }
    // Rounds to `decimals` digits after the decimal point.
    void roundDecimals(int decimals) { roundDigits(exponent + decimals); }
    char digitAt(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < digits.size() ? digits[static_cast<size_t>(index)] : '0';
    }
    // The digits before the decimal point ("" for none).
    std::string integerDigits() const
    {
        std::string out;
        for (int i = 0; i < exponent; ++i) out.push_back(digitAt(i));
        return out;
    }
};

Decimal fromInteger(int64_t v)
{
    Decimal d;
    d.negative = v < 0;
    uint64_t m = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    d.digits = std::to_string(m);
    d.exponent = static_cast<int>(d.digits.size());
    d.trim();
    return d;
}

Decimal fromReal(double v, int significant)
{
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0.0) return d;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(v));
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    d.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    d.trim();
    return d;
}

Decimal roundTripReal(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", v);
    return std::strtod(buffer, nullptr) == v ? fromReal(v, 15) : fromReal(v, 17);
}

std::string grouped(const std::string& integer)
{
    std::string out;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(integer[i]);
    }
    return out;
}

std::string fixedText(const Decimal& d, int decimals, bool groups)
{
    std::string integer = d.integerDigits();
    if (integer.empty()) integer = "0";
    std::string out = groups ? grouped(integer) : integer;
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(d.digitAt(d.exponent + i));
    }
    return out;
}

std::string exponentText(int e, int minDigits, bool alwaysSign)
{
    std::string out = e < 0 ? "-" : (alwaysSign ? "+" : "");
    std::string digits = std::to_string(e < 0 ? -e : e);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    return out + digits;
}

std::string scientificText(const Decimal& d, int decimals, char e, int minExponentDigits, bool trimZeros)
{
    std::string out(1, d.digitAt(0));
    std::string fraction;
    for (int i = 1; i <= decimals; ++i) fraction.push_back(d.digitAt(i));
    if (trimZeros)
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += "." + fraction;
    return out + e + exponentText(d.zero() ? 0 : d.exponent - 1, minExponentDigits, true);
}

// "G": fixed notation when the exponent is above -5 and below the precision.
std::string generalText(Decimal d, int precision, char e)
{
    d.roundDigits(precision);
    if (d.zero()) return "0";
    const int x = d.exponent - 1;
    if (x > -5 && x < precision) {
        const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
        return fixedText(d, decimals, false);
    }
    return scientificText(d, static_cast<int>(d.digits.size()) - 1, e, 2, true);
}

std::string signed_(const Decimal& d, std::string body)
{
    return (d.negative && !d.zero()) ? "-" + body : body;
}

struct Number {
    bool integral;
    int64_t i = 0;
    double r = 0;
};

std::string standardFormat(const Number& n, char letter, int precision)
{
    const bool hasPrecision = precision >= 0;
    const char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    switch (upper) {
    case 'D': {
        if (!n.integral) formatError();
        Decimal d = fromInteger(n.i);
        std::string body = d.integerDigits();
        if (body.empty()) body = "0";
        while (static_cast<int>(body.size()) < precision) body.insert(body.begin(), '0');
        return n.i < 0 ? "-" + body : body;
    }
    case 'X': {
        if (!n.integral) formatError();
        std::string body = letter == 'X' ? fmt::format("{:X}", static_cast<uint64_t>(n.i))
                                       : fmt::format("{:x}", static_cast<uint64_t>(n.i));
        while (static_cast<int>(body.size()) < precision) body.insert(body.begin(), '0');
        return body;
    }
    default: break;
    }
    Decimal d = n.integral ? fromInteger(n.i) : (upper == 'R' ? roundTripReal(n.r) : fromReal(n.r, 15));
    switch (upper) {
    case 'F':
    case 'N': {
        const int decimals = hasPrecision ? precision : 2;
        d.roundDecimals(decimals);
        return signed_(d, fixedText(d, decimals, upper == 'N'));
    }
    case 'P': {
        const int decimals = hasPrecision ? precision : 2;
        if (!d.zero()) d.exponent += 2;
        d.roundDecimals(decimals);
        return signed_(d, fixedText(d, decimals, true) + " %");
    }
    case 'C': {
        const int decimals = hasPrecision ? precision : 2;
        d.roundDecimals(decimals);
        const std::string body = "\u00A4" + fixedText(d, decimals, true);
        return (d.negative && !d.zero()) ? "(" + body + ")" : body;
    }
    case 'E': {
        const int decimals = hasPrecision ? precision : 6;
        d.roundDigits(decimals + 1);
        return signed_(d, scientificText(d, decimals, letter == 'e' ? 'e' : 'E', 3, false));
    }
    case 'G':
    case 'R': {
        int p = hasPrecision && precision > 0 ? precision : (n.integral ? 19 : (upper == 'R' ? 17 : 15));
        if (n.integral && !hasPrecision) p = std::max(19, static_cast<int>(d.digits.size()));
        const char e = letter == 'g' ? 'e' : 'E';
        return signed_(d, generalText(d, p, e));
    }
    default: formatError();
    }
}

// ---- custom patterns ----

std::vector<std::string> splitSections(std::string_view pattern)
{
    std::vector<std::string> sections(1);
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
            sections.back().push_back(c);
        } else if (c == '\\' && i + 1 < pattern.size()) {
            sections.back().push_back(c);
            sections.back().push_back(pattern[++i]);
        } else if (c == '\'' || c == '"') {
            quote = c;
            sections.back().push_back(c);
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back().push_back(c);
        }
    }
    return sections;
}

std::string customFormat(const Number& n, std::string_view pattern)
{
    Decimal d = n.integral ? fromInteger(n.i) : fromReal(n.r, 15);
    const std::vector<std::string> sections = splitSections(pattern);
    std::string section = sections[0];
    bool showSign = true;
    if (d.negative && !d.zero() && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        showSign = false;
    } else if (d.zero() && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }

    struct Token {
        enum Kind { Int, Frac, Point, Literal } kind;
        char placeholder = 0;
        std::string text;
    };
    std::vector<Token> tokens;
    bool seenPoint = false, grouping = false;
    int percent = 0, scale = 0, pendingCommas = 0;
    bool seenIntPlaceholder = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            if (!seenPoint && pendingCommas > 0 && seenIntPlaceholder) grouping = true;
            pendingCommas = 0;
            tokens.push_back({seenPoint ? Token::Frac : Token::Int, c, {}});
            if (!seenPoint) seenIntPlaceholder = true;
        } else if (c == '.') {
            if (!seenPoint) {
                scale += pendingCommas;
                pendingCommas = 0;
                seenPoint = true;
                tokens.push_back({Token::Point, 0, {}});
            }
        } else if (c == ',') {
            if (!seenPoint && seenIntPlaceholder) ++pendingCommas;
        } else if (c == '%') {
            ++percent;
            tokens.push_back({Token::Literal, 0, "%"});
        } else if (c == '\\' && i + 1 < section.size()) {
            tokens.push_back({Token::Literal, 0, std::string(1, section[++i])});
        } else if (c == '\'' || c == '"') {
            const size_t close = section.find(c, i + 1);
            const size_t end = close == std::string::npos ? section.size() : close;
            tokens.push_back({Token::Literal, 0, section.substr(i + 1, end - i - 1)});
            i = end;
        } else {
            tokens.push_back({Token::Literal, 0, std::string(1, c)});
        }
    }
    if (!seenPoint) scale += pendingCommas;

    if (!d.zero()) d.exponent += 2 * percent - 3 * scale;
    int intCount = 0, fracCount = 0, minInt = 0, minFrac = 0;
    bool zeroSeen = false;
    for (const Token& t : tokens) {
        if (t.kind == Token::Int) {
            ++intCount;
            if (t.placeholder == '0') zeroSeen = true;
            if (zeroSeen) ++minInt;
        } else if (t.kind == Token::Frac) {
            ++fracCount;
            if (t.placeholder == '0') minFrac = fracCount;
        }
    }
    d.roundDecimals(fracCount);
    std::string integer = d.integerDigits();
    while (static_cast<int>(integer.size()) < minInt) integer.insert(integer.begin(), '0');
    std::string fraction;
    for (int i = 0; i < fracCount; ++i) fraction.push_back(d.digitAt(d.exponent + i));
    while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') fraction.pop_back();

    std::string out;
    const int L = static_cast<int>(integer.size());
    int intIndex = 0, fracIndex = 0;
    bool integerWritten = false;
    auto writeWholeInteger = [&] {
        if (!integerWritten) out += grouping ? grouped(integer) : integer;
        integerWritten = true;
    };
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Int:
            if (grouping) {
                writeWholeInteger();
            } else {
                if (intIndex == 0 && L > intCount) out += integer.substr(0, static_cast<size_t>(L - intCount));
                const int at = L - intCount + intIndex;
                if (at >= 0) out.push_back(integer[static_cast<size_t>(at)]);
                integerWritten = true;
            }
            ++intIndex;
            break;
        case Token::Point:
            if (intCount == 0) writeWholeInteger();
            if (!fraction.empty()) out.push_back('.');
            break;
        case Token::Frac:
            if (fracIndex < static_cast<int>(fraction.size())) out.push_back(fraction[static_cast<size_t>(fracIndex)]);
            ++fracIndex;
            break;
        case Token::Literal: out += t.text; break;
        }
    }
    if (intCount == 0 && !integerWritten) out = integer + out;
    return (showSign && d.negative && !d.zero()) ? "-" + out : out;
}

bool isStandard(std::string_view f, char& letter, int& precision)
{
    if (f.empty() || f.size() > 3) return false;
    const char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    int p = -1;
    if (f.size() > 1) {
        p = 0;
        for (char x : f.substr(1)) {
            if (x < '0' || x > '9') return false;
            p = p * 10 + (x - '0');
        }
    }
    letter = c;
    precision = p;
    return true;
}

std::string realSpecial(double r)
{
    if (std::isnan(r)) return "NaN";
    return r < 0 ? "-Infinity" : "Infinity";
}

std::string formatValue(const FormatArg& arg, std::string_view format)
{
    struct Visitor {
        std::string_view format;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t i) const { return number(Number{true, i, 0}); }
        std::string operator()(double r) const
        {
            if (!std::isfinite(r)) return realSpecial(r);
            return number(Number{false, 0, r});
        }
        std::string number(const Number& n) const
        {
            char letter = 'G';
            int precision = -1;
            if (format.empty()) return n.integral ? standardFormat(n, 'D', -1) : standardFormat(n, 'G', -1);
            if (isStandard(format, letter, precision)) return standardFormat(n, letter, precision);
            return customFormat(n, format);
        }
    };
    return std::visit(Visitor{format}, arg);
}

} // namespace

std::string CTools::Format(std::string_view format, const std::vector<FormatArg>& args)
{
    std::string out;
    const size_t n = format.size();
    size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            formatError();
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // An item: index, then optional ",alignment" and ":format".
        ++i;
        if (i >= n || format[i] < '0' || format[i] > '9') formatError();
        int64_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + (format[i++] - '0');
            if (index >= 1000000) formatError();
        }
        while (i < n && format[i] == ' ') ++i;
        int64_t width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') formatError();
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                width = width * 10 + (format[i++] - '0');
                if (width >= 1000000) formatError();
            }
            while (i < n && format[i] == ' ') ++i;
        }
        std::string itemFormat;
        if (i < n && format[i] == ':') {
            ++i;
            for (;;) {
                if (i >= n) formatError();
                const char f = format[i];
                if (f == '{') {
                    if (i + 1 < n && format[i + 1] == '{') {
                        itemFormat.push_back('{');
                        i += 2;
                        continue;
                    }
                    formatError();
                }
                if (f == '}') {
                    if (i + 1 < n && format[i + 1] == '}') {
                        itemFormat.push_back('}');
                        i += 2;
                        continue;
                    }
                    break;
                }
                itemFormat.push_back(f);
                ++i;
            }
        }
        if (i >= n || format[i] != '}') formatError();
        ++i;
        if (index >= static_cast<int64_t>(args.size()))
            throw std::invalid_argument(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::string text = formatValue(args[static_cast<size_t>(index)], itemFormat);
        const int64_t length = static_cast<int64_t>(Utf8ToUtf16(text).size());
        if (width > length) {
            const std::string pad(static_cast<size_t>(width - length), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

std::string CTools::FormatStr(std::string_view format, const std::vector<FormatArg>& args)
{
    const std::string out = Format(format, args);
    // The two characters '\' 'n' become a line feed.
    std::string result;
    result.reserve(out.size());
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k] == '\\' && k + 1 < out.size() && out[k + 1] == 'n') {
            result.push_back('\n');
            ++k;
        } else {
            result.push_back(out[k]);
        }
    }
    return result;
}

std::string CTools::FormatStrArr(std::string_view format, const std::vector<FormatArg>& args)
{
    return FormatStr(format, args);
}

} // namespace Common::Util
