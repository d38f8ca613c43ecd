// CTools: text tests, identity-card numbers and the regular-expression wrappers.
#include "core/util/ctools.h"

#include "core/util/utf16.h"

#include <stdexcept>

namespace Common::Util {

namespace {

bool isCjk(char16_t c)
{
    return c >= 0x4E00 && c <= 0x9FA5;
}
bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The white space that trimming removes.
bool isWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// A whole text as a signed 64-bit integer: optional surrounding white space and one sign.
bool tryParseInt64(std::u16string_view s, int64_t& value)
{
    size_t i = 0, end = s.size();
    while (i < end && (s[i] == 0x20 || (s[i] >= 0x09 && s[i] <= 0x0D))) ++i;
    while (end > i && (s[end - 1] == 0x20 || (s[end - 1] >= 0x09 && s[end - 1] <= 0x0D))) --end;
    bool negative = false;
    if (i < end && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i == end) return false;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    for (; i < end; ++i) {
        if (!isAsciiDigit(s[i])) return false;
        const uint64_t d = static_cast<uint64_t>(s[i] - u'0');
        if (magnitude > (limit - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

int digitsValue(std::u16string_view s)
{
    int v = 0;
    for (char16_t c : s) {
        if (!isAsciiDigit(c)) return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

bool validDate(int year, int month, int day)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + ((month == 2 && leap) ? 1 : 0);
}

bool regionAccepted(std::u16string_view id)
{
    static const int regions[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43,
                                  44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 91};
    if (id.size() < 2) return false;
    const int code = digitsValue(id.substr(0, 2));
    for (int r : regions)
        if (r == code) return true;
    return false;
}

} // namespace

// ---------------- plain text ----------------

std::string CTools::StrReplace(std::string_view str, std::string_view oldChar, std::string_view newChar)
{
    if (oldChar.empty()) throw std::invalid_argument("StrReplace: the text to replace is empty");
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t hit = str.find(oldChar, at);
        if (hit == std::string_view::npos) break;
        out.append(str.substr(at, hit - at));
        out.append(newChar);
        at = hit + oldChar.size();
    }
    out.append(str.substr(at));
    return out;
}

bool CTools::StrContains(std::string_view str, std::string_view value)
{
    return str.find(value) != std::string_view::npos;
}

bool CTools::StrStartsWith(std::string_view str, std::string_view value)
{
    return str.starts_with(value);
}

bool CTools::StrEndsWith(std::string_view str, std::string_view value)
{
    return str.ends_with(value);
}

std::vector<std::string> CTools::splitString(std::string_view s, std::string_view charsStr)
{
    const std::u16string text = Utf8ToUtf16(s);
    const std::u16string separators = Utf8ToUtf16(charsStr);
    std::vector<std::string> out;
    auto take = [&](size_t from, size_t to) {
        while (from < to && isWhiteSpace(text[from])) ++from;
        while (to > from && isWhiteSpace(text[to - 1])) --to;
        if (to > from) out.push_back(Utf16ToUtf8(std::u16string_view(text).substr(from, to - from)));
    };
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (separators.find(text[i]) != std::u16string::npos) {
            take(start, i);
            start = i + 1;
        }
    take(start, text.size());
    return out;
}

bool CTools::IsHaveChinese(std::string_view str)
{
    for (char16_t c : Utf8ToUtf16(str))
        if (c > 255) return true;
    return false;
}

bool CTools::IsChineseFront2(std::string_view str)
{
    const std::u16string s = Utf8ToUtf16(str);
    return s.size() >= 2 && s[0] >= 256 && s[1] >= 256;
}

bool CTools::IsHaveSpecial(std::string_view str)
{
    for (char16_t c : Utf8ToUtf16(str))
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && !isCjk(c)) return true;
    return false;
}

bool CTools::HaveSpecialChars(std::string_view str)
{
    return IsHaveSpecial(str);
}

bool CTools::IsLettersAndNumbers(std::string_view str)
{
    bool digit = false, letter = false;
    for (char16_t c : Utf8ToUtf16(str)) {
        digit = digit || isAsciiDigit(c);
        letter = letter || isAsciiLetter(c);
    }
    return digit && letter;
}

bool CTools::isChinese(std::string_view strName)
{
    for (char16_t c : Utf8ToUtf16(strName))
        if (!isCjk(c)) return false;
    return true;
}

int CTools::StrLenChiniese(std::string_view str)
{
    int length = 0;
    for (char16_t c : Utf8ToUtf16(str)) length += isCjk(c) ? 2 : 1;
    return length;
}

std::string CTools::ReplaceWord(std::string_view cardNo)
{
    if (cardNo.empty()) return std::string(cardNo);
    std::u16string s = Utf8ToUtf16(cardNo);
    for (size_t i = 6; i + 1 < s.size(); ++i) s[i] = u'*';
    return Utf16ToUtf8(s);
}

// ---------------- identity cards ----------------

bool CTools::CheckIDCard(std::string_view idNumber)
{
    const size_t length = Utf8ToUtf16(idNumber).size();
    if (length == 15) return IsIDCard15(idNumber);
    if (length == 18) return CheckIDCard18(idNumber);
    return false;
}

bool CTools::IsIDCard15(std::string_view Id)
{
    const std::u16string s = Utf8ToUtf16(Id);
    int64_t n = 0;
    if (!tryParseInt64(s, n) || n < 100000000000000LL) return false;
    if (!regionAccepted(s) || s.size() < 12) return false;
    const int yy = digitsValue(std::u16string_view(s).substr(6, 2));
    const int mm = digitsValue(std::u16string_view(s).substr(8, 2));
    const int dd = digitsValue(std::u16string_view(s).substr(10, 2));
    if (yy < 0 || mm < 0 || dd < 0) return false;
    // Two-digit years read as 1930 to 2029.
    return validDate(yy < 30 ? 2000 + yy : 1900 + yy, mm, dd);
}

bool CTools::CheckIDCard18(std::string_view idNumber)
{
    const std::u16string s = Utf8ToUtf16(idNumber);
    if (s.size() < 18) return false;
    int64_t n = 0;
    if (!tryParseInt64(std::u16string_view(s).substr(0, 17), n) || n < 10000000000000000LL) return false;
    std::u16string zeroed = s;
    for (char16_t& c : zeroed)
        if (c == u'x' || c == u'X') c = u'0';
    if (!tryParseInt64(zeroed, n)) return false;
    if (!regionAccepted(s)) return false;
    const int yyyy = digitsValue(std::u16string_view(s).substr(6, 4));
    const int mm = digitsValue(std::u16string_view(s).substr(10, 2));
    const int dd = digitsValue(std::u16string_view(s).substr(12, 2));
    if (yyyy < 0 || mm < 0 || dd < 0 || !validDate(yyyy, mm, dd)) return false;
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char16_t checks[11] = {u'1', u'0', u'x', u'9', u'8', u'7', u'6', u'5', u'4', u'3', u'2'};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (s[static_cast<size_t>(i)] - u'0') * weights[i];
    char16_t last = s[17];
    if (last >= u'A' && last <= u'Z') last = static_cast<char16_t>(last - u'A' + u'a');
    return checks[sum % 11] == last;
}

// ---------------- regular expressions ----------------

Regex CTools::CreateRegex(std::string_view str)
{
    return Regex(str);
}

bool CTools::RegexIsMatch(const Regex& regex, std::string_view str)
{
    return regex.IsMatch(str);
}

bool CTools::RegexIsMatch2(std::string_view restr, std::string_view str)
{
    return Regex(str).IsMatch(restr);
}

std::string CTools::RegexReplace(const Regex& regex, std::string_view str, std::string_view replaceStr)
{
    return regex.Replace(str, replaceStr);
}

std::vector<std::optional<std::string>> CTools::RegexReplaceMult(const std::vector<Regex>& regexs, std::string_view str,
                                                                 std::string_view replaceStr)
{
    std::string text(str);
    bool changed = false;
    for (const Regex& regex : regexs) {
        std::string next = regex.Replace(text, replaceStr);
        if (next != text) changed = true;
        text = std::move(next);
    }
    std::vector<std::optional<std::string>> out(2);
    out[0] = std::move(text);
    if (changed) out[1].emplace(1, '1');
    return out;
}

} // namespace Common::Util
