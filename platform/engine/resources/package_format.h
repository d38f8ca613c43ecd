#pragma once
// The resource package container: a header, a table of contents and a data area. Each asset has a name,
// a kind and its bytes. The layout is described in docs/packages.md. Parsing checks every bound: a
// truncated, altered or forged package is refused with a reason, never read out of range.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PackageEntry {
    std::string name;
    std::string kind;
    uint64_t offset = 0; // from the start of the data area
    uint64_t size = 0;
};

struct PackageIndex {
    std::string name; // the package's own name (its package path)
    std::vector<PackageEntry> entries;
    uint64_t dataStart = 0; // offset of the data area in the package bytes
};

class PackageFormat {
public:
    static constexpr uint8_t kMagic[4] = {'F', 'P', 'A', 'K'};
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kMaxNameLength = 1024;
    static constexpr size_t kMaxKindLength = 32;

    // Reads header and table of contents. False with a reason when the bytes are not a well-formed
    // package of this version, or (with verifyChecksum) when the checksum does not match.
    static bool Parse(std::span<const uint8_t> bytes, PackageIndex& index, std::string& error, bool verifyChecksum = true);
    // CRC-32 (reflected, polynomial 0xEDB88320) of the bytes.
    static uint32_t Crc32(std::span<const uint8_t> bytes);
    // Whether the text is a valid asset or package name: 1 to kMaxNameLength bytes, no NUL.
    static bool IsValidName(std::string_view name);
    // Whether the text is a valid kind: 1 to kMaxKindLength characters of a-z, 0-9 and '_'.
    static bool IsValidKind(std::string_view kind);
};

// Builds package bytes. Asset names are unique without regard to ASCII case.
class PackageWriter {
public:
    explicit PackageWriter(std::string packageName);

    // False with a reason (and nothing added) for a bad or repeated name, a bad kind or an asset too large.
    bool Add(std::string name, std::string kind, std::vector<uint8_t> bytes, std::string& error);
    size_t assetCount() const { return m_assets.size(); }
    // The package bytes (not encoded).
    std::vector<uint8_t> Finish() const;

private:
    struct Asset {
        std::string name, kind;
        std::vector<uint8_t> bytes;
    };
    std::string m_name;
    std::vector<Asset> m_assets;
};

// ASCII lower-case copy, for names compared without regard to case.
std::string AsciiLower(std::string_view text);

} // namespace engine
