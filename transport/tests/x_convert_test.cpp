/*
 * Checks the binary form that XConvert gives to described records: exact bytes, layout sizes,
 * round trips, and the errors reported or raised. The record structs at the top each carry a
 * Layout() built with DescribeRecord, and their fields produce particular cases of padding, text,
 * arrays, nesting or failure. Tests go through write() where success is expected, and call ToByte
 * directly where an error or a partial result matters. Expected bytes are spelled out by hand, so
 * a mistake shared by writer and reader still shows.
 */
#include "transport/x_convert.h"

#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using VelmoCommon::Bytes;
using VelmoCommon::DescribeRecord;
using VelmoCommon::RecordLayout;
using VelmoCommon::XConvert;

namespace {

// The int needs alignment 4, so b sits at offset 4 behind three padding bytes, and the size is 4 +
// 4 = 8.
struct ByteThenInt {
    uint8_t a = 0;
    int32_t b = 0;
    static const RecordLayout& Layout()
    {
        // A function-local static is built once, on the first call, even if threads race for it.
        // The returned reference therefore stays valid for the rest of the run. The other Layout()
        // functions here work the same way.
        static const auto l = DescribeRecord<ByteThenInt>("ByteThenInt")
                                  .Field<&ByteThenInt::a>("a")
                                  .Field<&ByteThenInt::b>("b")
                                  .Build();
        return l;
    }
};

// Both fields are already aligned, so padding appears only at the end: 5 bytes of data round up to
// 8.
struct IntThenByte {
    int32_t a = 0;
    uint8_t b = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<IntThenByte>("IntThenByte")
                                  .Field<&IntThenByte::a>("a")
                                  .Field<&IntThenByte::b>("b")
                                  .Build();
        return l;
    }
};

// The int64 raises the record's alignment to 8, so 9 bytes of data grow to 16.
struct LongThenByte {
    int64_t a = 0;
    uint8_t b = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<LongThenByte>("LongThenByte")
                                  .Field<&LongThenByte::a>("a")
                                  .Field<&LongThenByte::b>("b")
                                  .Build();
        return l;
    }
};

// Single-byte fields have alignment 1, so there is no padding anywhere and the size is 4.
struct FourBytes {
    uint8_t a = 0, b = 0, c = 0;
    int8_t d = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<FourBytes>("FourBytes")
                                  .Field<&FourBytes::a>("a")
                                  .Field<&FourBytes::b>("b")
                                  .Field<&FourBytes::c>("c")
                                  .Field<&FourBytes::d>("d")
                                  .Build();
        return l;
    }
};

// With nothing described, the alignment stays at its starting value 1 and the size at 0.
struct NoFields {
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<NoFields>("NoFields").Build();
        return l;
    }
};

// Every scalar kind, placed so that each needs its own padding.
struct Mixed {
    // Offsets come from rounding each position up: a 0, b 2, c 4, d 8, e 16, f 24. The data ends
    // at 26 and the record at 32.
    uint8_t a = 0;
    int16_t b = 0;
    float c = 0;
    uint8_t d = 0;
    int64_t e = 0;
    uint16_t f = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<Mixed>("Mixed")
                                  .Field<&Mixed::a>("a")
                                  .Field<&Mixed::b>("b")
                                  .Field<&Mixed::c>("c")
                                  .Field<&Mixed::d>("d")
                                  .Field<&Mixed::e>("e")
                                  .Field<&Mixed::f>("f")
                                  .Build();
        return l;
    }
};

// Size 8 and alignment 4. Outer takes over both values, once for a single field and once for array
// elements.
struct Inner {
    uint8_t x = 0;
    int32_t y = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<Inner>("Inner").Field<&Inner::x>("x").Field<&Inner::y>("y").Build();
        return l;
    }
};

// Offsets are tag 0, inner 4, tail 12 and items 16. The items start at 16 and not at 14 because an
// array of records aligns like its element; two elements of 8 bytes end at 32.
struct Outer {
    uint8_t tag = 0;
    Inner inner;
    uint16_t tail = 0;
    std::vector<Inner> items;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<Outer>("Outer")
                                  .Field<&Outer::tag>("tag")
                                  .Field<&Outer::inner>("inner")
                                  .Field<&Outer::tail>("tail")
                                  .Field<&Outer::items>("items", MyAttribute(2))
                                  .Build();
        return l;
    }
};

