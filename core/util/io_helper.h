#pragma once
// File and folder helpers for the system and the scripts. Paths are plain file-system paths with '/'
// separators. Unless noted, file errors are raised to the caller as std::filesystem::filesystem_error or
// std::runtime_error.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Common::Util {

class IOHelper {
public:
    // Creates every missing folder prefix of fullPath; a path of one piece creates nothing. Failures are
    // logged as errors, never raised.
    static void CreateDirectory(const std::string& fullPath);
    // Deletes everything inside path (read-only files included); the folder itself stays.
    static void DeleteDirectory(const std::string& path);
    // Copies the tree of sourPath into destPath, overwriting files. Failures are logged as errors; a
    // destination inside the source is refused.
    static void CopyDirectory(const std::string& sourPath, const std::string& destPath);
    // The text from the last '.' to the end ("a.b.txt" gives ".txt"). std::invalid_argument without a dot.
    static std::string GetPostfixStr(const std::string& filename);

    // Writes Strings and a line end as UTF-8; a byte-order mark goes first whenever the write starts at
    // the beginning of the file.
    static void WriteFile(const std::string& Path, const std::string& Strings, bool bAppend);
    static void WriteFileReset(const std::string& Path, const std::string& Strings);
    static void WriteFileDefault(const std::string& Path, const std::string& Strings);
    static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    // The whole file as text without a leading byte-order mark; null when the file is missing.
    static std::optional<std::string> ReadFile(const std::string& Path);
    static bool Exists(const std::string& Path);
    // Creates the file, or empties it.
    static void CreateFile(const std::string& Path);
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);

    // Reads through the engine's web GET (for files inside the application package), blocking until it
    // has finished. Null on a network error.
    static std::optional<std::vector<uint8_t>> ReadBytesInStream(const std::string& path);
    // ReadBytesInStream as text without a leading byte-order mark; empty when the read gave null.
    static std::string ReadTxtInStream(const std::string& path);

    // Appends the text as it is (no line end, no byte-order mark), creating the file when missing.
    static void FileAdd(const std::string& Path, const std::string& strings);
    static void FileCopy(const std::string& OrignFile, const std::string& NewFile);
    static void FileDel(const std::string& Path);
    // Moves the file, replacing an existing destination; a missing source is logged as a warning.
    static void FileMove(const std::string& OrignFile, const std::string& NewFile);
};

} // namespace Common::Util
