/*
 * Turns package bytes into a checked index and asset lists back into package bytes. Parsing takes
 * the 16-byte header first, then walks the table of contents through a bounded cursor, and hands
 * the index over only when every entry has passed. The writer checks each asset as it is added, so
 * the final step can lay out header, table and data without failing. Both directions share the
 * little-endian field order, the name and kind rules and the checksum range, so a change to one
 * side needs the same change on the other.
 */
#include "platform/engine/resources/package_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace engine {
namespace {

// Reads little-endian fields from a bounded range; every read checks the remaining length.
class Reader {
public:
    Reader(const uint8_t* data, size_t size)
        : m_data(data), m_size(size)
    {
    }
    // Cannot wrap below zero, because m_pos moves only after a length check and so stays at or
    // below m_size.
    size_t remaining() const { return m_size - m_pos; }
    bool u8(uint8_t& v) { return fixed(&v, 1); }
    bool u16(uint16_t& v)
    {
        uint8_t b[2];
        if (!fixed(b, 2)) return false;
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool u32(uint32_t& v)
    {
        uint8_t b[4];
        if (!fixed(b, 4)) return false;
        // Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or
        // more shifted by 24 would reach the sign bit.
        v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }
    bool text(size_t length, std::string& out)
    {
        // Comparing with what is left, rather than adding length to m_pos, keeps a huge length
        // from overflowing. On failure neither the position nor out changes.
        if (length > remaining()) return false;
        out.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return true;
    }

private:
    bool fixed(uint8_t* out, size_t n)
    {
        if (n > remaining()) return false;
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes that already exist, low byte first; the caller must have written a
// placeholder at that position, as the vector is not grown.
void patch32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The smallest table entry: name length, one name byte, kind length, one kind byte, offset, size.
constexpr size_t kMinEntrySize = 2 + 1 + 1 + 1 + 4 + 4;

} // namespace

// Works on bytes and ignores the locale: letters outside A-Z keep their case, so two UTF-8 names
// that differ only in the case of an accented letter count as different.
std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

uint32_t PackageFormat::Crc32(std::span<const uint8_t> bytes)
{
    // Calling zlib with a null buffer yields its start value, 0, which is also the result for
    // empty input since the loop then never runs.
    uLong crc = crc32(0L, Z_NULL, 0);
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // zlib takes the length as a uInt, which can be narrower than size_t, so long input is fed
        // in pieces of at most 1 GiB with the running value carried along.
        const uInt chunk = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        crc = crc32(crc, p, chunk);
        p += chunk;
        left -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

bool PackageFormat::IsValidName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxNameLength && name.find('\0') == std::string_view::npos;
}

bool PackageFormat::IsValidKind(std::string_view kind)
{
    if (kind.empty() || kind.size() > kMaxKindLength) return false;
    return std::all_of(kind.begin(), kind.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool PackageFormat::Parse(std::span<const uint8_t> bytes, PackageIndex& index, std::string& error, bool verifyChecksum)
{
    if (bytes.size() < kHeaderSize) {
        error = "the package is truncated: " + std::to_string(bytes.size()) + " bytes, its header needs 16";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a package (no package signature)";
        return false;
    }
    // The four reads below need 2 + 2 + 4 + 4 = 12 bytes, exactly what follows the signature in
    // the header, so their results need no check.
    Reader header(bytes.data() + 4, kHeaderSize - 4);
    uint16_t version = 0, flags = 0;
    uint32_t crc = 0, tocSize = 0;
    header.u16(version);
    header.u16(flags);
    header.u32(crc);
    header.u32(tocSize);
    if (version != kVersion) {
        error = "package version " + std::to_string(version) + " is not supported (expected 1)";
        return false;
    }
    if (flags != 0) {
        error = "the package has unknown flags " + std::to_string(flags);
        return false;
    }
    // The subtraction cannot wrap, since input shorter than the header was refused above.
    if (tocSize > bytes.size() - kHeaderSize) {
        error = "the package is truncated: its table of contents needs " + std::to_string(tocSize) + " bytes, " +
                std::to_string(bytes.size() - kHeaderSize) + " follow the header";
        return false;
    }
    // The checksum sits in bytes 8 to 11 and covers everything from byte 12 on: the table size,
    // the table and the data. Signature, version and flags lie outside it and are compared
    // directly instead.
    if (verifyChecksum && Crc32(bytes.subspan(12)) != crc) {
        error = "the package is damaged (checksum mismatch)";
        return false;
    }

    // Everything is collected in a local index and moved out at the end, so the caller's index is
    // unchanged when parsing fails.
    PackageIndex out;
    out.dataStart = kHeaderSize + tocSize;
    const uint64_t dataSize = bytes.size() - out.dataStart;
    Reader toc(bytes.data() + kHeaderSize, tocSize);
    uint16_t nameLength = 0;
    if (!toc.u16(nameLength) || !toc.text(nameLength, out.name)) {
        error = "the table of contents ends inside the package name";
        return false;
    }
    if (!IsValidName(out.name)) {
        error = "the package name is empty, too long or holds a NUL byte";
        return false;
    }
    uint32_t count = 0;
    if (!toc.u32(count)) {
        error = "the table of contents ends before the asset count";
        return false;
    }
    // Bounds the count before memory is reserved for it. With 30 bytes left, 30 / 13 allows at
    // most 2 entries, so a count of 3 is refused here rather than after a large allocation.
    if (count > toc.remaining() / kMinEntrySize) {
        error = "the asset count " + std::to_string(count) + " does not fit the table of contents";
        return false;
    }
    out.entries.reserve(count);
    std::unordered_set<std::string> seen;
    for (uint32_t i = 0; i < count; ++i) {
        PackageEntry e;
        uint16_t n = 0;
        uint8_t k = 0;
        uint32_t offset = 0, size = 0;
        if (!toc.u16(n) || !toc.text(n, e.name) || !toc.u8(k) || !toc.text(k, e.kind) || !toc.u32(offset) || !toc.u32(size)) {
            error = "the table of contents ends inside entry " + std::to_string(i);
            return false;
        }
        if (!IsValidName(e.name)) {
            error = "entry " + std::to_string(i) + " has an empty, too long or NUL-holding name";
            return false;
        }
        if (!IsValidKind(e.kind)) {
            error = "asset '" + e.name + "' has an invalid kind";
            return false;
        }
        // The sum is taken in 64 bits. In 32 bits an offset of 0xFFFFFFF0 plus a size of 0x20
        // would wrap to 0x10 and pass. ResourcePackage::EntryBytes relies on this check when it
        // slices the data.
        if (uint64_t(offset) + uint64_t(size) > dataSize) {
            error = "asset '" + e.name + "' lies outside the data area";
            return false;
        }
        // Uniqueness ignores ASCII case because lookups do too; "UI/Root.png" and "ui/root.png"
        // could not be told apart.
        if (!seen.insert(AsciiLower(e.name)).second) {
            error = "asset name '" + e.name + "' occurs twice";
            return false;
        }
        e.offset = offset;
        e.size = size;
        out.entries.push_back(std::move(e));
    }
    // The table must be used up exactly; leftover bytes mean that its size and its entry count
    // disagree.
    if (toc.remaining() != 0) {
        error = "the table of contents has " + std::to_string(toc.remaining()) + " unread bytes";
        return false;
    }
    index = std::move(out);
    return true;
}

PackageWriter::PackageWriter(std::string packageName)
    : m_name(std::move(packageName))
{
}

bool PackageWriter::Add(std::string name, std::string kind, std::vector<uint8_t> bytes, std::string& error)
{
    if (!PackageFormat::IsValidName(name)) {
        error = "invalid asset name '" + name + "'";
        return false;
    }
    if (!PackageFormat::IsValidKind(kind)) {
        error = "invalid kind '" + kind + "' for asset '" + name + "'";
        return false;
    }
    const std::string lower = AsciiLower(name);
    for (const auto& a : m_assets)
        if (AsciiLower(a.name) == lower) {
            error = "asset name '" + name + "' occurs twice in package '" + m_name + "'";
            return false;
        }
    // The sum starts with the new asset and covers all earlier ones. Keeping it within 32 bits is
    // what makes the offset and size casts in Finish lossless.
    uint64_t total = bytes.size();
    for (const auto& a : m_assets) total += a.bytes.size();
    if (total > std::numeric_limits<uint32_t>::max()) {
        error = "package '" + m_name + "' would exceed 4 GiB of asset data";
        return false;
    }
    // The arguments are moved only after all checks, since the error texts above still need the
    // name and kind.
    m_assets.push_back({std::move(name), std::move(kind), std::move(bytes)});
    return true;
}

std::vector<uint8_t> PackageWriter::Finish() const
{
    std::vector<uint8_t> toc;
    put16(toc, static_cast<uint16_t>(m_name.size()));
    toc.insert(toc.end(), m_name.begin(), m_name.end());
    put32(toc, static_cast<uint32_t>(m_assets.size()));
    // Offsets count from the start of the data area, not of the package: assets of 10 and 5 bytes
    // get 0 and 10. The data loop below must therefore append the bytes in this same order, with
    // no padding.
    uint32_t offset = 0;
    for (const auto& a : m_assets) {
        put16(toc, static_cast<uint16_t>(a.name.size()));
        toc.insert(toc.end(), a.name.begin(), a.name.end());
        toc.push_back(static_cast<uint8_t>(a.kind.size()));
        toc.insert(toc.end(), a.kind.begin(), a.kind.end());
        put32(toc, offset);
        put32(toc, static_cast<uint32_t>(a.bytes.size()));
        offset += static_cast<uint32_t>(a.bytes.size());
    }
    std::vector<uint8_t> out(PackageFormat::kMagic, PackageFormat::kMagic + 4);
    put16(out, PackageFormat::kVersion);
    put16(out, 0);
    put32(out, 0); // checksum, patched below
    put32(out, static_cast<uint32_t>(toc.size()));
    out.insert(out.end(), toc.begin(), toc.end());
    for (const auto& a : m_assets) out.insert(out.end(), a.bytes.begin(), a.bytes.end());
    // Done last, because the checksum covers the table and data just appended. Position 8 is the
    // placeholder, and the range from 12 on matches the one Parse verifies.
    patch32(out, 8, PackageFormat::Crc32(std::span<const uint8_t>(out).subspan(12)));
    return out;
}

} // namespace engine
