// The sectioned key-value text: reading, writing, typed access and number forms.
#include "core/config/conf_file_parse.h"
#include "core/config/config_text.h"
#include "core/resources/exceptions.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Common::Util::ConfFileParse;
namespace ct = Common::Util::conftext;

namespace {

// "section:key=value;..." in map order, without using the writer.
std::string dump(const ConfFileParse& p)
{
    std::string out;
    // Keeps a parser that never received content apart from one whose content is empty.
    if (!p.m_mapLines) return "<absent>";
    // A section without keys adds nothing to the text, so this form can't show that one exists.
    for (const auto& [section, keys] : *p.m_mapLines)
        for (const auto& [k, v] : keys) out += (out.empty() ? "" : ";") + section + ":" + k + "=" + v;
    return out;
}

// The log capture belongs to the fixture, so each test starts with an empty list of lines.
class ConfTest : public ::testing::Test {
protected:
    engine::testing::Sandbox sandbox{"conf_test"};
    engine::testing::LogCapture capture;
};

} // namespace

TEST_F(ConfTest, ReadsLinesAsTheFormatDefines)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The expected text is in the form dump builds, so a leading ':' means the unnamed section.
    // For example, "a=1" before any header gives ":a=1".
    const Case cases[] = {
        {"a=1\n[s]\nb = 2 \nb=3\n#c=4", ":a=1;s:b=2"},          // first value wins, comment skipped
        {"link=a/[x]\nk=v", "x:k=v"},                             // a '[' before a ']' makes a header
        {"link=a/[[x]]", ":link=a/[x]"},                          // escaped brackets
        {"a[[1]]=x", ":a[1]=x"},
        {"[[a]] [b]=1", ":[a] [b]=1"},                            // a line with "[[" is never a header
        {"x=[[y", ":x=[[y"},                                      // "[[" without "]]" stays
        {" #c=4", ":#c=4"},                                       // only a '#' in the first column comments
        {"[ s ]\nk=v", "s:k=v"},
        {"[]\nk=v\n[t]\nk=w", ":k=v;t:k=w"},
        {"[s]=5\nk=v", "s:k=v"},                                  // a header, the rest ignored
        {"a]=[b", ":a]=[b"},                                      // ']' before '[': an ordinary line
        {"k==v=w", ":k==v=w"},                                    // further '=' belong to the value
        {"[s]\n[t]\nk=v", "t:k=v"},                               // a header without keys makes no section
        {"a=1\r\nb=2\rc=3\n\nd=4", ":a=1;:b=2;:c=3;:d=4"},           // all three line breaks
        {"k = \xE3\x80\x80v\xC2\xA0\t", ":k=v"},                  // Unicode white space is trimmed
        {"=v", ":=v"},
    };
    for (const auto& c : cases) {
        ConfFileParse p;
        // The explicit std::string picks that overload over the one taking a const char*.
        p.LoadStr(std::string(c.text));
        EXPECT_EQ(dump(p), c.expected) << c.text;
    }
}

TEST_F(ConfTest, LinesWithoutEqualsAreLoggedAndSkipped)
{
    ConfFileParse p;
    p.LoadStr(std::string("justtext\n   \nk=v"));
    EXPECT_EQ(dump(p), ":k=v");
    // The text is logged untrimmed: the second message ends in the three spaces of the blank line.
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"Log: conf in bad format: justtext", "Log: conf in bad format:    "}));

    p.LoadStr(std::string("other=1")); // a load replaces the content
    EXPECT_EQ(dump(p), ":other=1");
    // The cast selects the pointer overload; a null text raises and isn't read as empty.
    EXPECT_THROW(p.LoadStr(static_cast<const char*>(nullptr)), Common::Util::ArgumentException);
}

