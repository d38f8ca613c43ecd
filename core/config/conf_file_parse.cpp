#include "core/config/conf_file_parse.h"

#include "core/config/config_text.h"
#include "core/resources/exceptions.h"
#include "platform/engine/log.h"

namespace Common::Util {

namespace ct = conftext;

void ConfFileParse::LoadStr(const char* strContent)
{
    if (!strContent) throw ArgumentException("Value cannot be null. (Parameter 'strContent')");
    LoadStr(std::string(strContent));
}

ConfFileParse::ParsedLine ConfFileParse::ParseLine(std::string_view raw)
{
    ParsedLine out;
    if (raw.empty() || raw.front() == '#') return out;
    std::string line(raw);
    if (line.find("[[") != std::string::npos) {
        size_t pos = 0;
        for (;;) {
            const size_t open = line.find("[[", pos);
            if (open == std::string::npos) break;
            const size_t close = line.find("]]", open);
            if (close == std::string::npos || close <= open) break;
            line.erase(open, 1);
            line.erase(close - 1, 1);
            pos = close - 1;
        }
    } else {
        const size_t open = line.find('[');
        const size_t close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && open < close) {
            out.kind = ParsedLine::Header;
            out.section = ct::Trim(std::string_view(line).substr(open + 1, close - open - 1));
            return out;
        }
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        out.kind = ParsedLine::Bad;
        out.text = std::move(line);
        return out;
    }
    out.kind = ParsedLine::Pair;
    out.key = ct::Trim(std::string_view(line).substr(0, eq));
    out.value = ct::Trim(std::string_view(line).substr(eq + 1));
    return out;
}

bool ConfFileParse::RoundTrips(std::string_view k, std::string_view v)
{
    if (k.find_first_of("\r\n") != std::string_view::npos || v.find_first_of("\r\n") != std::string_view::npos)
        return false;
    std::string line;
    line.reserve(k.size() + v.size() + 1);
    line.append(k).append("=").append(v);
    const ParsedLine parsed = ParseLine(line);
    return parsed.kind == ParsedLine::Pair && parsed.key == k && parsed.value == v;
}

void ConfFileParse::LoadStr(const std::string& strContent)
{
    m_mapLines.emplace();
    Lines& lines = *m_mapLines;
    std::string section;
    for (std::string_view raw : ct::SplitLines(strContent)) {
        ParsedLine parsed = ParseLine(raw);
        switch (parsed.kind) {
        case ParsedLine::Skip: break;
        case ParsedLine::Header: section = std::move(parsed.section); break;
        case ParsedLine::Bad: engine::Debug::Log("conf in bad format: " + parsed.text); break;
        case ParsedLine::Pair: lines[section].tryAdd(parsed.key, std::move(parsed.value)); break;
        }
    }
}

std::vector<uint8_t> ConfFileParse::GetBytesWithoutUTF8Bom(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() <= 3 || bytes[0] != 0xEF || bytes[1] != 0xBB || bytes[2] != 0xBF) return bytes;
    return std::vector<uint8_t>(bytes.begin() + 3, bytes.end());
}

void ConfFileParse::Load(const std::vector<uint8_t>& bytes)
{
    const std::vector<uint8_t> body = GetBytesWithoutUTF8Bom(bytes);
    LoadStr(ct::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(body.data()), body.size())));
}

std::string ConfFileParse::GetSerialString() const
{
    std::string out;
    if (!m_mapLines) return out;
    for (const auto& [name, keys] : *m_mapLines) {
        out += "[" + name + "]\n";
        for (const auto& [k, v] : keys) out += k + "=" + v + "\n";
    }
    return out;
}

std::vector<uint8_t> ConfFileParse::GetSerialBytes() const
{
    const std::string text = GetSerialString();
    return std::vector<uint8_t>(text.begin(), text.end());
}

const std::string* ConfFileParse::value(const std::string& section, const std::string& k) const
{
    if (!m_mapLines) return nullptr;
    const Section* keys = m_mapLines->find(section);
    return keys ? keys->find(k) : nullptr;
}

bool ConfFileParse::HasKey(const std::string& section, const std::string& k) const { return value(section, k) != nullptr; }

bool ConfFileParse::Contains(const std::string& section, const std::string& k) const { return HasKey(section, k); }

std::string ConfFileParse::GetString(const std::string& section, const std::string& k, const std::string& dfValue) const
{
    const std::string* v = value(section, k);
    return v ? *v : dfValue;
}

int ConfFileParse::GetInt(const std::string& section, const std::string& k, int dfValue) const
{
    const std::string* v = value(section, k);
    if (!v) return dfValue;
    return ct::ParseInt(*v).value_or(dfValue);
}

float ConfFileParse::GetFloat(const std::string& section, const std::string& k, float dfValue) const
{
    const std::string* v = value(section, k);
    if (!v) return dfValue;
    return ct::ParseFloat(*v, false).value_or(dfValue);
}

void ConfFileParse::SetString(const std::string& section, const std::string& k, const std::string& v)
{
    if (!m_mapLines) m_mapLines.emplace();
    (*m_mapLines)[section][k] = v;
}

void ConfFileParse::SetInt(const std::string& section, const std::string& k, int v) { SetString(section, k, std::to_string(v)); }

void ConfFileParse::SetFloat(const std::string& section, const std::string& k, float v)
{
    SetString(section, k, ct::FormatFixed3(v));
}

void ConfFileParse::Delete(const std::string& section, const std::string& k)
{
    if (!m_mapLines) return;
    if (Section* keys = m_mapLines->find(section)) keys->erase(k);
}

std::optional<std::vector<std::string>> ConfFileParse::GetAllKeys(const std::string& section) const
{
    if (!m_mapLines) return std::nullopt;
    const Section* keys = m_mapLines->find(section);
    if (!keys) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(keys->size());
    for (const auto& entry : *keys) out.push_back(entry.first);
    return out;
}

std::vector<int> ConfFileParse::GetIntList(const std::string& section, const std::string& k, char s) const
{
    std::vector<int> out;
    const std::string* v = value(section, k);
    if (!v) return out;
    for (std::string_view piece : ct::Split(*v, s))
        if (auto n = ct::ParseInt(piece)) out.push_back(*n);
    return out;
}

std::vector<float> ConfFileParse::GetFloatList(const std::string& section, const std::string& k, char s) const
{
    std::vector<float> out;
    const std::string* v = value(section, k);
    if (!v) return out;
    for (std::string_view piece : ct::Split(*v, s))
        if (auto n = ct::ParseFloat(piece, true)) out.push_back(*n);
    return out;
}

void ConfFileParse::ParesSection(std::vector<int>& listInfo, const std::string& szSection, const std::string& szKey) const
{
    const std::string* v = value(szSection, szKey);
    if (!v || v->empty()) return;
    for (std::string_view piece : ct::Split(*v, '|')) {
        if (piece.empty()) continue;
        const auto n = ct::ParseInt(piece);
        if (!n) throw FormatException("Input string was not in a correct format: '" + std::string(piece) + "'");
        listInfo.push_back(*n);
    }
}

} // namespace Common::Util