// Text has alignment 1 and takes exactly its declared 8 bytes, so after lies at offset 8 and the
// record has 9 bytes. The non-empty default shows whether reading left name alone.
struct TextRec {
    std::string name = "dflt";
    uint8_t after = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<TextRec>("TextRec")
                                  .Field<&TextRec::name>("name", MyAttribute(8))
                                  .Field<&TextRec::after>("after")
                                  .Build();
        return l;
    }
};

struct ShortText {
    std::string name;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<ShortText>("ShortText").Field<&ShortText::name>("name", MyAttribute(4)).Build();
        return l;
    }
};

// Each array aligns to its element, not to its total length: b at 0, s at 4, u at 8, l at 16,
// ending at 24. The vectors start empty and get their declared count on reading, while the
// std::array holds two elements from the start.
struct Arrays {
    std::vector<uint8_t> b;
    std::vector<int16_t> s;
    std::array<uint32_t, 2> u{};
    std::vector<int64_t> l;
    static const RecordLayout& Layout()
    {
        static const auto lay = DescribeRecord<Arrays>("Arrays")
                                    .Field<&Arrays::b>("b", MyAttribute(3))
                                    .Field<&Arrays::s>("s", MyAttribute(2))
                                    .Field<&Arrays::u>("u", MyAttribute(2))
                                    .Field<&Arrays::l>("l", MyAttribute(1))
                                    .Build();
        return lay;
    }
};

// A double is described as an unsupported kind that takes no space in the layout. Describing it
// raises nothing; the error comes when the record is written or read.
struct WithDouble {
    int32_t a = 0;
    double d = 0;
    int32_t c = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<WithDouble>("WithDouble")
                                  .Field<&WithDouble::a>("a")
                                  .Field<&WithDouble::d>("d")
                                  .Field<&WithDouble::c>("c")
                                  .Build();
        return l;
    }
};

// The failing record stands between two good fields, so z shows whether the outer record carries
// on after it.
struct HoldsBad {
    uint8_t a = 0;
    WithDouble bad;
    uint8_t z = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<HoldsBad>("HoldsBad")
                                  .Field<&HoldsBad::a>("a")
                                  .Field<&HoldsBad::bad>("bad")
                                  .Field<&HoldsBad::z>("z")
                                  .Build();
        return l;
    }
};

// A full record has a at 0, arr at 4 and z at 20, and takes 24 bytes. Conversion accepts arr with
// 0 or 4 elements.
struct Counted {
    uint8_t a = 0;
    std::vector<int32_t> arr;
    uint8_t z = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<Counted>("Counted")
                                  .Field<&Counted::a>("a")
                                  .Field<&Counted::arr>("arr", MyAttribute(4))
                                  .Field<&Counted::z>("z")
                                  .Build();
        return l;
    }
};

// 12 bytes of data, padded to 16 because of the int64.
struct Sixteen {
    int64_t a = 0;
    int32_t b = 0;
    static const RecordLayout& Layout()
    {
        static const auto l = DescribeRecord<Sixteen>("Sixteen").Field<&Sixteen::a>("a").Field<&Sixteen::b>("b").Build();
        return l;
    }
};

// For records expected to convert. EXPECT_TRUE does not end the test, so after an error the
// partial bytes are still returned and the caller's comparison still runs.
Bytes write(const VelmoCommon::RecordRef& r)
{
    auto result = XConvert::ToByte(r);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
}

class XConvertTest : public ::testing::Test {
protected:
    // googletest constructs a new fixture for each test, so each one starts with its own capture.
    engine::testing::LogCapture log;
};

