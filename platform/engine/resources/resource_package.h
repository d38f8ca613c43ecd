#pragma once
// Resource packages loaded from memory, synchronously or asynchronously, and the assets in them.
//
// A package is identified by the name in its header; a second package of the same name is refused while
// the first is loaded. Assets are made on first load and the same object is returned afterwards.
// Unload(false) forgets the package but keeps the assets already taken from it; Unload(true) destroys
// them as well. Asynchronous work (checking the package, decoding images) runs on the engine's loader
// thread; the results are taken over on the main thread when the operation is polled on a later frame.
#include "platform/engine/object.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/resources/package_format.h"
#include "platform/engine/routine.h"

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourcePackage;

// An operation that completes on a later frame. isDone() is polled on the main thread (routines wait
// on it with Wait(), once per frame); it never turns true in the frame the operation started.
class AsyncOperation : public CustomYieldInstruction, public std::enable_shared_from_this<AsyncOperation> {
public:
    bool isDone();
    // 0 when started, 0.9 when the background part has finished, 1 when done.
    float progress();
    bool keepWaiting() override { return !isDone(); }
    // The wait for a routine: co_yield op->Wait();
    Yield Wait() { return CustomYieldInstruction::Wait(shared_from_this()); }

protected:
    AsyncOperation();
    // True once the background part has finished (acquire).
    bool backgroundDone() const { return m_backgroundDone.load(std::memory_order_acquire); }
    void markBackgroundDone()
    {
        m_backgroundDone.store(true, std::memory_order_release);
        m_backgroundDone.notify_all();
    }
    // Waits for the background part and completes now (main thread).
    void Complete();
    // Takes the results over on the main thread; called once, after the background part.
    virtual void Finish() = 0;
    std::shared_ptr<AsyncOperation> self() { return shared_from_this(); }

private:
    friend class ResourcePackage;
    std::atomic<bool> m_backgroundDone{false};
    bool m_done = false;
    int m_startFrame;
};

class PackageLoadRequest final : public AsyncOperation {
public:
    // The loaded package, or null when loading failed (reason in error()). Reading it before the
    // operation is done completes it at once.
    ResourcePackage* assetBundle();
    const std::string& error() const { return m_error; }

private:
    friend class ResourcePackage;
    void Finish() override;
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
    PackageIndex m_index;
    std::string m_error;
    Ref<ResourcePackage> m_bundle;
};

class AssetLoadRequest final : public AsyncOperation {
public:
    // The asset, or null when the package has no asset of that name and type. Reading it before the
    // operation is done completes it at once.
    Object* asset();
    std::vector<Object*> allAssets();

private:
    friend class ResourcePackage;
    void Finish() override;
    Ref<ResourcePackage> m_bundle;
    std::vector<size_t> m_entries;
    std::vector<std::shared_ptr<void>> m_prepared;
    std::vector<std::string> m_errors;
    std::unique_ptr<AssetType> m_type;
    Ref<Object> m_asset;
};

class ResourcePackage final : public Object {
public:
    // Loads a package from its (decoded) bytes. Null, with the reason logged as an error, when the bytes
    // are not a valid package or a package of the same name is loaded.
    static ResourcePackage* LoadFromMemory(std::vector<uint8_t> binary);
    static ResourcePackage* LoadFromMemory(std::span<const uint8_t> binary);
    static std::shared_ptr<PackageLoadRequest> LoadFromMemoryAsync(std::vector<uint8_t> binary);
    // Reads a file and loads it; null (logged) when it cannot be read.
    static ResourcePackage* LoadFromFile(const std::string& path);

    // Loaded packages, in load order.
    static std::vector<ResourcePackage*> GetAllLoadedPackages();
    static void UnloadAllPackages(bool unloadAllObjects);

    // Names compare without regard to ASCII case; an asset is found by its full name, by its file name
    // ("Root.prefab") or by its file name without suffix ("Root"), in that order.
    bool Contains(std::string_view name) const;
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    bool holdsScenes() const;

    Object* LoadAsset(std::string_view name);
    // The first asset of that name whose object is of the type; null when none (a failed asset is logged).
    Object* LoadAsset(std::string_view name, const AssetType& type);
    template <class T>
    T* LoadAsset(std::string_view name)
    {
        return static_cast<T*>(LoadAsset(name, AssetType::Of<T>()));
    }
    std::shared_ptr<AssetLoadRequest> LoadAssetAsync(std::string_view name, const AssetType& type);
    std::vector<Object*> LoadAllAssets();

    // Forgets the package (its handles read as null afterwards). With unloadAllLoadedObjects the assets
    // made from it are destroyed too; otherwise they stay.
    void Unload(bool unloadAllLoadedObjects);

    ~ResourcePackage() override;

private:
    friend class PackageLoadRequest;
    friend class AssetLoadRequest;
    ResourcePackage(std::shared_ptr<const std::vector<uint8_t>> bytes, PackageIndex index);
    static ResourcePackage* Adopt(std::shared_ptr<const std::vector<uint8_t>> bytes, PackageIndex index, std::string& error);
    void RegisterScenes();
    std::vector<size_t> Candidates(std::string_view name) const;
    std::span<const uint8_t> EntryBytes(size_t entry) const;
    Object* Materialise(size_t entry, const std::shared_ptr<void>& prepared, const std::string& prepareError);
    Object* Materialise(size_t entry);

    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
    PackageIndex m_index;
    std::vector<Ref<Object>> m_objects;     // per entry, once made
    std::vector<bool> m_failed;             // per entry: making it failed (logged once)
};

} // namespace engine
