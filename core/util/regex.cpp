/*
 * Compiles a pattern with PCRE2 and uses the result to test or rewrite text. The UTF-8 overloads
 * convert and forward to the UTF-16 ones, so offsets count UTF-16 code units. A match leaves its
 * group offsets in the match data block of Impl, and Replace reads them there before it starts the
 * next match. Copies of a Regex share one Impl, and with it that block, so a match on one copy
 * overwrites the offsets left by another.
 */
#include "core/util/regex.h"

#include "core/util/utf16.h"

// Has to stand before the include: pcre2.h uses it to map plain names such as pcre2_match to their
// 16-bit variants.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <fmt/format.h>

#include <vector>

namespace Common::Util {

struct Regex::Impl {
    std::string pattern;
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr; // reused by every call (main thread only)
    uint32_t groups = 0;               // capture groups, without group 0
    std::vector<std::pair<std::u16string, uint32_t>> names;

    // Also runs when the Regex constructor throws on a bad pattern, with both handles still null;
    // hence the checks.
    ~Impl()
    {
        if (match) pcre2_match_data_free(match);
        if (code) pcre2_code_free(code);
    }
};

namespace {
PCRE2_SPTR16 sptr(std::u16string_view s)
{
    // The view need not end in a zero, so callers pass its length along with this pointer.
    return reinterpret_cast<PCRE2_SPTR16>(s.data());
}

std::string errorText(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    // PCRE2 returns a negative number for an unknown code or a buffer that is too small; the bare
    // number is reported then.
    if (n < 0) return fmt::format("error {}", code);
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(n)));
}

// Runs one match at `start`; true when matched, false when not, RegexError on an engine failure.
bool matchAt(const Regex::Impl& re, std::u16string_view subject, size_t start, uint32_t options)
{
    // The whole subject is passed with an offset, not a cut-off tail, so that lookbehind, \b and ^
    // still see the text before start.
    const int rc = pcre2_match(re.code, sptr(subject), subject.size(), start, options, re.match, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) throw RegexError("Regex match failed: " + errorText(rc));
    return true;
}
} // namespace

Regex::Regex(std::string_view pattern)
    : Regex(Utf8ToUtf16(pattern))
{
}