TEST_F(ConfTest, WritesSectionsAndKeysInInsertionOrder)
{
    ConfFileParse p;
    // A parser that was never loaded or written serializes to nothing, and lookups in it find
    // nothing.
    EXPECT_EQ(p.GetSerialString(), "");
    EXPECT_FALSE(p.HasKey("", "a"));
    p.SetString("net", "url", "http://x/?a=b");
    p.SetInt("net", "port", -5);
    p.SetFloat("", "scale", 1.5f);
    p.SetString("net", "url", "changed"); // keeps its place
    // The unnamed section comes last because it was first used last, and floats are written with
    // three decimals.
    EXPECT_EQ(p.GetSerialString(), "[net]\nurl=changed\nport=-5\n[]\nscale=1.500\n");
    const auto bytes = p.GetSerialBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), p.GetSerialString());

    ConfFileParse back;
    back.LoadStr(p.GetSerialString());
    EXPECT_EQ(dump(back), "net:url=changed;net:port=-5;:scale=1.500"); // "[]" reads back as the empty section

    p.Delete("net", "url");
    p.Delete("net", "port");
    p.Delete("nowhere", "x");
    EXPECT_EQ(p.GetSerialString(), "[net]\n[]\nscale=1.500\n"); // an emptied section is still written
    EXPECT_EQ(p.GetAllKeys("net"), std::vector<std::string>{});
    EXPECT_FALSE(p.GetAllKeys("nowhere").has_value());

    // Nothing is escaped: a value with '[' before ']' comes back as a header.
    ConfFileParse q;
    q.SetString("s", "k", "a[b]");
    ConfFileParse reread;
    // The text read here is "[s]" followed by "k=a[b]". Both lines count as headers, so no key is
    // left to create a section.
    reread.LoadStr(q.GetSerialString());
    EXPECT_FALSE(reread.HasKey("s", "k"));
    EXPECT_TRUE(reread.m_mapLines->find("b") == nullptr); // the header had no keys after it
}

