#pragma once
// The records that describe how modules are built. They are kept as data for the module build and are
// not read by any run-time operation; at run time no settings instance is registered.
#include "platform/engine/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GameKit::AssetBundleKit {

enum class CompressOptions : int { Uncompressed = 0, StandardCompression = 1, ChunkBasedCompression = 2 };

struct ResInfo {
    int version = 0;
    static const ResInfo Empty;
    friend bool operator==(const ResInfo& a, const ResInfo& b) { return a.version == b.version; }
    bool Equals(const ResInfo& other) const { return *this == other; }
    int GetHashCode() const { return version; }
};
inline const ResInfo ResInfo::Empty{0};

struct ABModule {
    bool isMainModule = false;
    std::string moduleName;
    std::string assetsPath;
    std::string dependAssetsPath;
    std::string parentName;
    ResInfo resInfo;
    // The scene list; two modules are equal only when they refer to the same list.
    std::shared_ptr<std::vector<std::string>> scenes;

    static const ABModule Empty;

    // Same scene list, and equal names, paths and resInfo (isMainModule is not compared).
    friend bool operator==(const ABModule& a, const ABModule& b);
    friend bool operator!=(const ABModule& a, const ABModule& b) { return !(a == b); }
    // operator== and equal isMainModule.
    bool Equals(const ABModule& other) const;
    // From isMainModule, then moduleName, assetsPath, dependAssetsPath and parentName (0 for an empty
    // one), resInfo.version and the scene list's identity, each step multiplying by 397 and combining
    // by exclusive or, in 32-bit arithmetic.
    int GetHashCode() const;
};
inline const ABModule ABModule::Empty{};

class ABSetting : public engine::Object {
public:
    static constexpr const char* rootDirectory = "Assets";
    static constexpr const char* settingFileName = "ABSetting";
    static constexpr const char* settingPath = "AssetBundleKit/ABSetting.asset";

    ABSetting();

    const std::string& assetBundleMarkVariantName() const { return m_sAssetBundleMarkVariantName; }
    const std::string& assetBundleTagFileName() const { return m_sAssetBundleTagFileName; }
    const std::vector<ABModule>& modules() const { return m_modules; }
    const std::vector<std::string>& excludeExtensions() const { return m_excludeExtensions; }
    const std::vector<std::string>& excludeFlieNames() const { return m_excludeFlieNames; }
    const std::vector<std::string>& invalidReferenceExtensions() const { return m_invalidReferenceExtensions; }
    const std::string& outputPath() const { return m_sOutputPath; }
    const std::string& encryPath() const { return m_sEncryPath; }
    const std::string& customPath() const { return m_sCustomPath; }
    CompressOptions compression() const { return m_Compression; }
    bool disableWriteTypeTree() const { return m_bDisableWriteTypeTree; }
    bool forceRebuildAssetBundle() const { return m_bForceRebuildAssetBundle; }
    bool ignoreTypeTreeChanges() const { return m_bIgnoreTypeTreeChanges; }
    bool appendHashToAssetBundleName() const { return m_bAppendHashToAssetBundleName; }
    bool strictMode() const { return m_bStrictMode; }
    bool dryRunBuild() const { return m_bDryRunBuild; }
    const std::string& assetBundleMapFileName() const { return m_sAssetBundleMapFileName; }
    const std::string& assetBundleManifestFileName() const { return m_sAssetBundleManifestFileName; }
    const std::string& assetBundleInfoFileName() const { return m_sAssetBundleInfoFileName; }
    const std::string& luaSourcePath() const { return m_sLuaSourcePath; }
    const std::string& luaAssetBundlePath() const { return m_sLuaAssetBundlePath; }

    // The first module of that name, else ABModule::Empty.
    ABModule GetAbModule(const std::string& name) const;

    // No settings instance exists at run time.
    static ABSetting* Instance() { return nullptr; }
    static ABSetting* GetOrCreateInstance() { return nullptr; }
    static std::string GetRootPath() { return {}; }

private:
    std::string m_sAssetBundleMarkVariantName;
    std::string m_sAssetBundleTagFileName;
    std::vector<ABModule> m_modules;
    std::vector<std::string> m_excludeExtensions;
    std::vector<std::string> m_excludeFlieNames;
    std::vector<std::string> m_invalidReferenceExtensions;
    std::string m_sOutputPath;
    std::string m_sEncryPath;
    std::string m_sCustomPath;
    CompressOptions m_Compression = CompressOptions::StandardCompression;
    bool m_bDisableWriteTypeTree = false;
    bool m_bForceRebuildAssetBundle = false;
    bool m_bIgnoreTypeTreeChanges = false;
    bool m_bAppendHashToAssetBundleName = false;
    bool m_bStrictMode = false;
    bool m_bDryRunBuild = false;
    std::string m_sAssetBundleMapFileName;
    std::string m_sAssetBundleManifestFileName;
    std::string m_sAssetBundleInfoFileName;
    std::string m_sLuaSourcePath;
    std::string m_sLuaAssetBundlePath;
};

} // namespace GameKit::AssetBundleKit
