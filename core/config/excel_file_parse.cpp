#include "core/config/excel_file_parse.h"

#include "core/config/config_text.h"
#include "core/resources/exceptions.h"

namespace Common::Util {

namespace ct = conftext;

void ExcelFileParse::LoadStr(const char* strContent)
{
    if (!strContent) throw ArgumentException("Value cannot be null. (Parameter 'strContent')");
    LoadStr(std::string(strContent));
}

void ExcelFileParse::LoadStr(const std::string& strContent)
{
    m_mapTitleIndex = {};
    m_listLine = {};
    bool haveTitles = false;
    for (std::string_view line : ct::SplitLines(strContent)) {
        if (line.empty() || line.front() == '#') continue;
        if (!haveTitles) {
            haveTitles = true;
            int column = 0;
            for (std::string_view title : ct::Split(line, '\t')) {
                const std::string name = ct::Trim(title);
                if (!m_mapTitleIndex.emplace(name, column).second)
                    throw ArgumentException("An item with the same key has already been added. Key: " + name);
                ++column;
            }
            continue;
        }
        std::vector<std::string> cells;
        for (std::string_view c : ct::Split(line, '\t')) cells.emplace_back(c);
        m_listLine.push_back(std::move(cells));
    }
}

bool ExcelFileParse::HasRowIndex(int iRowIndex) const { return iRowIndex < static_cast<int>(m_listLine.size()); }

const std::vector<std::string>& ExcelFileParse::row(int iRowIndex) const
{
    if (iRowIndex < 0 || iRowIndex >= static_cast<int>(m_listLine.size()))
        throw ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the "
                                          "collection. (Parameter 'index')");
    return m_listLine[static_cast<size_t>(iRowIndex)];
}

int ExcelFileParse::GetColIndex(const std::string& strKey) const
{
    auto it = m_mapTitleIndex.find(strKey);
    return it == m_mapTitleIndex.end() ? -1 : it->second;
}

bool ExcelFileParse::RowHasColIndex(int iRowIndex, int iColIndex) const
{
    if (!HasRowIndex(iRowIndex)) return false;
    return iColIndex >= 0 && iColIndex < static_cast<int>(row(iRowIndex).size());
}

const std::string* ExcelFileParse::cell(int iRowIndex, const std::string& key) const
{
    if (!HasRowIndex(iRowIndex)) return nullptr;
    const int col = GetColIndex(key);
    if (!RowHasColIndex(iRowIndex, col)) return nullptr;
    return &row(iRowIndex)[static_cast<size_t>(col)];
}

std::string ExcelFileParse::GetString(int iRowIndex, const std::string& k, const std::string& dfValue) const
{
    const std::string* c = cell(iRowIndex, k);
    return c ? *c : dfValue;
}

int ExcelFileParse::GetInt(int iRowIndex, const std::string& key, int defval) const
{
    const std::string* c = cell(iRowIndex, key);
    if (!c || c->empty()) return defval;
    return ct::ParseInt(*c).value_or(defval);
}

float ExcelFileParse::GetFloat(int iRowIndex, const std::string& key, float defval) const
{
    const std::string* c = cell(iRowIndex, key);
    if (!c || c->empty()) return defval;
    return ct::ParseFloat(*c, true).value_or(defval);
}

engine::Vector3 ExcelFileParse::GetVector3(int iRowIndex, const std::string& key)
{
    const std::string text = GetString(iRowIndex, key, "");
    const auto pieces = ct::Split(text, ',');
    engine::Vector3 v{1, 1, 1};
    const auto read = [](std::string_view piece) { return ct::ParseFloat(piece, true).value_or(0.0f); };
    if (pieces.size() == 3) {
        v.x = read(pieces[0]);
        v.y = read(pieces[1]);
        v.z = read(pieces[2]);
    } else if (pieces.size() == 2) {
        v.x = read(pieces[0]);
        v.y = read(pieces[1]);
    } else if (pieces.size() == 1) {
        v.x = read(pieces[0]);
    }
    TMP_VECTOR3 = v;
    return TMP_VECTOR3;
}

int ExcelFileParse::GetRowIndex(const std::string& strColKey, const std::string& strColValue) const
{
    const int col = GetColIndex(strColKey);
    if (col < 0) return -1;
    for (size_t i = 0; i < m_listLine.size(); ++i) {
        const auto& cells = m_listLine[i];
        if (static_cast<size_t>(col) < cells.size() && cells[static_cast<size_t>(col)] == strColValue)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace Common::Util