TEST_F(XConvertTest, AlignmentAndPaddingOfSmallRecords)
{
    struct Case {
        const char* name;
        Bytes bytes;
        Bytes expected;
        int alignment;
    };
    ByteThenInt bi;
    bi.a = 0xAA;
    // Four different byte values make the byte order visible: the low byte comes first, giving 4,
    // 3, 2, 1.
    bi.b = 0x01020304;
    IntThenByte ib;
    // In two's complement -2 is 0xFFFFFFFE, so 0xFE is written first.
    ib.a = -2;
    ib.b = 7;
    LongThenByte lb;
    lb.a = 0x0102030405060708;
    lb.b = 9;
    FourBytes fb;
    fb.a = 1;
    fb.b = 2;
    fb.c = 3;
    fb.d = -1;
    const Case cases[] = {
        {"byte, int", write(bi), {0xAA, 0, 0, 0, 4, 3, 2, 1}, 4},
        {"int, byte", write(ib), {0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}, 4},
        {"long, byte", write(lb), {8, 7, 6, 5, 4, 3, 2, 1, 9, 0, 0, 0, 0, 0, 0, 0}, 8},
        {"four bytes", write(fb), {1, 2, 3, 0xFF}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.name;
    EXPECT_EQ(FourBytes::Layout().Alignment(), 1);
    EXPECT_EQ(ByteThenInt::Layout().Size(), 8);
    EXPECT_EQ(LongThenByte::Layout().Size(), 16);
    EXPECT_EQ(LongThenByte::Layout().Alignment(), 8);
}

// Having no fields is a success with no bytes, not an error. The alignment must be 1 and not 0,
// because sizes are rounded by dividing by it.
TEST_F(XConvertTest, RecordWithoutFieldsGivesNoBytes)
{
    EXPECT_EQ(NoFields::Layout().Size(), 0);
    EXPECT_EQ(NoFields::Layout().Alignment(), 1);
    auto result = XConvert::ToByte(NoFields{});
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.bytes.empty());
}

TEST_F(XConvertTest, MixedAlignmentExactBytesAndRoundTrip)
{
    Mixed m;
    m.a = 0x11;
    m.b = -3;
    m.c = 1.5f; // 0x3FC00000
    m.d = 0x22;
    // Only the top bit of this value is set, so 0x80 is the last of e's eight bytes.
    m.e = std::numeric_limits<int64_t>::min();
    m.f = 0xBEEF;
    const Bytes expected = {
        0x11, 0,    0xFD, 0xFF, 0x00, 0x00, 0xC0, 0x3F, // a, pad, b, c
        0x22, 0,    0,    0,    0,    0,    0,    0,    // d, pad to 8
        0,    0,    0,    0,    0,    0,    0,    0x80, // e
        0xEF, 0xBE, 0,    0,    0,    0,    0,    0,    // f, record padding to 8
    };
    EXPECT_EQ(write(m), expected);
    EXPECT_EQ(Mixed::Layout().Size(), 32);

    // Reads the hand-written bytes and not the output of write(), so the reader is checked
    // independently of the writer.
    const Mixed back = XConvert::ToObject<Mixed>(expected);
    EXPECT_EQ(back.a, 0x11);
    EXPECT_EQ(back.b, -3);
    EXPECT_EQ(back.c, 1.5f);
    EXPECT_EQ(back.d, 0x22);
    EXPECT_EQ(back.e, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(back.f, 0xBEEF);
}

// Inner's fields are placed relative to the start of each Inner, and the items follow one another
// at a stride of Inner's size, 8.
TEST_F(XConvertTest, NestedRecordsAndArraysOfRecords)
{
    Outer o;
    o.tag = 5;
    o.inner.x = 6;
    o.inner.y = 0x0A0B0C0D;
    o.tail = 0x1234;
    o.items = {Inner{1, 2}, Inner{3, -1}};
    const Bytes expected = {
        5,    0,    0, 0, // tag, pad to Inner's alignment 4
        6,    0,    0, 0, 0x0D, 0x0C, 0x0B, 0x0A, // inner
        0x34, 0x12, 0, 0, // tail, pad
        1,    0,    0, 0, 2,    0,    0,    0,    // items[0]
        3,    0,    0, 0, 0xFF, 0xFF, 0xFF, 0xFF, // items[1]
    };
    EXPECT_EQ(write(o), expected);
    EXPECT_EQ(Outer::Layout().Size(), 32);
    EXPECT_EQ(Outer::Layout().Alignment(), 4);

    const Outer back = XConvert::ToObject<Outer>(expected);
    EXPECT_EQ(back.inner.y, 0x0A0B0C0D);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].x, 3);
    EXPECT_EQ(back.items[1].y, -1);
    EXPECT_EQ(back.tail, 0x1234);

    // An absent array of records is written as default records.
    Outer empty;
    // The empty vector counts as absent, so a default Inner fills both places and the record keeps
    // its full 32 bytes.
    const Bytes zeros = write(empty);
    EXPECT_EQ(zeros, Bytes(32, 0));
}

// The declared size counts bytes. The 9 in after marks the place right behind the text and would
// shift if the text took more or fewer than 8. Exactly eight characters fill the field without a
// terminating NUL.
TEST_F(XConvertTest, TextsAreCutOrZeroFilled)
{
    struct Case {
        std::string text;
        Bytes expected;
    };
    const Case cases[] = {
        {"abc", {'a', 'b', 'c', 0, 0, 0, 0, 0, 9}},
        {"abcdefghij", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 9}},
        {"abcdefgh", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 9}},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 9}},
    };
    for (const auto& c : cases) {
        TextRec r;
        r.name = c.text;
        r.after = 9;
        EXPECT_EQ(write(r), c.expected) << c.text;
    }

    // Cut inside the second character: its leading bytes stay; reading gives the replacement character.
    ShortText cut;
    cut.name = "中文"; // E4 B8 AD E6 96 87
    const Bytes bytes = write(cut);
    EXPECT_EQ(bytes, (Bytes{0xE4, 0xB8, 0xAD, 0xE6}));
    EXPECT_EQ(XConvert::ToObject<ShortText>(bytes).name, "中\xEF\xBF\xBD");
}

