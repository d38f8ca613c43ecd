#pragma once
// The sectioned key-value text: "[section]" headers and "key=value" lines, '#' comments, "[[" and "]]"
// as escaped brackets. Sections and keys keep the order of their first insertion.
#include "core/config/ordered_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Util {

class ConfFileParse {
public:
    using Section = OrderedMap<std::string>;
    using Lines = OrderedMap<Section>;

    // Section name to key to value; absent until the first load or write. Keys before any header sit
    // in the section with the empty name.
    std::optional<Lines> m_mapLines;

    // Replaces the content by the parsed text. Lines without '=' are logged as
    // "conf in bad format: <line>" and skipped; the first value of a repeated key stays.
    void LoadStr(const std::string& strContent);
    // A null text is an ArgumentException.
    void LoadStr(const char* strContent);
    // Drops a leading UTF-8 byte-order mark, decodes the bytes as UTF-8 and loads the text.
    void Load(const std::vector<uint8_t>& bytes);
    // The bytes without a leading UTF-8 byte-order mark; unchanged when 3 bytes or shorter.
    static std::vector<uint8_t> GetBytesWithoutUTF8Bom(const std::vector<uint8_t>& bytes);

    // "[section]\n" then "key=value\n" per key, in map order; nothing is escaped.
    std::string GetSerialString() const;
    std::vector<uint8_t> GetSerialBytes() const;

    bool HasKey(const std::string& section, const std::string& k) const;
    bool Contains(const std::string& section, const std::string& k) const;
    std::string GetString(const std::string& section, const std::string& k, const std::string& dfValue) const;
    int GetInt(const std::string& section, const std::string& k, int dfValue) const;
    float GetFloat(const std::string& section, const std::string& k, float dfValue) const;

    void SetString(const std::string& section, const std::string& k, const std::string& v);
    void SetInt(const std::string& section, const std::string& k, int v);
    // Written with exactly three decimals: 1.5 becomes "1.500".
    void SetFloat(const std::string& section, const std::string& k, float v);
    // An emptied section stays.
    void Delete(const std::string& section, const std::string& k);
    // The section's keys in order; nothing when the section does not exist.
    std::optional<std::vector<std::string>> GetAllKeys(const std::string& section) const;

    // The value split at `s`; pieces that do not read (empty ones included) are left out.
    std::vector<int> GetIntList(const std::string& section, const std::string& k, char s) const;
    // The same with decimal numbers, ',' accepted as digit grouping.
    std::vector<float> GetFloatList(const std::string& section, const std::string& k, char s) const;
    // Appends every non-empty '|'-separated piece of the value as an integer; a piece that is not an
    // integer raises FormatException after the earlier pieces were appended.
    void ParesSection(std::vector<int>& listInfo, const std::string& szSection, const std::string& szKey) const;

    // How LoadStr reads one line: skipped (empty or a comment), a section header, a key and value
    // (brackets unescaped, both trimmed), or a line without '=' (`text` is the line as logged).
    struct ParsedLine {
        enum Kind { Skip, Header, Pair, Bad } kind = Skip;
        std::string section; // Header
        std::string key, value; // Pair
        std::string text;    // Bad
    };
    static ParsedLine ParseLine(std::string_view raw);
    // Whether the line "k=v" that GetSerialString writes reads back as the same key and value.
    static bool RoundTrips(std::string_view k, std::string_view v);

private:
    const std::string* value(const std::string& section, const std::string& k) const;
};

} // namespace Common::Util
