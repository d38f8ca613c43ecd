#pragma once
// Caches of parsed configuration files by name. Files are text assets loaded through
// AssetUtilU5::LoadText (names are asset paths without the ".txt" suffix); a cached parser is shared by
// every caller that asks for the name.
#include "core/config/conf_file_parse.h"
#include "core/config/excel_file_parse.h"

#include <map>
#include <memory>
#include <string>

namespace Common::Util {

class GCConf {
public:
    static inline std::map<std::string, std::shared_ptr<ConfFileParse>> m_ConfPareCache;

    // The cached parser, or a parser of the asset's text (of "null" when the asset is missing), cached
    // when bCache is set (a missing file as well).
    static std::shared_ptr<ConfFileParse> GetConfPare(const std::string& filename, bool bCache, bool bShowLog);
    // Note the order: key first.
    static int GetValueInt(const std::string& key, const std::string& filename, const std::string& section, int defval);
    static float GetValueFloat(const std::string& key, const std::string& filename, const std::string& section, float defval);
    static std::string GetValueStr(const std::string& key, const std::string& filename, const std::string& section,
                                   const std::string& defval);
    // The raw text of the asset (loaded with caching and logging), or the empty text.
    static std::string GetConfStr(const std::string& filename);
    static void CleanCache(const std::string& filename);
    static void CleanCacheAll();
};

class GCExcelConf {
public:
    static inline std::map<std::string, std::shared_ptr<ExcelFileParse>> m_ConfPareCache;

    // As GCConf::GetConfPare. A repeated column title raises ArgumentException (nothing is cached).
    static std::shared_ptr<ExcelFileParse> GetConfPare(const std::string& filename, bool bCache, bool bShowLog);
    static std::string GetConfStr(const std::string& filename);
    static void CleanCache(const std::string& filename);
    static void CleanCacheAll();
};

} // namespace Common::Util
