#pragma once
// The file list "files.dat" of a module: one line per file, three tab-separated fields (name relative to
// the module folder, CRC-32 as lower-case hex without leading zeros, size in bytes). Also the CRC of a
// file, read as a stream, and the check that keeps listed names inside the module folder.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Util {

struct FileListEntry {
    std::string name;
    std::string crc;
    int size = 0;
};

class FileList {
public:
    // The longest list read (a list of 100,000 files is about 6 MB).
    static constexpr uintmax_t kMaxListBytes = 16u << 20;

    // The text of a list file; none when it is missing, unreadable or too long (`why` completes "the list ...").
    static std::optional<std::string> ReadListFile(const std::string& path, std::string* why = nullptr);
    // Lines split at line feeds, fields at tabs; lines without exactly three fields are skipped.
    static std::vector<FileListEntry> Parse(std::string_view text);
    // A decimal int with optional white space and sign around it; 0 when it is not one.
    static int ParseSize(std::string_view text);
    // The CRC as the list writes it: "%x".
    static std::string CrcText(uint32_t crc);
    // The value of a CRC text in any letter case, leading zeros allowed; none when it is not hex of at
    // most 32 bits.
    static std::optional<uint32_t> CrcValue(std::string_view text);

    // Whether a listed name stays below the module folder by its letters: not empty, and relative with no
    // ".." segment, backslash, drive letter or control character (sys::IsRelativeName).
    static bool IsContainedName(std::string_view name);

    // CRC-32 (ZIP/zlib) of a whole file; none when it cannot be read, or when `cancel` turns true.
    static std::optional<uint32_t> FileCrc32(const std::string& path, const std::atomic<bool>* cancel = nullptr);

    // The list of every file below `folder` ("files.dat" itself left out), in name order. False with a
    // reason when a name cannot be listed or a file cannot be read.
    static bool ForFolder(const std::string& folder, std::string& list, std::string& error);
};

} // namespace Common::Util
