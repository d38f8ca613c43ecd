/*
 * Checks the text helpers of CTools and the conversion and regex helpers beside them, from UTF-8
 * decoding up to composite formatting. The tests share only the constant kEmoji and can run in any
 * order. Inputs are UTF-8 byte strings, but characters are handled as UTF-16 code units, which is
 * why an emoji counts as two. The larger tests keep inputs and expected results in a table, and
 * one loop prints the input on failure, so another case is just another row.
 */
#include "core/util/ctools.h"
#include "core/util/regex.h"
#include "core/util/utf16.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Common::Util::CTools;
using Common::Util::FormatArg;
using Common::Util::Regex;
using Common::Util::RegexError;

const std::string kEmoji = "\xF0\x9F\x98\x80"; // U+1F600, two UTF-16 code units

TEST(Utf16Test, RoundTripsPairsAndLoneSurrogates)
{
    // The pair comes from U+1F600 minus 0x10000, which is 0xF600: the upper ten bits 0x3D give
    // 0xD83D and the lower ten bits 0x200 give 0xDE00.
    EXPECT_EQ(Common::Util::Utf8ToUtf16("a\xE4\xB8\xAD" + kEmoji), (std::u16string{u'a', 0x4E2D, 0xD83D, 0xDE00}));
    const std::string lone = "\xED\xA0\xBD"; // U+D83D written on its own
    // Strict UTF-8 forbids encoded surrogates, but here they must be kept and written back as the
    // same three bytes, or half a pair would not survive the round trip.
    EXPECT_EQ(Common::Util::Utf8ToUtf16(lone), std::u16string(1, char16_t(0xD83D)));
    EXPECT_EQ(Common::Util::Utf16ToUtf8(std::u16string{0xD83D, 0xDE00}), kEmoji);
    EXPECT_EQ(Common::Util::Utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), lone);
    // 0xFF can start no UTF-8 sequence, so it becomes one U+FFFD and decoding goes on with the
    // next byte. The literal is split because \xFFa would be read as a single hex escape.
    EXPECT_EQ(Common::Util::Utf8ToUtf16("\xFF" "a"), (std::u16string{0xFFFD, u'a'}));
}

TEST(CToolsTextTest, ChineseCharacterRules)
{
    // Characters in the Chinese range count two, other code units one: 2 + 2 + 1 + 1 = 6. The
    // emoji below scores 2 only because it is two units.
    EXPECT_EQ(CTools::StrLenChiniese("中文ab"), 6);
    EXPECT_EQ(CTools::StrLenChiniese(""), 0);
    EXPECT_EQ(CTools::StrLenChiniese("。a"), 2); // U+3002 is outside the range
    EXPECT_EQ(CTools::StrLenChiniese(kEmoji), 2);

    EXPECT_TRUE(CTools::IsHaveChinese("a中"));
    EXPECT_TRUE(CTools::IsHaveChinese("\xC4\x80")); // U+0100
    EXPECT_FALSE(CTools::IsHaveChinese("\xC3\xBF")); // U+00FF
    EXPECT_FALSE(CTools::IsHaveChinese(""));

    EXPECT_TRUE(CTools::IsChineseFront2("中文a"));
    EXPECT_FALSE(CTools::IsChineseFront2("中a文"));
    EXPECT_FALSE(CTools::IsChineseFront2("中"));

    EXPECT_TRUE(CTools::isChinese("中文"));
    // Empty text passes because no character breaks the rule, whereas IsHaveChinese has to find
    // one and returns false for it.
    EXPECT_TRUE(CTools::isChinese(""));
    EXPECT_FALSE(CTools::isChinese("中a"));
    EXPECT_FALSE(CTools::isChinese("\xE9\xBE\xA6")); // U+9FA6, just past the range

    for (const char* special : {"ab_1", "中 文", "a!", kEmoji.c_str()}) EXPECT_TRUE(CTools::IsHaveSpecial(special)) << special;
    for (const char* plain : {"abC12", "中文9", ""}) EXPECT_FALSE(CTools::HaveSpecialChars(plain)) << plain;

    EXPECT_TRUE(CTools::IsLettersAndNumbers("a1"));
    EXPECT_TRUE(CTools::IsLettersAndNumbers("中a-1"));
    EXPECT_FALSE(CTools::IsLettersAndNumbers("abc"));
    EXPECT_FALSE(CTools::IsLettersAndNumbers("123"));
    EXPECT_FALSE(CTools::IsLettersAndNumbers(""));
}