TEST_F(ConfTest, NumbersReadAndWriteWithoutLocale)
{
    ConfFileParse p;
    // i4 is one above the largest int and must give the default, while i5 is exactly the smallest
    // int and must be accepted.
    p.LoadStr(std::string("i1= 7 \ni2=7.5\ni3=+3\ni4=2147483648\ni5=-2147483648\ni6=0x10\ni7=1 2\n"
                          "f1= -2.25 \nf2=3-\nf3=+1e3\nf4=.5\nf5=5.\nf6=1,000\nf7=1e\nf8=--1\nf9=-1-\nf10=NaN\nf11=1e39\nf12=1e-50\nf13=0.1\n"));
    // The default -1 is none of the stored values, so a result of -1 means the text was refused.
    EXPECT_EQ(p.GetInt("", "i1", -1), 7);
    EXPECT_EQ(p.GetInt("", "i2", -1), -1);
    EXPECT_EQ(p.GetInt("", "i3", -1), 3);
    EXPECT_EQ(p.GetInt("", "i4", -1), -1);
    EXPECT_EQ(p.GetInt("", "i5", -1), std::numeric_limits<int>::min());
    EXPECT_EQ(p.GetInt("", "i6", -1), -1);
    EXPECT_EQ(p.GetInt("", "i7", -1), -1);
    EXPECT_EQ(p.GetInt("", "missing", 42), 42);
    EXPECT_EQ(p.GetFloat("", "f1", 9), -2.25f);
    // A sign after the digits is accepted, but f8 and f9 show that two signs are not.
    EXPECT_EQ(p.GetFloat("", "f2", 9), -3.0f);
    EXPECT_EQ(p.GetFloat("", "f3", 9), 1000.0f);
    EXPECT_EQ(p.GetFloat("", "f4", 9), 0.5f);
    EXPECT_EQ(p.GetFloat("", "f5", 9), 5.0f);
    EXPECT_EQ(p.GetFloat("", "f6", 9), 9.0f); // no digit grouping here
    EXPECT_EQ(p.GetFloat("", "f7", 9), 9.0f);
    EXPECT_EQ(p.GetFloat("", "f8", 9), 9.0f);
    EXPECT_EQ(p.GetFloat("", "f9", 9), 9.0f);
    EXPECT_EQ(p.GetFloat("", "f10", 9), 9.0f);
    // Out of range isn't treated as unreadable: 1e39 is above the largest float and becomes
    // infinity, and 1e-50 becomes 0, not the default.
    EXPECT_EQ(p.GetFloat("", "f11", 9), std::numeric_limits<float>::infinity());
    EXPECT_EQ(p.GetFloat("", "f12", 9), 0.0f);
    EXPECT_EQ(p.GetFloat("", "f13", 9), 0.1f);
    EXPECT_EQ(p.GetString("", "f13", "d"), "0.1");
    EXPECT_EQ(p.GetString("", "nope", "d"), "d");

    // Rounding works on the stored float, not on the decimal in the source. 2.0005f is really
    // about 2.00049996 and goes down to 2.000, while 0.0005f lies just above 0.0005 and goes up to
    // 0.001. Negative zero keeps its sign.
    const std::pair<float, const char*> written[] = {
        {2.0f, "2.000"}, {1.5f, "1.500"}, {-0.25f, "-0.250"}, {2.0005f, "2.000"}, {0.0005f, "0.001"},
        {123456.789f, "123456.789"}, {-0.0f, "-0.000"}, {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [v, text] : written) {
        p.SetFloat("w", "f", v);
        EXPECT_EQ(p.GetString("w", "f", ""), text) << v;
    }
    EXPECT_EQ(ct::FormatFixed3(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST_F(ConfTest, ListsAndSections)
{
    ConfFileParse p;
    p.LoadStr(std::string("ints=1,x,,3\nfloats=1,000;2.5;x;;-3\nbars=1|2||x|4\nempty=\n"));
    EXPECT_EQ(p.GetIntList("", "ints", ','), (std::vector<int>{1, 3}));
    // Digit grouping is accepted in lists: with ';' as the separator, "1,000" reads as 1000,
    // though GetFloat refuses the same text. The bad and the empty piece are skipped.
    EXPECT_EQ(p.GetFloatList("", "floats", ';'), (std::vector<float>{1000.0f, 2.5f, -3.0f}));
    EXPECT_TRUE(p.GetIntList("", "missing", ',').empty());

    std::vector<int> list{9};
    // The pieces of "1|2||x|4" are taken in order: 1 and 2 are appended, the empty one is skipped,
    // x raises, and 4 is never reached. The caller's list isn't rolled back.
    EXPECT_THROW(p.ParesSection(list, "", "bars"), Common::Util::FormatException);
    EXPECT_EQ(list, (std::vector<int>{9, 1, 2})); // the pieces before the bad one were appended
    p.ParesSection(list, "", "empty");
    p.ParesSection(list, "", "missing");
    // Neither an empty value nor a missing key appends anything or raises.
    EXPECT_EQ(list.size(), 3u);
    // A key with an empty value still counts as present.
    EXPECT_TRUE(p.Contains("", "empty"));
    EXPECT_EQ(p.HasKey("", "empty"), p.Contains("", "empty"));
}

TEST_F(ConfTest, BytesLoseTheirByteOrderMarkAndDecodeAsUtf8)
{
    using V = std::vector<uint8_t>;
    const V bomOnly = {0xEF, 0xBB, 0xBF};
    EXPECT_EQ(ConfFileParse::GetBytesWithoutUTF8Bom(bomOnly), bomOnly); // 3 bytes or fewer stay
    // With one byte more than the mark, the mark is removed.
    EXPECT_EQ(ConfFileParse::GetBytesWithoutUTF8Bom(V{0xEF, 0xBB, 0xBF, 'a'}), V{'a'});
    EXPECT_EQ(ConfFileParse::GetBytesWithoutUTF8Bom(V{'a', 'b', 'c', 'd'}), (V{'a', 'b', 'c', 'd'}));

    ConfFileParse p;
    // Without removing the mark, its three bytes would become part of the key and the lookup of
    // "k" would miss. E4 BD A0 is one valid character and passes unchanged; only FF is replaced.
    p.Load(V{0xEF, 0xBB, 0xBF, 'k', '=', 0xE4, 0xBD, 0xA0, 0xFF, '\n'});
    EXPECT_EQ(p.GetString("", "k", ""), "\xE4\xBD\xA0\xEF\xBF\xBD"); // an ill-formed byte becomes U+FFFD
}

TEST(ConfTextTest, Utf8DecodingReplacesMaximalSubparts)
{
    EXPECT_EQ(ct::DecodeUtf8("a\xC3\xA9z"), "a\xC3\xA9z");
    EXPECT_EQ(ct::DecodeUtf8("\xE4\xBD"), "\xEF\xBF\xBD");                 // truncated: one replacement
    // A0 can't follow ED in valid UTF-8, so the sequence breaks after its first byte and each of
    // the three bytes is replaced on its own.
    EXPECT_EQ(ct::DecodeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"); // surrogate: three
    // C0 never begins a valid sequence, so it and the stray AF count separately.
    EXPECT_EQ(ct::DecodeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");     // overlong
    EXPECT_EQ(ct::DecodeUtf8("\xF0\x9F\x90\x9F"), "\xF0\x9F\x90\x9F");
}
