#include "core/config/gc_conf.h"

#include "core/config/config_text.h"
#include "core/resources/asset_util_u5.h"

namespace Common::Util {
namespace {

std::string assetText(const std::string& filename, bool bCache, bool bShowLog, const char* missing)
{
    engine::TextAsset* asset = AssetUtilU5::LoadText(filename, bCache, bShowLog);
    return asset ? conftext::DecodeUtf8(asset->text()) : std::string(missing);
}

} // namespace

std::shared_ptr<ConfFileParse> GCConf::GetConfPare(const std::string& filename, bool bCache, bool bShowLog)
{
    if (auto it = m_ConfPareCache.find(filename); it != m_ConfPareCache.end()) return it->second;
    auto parser = std::make_shared<ConfFileParse>();
    parser->LoadStr(assetText(filename, false, bShowLog, "null"));
    if (bCache) m_ConfPareCache[filename] = parser;
    return parser;
}

int GCConf::GetValueInt(const std::string& key, const std::string& filename, const std::string& section, int defval)
{
    return GetConfPare(filename, true, true)->GetInt(section, key, defval);
}

float GCConf::GetValueFloat(const std::string& key, const std::string& filename, const std::string& section, float defval)
{
    return GetConfPare(filename, true, true)->GetFloat(section, key, defval);
}

std::string GCConf::GetValueStr(const std::string& key, const std::string& filename, const std::string& section,
                                const std::string& defval)
{
    return GetConfPare(filename, true, true)->GetString(section, key, defval);
}

std::string GCConf::GetConfStr(const std::string& filename) { return assetText(filename, true, true, ""); }

void GCConf::CleanCache(const std::string& filename) { m_ConfPareCache.erase(filename); }

void GCConf::CleanCacheAll() { m_ConfPareCache.clear(); }

std::shared_ptr<ExcelFileParse> GCExcelConf::GetConfPare(const std::string& filename, bool bCache, bool bShowLog)
{
    if (auto it = m_ConfPareCache.find(filename); it != m_ConfPareCache.end()) return it->second;
    auto parser = std::make_shared<ExcelFileParse>();
    parser->LoadStr(assetText(filename, false, bShowLog, "null"));
    if (bCache) m_ConfPareCache[filename] = parser;
    return parser;
}

std::string GCExcelConf::GetConfStr(const std::string& filename) { return assetText(filename, true, true, ""); }

void GCExcelConf::CleanCache(const std::string& filename) { m_ConfPareCache.erase(filename); }

void GCExcelConf::CleanCacheAll() { m_ConfPareCache.clear(); }

} // namespace Common::Util