// Eight zero bytes decode to an empty text, which is not assigned. An empty name therefore does
// not survive a round trip: it comes back as "dflt".
TEST_F(XConvertTest, ReadingTextsStopsAtNulAndKeepsDefaultWhenEmpty)
{
    const Bytes zero(9, 0);
    EXPECT_EQ(XConvert::ToObject<TextRec>(zero).name, "dflt");
    // The 0x63 behind the NUL is ignored, and after is still read from its fixed offset 8.
    const Bytes ab = {0x61, 0x62, 0x00, 0x63, 0, 0, 0, 0, 1};
    const TextRec r = XConvert::ToObject<TextRec>(ab);
    EXPECT_EQ(r.name, "ab");
    EXPECT_EQ(r.after, 1);
    // No NUL lies within the field, so its size ends the text; the final 0 belongs to after.
    const Bytes full = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0};
    EXPECT_EQ(XConvert::ToObject<TextRec>(full).name, "abcdefgh");
}

// The values catch a mix-up of signed and unsigned elements: the byte 0xFF must come back as 255,
// while FE FF must come back as -2.
TEST_F(XConvertTest, IntegerArraysExactBytesAndRoundTrip)
{
    Arrays a;
    a.b = {1, 2, 0xFF};
    a.s = {-2, 0x0102};
    a.u = {0xDEADBEEF, 7};
    a.l = {-1};
    const Bytes expected = {
        1, 2, 0xFF, 0,      // b, pad to 2
        0xFE, 0xFF, 2, 1,   // s
        0xEF, 0xBE, 0xAD, 0xDE, 7, 0, 0, 0,  // u
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // l
    };
    EXPECT_EQ(write(a), expected);

    const Arrays back = XConvert::ToObject<Arrays>(expected);
    EXPECT_EQ(back.b, (std::vector<uint8_t>{1, 2, 0xFF}));
    EXPECT_EQ(back.s, (std::vector<int16_t>{-2, 0x0102}));
    EXPECT_EQ(back.u[0], 0xDEADBEEFu);
    EXPECT_EQ(back.l, (std::vector<int64_t>{-1}));

    // Absent arrays are written as zero elements.
    Arrays absent;
    EXPECT_EQ(write(absent), Bytes(24, 0));
}

// Three elements against a declared four is neither absent nor complete. Writing reports this in
// the result and keeps the bytes so far, while reading throws.
TEST_F(XConvertTest, ArrayOfWrongLengthCutsTheRecordReportsAndLogs)
{
    Counted c;
    c.a = 0x42;
    c.arr = {1, 2, 3};
    c.z = 1;
    auto result = XConvert::ToByte(c);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, "Counted::arr not match array length !");
    EXPECT_EQ(result.bytes, (Bytes{0x42, 0, 0, 0})); // up to the field, padded to the record's alignment
    EXPECT_TRUE(log.logged("Log: Counted::arr not match array length !"));

    // Reading into a record whose array holds another count raises the same text.
    Counted holder;
    holder.arr = {1, 2};
    // The buffer covers the whole record, so the error can only come from the element count.
    const Bytes buffer(24, 0);
    // A try block is used because the text is compared as well as the exception type.
    try {
        XConvert::ReadInto(Counted::Layout(), &holder, buffer, 0);
        FAIL() << "no error";
    } catch (const VelmoCommon::MarshalError& e) {
        EXPECT_STREQ(e.what(), "Counted::arr not match array length !");
    }
}

// Writing stops at d, so c is missing from the bytes although its own kind is supported.
TEST_F(XConvertTest, UnsupportedKindCutsTheRecordAndTheEnclosingOneGoesOn)
{
    WithDouble w;
    w.a = 1;
    auto direct = XConvert::ToByte(w);
    EXPECT_EQ(direct.error, "WithDouble::d not support typeof double");
    EXPECT_EQ(direct.bytes, (Bytes{1, 0, 0, 0}));
    EXPECT_TRUE(log.logged("Log: WithDouble::d not support typeof double"));

    HoldsBad h;
    h.a = 7;
    h.bad.a = 2;
    h.z = 9;
    // The nested record shrinks to 4 bytes where its layout has 8, so z lands at byte 8 and not at
    // its described offset 12. Bytes from a failed conversion thus no longer match the offsets
    // used for reading.
    auto nested = XConvert::ToByte(h);
    EXPECT_FALSE(nested.ok());
    // a, pad to 4, the cut nested record (its first field), then z and the record padding.
    EXPECT_EQ(nested.bytes, (Bytes{7, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0}));

    // 24 bytes are more than the layout needs, so the throw is due to the field's kind and not to
    // a short buffer.
    EXPECT_THROW(XConvert::ToObject<WithDouble>(Bytes(24, 0)), VelmoCommon::MarshalError);
}

