#pragma once
// Little-endian byte streams for messages built or taken apart field by field.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Util {

// A read cursor over a byte array. The array is not copied: it must outlive the reader.
// Reading past the end: every missing byte of a number counts as 0xFF, a text sees zero bytes, and the
// position keeps advancing.
class DataInputStream {
public:
    // Raises std::invalid_argument for a negative offset.
    DataInputStream(std::span<const uint8_t> bs, int offset);

    void ReSeek(int offset);  // absolute position; negative raises std::invalid_argument
    void ReadEmpty(int len);  // relative move; before the start raises std::invalid_argument

    uint8_t ReadByte();
    int8_t ReadSByte();
    int16_t ReadShort();
    uint16_t ReadUShort();
    int32_t ReadInt();
    uint32_t ReadUInt();
    int64_t ReadLong();
    uint64_t ReadULong();
    float ReadFloat();
    double ReadDouble();
    // len bytes as UTF-8, cut at the first NUL; a negative len raises std::invalid_argument.
    std::string ReadString(int len);

    int64_t Position() const { return m_pos; }
    size_t Length() const { return m_data.size(); }

private:
    uint64_t readBits(int size);

    std::span<const uint8_t> m_data;
    int64_t m_pos = 0;
};

// A growing little-endian writer.
class DataOutputStream {
public:
    DataOutputStream() = default;

    void WriteByte(uint8_t b);
    void WriteSByte(int8_t sb);
    void WriteShort(int16_t s);
    void WriteUShort(uint16_t us);
    void WriteInt(int32_t i);
    void WriteUInt(uint32_t ui);
    void WriteLong(int64_t l);
    void WriteULong(uint64_t ul);
    void WriteFloat(float f);
    void WriteDouble(double d);
    void WriteBytes(std::span<const uint8_t> bs);
    // Exactly len bytes: the UTF-8 bytes of sz cut to len or zero-filled; negative len raises
    // std::invalid_argument.
    void WriteString(std::string_view sz, int len);
    void WriteEmpty(int len); // len zero bytes; negative raises std::invalid_argument

    // A copy of everything written so far.
    std::vector<uint8_t> ToByteArray() const { return m_ms; }
    size_t Length() const { return m_ms.size(); }

private:
    void writeBits(uint64_t bits, int size);

    std::vector<uint8_t> m_ms;
};

} // namespace Common::Util
