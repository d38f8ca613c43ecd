/*
 * Compares, hashes and looks up the module records; equality and hash both take the scene list by
 * identity, not by content.
 */
#include "core/resources/ab_setting.h"

#include <functional>

namespace GameKit::AssetBundleKit {
namespace {
int32_t textHash(const std::string& s) { return s.empty() ? 0 : static_cast<int32_t>(static_cast<uint32_t>(std::hash<std::string>{}(s))); }
// Unsigned arithmetic lets the product wrap, where signed overflow would be undefined; fold(1, 0)
// gives 397.
int32_t fold(int32_t hash, int32_t value) { return static_cast<int32_t>((static_cast<uint32_t>(hash) * 397u) ^ static_cast<uint32_t>(value)); }
} // namespace

bool operator==(const ABModule& a, const ABModule& b)
{
    return a.scenes == b.scenes && a.moduleName == b.moduleName && a.assetsPath == b.assetsPath && a.dependAssetsPath == b.dependAssetsPath &&
           a.parentName == b.parentName && a.resInfo == b.resInfo;
}

bool ABModule::Equals(const ABModule& other) const { return *this == other && isMainModule == other.isMainModule; }

int ABModule::GetHashCode() const
{
    int32_t hash = isMainModule ? 1 : 0;
    hash = fold(hash, textHash(moduleName));
    hash = fold(hash, textHash(assetsPath));
    hash = fold(hash, textHash(dependAssetsPath));
    hash = fold(hash, textHash(parentName));
    hash = fold(hash, resInfo.version);
    // A null list skips this step. The value comes from the list's address, so the hash can differ
    // between runs and should not be stored.
    if (scenes) hash = fold(hash, static_cast<int32_t>(static_cast<uint32_t>(std::hash<const void*>{}(scenes.get()))));
    return hash;
}

ABSetting::ABSetting()
    : engine::Object(settingFileName)
{
}

ABModule ABSetting::GetAbModule(const std::string& name) const
{
    // The result is a copy, but its scenes pointer still shares the stored module's list.
    for (const auto& m : m_modules)
        if (m.moduleName == name) return m;
    return ABModule::Empty;
}

} // namespace GameKit::AssetBundleKit
