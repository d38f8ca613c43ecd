#pragma once
// One loaded resource package: checked asset loads, completion listeners, and the static operations that
// read, decode and load package bytes.
#include "core/resources/exceptions.h"
#include "core/resources/object_callback.h"
#include "platform/engine/resources/resource_package.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Common::Util {

class ABAssetInfo {
public:
    ABAssetInfo(std::string path, engine::ResourcePackage* assetBundle);

    // The package path under which the package is registered.
    std::string path;
    engine::Ref<engine::ResourcePackage> assetBundle;
    // Completion listeners; absent until the first AddListener, dropped by OnLoadComplete and Unload.
    std::optional<std::vector<ObjectCallback>> m_listListener;

    // The decoding settings of the native data-decoding entry: the gap (20) and the 56-byte key (the host
    // setting "packages.key", else the built-in key). Writing them changes how later packages decode.
    // The key is a secret: never log it.
    static int g_iEncryBundleGap();
    static void set_g_iEncryBundleGap(int gap);
    static std::vector<uint8_t> g_bEncryBundleKey();
    // ArgumentException unless the key has 56 bytes.
    static void set_g_bEncryBundleKey(const std::vector<uint8_t>& key);

    // Checked loads. Errors, in this order: a null name (NullReferenceException "The input asset name
    // cannot be null."), an empty name (ArgumentException "The input asset name cannot be empty."), a null
    // type (NullReferenceException "The input type cannot be null."), no package (NullReferenceException
    // "The assetBundle is null."). Null when the package has no such asset.
    engine::Object* LoadAsset(const std::optional<std::string>& name);
    engine::Object* LoadAsset(const std::optional<std::string>& name, const engine::AssetType* type);
    // The asset as T; InvalidCastException when it is of another type.
    template <class T>
    T* LoadAsset(const std::optional<std::string>& name);
    std::shared_ptr<engine::AssetLoadRequest> LoadAssetAsync(const std::optional<std::string>& name);
    std::shared_ptr<engine::AssetLoadRequest> LoadAssetAsync(const std::optional<std::string>& name, const engine::AssetType* type);
    template <class T>
    std::shared_ptr<engine::AssetLoadRequest> LoadAssetAsync(const std::optional<std::string>& name)
    {
        const auto type = engine::AssetType::Of<T>();
        requireBundle();
        return LoadAssetAsync(name, &type);
    }
    std::vector<std::string> GetAllAssetNames();

    // Adds the callback unless an equal one is listed.
    void AddListener(ObjectCallback action);
    // Calls every listener once with obj, in order of addition, then drops the list. A null obj raises
    // NullReferenceException "The input obj cannot be null.".
    void OnLoadComplete(engine::Object* obj);
    // Drops the listeners and the path; unloads the package keeping the assets already taken from it.
    void Unload();

    // Reads a package file (a blocking engine web read for files of the packaged root), decodes a copy
    // and loads it. Null, with an error log, when it cannot be read or loaded.
    static engine::ResourcePackage* LoadFromFile(const std::string& path);
    // Decodes the bytes in place with the native data-decoding entry.
    static void DecodeBundle(std::vector<uint8_t>& byteData);
    static void DecodeBundle(uint8_t* byteData, size_t length);
    // Copies, decodes the copy and loads it; the caller's bytes stay as they are. Null for no bytes.
    static engine::ResourcePackage* LoadFromMemory(const std::vector<uint8_t>& binary);
    static std::shared_ptr<engine::PackageLoadRequest> LoadFromMemoryAsync(const std::vector<uint8_t>& binary);

private:
    void requireBundle() const;
};

template <class T>
T* ABAssetInfo::LoadAsset(const std::optional<std::string>& name)
{
    requireBundle();
    return CheckedCast<T>(LoadAsset(name), engine::AssetType::Of<T>().name());
}

} // namespace Common::Util
