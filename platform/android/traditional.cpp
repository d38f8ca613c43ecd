#include "platform/android/traditional.h"

#include "platform/engine/log.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace android {
// Generated at configure time from s2t.txt.
extern const char* const kBuiltInTraditionalTable;

namespace {

using Table = std::unordered_map<char32_t, char32_t>;

struct State {
    std::mutex mutex;
    std::string path;
    bool loaded = false;
    Table table;
};

State& state()
{
    static State s;
    return s;
}

// An empty path names the table shipped with the code (compiled in, so a deployed host needs no file).
std::string defaultPath() { return {}; }

// Decodes one well-formed UTF-8 sequence at `pos`; returns its length, or 0 when the bytes are not one.
size_t decode(std::string_view s, size_t pos, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07, min = 0x10000;
    else return 0;
    if (pos + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void encode(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool parse(std::string_view text, Table& table, std::string& error)
{
    size_t lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](const char* why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        char32_t from = 0, to = 0;
        size_t n = decode(line, 0, from);
        if (n == 0) return fail("not valid UTF-8");
        size_t pos = n;
        if (pos >= line.size() || !isBlank(line[pos])) return fail("expected one character, blanks, one character");
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        n = decode(line, pos, to);
        if (n == 0) return fail("not valid UTF-8");
        if (pos + n != line.size()) return fail("expected one character, blanks, one character");
        if (from == to) return fail("a character mapped to itself");
        if (!table.emplace(from, to).second) return fail("a character listed twice");
    }
    return true;
}

const Table& loadedTable()
{
    State& s = state();
    if (s.loaded) return s.table;
    const std::string path = s.path.empty() ? defaultPath() : s.path;
    std::ostringstream text;
    if (path.empty()) {
        text << kBuiltInTraditionalTable;
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            const std::string message = "Traditional character table " + path + " cannot be read";
            engine::Debug::LogError(message);
            throw std::runtime_error(message);
        }
        text << in.rdbuf();
    }
    Table table;
    std::string error;
    if (!parse(text.str(), table, error)) {
        const std::string message = "Traditional character table " + (path.empty() ? std::string("(built in)") : path) + ": " + error;
        engine::Debug::LogError(message);
        throw std::runtime_error(message);
    }
    s.table = std::move(table);
    s.loaded = true;
    return s.table;
}

} // namespace

void SetTraditionalTablePath(std::string path)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.path = std::move(path);
    s.loaded = false;
    s.table.clear();
}

std::string TraditionalTablePath()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.path.empty() ? defaultPath() : s.path;
}

std::string ToTraditional(std::string_view utf8)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Table& table = loadedTable();
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        const size_t n = decode(utf8, pos, cp);
        if (n == 0) {
            out += utf8[pos++];
            continue;
        }
        if (auto it = table.find(cp); it != table.end()) encode(it->second, out);
        else out.append(utf8.substr(pos, n));
        pos += n;
    }
    return out;
}

size_t TraditionalTableSize()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return loadedTable().size();
}

bool ParseTraditionalTable(std::string_view text, size_t& pairs, std::string& error)
{
    Table table;
    if (!parse(text, table, error)) return false;
    pairs = table.size();
    return true;
}

} // namespace android
