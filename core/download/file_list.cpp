/*
 * Reads, checks and writes the tab-separated list of a module's files, and computes the CRC-32
 * sums it holds. A reader passes the text from ReadListFile to Parse, which only splits it; names
 * and CRC texts are not tested there, so a caller has to run IsContainedName before it builds a
 * path from an entry. ForFolder goes the other way and refuses names and sizes that Parse could
 * not give back. The functions share no state.
 */
#include "core/download/file_list.h"

#include "core/util/io_helper.h"
#include "platform/sys/paths.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>

namespace Common::Util {
namespace {

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

std::optional<std::string> FileList::ReadListFile(const std::string& path, std::string* why)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (why) *why = "is missing";
        return std::nullopt;
    }
    // The size is tested before the read, so an oversized file is never loaded into memory.
    if (size > kMaxListBytes) {
        if (why) *why = fmt::format("has {} bytes, more than {}", size, kMaxListBytes);
        return std::nullopt;
    }
    auto text = IOHelper::ReadFile(path);
    if (!text && why) *why = "cannot be read";
    return text;
}

std::vector<FileListEntry> FileList::Parse(std::string_view text)
{
    std::vector<FileListEntry> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t t1 = line.find('\t');
        if (t1 == std::string_view::npos) continue;
        const size_t t2 = line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos || line.find('\t', t2 + 1) != std::string_view::npos) continue;
        // A carriage return before the line feed lands in the third field, where ParseSize trims
        // it, so lists with CRLF line ends give the same sizes.
        out.push_back({std::string(line.substr(0, t1)), std::string(line.substr(t1 + 1, t2 - t1 - 1)),
                       ParseSize(line.substr(t2 + 1))});
    }
    return out;
}

int FileList::ParseSize(std::string_view text)
{
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12x" gives 0, and so does "3000000000", which does not
    // fit an int.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

std::string FileList::CrcText(uint32_t crc) { return fmt::format("{:x}", crc); }

std::optional<uint32_t> FileList::CrcValue(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Tested after each digit, so the 64-bit value cannot wrap however long the text is:
        // "100000000" reaches 2^32 at its ninth digit and is refused, while leading zeros keep the
        // value at 0.
        if (value > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

bool FileList::IsContainedName(std::string_view name) { return !name.empty() && sys::IsRelativeName(name); }

std::optional<uint32_t> FileList::FileCrc32(const std::string& path, const std::atomic<bool>* cancel)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Small enough to stay in the cache between the read and the sum.
    constexpr size_t kChunk = 64 * 1024;
    unsigned char buffer[kChunk];
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            ::close(fd);
            return std::nullopt;
        }
        const ssize_t n = ::read(fd, buffer, kChunk);
        // A signal interrupted the read before any data came; it is tried again and not taken as a
        // failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        crc = crc32_z(crc, buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return static_cast<uint32_t>(crc);
}

bool FileList::ForFolder(const std::string& folder, std::string& list, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "no folder '" + folder + "'";
        return false;
    }
    std::map<std::string, std::pair<std::string, uintmax_t>> entries;
    // On an error increment sets ec and turns the iterator into the end, so ec has to be looked at
    // again after the loop.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string name = fs::relative(it->path(), folder).generic_string();
        // Compares the whole relative name, so only the list at the top is left out;
        // "sub/files.dat" is listed.
        if (name == "files.dat") continue;
        if (!IsContainedName(name) || name.find('\t') != std::string::npos) {
            error = "cannot list '" + sys::Printable(name) + "': the name cannot stand in a list";
            return false;
        }
        const uintmax_t size = it->file_size();
        // ParseSize would read a larger number back as 0.
        if (size > static_cast<uintmax_t>(std::numeric_limits<int>::max())) {
            error = "'" + name + "' is larger than the list's size field allows";
            return false;
        }
        const auto crc = FileCrc32(it->path().string());
        if (!crc) {
            error = "cannot read '" + name + "'";
            return false;
        }
        entries[name] = {CrcText(*crc), size};
    }
    if (ec) {
        error = "cannot walk '" + folder + "': " + ec.message();
        return false;
    }
    // Touched only after every file was read, so a failure leaves the caller's text as it was.
    list.clear();
    for (const auto& [name, e] : entries) list += name + "\t" + e.first + "\t" + std::to_string(e.second) + "\n";
    return true;
}

} // namespace Common::Util
