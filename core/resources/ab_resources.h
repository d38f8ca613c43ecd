#pragma once
// The package loader: module asset maps and manifests, synchronous and asynchronous loads of packages
// with their dependencies, the table of loaded packages, and single assets or scenes by name.
//
// Every file of a module is taken from the download root when present there, else from the packaged
// root. Package paths from asset maps and manifests are used only when they stay inside the root
// (relative, no "..", no backslash, no NUL); others are refused with an error log.
#include "core/resources/ab_asset_info.h"
#include "core/resources/ab_path_set.h"
#include "core/resources/object_callback.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/resources/asset_types.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Common::Util {

class ABResources : public engine::ScriptBehaviour {
public:
    // The single instance; on first use a scene object "[ABResources]" kept across scene loads.
    static ABResources* GetInstance();
    static inline engine::Ref<ABResources> g_abResources;
    // True: asynchronous loads read and decode on the decode thread; false: they fetch the bytes with
    // engine web requests and decode on the main thread.
    static inline bool UseAsyncDecodeAssetBundle = true;

    // Asset name to package path, all modules together.
    std::unordered_map<std::string, std::string> m_dicAssetMap;
    // Manifest path ("m/m.pkg") to package path to all its dependencies, in manifest order.
    std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::string>>> m_dicManifest;
    // Package path to loaded package; a null entry records a package whose asynchronous load failed.
    std::unordered_map<std::string, std::shared_ptr<ABAssetInfo>> m_dicAbAsset;
    // Package paths an asynchronous routine has taken over and not yet released.
    std::set<std::string> asyncLoadedAbQueue;

    // Loads the module's asset map "m/abmap.txt" and manifest package "m/m.pkg" (m in lower case).
    bool LoadModule(const std::string& strModule);
    bool LoadAssetMap(const std::string& path, bool bShowLog);
    // Adds the not yet loaded dependencies of a package to the set, depth first.
    void GetAbUnLoadDependencies(const std::string& path, ABPathSet& setDependens);
    // Loads and registers the packages of the set, dependencies before the packages that need them
    // whatever the order of the set.
    void LoadAssetBundles(ABPathSet& setAbsPath);

    // Synchronous asset load; `action` is accepted and never called. With an empty path the asset map
    // gives the package.
    engine::Object* Load(const std::string& name, const std::string& path, const ObjectCallback& action = {});
    engine::Object* Load(const std::string& name, const std::string& path, const engine::AssetType* systemTypeInstance,
                         const ObjectCallback& action = {});
    // The asset as T; InvalidCastException when it is of another type.
    template <class T>
    T* Load(const std::string& name, const std::string& path, const ObjectCallback& action = {})
    {
        return CheckedCast<T>(Load(name, path, action), engine::AssetType::Of<T>().name());
    }

    // Starts LoadAsync as a routine on this object.
    void StartLoadAsync(const std::string& name, ObjectCallback action);
    // Asynchronous asset load that ends by calling action (with null when the package failed). Ends
    // without a call when the name is not in the asset map.
    engine::Routine LoadAsync(std::string name, ObjectCallback action);
    engine::Routine LoadAssetBundlesAsync(ABPathSet setAbsPath);

    // The part after the last "/".
    static std::string GetAssetName(const std::string& sName);

    void Unload(const std::string& path);
    void UnloadAll();
    void CleanAll();
    bool IsExistAssetMap(const std::string& name) const;
    bool IsExistManifest(const std::string& path) const;
    bool IsExistAssetBundle(const std::string& path) const;
    // Loads and registers the package that holds a scene (no dependencies); the scene can then be loaded
    // by its name.
    bool LoadScene(const std::string& name);

    // Whether a package path may be joined to a root: relative, no "..", no backslash, no NUL.
    static bool IsSafePackagePath(const std::string& path);

    void OnDestroy() override;

private:
    engine::PackageManifest* LoadAssetBundleManifest(const std::string& path);
    // The file of a relative path: under the download root when it exists there, else the packaged root.
    // Empty (logged) for a path that would leave the root.
    std::string Locate(const std::string& path) const;
    // The set's paths with each package's dependencies (those in the set) before it.
    std::vector<std::string> DependencyOrder(const ABPathSet& set) const;
    const std::vector<std::string>* DependenciesOf(const std::string& path) const;
};

} // namespace Common::Util
