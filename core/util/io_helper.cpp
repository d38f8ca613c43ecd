#include "core/util/io_helper.h"

#include "platform/engine/log.h"
#include "platform/engine/web_request.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Common::Util {
namespace fs = std::filesystem;

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

[[noreturn]] void throwFileError(const std::string& what, const std::string& path, int err)
{
    throw fs::filesystem_error(what, fs::path(path), std::error_code(err ? err : EIO, std::generic_category()));
}

void stripBom(std::string& text)
{
    if (text.compare(0, 3, kBom) == 0) text.erase(0, 3);
}

// The whole file; raises when it cannot be read.
std::vector<uint8_t> readWhole(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) throwFileError("cannot read a folder as a file", path, EISDIR);
    std::ifstream in(path, std::ios::binary);
    if (!in) throwFileError("cannot open file for reading", path, errno);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throwFileError("cannot read file", path, errno);
    return data;
}

std::ofstream openForWriting(const std::string& path, bool append)
{
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) throwFileError("cannot open file for writing", path, errno);
    return out;
}

void finishWriting(std::ofstream& out, const std::string& path)
{
    out.close();
    if (out.fail()) throwFileError("cannot write file", path, errno);
}

bool isFile(const std::string& path)
{
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    return fs::exists(st) && !fs::is_directory(st);
}

// Whether `inner` is `outer` itself or lies below it, after resolving links and "..".
bool isSameOrInside(const std::string& outer, const std::string& inner)
{
    const fs::path a = fs::weakly_canonical(fs::absolute(outer));
    const fs::path b = fs::weakly_canonical(fs::absolute(inner));
    auto ia = a.begin();
    auto ib = b.begin();
    for (; ia != a.end(); ++ia, ++ib) {
        if (ia->empty()) continue; // trailing separator
        if (ib == b.end() || *ia != *ib) return false;
    }
    return true;
}

} // namespace

