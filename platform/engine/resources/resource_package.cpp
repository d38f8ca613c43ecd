/*
 * Loads packages from memory or file and makes their assets on demand. Bytes are parsed into an
 * index, then adopted: the name is checked against the loaded packages, the engine core takes
 * ownership and the scenes are registered. An asset is made in two steps, a preparation that can
 * run on the loader thread and a creation on the main thread, with the outcome kept per entry.
 * Asynchronous requests are filled by a loader job, published through an atomic flag and finished
 * on the main thread. The list of loaded packages and the per-entry state have no lock, so only
 * the main thread may touch them.
 */
#include "platform/engine/resources/resource_package.h"

#include "platform/engine/core.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// The engine's loader thread: checks packages and prepares assets for the asynchronous loads.
class LoaderThread {
public:
    // Drops the jobs not yet started, lets a running one end and joins the thread. The flag is set
    // under the mutex so that a worker about to wait cannot miss it.
    ~LoaderThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_jobs.clear();
        }
        m_cv.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }
    void Post(std::function<void()> job)
    {
        std::lock_guard lock(m_mutex);
        // The thread starts with the first job, so a program that never loads asynchronously does
        // not create it.
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        m_jobs.push_back(std::move(job));
        m_cv.notify_one();
    }

private:
    void Run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_cv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_stop) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            // Runs outside the lock, so that Post on the main thread does not block for as long as
            // a job takes.
            job(); // jobs catch their own failures
        }
    }
    // Guards m_jobs and m_stop, and the start of the thread in Post.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

LoaderThread& loaderThread()
{
    static LoaderThread thread;
    return thread;
}

std::vector<Ref<ResourcePackage>>& loadedBundles()
{
    static std::vector<Ref<ResourcePackage>> list;
    // Removes handles whose package has been destroyed, so callers can use each element without a
    // null test. Any call may therefore shift elements; do not call it again while iterating over
    // the result.
    std::erase_if(list, [](const Ref<ResourcePackage>& b) { return !b; });
    return list;
}

std::string_view baseName(std::string_view name)
{
    const size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view stemOf(std::string_view name)
{
    // The folder part goes first, so a dot in a folder name does not count: "v1.2/readme" gives
    // "readme". Only the last suffix is cut ("a/b.tar.gz" gives "b.tar"), and a name such as
    // ".hidden" stays whole.
    std::string_view base = baseName(name);
    const size_t dot = base.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? base : base.substr(0, dot);
}

} // namespace

// ---------------- operations ----------------

AsyncOperation::AsyncOperation()
    : m_startFrame(Time::frameCount())
{
}

// Polling is what completes the operation: the first call on a later frame that finds the
// background part finished runs Finish on the calling thread.
bool AsyncOperation::isDone()
{
    if (m_done) return true;
    if (Time::frameCount() <= m_startFrame || !backgroundDone()) return false;
    // Set before Finish, so that a call back into this operation from there cannot run it a second
    // time.
    m_done = true;
    Finish();
    return true;
}

float AsyncOperation::progress()
{
    // Asking for the progress can itself complete the operation. In the start frame the value
    // stays at 0.9 at most, even if the loader has already finished.
    if (isDone()) return 1.0f;
    return backgroundDone() ? 0.9f : 0.0f;
}

void AsyncOperation::Complete()
{
    if (m_done) return;
    // Blocks the calling thread until the loader sets the flag. The acquire order makes the
    // results written by the loader job visible here. Unlike isDone, this does not wait for a
    // later frame.
    m_backgroundDone.wait(false, std::memory_order_acquire);
    m_done = true;
    Finish();
}

ResourcePackage* PackageLoadRequest::assetBundle()
{
    Complete();
    return m_bundle.get();
}

void PackageLoadRequest::Finish()
{
    if (m_error.empty()) {
        // The check for a package of the same name happens here, not when the request was made. If
        // two requests carry the same package, the one finished first wins and the other gets the
        // error in m_error.
        ResourcePackage* bundle = ResourcePackage::Adopt(std::move(m_bytes), std::move(m_index), m_error);
        m_bundle = Ref<ResourcePackage>(bundle);
    }
    m_bytes.reset();
    if (!m_error.empty()) Debug::LogError("ResourcePackage: cannot load the package: " + m_error);
}

Object* AssetLoadRequest::asset()
{
    Complete();
    return m_asset.get();
}