Regex::Regex(std::u16string_view pattern)
    : m_impl(std::make_shared<Impl>())
{
    m_impl->pattern = Utf16ToUtf8(pattern);
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_impl->code = pcre2_compile(sptr(pattern), pattern.size(), PCRE2_ALT_BSUX, &error, &offset, nullptr);
    if (!m_impl->code)
        throw RegexError(fmt::format("Invalid pattern '{}' at offset {}: {}", m_impl->pattern, offset, errorText(error)));
    // Sized from the pattern, the block has an offset pair for group 0 and for each capture group.
    m_impl->match = pcre2_match_data_create_from_pattern(m_impl->code, nullptr);
    pcre2_pattern_info(m_impl->code, PCRE2_INFO_CAPTURECOUNT, &m_impl->groups);
    uint32_t nameCount = 0, entrySize = 0;
    PCRE2_SPTR16 table = nullptr;
    pcre2_pattern_info(m_impl->code, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(m_impl->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(m_impl->code, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t i = 0; i < nameCount; ++i) {
        // Entries have a fixed size in code units: the group number, then the zero-terminated
        // name. For "(?<ab>x)" the single entry is 1, 'a', 'b', 0 and entrySize is 4.
        const PCRE2_SPTR16 entry = table + i * entrySize;
        const auto* name = reinterpret_cast<const char16_t*>(entry + 1);
        m_impl->names.emplace_back(std::u16string(name), static_cast<uint32_t>(entry[0]));
    }
}

const std::string& Regex::pattern() const
{
    return m_impl->pattern;
}

bool Regex::IsMatch(std::string_view input) const
{
    // The converted string is a temporary that lives until the full expression ends, which covers
    // the match.
    return IsMatch(std::u16string_view(Utf8ToUtf16(input)));
}

bool Regex::IsMatch(std::u16string_view input) const
{
    return matchAt(*m_impl, input, 0, 0);
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const
{
    return Utf16ToUtf8(Replace(std::u16string_view(Utf8ToUtf16(input)), std::u16string_view(Utf8ToUtf16(replacement))));
}

// Copies the text between matches unchanged and expands the replacement for each match. With "\d+"
// and "<$&>", "a1b22" matches at 1..2 and 3..5 and gives "a<1>b<22>".
std::u16string Regex::Replace(std::u16string_view input, std::u16string_view replacement) const
{
    const Impl& re = *m_impl;
    // False for a group that took no part in the match, as in an alternative not taken; callers
    // then insert nothing.
    auto groupSpan = [&](uint32_t g, std::u16string_view& out) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(re.match);
        if (g >= pcre2_get_ovector_count(re.match) || ov[2 * g] == PCRE2_UNSET) return false;
        out = input.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]);
        return true;
    };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    // Expands the replacement for the current match into out.
    auto expand = [&](std::u16string& out, size_t matchStart, size_t matchEnd) {
        for (size_t i = 0; i < replacement.size(); ++i) {
            const char16_t c = replacement[i];
            // A dollar at the very end has nothing to refer to and is copied.
            if (c != u'$' || i + 1 >= replacement.size()) {
                out.push_back(c);
                continue;
            }
            const char16_t n = replacement[i + 1];
            std::u16string_view part;
            if (n == u'$') {
                out.push_back(u'$');
                ++i;
            } else if (n == u'&') {
                out.append(input.substr(matchStart, matchEnd - matchStart));
                ++i;
            } else if (n == u'`') {
                out.append(input.substr(0, matchStart));
                ++i;
            } else if (n == u'\'') {
                out.append(input.substr(matchEnd));
                ++i;
            } else if (n == u'_') {
                out.append(input);
                ++i;
            } else if (n == u'+') {
                // Takes the highest-numbered group of the pattern, even if it did not take part;
                // the result is then empty.
                if (re.groups > 0 && groupSpan(re.groups, part)) out.append(part);
                ++i;
            } else if (isDigit(n)) {
                // Takes all following digits as one number; the bound on g stops the loop before
                // it can overflow. With one group, "$01" inserts group 1, while "$12" writes the
                // dollar here and "12" follows as plain text.
                size_t j = i + 1;
                uint64_t g = 0;
                while (j < replacement.size() && isDigit(replacement[j]) && g <= 0xFFFFFFFFull) g = g * 10 + (replacement[j++] - u'0');
                if (g <= re.groups) {
                    if (groupSpan(static_cast<uint32_t>(g), part)) out.append(part);
                    i = j - 1;
                } else {
                    out.push_back(c); // not a group: the text stays
                }
            } else if (n == u'{') {
                const size_t close = replacement.find(u'}', i + 2);
                bool done = false;
                // An unclosed or empty reference, such as "${}", stays as text.
                if (close != std::u16string_view::npos && close > i + 2) {
                    const std::u16string_view ref = replacement.substr(i + 2, close - i - 2);
                    int64_t g = -1;
                    bool allDigits = true;
                    for (char16_t r : ref) allDigits = allDigits && isDigit(r);
                    // Nine digits fit easily; a longer run goes to the name lookup.
                    if (allDigits && ref.size() < 10) {
                        g = 0;
                        for (char16_t r : ref) g = g * 10 + (r - u'0');
                        if (g > static_cast<int64_t>(re.groups)) g = -1;
                    } else {
                        for (const auto& [name, number] : re.names)
                            if (name == ref) g = number;
                    }
                    if (g >= 0) {
                        if (groupSpan(static_cast<uint32_t>(g), part)) out.append(part);
                        i = close;
                        done = true;
                    }
                }
                // Writes just the dollar; the following characters go through the loop as ordinary
                // replacement text.
                if (!done) out.push_back(c);
            } else {
                out.push_back(c);
            }
        }
    };

    std::u16string out;
    size_t copied = 0, start = 0;
    uint32_t options = 0;
    // The end position itself is included, so an empty match after the last character counts: "x*"
    // replaced by "-" turns "ab" into "-a-b-".
    while (start <= input.size()) {
        if (!matchAt(re, input, start, options)) {
            if (options == 0) break;
            // No non-empty match at the place of an empty one: step over one code unit.
            options = 0;
            // The unit stepped over is not lost: copied stays behind, so the next append brings it
            // along.
            ++start;
            continue;
        }
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(re.match);
        const size_t ms = ov[0], me = ov[1];
        if (me < ms) break; // \K tricks: give up on replacing further
        out.append(input.substr(copied, ms - copied));
        expand(out, ms, me);
        copied = me;
        start = me;
        // After an empty match, the same place is tried again for a non-empty one only. A plain
        // retry would find the same empty match forever.
        options = (me == ms) ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
    out.append(input.substr(copied));
    return out;
}

} // namespace Common::Util
