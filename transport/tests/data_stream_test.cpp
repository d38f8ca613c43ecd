/*
 * These tests fix the byte layout that the output stream writes and the input stream reads:
 * little-endian numbers and texts in fields of fixed width. Most write or list a few bytes, read
 * them from a chosen offset and check the position, which moves by the full field width even past
 * the end. Reading too far is not an error and gives filler values, whereas negative offsets and
 * lengths throw and leave the stream as it was.
 */
#include "transport/data_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Common::Util::DataInputStream;
using Common::Util::DataOutputStream;
using Bytes = std::vector<uint8_t>;

namespace {

TEST(DataStreamTest, WritesLittleEndianFieldsAndReadsThemBack)
{
    DataOutputStream out;
    out.WriteInt(1);
    out.WriteShort(-2);
    out.WriteString("ab", 4);
    // 1 becomes 01 00 00 00, -2 becomes FE FF, and "ab" is padded with zeros to its width of 4, 10
    // bytes in all. Reading drops the padding again.
    EXPECT_EQ(out.ToByteArray(), (Bytes{0x01, 0, 0, 0, 0xFE, 0xFF, 0x61, 0x62, 0, 0}));

    const Bytes bytes = out.ToByteArray();
    DataInputStream in(bytes, 0);
    EXPECT_EQ(in.ReadInt(), 1);
    EXPECT_EQ(in.ReadShort(), -2);
    EXPECT_EQ(in.ReadString(4), "ab");
    EXPECT_EQ(in.Position(), 10);
}

TEST(DataStreamTest, EveryNumberKindRoundTrips)
{
    DataOutputStream out;
    out.WriteByte(0xFE);
    out.WriteSByte(-5);
    out.WriteUShort(0xABCD);
    out.WriteUInt(0xDEADBEEF);
    out.WriteLong(std::numeric_limits<int64_t>::min());
    out.WriteULong(0x0102030405060708ull);
    out.WriteFloat(-0.25f);
    out.WriteDouble(3.5);
    out.WriteBytes(Bytes{9, 8});
    out.WriteEmpty(2);
    const Bytes bytes = out.ToByteArray();
    ASSERT_EQ(bytes.size(), 1u + 1 + 2 + 4 + 8 + 8 + 4 + 8 + 2 + 2);
    // Offsets follow from the write order: the unsigned short starts at 2 and the unsigned 64-bit
    // value at 16, whose lowest byte is 08.
    EXPECT_EQ(bytes[2], 0xCD); // low byte first
    EXPECT_EQ(bytes[16], 0x08);

    DataInputStream in(bytes, 0);
    EXPECT_EQ(in.ReadByte(), 0xFE);
    EXPECT_EQ(in.ReadSByte(), -5);
    EXPECT_EQ(in.ReadUShort(), 0xABCD);
    EXPECT_EQ(in.ReadUInt(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadLong(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(in.ReadULong(), 0x0102030405060708ull);
    // -0.25 and 3.5 are exact in binary, so plain equality is enough.
    EXPECT_EQ(in.ReadFloat(), -0.25f);
    EXPECT_EQ(in.ReadDouble(), 3.5);
    EXPECT_EQ(in.ReadByte(), 9);
    // Skips the 8 of the raw bytes, so that the short covers the two filler bytes and the read
    // ends exactly at byte 40.
    in.ReadEmpty(1);
    EXPECT_EQ(in.ReadShort(), 0);

    // Writing goes on after a copy was taken.
    out.WriteByte(1);
    EXPECT_EQ(out.ToByteArray().size(), bytes.size() + 1);
}

TEST(DataStreamTest, ReadsAtOffsetsAndSeeks)
{
    const Bytes longBytes = {0x01, 0, 0, 0, 0x02, 0, 0, 0};
    DataInputStream l(longBytes, 0);
    // The 02 stands in byte 4 and so counts 2 * 2^32; the 01 in byte 0 adds 1.
    EXPECT_EQ(l.ReadLong(), 2ll * (1ll << 32) + 1);

    const Bytes four = {1, 2, 3, 4};
    DataInputStream in(four, 2);
    EXPECT_EQ(in.ReadUShort(), 0x0403);
    in.ReSeek(0);
    EXPECT_EQ(in.ReadByte(), 1);
    // A negative skip steps back: the position goes from 1 to 0 and the same byte is read again.
    in.ReadEmpty(-1);
    EXPECT_EQ(in.ReadByte(), 1);
}

TEST(DataStreamTest, ReadsPastTheEndSeeFFForNumbersAndZeroForTexts)
{
    const Bytes two = {0x01, 0x02};
    DataInputStream in(two, 0);
    // Missing bytes count as FF, so 01 02 FF FF reads as 0xFFFF0201. The position still moves by
    // 4, and the next three reads take it to 4 + 4 + 1 + 4 = 13.
    EXPECT_EQ(in.ReadUInt(), 0xFFFF0201u);
    EXPECT_EQ(in.Position(), 4);
    EXPECT_EQ(in.ReadInt(), -1);
    EXPECT_EQ(in.ReadByte(), 255);
    // Four FF bytes form a NaN, which never equals itself, so isnan is needed.
    EXPECT_TRUE(std::isnan(in.ReadFloat()));
    EXPECT_EQ(in.Position(), 13);

    const Bytes text = {'a', 'b'};
    DataInputStream t(text, 0);
    EXPECT_EQ(t.ReadString(5), "ab");
    EXPECT_EQ(t.Position(), 5);
    EXPECT_EQ(t.ReadString(3), "");

    // A start beyond the end is accepted; only a negative one throws.
    DataInputStream farAway(text, 100);
    EXPECT_EQ(farAway.ReadShort(), -1);
}

TEST(DataStreamTest, TextsAreCutAtNulOrLength)
{
    const Bytes bytes = {0x61, 0x00, 0x62};
    DataInputStream in(bytes, 0);
    EXPECT_EQ(in.ReadString(3), "a");

    DataOutputStream out;
    out.WriteString("abcdef", 3);
    // The character is E4 B8 AD in UTF-8 and the width keeps two bytes. Reading that incomplete
    // sequence gives one replacement character, EF BF BD.
    out.WriteString("中", 2); // cut inside the character
    EXPECT_EQ(out.ToByteArray(), (Bytes{'a', 'b', 'c', 0xE4, 0xB8}));
    const Bytes cut = out.ToByteArray();
    DataInputStream back(cut, 3);
    EXPECT_EQ(back.ReadString(2), "\xEF\xBF\xBD");
}

TEST(DataStreamTest, ArgumentErrorsRaise)
{
    const Bytes bytes = {1, 2, 3};
    EXPECT_THROW(DataInputStream(bytes, -1), std::invalid_argument);
    DataInputStream in(bytes, 1);
    EXPECT_THROW(in.ReSeek(-1), std::invalid_argument);
    // From position 1 a step of -2 would land at -1, so it throws. The position check below shows
    // that none of the failed calls moved the stream.
    EXPECT_THROW(in.ReadEmpty(-2), std::invalid_argument);
    EXPECT_THROW(in.ReadString(-1), std::invalid_argument);
    EXPECT_EQ(in.Position(), 1);

    DataOutputStream out;
    EXPECT_THROW(out.WriteString("a", -1), std::invalid_argument);
    EXPECT_THROW(out.WriteEmpty(-1), std::invalid_argument);
    EXPECT_EQ(out.Length(), 0u);
}

} // namespace