std::vector<Object*> AssetLoadRequest::allAssets()
{
    Object* a = asset();
    return a ? std::vector<Object*>{a} : std::vector<Object*>{};
}

void AssetLoadRequest::Finish()
{
    ResourcePackage* bundle = m_bundle.get();
    // The package may have been unloaded while the loader worked; the request then ends with a
    // null asset.
    if (!bundle) return;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // A slot with neither a result nor an error was not given to the loader, because its entry
        // had already been made or had failed at request time. The overload without a result
        // returns the kept object, or prepares it now if it has been destroyed since.
        Object* obj = m_prepared[i] || !m_errors[i].empty() ? bundle->Materialise(m_entries[i], m_prepared[i], m_errors[i])
                                                            : bundle->Materialise(m_entries[i]);
        if (m_type->Matches(obj)) {
            m_asset = Ref<Object>(obj);
            // Slots follow the candidate order, so the best name match of the right type wins and
            // later candidates are not turned into objects.
            break;
        }
    }
    m_prepared.clear();
}

// ---------------- packages ----------------

ResourcePackage::ResourcePackage(std::shared_ptr<const std::vector<uint8_t>> bytes, PackageIndex index)
    : Object(index.name), m_bytes(std::move(bytes)), m_index(std::move(index))
{
    // Both lists run parallel to the index entries, so one entry number addresses all three.
    m_objects.resize(m_index.entries.size());
    m_failed.assign(m_index.entries.size(), false);
}

ResourcePackage::~ResourcePackage() = default;

ResourcePackage* ResourcePackage::Adopt(std::shared_ptr<const std::vector<uint8_t>> bytes, PackageIndex index, std::string& error)
{
    const std::string lower = AsciiLower(index.name);
    for (const auto& b : loadedBundles())
        if (AsciiLower(b->name()) == lower) {
            error = "another package named '" + index.name + "' is already loaded";
            return nullptr;
        }
    auto bundle = std::unique_ptr<ResourcePackage>(new ResourcePackage(std::move(bytes), std::move(index)));
    // Ownership moves to the engine core on the next line; from there on the package is reached
    // through this pointer, and the list holds only a handle.
    ResourcePackage* raw = bundle.get();
    EngineCore::get().Register(std::move(bundle));
    loadedBundles().emplace_back(raw);
    raw->RegisterScenes();
    return raw;
}

ResourcePackage* ResourcePackage::LoadFromMemory(std::vector<uint8_t> binary)
{
    PackageIndex index;
    std::string error;
    if (!PackageFormat::Parse(binary, index, error)) {
        Debug::LogError("ResourcePackage: cannot load the package: " + error);
        return nullptr;
    }
    // Moving the buffer after parsing is fine, since the index holds copied names and offsets, not
    // pointers into the bytes.
    ResourcePackage* bundle = Adopt(std::make_shared<const std::vector<uint8_t>>(std::move(binary)), std::move(index), error);
    if (!bundle) Debug::LogError("ResourcePackage: cannot load the package: " + error);
    return bundle;
}

ResourcePackage* ResourcePackage::LoadFromMemory(std::span<const uint8_t> binary)
{
    return LoadFromMemory(std::vector<uint8_t>(binary.begin(), binary.end()));
}

std::shared_ptr<PackageLoadRequest> ResourcePackage::LoadFromMemoryAsync(std::vector<uint8_t> binary)
{
    auto request = std::shared_ptr<PackageLoadRequest>(new PackageLoadRequest());
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(binary));
    // The job holds the request, so it stays alive even if the caller drops it before the loader
    // is done.
    loaderThread().Post([request, bytes] {
        try {
            PackageIndex index;
            std::string error;
            if (PackageFormat::Parse(*bytes, index, error)) {
                request->m_index = std::move(index);
                request->m_bytes = bytes;
            } else {
                request->m_error = error;
            }
        } catch (const std::exception& e) {
            request->m_error = e.what();
        }
        // Outside the try block, so that it follows a failure as well; without it Complete would
        // wait forever. It must come after the writes above, which its release store publishes.
        request->markBackgroundDone();
    });
    return request;
}

ResourcePackage* ResourcePackage::LoadFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("ResourcePackage: cannot read " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadFromMemory(std::move(bytes));
}

std::vector<ResourcePackage*> ResourcePackage::GetAllLoadedPackages()
{
    std::vector<ResourcePackage*> out;
    for (const auto& b : loadedBundles()) out.push_back(b.get());
    return out;
}