TEST(CToolsTextTest, MaskingSplittingAndReplacing)
{
    // The first six characters and the last one stay, and those between become asterisks: 10 - 6 -
    // 1 = 3. Seven characters leave nothing to hide. The Chinese case shows that characters are
    // counted, not bytes.
    EXPECT_EQ(CTools::ReplaceWord("1234567890"), "123456***0");
    EXPECT_EQ(CTools::ReplaceWord("1234567"), "1234567");
    EXPECT_EQ(CTools::ReplaceWord(""), "");
    EXPECT_EQ(CTools::ReplaceWord("中文中文中文中文"), "中文中文中文*文");

    // Pieces are trimmed and blank ones dropped, so four pieces leave two. The separator argument
    // is a set of characters, each of which splits, and trimming also removes the ideographic
    // space U+3000.
    EXPECT_EQ(CTools::splitString(" a, ,b ,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(CTools::splitString("a;b|c", ";|"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CTools::splitString("甲，\u3000乙", "，"), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(CTools::splitString("", ",").empty());

    EXPECT_EQ(CTools::StrReplace("a-b-c", "-", "+="), "a+=b+=c");
    EXPECT_THROW(CTools::StrReplace("abc", "", "x"), std::invalid_argument);
    EXPECT_TRUE(CTools::StrContains("hello", "ell"));
    EXPECT_TRUE(CTools::StrStartsWith("hello", "he"));
    EXPECT_FALSE(CTools::StrEndsWith("hello", "he"));
}

TEST(CToolsTextTest, IdentityCards)
{
    struct Case {
        const char* id;
        bool valid;
    };
    // For the first row the 17 digits with weights 7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8,
    // 4, 2 add up to 167, and 167 mod 11 = 2 stands for X. The rows for 1900-02-29 and 1990-02-30
    // carry matching check characters, so the calendar alone rejects them.
    const Case cases[] = {
        {"11010519491231002X", true},
        {"11010519491231002x", true},   // lower-case check character
        {"440524188001010014", true},
        {"110105200002290013", true},   // 2000 is a leap year
        {"110105190002290017", false},  // 1900 is not
        {"11010519900230001x", false},  // 1990-02-30
        {"110105194912310021", false},  // wrong check character
        {"99010519491231002X", false},  // unknown region
        {"1101051949123100AX", false},
        {"110105491231002", true},      // 15 digits, 1949-12-31
        {"110105000229002", true},      // 2000-02-29
        {"110105490230002", false},
        {"000105491231002", false},     // below 10^14
        {"11010549123100X", false},
        {"1101054912310021", false},    // 16 characters
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CTools::CheckIDCard(c.id), c.valid) << c.id;
    EXPECT_TRUE(CTools::IsIDCard15("110105491231002"));
    EXPECT_FALSE(CTools::CheckIDCard18("110105491231002"));
}

TEST(CToolsRegexTest, ScriptPatternsWithEscapesAndSurrogates)
{
    EXPECT_TRUE(CTools::RegexIsMatch2("中文", "^[\\u4e00-\\u9fa5]{0,}$"));
    EXPECT_FALSE(CTools::RegexIsMatch2("中a", "^[\\u4e00-\\u9fa5]{0,}$"));
    // Emoji filters work on the code units of the pair.
    const std::string pairPattern = "[\\uD800-\\uDBFF][\\uDC00-\\uDFFF]";
    EXPECT_TRUE(CTools::RegexIsMatch2("a" + kEmoji, pairPattern));
    EXPECT_FALSE(CTools::RegexIsMatch2("abc", pairPattern));
    // Both units belong to one match, so the emoji gives one question mark, not two, and no half
    // of the pair is left behind.
    EXPECT_EQ(CTools::RegexReplace(CTools::CreateRegex(pairPattern), "a" + kEmoji + "b", "?"), "a?b");
    // A lone high surrogate in the text, as Lua writes "\u{D83D}".
    EXPECT_TRUE(CTools::RegexIsMatch2("x\xED\xA0\xBD", "\\uD83D$"));
    EXPECT_TRUE(CTools::RegexIsMatch2("A", "\\x41"));
    // A pattern holding the characters themselves.
    EXPECT_TRUE(CTools::RegexIsMatch(CTools::CreateRegex("文"), "中文"));
    EXPECT_THROW(CTools::CreateRegex("(unclosed"), RegexError);
    EXPECT_THROW(CTools::RegexIsMatch2("text", "[z-a]"), std::invalid_argument);
}

TEST(CToolsRegexTest, ReplacementReferences)
{
    const Regex words("(\\w+)@(?<host>\\w+)");
    struct Case {
        const char* replacement;
        const char* result;
    };
    const Case cases[] = {
        {"$2:$1", "<b:a> <d:c>"},
        {"${host}", "<b> <d>"},
        {"[$&]", "<[a@b]> <[c@d]>"},
        {"$$1", "<$1> <$1>"},
        {"$3$", "<$3$> <$3$>"},     // no group 3: the text stays
        {"${nope}", "<${nope}> <${nope}>"},
        {"$+", "<b> <d>"},
    };
    for (const Case& c : cases) EXPECT_EQ(words.Replace("<a@b> <c@d>", c.replacement), c.result) << c.replacement;
    // Empty matches count too: one before each letter and one at the end. In the next line the run
    // aaa is one match and an empty match follows it before the c, hence two dashes in a row.
    EXPECT_EQ(Regex("x*").Replace("abc", "-"), "-a-b-c-");
    EXPECT_EQ(Regex("a*").Replace("baaac", "-"), "-b--c-");
    EXPECT_EQ(Regex("b").Replace("abc", "$`|$'|$_"), "aa|c|abcc");
}

TEST(CToolsRegexTest, ReplaceMultReportsWhetherAnythingChanged)
{
    const std::vector<Regex> filters{Regex("bad"), Regex("worse")};
    auto changed = CTools::RegexReplaceMult(filters, "bad and worse", "*");
    // The result has two slots: the text, and a flag that is "1" after a change and empty
    // otherwise.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], "* and *");
    EXPECT_EQ(changed[1], "1");
    auto same = CTools::RegexReplaceMult(filters, "fine", "*");
    EXPECT_EQ(same[0], "fine");
    EXPECT_FALSE(same[1].has_value());
    // A replacement that writes the same text counts as no change.
    auto identical = CTools::RegexReplaceMult({Regex("a")}, "banana", "a");
    EXPECT_FALSE(identical[1].has_value());
}

TEST(CToolsFormatTest, CompositeItems)
{
    using V = std::vector<FormatArg>;
    struct Case {
        const char* format;
        V args;
        const char* result;
    };
    // In {0:0,} the trailing comma divides by 1000, so 12345678 becomes 12345.678 and rounds to
    // 12346. The double 2.675 lies slightly below its decimal value; rounding to 15 digits first
    // restores 2.675, which then goes up to 2.68. 9007199254740993 is 2^53 + 1, which no double
    // can hold, so integers must not pass through double. Only the first colon ends the item
    // header, which lets 00:00 turn 905 into 09:05.
    const Case cases[] = {
        {"{0} has {1} coins", V{std::string("Li"), int64_t{30}}, "Li has 30 coins"},
        {"{1}{0}{1}", V{std::string("a"), std::string("b")}, "bab"},
        {"{{{0}}}", V{int64_t{7}}, "{7}"},
        {"[{0,5}][{0,-5}]", V{std::string("ab")}, "[   ab][ab   ]"},
        {"[{0,3}]", V{std::string("中文")}, "[ 中文]"},
        {"{0}|{1}|{2}", V{std::monostate{}, true, false}, "|True|False"},
        {"line1\\nline2", V{}, "line1\nline2"},
        {"{0}", V{std::string("a\\nb")}, "a\nb"},
        {"{0}", V{0.1}, "0.1"},
        {"{0}", V{1.0 / 3.0}, "0.333333333333333"},
        {"{0}", V{1e15}, "1E+15"},
        {"{0}", V{123456789012345.0}, "123456789012345"},
        {"{0}", V{1e-5}, "1E-05"},
        {"{0}", V{-2.5}, "-2.5"},
        {"{0}", V{3.0}, "3"},
        {"{0:F2}", V{2.675}, "2.68"},     // 15 digits first, then half away from zero
        {"{0:F0}", V{2.5}, "3"},
        {"{0:F1}", V{-0.04}, "0.0"},
        {"{0:N0}", V{int64_t{1234567}}, "1,234,567"},
        {"{0:N}", V{-1234.5}, "-1,234.50"},
        {"{0:D5}", V{int64_t{-42}}, "-00042"},
        {"{0:X}", V{int64_t{255}}, "FF"},
        {"{0:x4}", V{int64_t{255}}, "00ff"},
        {"{0:E2}", V{12345.0}, "1.23E+004"},
        {"{0:e}", V{0.0}, "0.000000e+000"},
        {"{0:P1}", V{0.1234}, "12.3 %"},
        {"{0:G3}", V{12345.0}, "1.23E+04"},
        {"{0:G}", V{int64_t{9007199254740993}}, "9007199254740993"},
        {"{0:R}", V{0.1 + 0.2}, "0.30000000000000004"},
        {"{0:00}", V{int64_t{5}}, "05"},
        {"{0:0.00}", V{3.14159}, "3.14"},
        {"{0:0.##}", V{2.5}, "2.5"},
        {"{0:0.##}", V{2.0}, "2"},
        {"{0:#,##0}", V{int64_t{1234567}}, "1,234,567"},
        {"{0:#,0.0}", V{-9876.54}, "-9,876.5"},
        {"{0:0%}", V{0.256}, "26%"},
        {"{0:0,}", V{int64_t{12345678}}, "12346"},
        {"{0:#}", V{int64_t{0}}, ""},
        {"{0:00:00}", V{int64_t{905}}, "09:05"},
        {"{0:'$'0.0}", V{1.25}, "$1.3"},
        {"{0:0;(0);zero}", V{int64_t{-3}}, "(3)"},
        {"{0:0;(0);zero}", V{int64_t{0}}, "zero"},
        {"{0:F2}", V{std::string("text")}, "text"},
        {"{0}", V{std::numeric_limits<double>::quiet_NaN()}, "NaN"},
        {"{0:F2}", V{-std::numeric_limits<double>::infinity()}, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(CTools::FormatStr(c.format, c.args), c.result) << c.format;
    EXPECT_EQ(CTools::FormatStrArr("{0}-{1}", {int64_t{1}, int64_t{2}}), "1-2");
}

TEST(CToolsFormatTest, MalformedFormatsAndMissingArguments)
{
    // An argument is supplied each time, so these throw because the item itself is malformed, not
    // for want of a value.
    for (const char* bad : {"{", "}", "{a}", "{0", "{0,}", "{0:F2", "a } b", "{-1}"})
        EXPECT_THROW(CTools::FormatStr(bad, {int64_t{1}}), std::invalid_argument) << bad;
    try {
        CTools::FormatStr("{1}", {int64_t{1}});
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }
    EXPECT_THROW(CTools::FormatStr("{0:D2}", {1.5}), std::invalid_argument);
    EXPECT_THROW(CTools::FormatStr("{0:Z}", {int64_t{1}}), std::invalid_argument);
}

} // namespace
