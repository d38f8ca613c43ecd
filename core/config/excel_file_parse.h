#pragma once
// The tab-separated table: a title row, then data rows; empty lines and lines starting with '#' skipped.
#include "platform/engine/math/math.h"

#include <map>
#include <string>
#include <vector>

namespace Common::Util {

class ExcelFileParse {
public:
    // Column title (trimmed) to column number, from 0.
    std::map<std::string, int> m_mapTitleIndex;
    // The data rows in file order, cells untrimmed; rows may be shorter or longer than the title row.
    std::vector<std::vector<std::string>> m_listLine;
    // Scratch result of GetVector3.
    engine::Vector3 TMP_VECTOR3{0, 0, 0};

    // Replaces the table by the parsed text. A repeated title raises ArgumentException (the titles before
    // it stay mapped, no row is read).
    void LoadStr(const std::string& strContent);
    // A null text is an ArgumentException.
    void LoadStr(const char* strContent);

    // Whether iRowIndex is below the number of rows. Reading a negative row raises
    // ArgumentOutOfRangeException.
    bool HasRowIndex(int iRowIndex) const;
    int GetColIndex(const std::string& strKey) const;
    bool RowHasColIndex(int iRowIndex, int iColIndex) const;
    std::string GetString(int iRowIndex, const std::string& k, const std::string& dfValue) const;
    int GetInt(int iRowIndex, const std::string& key, int defval) const;
    // '.' as decimal point, ',' accepted as digit grouping.
    float GetFloat(int iRowIndex, const std::string& key, float defval) const;
    // The cell split at ',': three pieces give x, y, z; two x, y; one x; any other count (1, 1, 1).
    // A piece that does not read gives 0 for its component.
    engine::Vector3 GetVector3(int iRowIndex, const std::string& key);
    // The first row whose cell in the titled column equals the value; -1 when none.
    int GetRowIndex(const std::string& strColKey, const std::string& strColValue) const;

private:
    const std::vector<std::string>& row(int iRowIndex) const;
    const std::string* cell(int iRowIndex, const std::string& key) const;
};

} // namespace Common::Util
