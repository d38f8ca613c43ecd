/*
 * Judges names and paths in two ways: IsRelativeName looks at the letters alone, while IsInside
 * asks the file system and compares resolved paths. A path that cannot be resolved counts as
 * outside.
 */
#include "platform/sys/paths.h"

#include <fmt/format.h>

#include <cctype>

namespace sys {
namespace {

bool isControl(char c)
{
    // Where char is signed, bytes from 0x80 up (UTF-8 text) would be negative and pass for control
    // characters.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// The resolved form of a path as text, without a trailing separator (but "/" itself).
bool resolved(const std::filesystem::path& path, std::string& out)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) return false;
    out = full.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return !out.empty();
}

} // namespace

bool HasControlCharacter(std::string_view text)
{
    for (char c : text)
        if (isControl(c)) return true;
    return false;
}

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isControl(c)) out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else out += c;
    }
    return out;
}

bool IsRelativeName(std::string_view name)
{
    if (HasControlCharacter(name) || name.find('\\') != std::string_view::npos) return false;
    if (!name.empty() && name.front() == '/') return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
    size_t start = 0;
    // Walks the segments between slashes. "a/../b" fails at its second one, while "a..b" passes,
    // being a single segment that is not "..".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path)
{
    std::string r, p;
    if (!resolved(root, r) || !resolved(path, p)) return false;
    if (p == r) return true;
    // The root ends in its own separator, so the test below would look for a second slash in
    // "/data".
    if (r == "/") return true;
    // The slash keeps siblings apart: "/data/app2" starts with "/data/app" but has '2' at index 9.
    return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

} // namespace sys
