// The configuration formats (sectioned key-value text and tab-separated tables) given any text: every
// value reads back or raises one of the formats' own exceptions.
#include "fuzz.h"

#include "core/config/conf_file_parse.h"
#include "core/config/excel_file_parse.h"
#include "core/resources/exceptions.h"

#include <string>
#include <vector>

namespace {

// Reads each key through the different getters and throws the results away; the check is that
// nothing crashes or throws unexpectedly. An exception that is not caught here leaves the target
// and counts as a finding.
void readConf(const std::vector<uint8_t>& bytes)
{
    Common::Util::ConfFileParse conf;
    conf.Load(bytes);
    if (!conf.m_mapLines) return;
    for (const auto& [section, lines] : *conf.m_mapLines) {
        const auto keys = conf.GetAllKeys(section);
        if (!keys) continue;
        for (const std::string& key : *keys) {
            conf.GetInt(section, key, 0);
            conf.GetFloat(section, key, 0);
            conf.GetIntList(section, key, ',');
            conf.GetFloatList(section, key, '|');
            std::vector<int> list;
            // Only this call may refuse a value, and only with FormatException. The getters above
            // must cope with text that is no number.
            try {
                conf.ParesSection(list, section, key);
            } catch (const Common::Util::FormatException&) {
            }
        }
    }
    // What the parser writes must load again. The two contents are not compared.
    Common::Util::ConfFileParse again;
    again.Load(conf.GetSerialBytes());
}

// A table refused with ArgumentException is a valid outcome. In a loaded one, each title is read
// in each row.
void readTable(const std::string& text)
{
    Common::Util::ExcelFileParse table;
    try {
        table.LoadStr(text);
    } catch (const Common::Util::ArgumentException&) {
        return;
    }
    for (int row = 0; table.HasRowIndex(row); ++row)
        for (const auto& [title, column] : table.m_mapTitleIndex) {
            table.GetString(row, title, "");
            table.GetInt(row, title, 0);
            table.GetFloat(row, title, 0);
            table.GetVector3(row, title);
            // Looks up a row by a value just read from that column, so the search also runs with
            // values that exist.
            table.GetRowIndex(title, table.GetString(row, title, ""));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both formats get the same bytes, so one corpus serves both.
    const std::vector<uint8_t> bytes(data, data + size);
    readConf(bytes);
    readTable(std::string(bytes.begin(), bytes.end()));
    return 0;
}