// Fields are read at the start offset plus their own: a at 4, b at 4 + 8 = 12. The offset then
// moves by the full size of 16, trailing padding included, to where a following record would
// begin.
TEST_F(XConvertTest, ReadingWithOffsetAdvancesAndShortBuffersRaise)
{
    Bytes buffer(40, 0);
    buffer[4] = 0x01;
    buffer[12] = 0x02;
    int offset = 4;
    const Sixteen s = XConvert::ToObject<Sixteen>(buffer, offset);
    EXPECT_EQ(offset, 20);
    EXPECT_EQ(s.a, 1);
    EXPECT_EQ(s.b, 2);

    // a fits into the 11 bytes, but b needs 4 bytes at offset 8, where only 3 remain.
    EXPECT_THROW(XConvert::ToObject<Sixteen>(Bytes(11, 0)), std::out_of_range);
    // From 30, a ends at 38 and b would need bytes up to 42 of the 40. The offset is a variable
    // because the call updates it.
    int past = 30;
    EXPECT_THROW(XConvert::ToObject<Sixteen>(buffer, past), std::out_of_range);
    int negative = -1;
    EXPECT_THROW(XConvert::ToObject<Sixteen>(buffer, negative), std::out_of_range);
}

TEST_F(XConvertTest, ByteArraysPassThrough)
{
    const Bytes raw = {1, 2, 3};
    // Equal addresses prove that this overload returns its argument itself, without a copy.
    // Through a RecordRef the bytes are copied into a result.
    EXPECT_EQ(&XConvert::ToByte(raw), &raw);
    auto viaRef = XConvert::ToByte(VelmoCommon::RecordRef(raw));
    EXPECT_TRUE(viaRef.ok());
    EXPECT_EQ(viaRef.bytes, raw);
}

struct MissingSize {
    std::string text;
};

TEST_F(XConvertTest, DescriptionErrorsAreRaisedWhenTheLayoutIsBuilt)
{
    // A text without MyAttribute has no size, so the fields behind it could not be placed. The
    // mistake surfaces while describing, before any record is converted.
    EXPECT_THROW(DescribeRecord<MissingSize>("MissingSize").Field<&MissingSize::text>("text").Build(), std::logic_error);
    struct FixedArray {
        std::array<int32_t, 3> v{};
    };
    // A std::array of 3 can never be brought to the declared 4 elements.
    EXPECT_THROW(DescribeRecord<FixedArray>("FixedArray").Field<&FixedArray::v>("v", MyAttribute(4)).Build(),
                 std::logic_error);
}

TEST_F(XConvertTest, AccessorsServeGenericCode)
{
    // The description alone is enough to read and set fields by name, as a script binding does.
    const RecordLayout& layout = Mixed::Layout();
    auto instance = layout.CreateInstance();
    const auto* e = layout.FindField("e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, VelmoCommon::FieldKind::Int64);
    EXPECT_EQ(e->offset, 16);
    e->access.set(instance.get(), int64_t{-5});
    // std::get throws if another alternative is held, so this also checks that signed fields come
    // back as int64_t; the unsigned field below comes back as uint64_t.
    EXPECT_EQ(std::get<int64_t>(e->access.get(instance.get())), -5);
    const auto bytes = XConvert::ToByte(VelmoCommon::RecordRef(layout, instance.get()));
    ASSERT_TRUE(bytes.ok());
    // -5 ends in the byte 0xFB, which is stored first, at e's offset 16.
    EXPECT_EQ(bytes.bytes[16], 0xFB);
    // Numbers wrap to the field's width.
    const auto* a = layout.FindField("a");
    a->access.set(instance.get(), int64_t{0x1FF});
    EXPECT_EQ(std::get<uint64_t>(a->access.get(instance.get())), 0xFFu);
    // A value of the wrong kind is refused, not turned into a number.
    EXPECT_THROW(a->access.set(instance.get(), std::string("x")), std::invalid_argument);
}

} // namespace