void IOHelper::CreateDirectory(const std::string& fullPath)
{
    try {
        std::error_code ec;
        if (fs::is_directory(fullPath, ec)) return;
        std::vector<std::string> pieces;
        size_t start = 0;
        while (true) {
            const size_t slash = fullPath.find('/', start);
            pieces.push_back(fullPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (pieces.size() < 2) return;
        std::string prefix = pieces[0];
        for (size_t i = 1; i < pieces.size(); ++i) {
            prefix += '/';
            prefix += pieces[i];
            const fs::file_status st = fs::status(prefix, ec);
            if (fs::is_directory(st)) continue;
            if (fs::exists(st)) throwFileError("cannot create folder: a file is in the way", prefix, ENOTDIR);
            fs::create_directories(prefix);
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("CopyDirectory Error: ") + e.what());
    }
}

void IOHelper::DeleteDirectory(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        engine::Debug::LogWarning("DeleteDirectory: path not existed: " + path);
        return;
    }
    std::vector<fs::directory_entry> entries(fs::directory_iterator(path), fs::directory_iterator{});
    for (const auto& entry : entries) {
        const fs::file_status st = entry.symlink_status();
        if (fs::is_directory(st)) {
            DeleteDirectory(entry.path().string());
            fs::remove(entry.path());
        } else {
            if (!fs::is_symlink(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none)
                fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
            fs::remove(entry.path());
        }
    }
}

void IOHelper::CopyDirectory(const std::string& sourPath, const std::string& destPath)
{
    try {
        if (isSameOrInside(sourPath, destPath))
            throw std::invalid_argument("cannot copy the folder " + sourPath + " into itself or its own subfolder " +
                                        destPath);
        CreateDirectory(destPath);
        std::vector<fs::directory_entry> entries(fs::directory_iterator(sourPath), fs::directory_iterator{});
        for (const auto& entry : entries) {
            const fs::path target = fs::path(destPath) / entry.path().filename();
            const fs::file_status own = entry.symlink_status();
            if (fs::is_directory(own)) {
                CopyDirectory(entry.path().string(), target.string());
            } else if (fs::is_symlink(own) && fs::is_directory(entry.status())) {
                // A link to a folder is copied as a link, so a link to an ancestor cannot loop.
                std::error_code ec;
                fs::remove(target, ec);
                fs::copy_symlink(entry.path(), target);
            } else {
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            }
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("CopyDirectory Error: ") + e.what());
    }
}

std::string IOHelper::GetPostfixStr(const std::string& filename)
{
    const size_t dot = filename.rfind('.');
    if (dot == std::string::npos)
        throw std::invalid_argument("GetPostfixStr: the file name \"" + filename + "\" has no '.'");
    return filename.substr(dot);
}

void IOHelper::WriteFile(const std::string& Path, const std::string& Strings, bool bAppend)
{
    std::error_code ec;
    const bool fromStart = !bAppend || !isFile(Path) || fs::file_size(Path, ec) == 0;
    std::ofstream out = openForWriting(Path, bAppend);
    if (fromStart) out.write(kBom, 3);
    out.write(Strings.data(), static_cast<std::streamsize>(Strings.size()));
    out.put('\n');
    finishWriting(out, Path);
}

void IOHelper::WriteFileReset(const std::string& Path, const std::string& Strings) { WriteFile(Path, Strings, false); }

void IOHelper::WriteFileDefault(const std::string& Path, const std::string& Strings) { WriteFile(Path, Strings, true); }

void IOHelper::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out = openForWriting(path, false);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    finishWriting(out, path);
}

std::optional<std::string> IOHelper::ReadFile(const std::string& Path)
{
    std::error_code ec;
    if (!fs::exists(Path, ec)) return std::nullopt;
    const std::vector<uint8_t> data = readWhole(Path);
    std::string text(data.begin(), data.end());
    stripBom(text);
    return text;
}

bool IOHelper::Exists(const std::string& Path) { return isFile(Path); }

void IOHelper::CreateFile(const std::string& Path)
{
    std::ofstream out = openForWriting(Path, false);
    finishWriting(out, Path);
}

std::optional<std::vector<uint8_t>> IOHelper::ReadAllBytes(const std::string& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    return readWhole(path);
}

std::optional<std::vector<uint8_t>> IOHelper::ReadBytesInStream(const std::string& path)
{
    auto request = engine::WebRequest::Get(path);
    request->WaitForCompletion();
    if (!request->error().empty()) return std::nullopt;
    return request->bytes();
}

std::string IOHelper::ReadTxtInStream(const std::string& path)
{
    const auto bytes = ReadBytesInStream(path);
    if (!bytes) return {};
    std::string text(bytes->begin(), bytes->end());
    stripBom(text);
    return text;
}

void IOHelper::FileAdd(const std::string& Path, const std::string& strings)
{
    std::ofstream out = openForWriting(Path, true);
    out.write(strings.data(), static_cast<std::streamsize>(strings.size()));
    finishWriting(out, Path);
}

void IOHelper::FileCopy(const std::string& OrignFile, const std::string& NewFile)
{
    fs::copy_file(OrignFile, NewFile, fs::copy_options::overwrite_existing);
}

void IOHelper::FileDel(const std::string& Path)
{
    if (isFile(Path)) fs::remove(Path);
}

void IOHelper::FileMove(const std::string& OrignFile, const std::string& NewFile)
{
    if (!isFile(OrignFile)) {
        engine::Debug::LogWarning("OrignFile No Exist :" + OrignFile);
        return;
    }
    std::error_code ec;
    // Moving a file onto itself leaves it; deleting the "destination" first would lose it.
    if (fs::equivalent(OrignFile, NewFile, ec)) return;
    if (isFile(NewFile)) fs::remove(NewFile);
    fs::rename(OrignFile, NewFile, ec);
    if (ec == std::errc::cross_device_link) {
        fs::copy_file(OrignFile, NewFile, fs::copy_options::overwrite_existing);
        fs::remove(OrignFile);
    } else if (ec) {
        throw fs::filesystem_error("cannot move file", fs::path(OrignFile), fs::path(NewFile), ec);
    }
}

} // namespace Common::Util
