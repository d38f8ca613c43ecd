#include "transport/data_stream.h"

#include "transport/bytes.h"

#include <cstring>
#include <stdexcept>

namespace Common::Util {

namespace {
void requireNonNegative(int value, const char* what)
{
    if (value < 0) throw std::invalid_argument(std::string(what) + " must not be negative: " + std::to_string(value));
}
} // namespace

DataInputStream::DataInputStream(std::span<const uint8_t> bs, int offset)
    : m_data(bs)
{
    requireNonNegative(offset, "offset");
    m_pos = offset;
}

void DataInputStream::ReSeek(int offset)
{
    requireNonNegative(offset, "offset");
    m_pos = offset;
}

void DataInputStream::ReadEmpty(int len)
{
    if (m_pos + len < 0)
        throw std::invalid_argument("cannot move before the start: position " + std::to_string(m_pos) + ", move " +
                                    std::to_string(len));
    m_pos += len;
}

uint64_t DataInputStream::readBits(int size)
{
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) {
        const int64_t at = m_pos + i;
        const uint8_t b = (at >= 0 && static_cast<uint64_t>(at) < m_data.size()) ? m_data[static_cast<size_t>(at)] : 0xFF;
        v |= static_cast<uint64_t>(b) << (8 * i);
    }
    m_pos += size;
    return v;
}

uint8_t DataInputStream::ReadByte() { return static_cast<uint8_t>(readBits(1)); }
int8_t DataInputStream::ReadSByte() { return static_cast<int8_t>(readBits(1)); }
int16_t DataInputStream::ReadShort() { return static_cast<int16_t>(readBits(2)); }
uint16_t DataInputStream::ReadUShort() { return static_cast<uint16_t>(readBits(2)); }
int32_t DataInputStream::ReadInt() { return static_cast<int32_t>(readBits(4)); }
uint32_t DataInputStream::ReadUInt() { return static_cast<uint32_t>(readBits(4)); }
int64_t DataInputStream::ReadLong() { return static_cast<int64_t>(readBits(8)); }
uint64_t DataInputStream::ReadULong() { return readBits(8); }

float DataInputStream::ReadFloat()
{
    const uint32_t bits = static_cast<uint32_t>(readBits(4));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double DataInputStream::ReadDouble()
{
    const uint64_t bits = readBits(8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

std::string DataInputStream::ReadString(int len)
{
    requireNonNegative(len, "length");
    std::vector<uint8_t> bytes(static_cast<size_t>(len), 0);
    if (m_pos < static_cast<int64_t>(m_data.size())) {
        const size_t left = m_data.size() - static_cast<size_t>(m_pos);
        const size_t n = std::min(left, bytes.size());
        if (n) std::memcpy(bytes.data(), m_data.data() + m_pos, n);
    }
    m_pos += len;
    return VelmoCommon::DecodeUtf8UntilNul(bytes.data(), bytes.size());
}

void DataOutputStream::writeBits(uint64_t bits, int size)
{
    for (int i = 0; i < size; ++i) m_ms.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void DataOutputStream::WriteByte(uint8_t b) { writeBits(b, 1); }
void DataOutputStream::WriteSByte(int8_t sb) { writeBits(static_cast<uint8_t>(sb), 1); }
void DataOutputStream::WriteShort(int16_t s) { writeBits(static_cast<uint16_t>(s), 2); }
void DataOutputStream::WriteUShort(uint16_t us) { writeBits(us, 2); }
void DataOutputStream::WriteInt(int32_t i) { writeBits(static_cast<uint32_t>(i), 4); }
void DataOutputStream::WriteUInt(uint32_t ui) { writeBits(ui, 4); }
void DataOutputStream::WriteLong(int64_t l) { writeBits(static_cast<uint64_t>(l), 8); }
void DataOutputStream::WriteULong(uint64_t ul) { writeBits(ul, 8); }

void DataOutputStream::WriteFloat(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    writeBits(bits, 4);
}

void DataOutputStream::WriteDouble(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    writeBits(bits, 8);
}

void DataOutputStream::WriteBytes(std::span<const uint8_t> bs) { m_ms.insert(m_ms.end(), bs.begin(), bs.end()); }

void DataOutputStream::WriteString(std::string_view sz, int len)
{
    requireNonNegative(len, "length");
    const size_t n = std::min(sz.size(), static_cast<size_t>(len));
    m_ms.insert(m_ms.end(), sz.begin(), sz.begin() + static_cast<std::ptrdiff_t>(n));
    m_ms.resize(m_ms.size() + (static_cast<size_t>(len) - n), 0);
}

void DataOutputStream::WriteEmpty(int len)
{
    requireNonNegative(len, "length");
    m_ms.resize(m_ms.size() + static_cast<size_t>(len), 0);
}

} // namespace Common::Util