void ResourcePackage::UnloadAllPackages(bool unloadAllObjects)
{
    // Walks a copy of the list, because Unload removes its package from the original.
    for (ResourcePackage* b : GetAllLoadedPackages()) b->Unload(unloadAllObjects);
}

void ResourcePackage::RegisterScenes()
{
    for (size_t i = 0; i < m_index.entries.size(); ++i) {
        const PackageEntry& e = m_index.entries[i];
        if (e.kind != "scene") continue;
        // Scenes are registered under their bare file name: "Levels/Intro.scene" is loaded as
        // "Intro".
        const std::string sceneName(stemOf(e.name));
        // The callback can outlive the package, as Unload does not take the registration back. It
        // therefore holds a handle that can turn null, and a copy of the package name for the
        // message.
        Ref<ResourcePackage> self(this);
        const std::string package = name();
        SceneManager::RegisterScene(sceneName, [self, i, sceneName, package] {
            ResourcePackage* bundle = self.get();
            if (!bundle) {
                Debug::LogError("Scene '" + sceneName + "' cannot be loaded: its package '" + package + "' is not loaded");
                return;
            }
            if (auto* scene = dynamic_cast<PackagedScene*>(bundle->Materialise(i))) SceneFile::Build(scene->description());
        });
    }
}

// Collects every entry the name can mean, best match first, without repeats. For "Root" with
// entries 0 "a/Root.prefab" and 1 "Root", the full-name pass adds 1 and the suffix-free pass adds
// 0, giving 1, 0. Several results are normal, for instance a prefab and an image sharing a stem;
// the callers choose by type.
std::vector<size_t> ResourcePackage::Candidates(std::string_view name) const
{
    std::vector<size_t> out;
    if (name.empty()) return out;
    const std::string wanted = AsciiLower(name);
    const auto& entries = m_index.entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (AsciiLower(entries[i].name) == wanted) out.push_back(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (AsciiLower(baseName(entries[i].name)) == wanted && std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (AsciiLower(stemOf(entries[i].name)) == wanted && std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    return out;
}

// A view into the package buffer, valid only while something holds m_bytes, which must not be null
// here. With dataStart 60, offset 10 and size 5 it covers bytes 70 to 74.
std::span<const uint8_t> ResourcePackage::EntryBytes(size_t entry) const
{
    const PackageEntry& e = m_index.entries[entry];
    return std::span<const uint8_t>(*m_bytes).subspan(static_cast<size_t>(m_index.dataStart + e.offset), static_cast<size_t>(e.size));
}

Object* ResourcePackage::Materialise(size_t entry, const std::shared_ptr<void>& prepared, const std::string& prepareError)
{
    // A kept object wins over any newly prepared data, so a synchronous load that overtakes an
    // asynchronous one still leads to a single object. If the object has been destroyed, the
    // handle is null and the asset is made afresh.
    if (Object* made = m_objects[entry].get()) return made;
    if (m_failed[entry]) return nullptr;
    const PackageEntry& e = m_index.entries[entry];
    std::string error = prepareError;
    Object* obj = prepared ? AssetKinds::CreateAsset(e.kind, AssetKinds::ObjectName(e.name), prepared, error) : nullptr;
    if (!obj) {
        // Failure is final for this entry: later loads return null without another attempt or log
        // line.
        m_failed[entry] = true;
        Debug::LogError("ResourcePackage '" + name() + "': the asset '" + e.name + "' cannot be loaded: " + (error.empty() ? "unknown failure" : error));
        return nullptr;
    }
    m_objects[entry] = Ref<Object>(obj);
    return obj;
}

Object* ResourcePackage::Materialise(size_t entry)
{
    if (Object* made = m_objects[entry].get()) return made;
    if (m_failed[entry] || !m_bytes) return nullptr;
    std::string error;
    auto prepared = AssetKinds::PrepareAsset(m_index.entries[entry].kind, EntryBytes(entry), error);
    return Materialise(entry, prepared, error);
}

// Scenes count here too, although GetAllAssetNames leaves them out.
bool ResourcePackage::Contains(std::string_view name) const { return !Candidates(name).empty(); }

std::vector<std::string> ResourcePackage::GetAllAssetNames() const
{
    std::vector<std::string> out;
    for (const auto& e : m_index.entries)
        if (e.kind != "scene") out.push_back(e.name);
    return out;
}

std::vector<std::string> ResourcePackage::GetAllScenePaths() const
{
    std::vector<std::string> out;
    for (const auto& e : m_index.entries)
        if (e.kind == "scene") out.push_back(e.name);
    return out;
}

bool ResourcePackage::holdsScenes() const { return !GetAllScenePaths().empty(); }

Object* ResourcePackage::LoadAsset(std::string_view name) { return LoadAsset(name, AssetType::Of<Object>()); }

Object* ResourcePackage::LoadAsset(std::string_view name, const AssetType& type)
{
    if (!m_bytes) return nullptr;
    // A candidate of the wrong type is still made and kept before the next one is tried.
    for (size_t entry : Candidates(name))
        if (Object* obj = Materialise(entry); type.Matches(obj)) return obj;
    return nullptr;
}

std::vector<Object*> ResourcePackage::LoadAllAssets()
{
    std::vector<Object*> out;
    if (!m_bytes) return out;
    // Entries that fail are left out, so the result can be shorter than GetAllAssetNames.
    for (size_t i = 0; i < m_index.entries.size(); ++i)
        if (m_index.entries[i].kind != "scene")
            if (Object* obj = Materialise(i)) out.push_back(obj);
    return out;
}

std::shared_ptr<AssetLoadRequest> ResourcePackage::LoadAssetAsync(std::string_view name, const AssetType& type)
{
    auto request = std::shared_ptr<AssetLoadRequest>(new AssetLoadRequest());
    request->m_bundle = Ref<ResourcePackage>(this);
    request->m_type = std::make_unique<AssetType>(type);
    if (m_bytes) request->m_entries = Candidates(name);
    // Sized before the job is posted: the loader then writes only to existing elements, and the
    // vectors do not reallocate.
    request->m_prepared.resize(request->m_entries.size());
    request->m_errors.resize(request->m_entries.size());
    std::vector<std::pair<size_t, std::string>> work; // (slot, kind) of entries still to prepare
    for (size_t slot = 0; slot < request->m_entries.size(); ++slot) {
        const size_t entry = request->m_entries[slot];
        // The per-entry state is read here on the main thread, so the job needs no access to the
        // package itself.
        if (!m_objects[entry] && !m_failed[entry]) work.emplace_back(slot, m_index.entries[entry].kind);
    }
    // Nothing to prepare, either because no name matched or because every match is settled. The
    // request still reports done only on a later frame, unless its asset is read first.
    if (work.empty()) {
        request->markBackgroundDone();
        return request;
    }
    auto bytes = m_bytes;
    std::vector<std::span<const uint8_t>> spans;
    for (const auto& [slot, kind] : work) spans.push_back(EntryBytes(request->m_entries[slot]));
    // Capturing bytes keeps the buffer behind the spans alive even if the package is unloaded
    // before the job runs.
    loaderThread().Post([request, bytes, work, spans] {
        for (size_t k = 0; k < work.size(); ++k) {
            std::string error;
            auto prepared = AssetKinds::PrepareAsset(work[k].second, spans[k], error);
            request->m_prepared[work[k].first] = std::move(prepared);
            // A null result must carry some error text; otherwise Finish would take the slot for
            // one never prepared and do the work again on the main thread.
            request->m_errors[work[k].first] = error.empty() && !request->m_prepared[work[k].first] ? "unknown failure" : error;
        }
        request->markBackgroundDone();
    });
    return request;
}

void ResourcePackage::Unload(bool unloadAllLoadedObjects)
{
    if (unloadAllLoadedObjects) {
        for (auto& ref : m_objects) {
            Object* obj = ref.get();
            if (!obj) continue;
            if (auto* atlas = dynamic_cast<SpriteAtlas*>(obj)) {
                // The sprites and the texture are reached through the atlas, so they have to go
                // before it.
                for (Sprite* s : atlas->GetSprites()) Object::DestroyImmediate(s);
                Object::DestroyImmediate(atlas->texture());
            }
            Object::DestroyImmediate(obj);
        }
    }
    m_objects.clear();
    // Gives up this package's share of the buffer; a loader job still reading it holds its own.
    m_bytes.reset();
    auto& list = loadedBundles();
    std::erase_if(list, [this](const Ref<ResourcePackage>& b) { return b.get() == this; });
    Object::DestroyImmediate(this); // deletes this object; nothing may follow
}

} // namespace engine
