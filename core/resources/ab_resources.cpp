#include "core/resources/ab_resources.h"

#include "core/platform/platform_api.h"
#include "core/resources/decode_thread.h"
#include "core/util/io_helper.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/web_request.h"
#include "platform/sys/paths.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace Common::Util {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void refuse(const std::string& path)
{
    engine::Debug::LogError("ABResources refused a package path outside the module root: " + sys::Printable(path));
}

// A module file below `root`, or empty (logged) when a link takes it outside.
std::string inside(const std::string& root, const std::string& path)
{
    const std::string file = root + path;
    if (sys::IsInside(root, file)) return file;
    engine::Debug::LogError("ABResources refused a package path that leads outside its folder: " + sys::Printable(file));
    return {};
}

// The lines of an asset map: split at line feeds, a trailing carriage return removed; lines of zero or
// one character dropped.
std::vector<std::string> mapLines(std::string text)
{
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1) out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

std::string manifestKeyOf(const std::string& path)
{
    const std::string p = path.substr(0, path.find('/'));
    return lower(p + "/" + p) + ".pkg";
}

} // namespace

ABResources* ABResources::GetInstance()
{
    if (ABResources* inst = g_abResources.get()) return inst;
    engine::GameObject* go = engine::GameObject::Create("[ABResources]");
    engine::Object::DontDestroyOnLoad(go);
    ABResources* inst = go->AddComponent<ABResources>();
    g_abResources = engine::Ref<ABResources>(inst);
    return inst;
}

void ABResources::OnDestroy()
{
    if (g_abResources.get() == this) g_abResources.reset();
}

bool ABResources::IsSafePackagePath(const std::string& path) { return !path.empty() && sys::IsRelativeName(path); }

std::string ABResources::Locate(const std::string& path) const
{
    if (!IsSafePackagePath(path)) {
        refuse(path);
        return {};
    }
    const std::string down = PlatformAPI::GetAssetDownPath() + path;
    if (fileExists(down)) return inside(PlatformAPI::GetAssetDownPath(), path);
    return inside(PlatformAPI::GetStreamAssetsPath(), path);
}

// ---------------- maps and manifests ----------------

bool ABResources::LoadModule(const std::string& strModule)
{
    const std::string m = lower(strModule);
    if (!LoadAssetMap(m + "/abmap.txt", true)) return false;
    return LoadAssetBundleManifest(m + "/" + m + ".pkg") != nullptr;
}

bool ABResources::LoadAssetMap(const std::string& path, bool bShowLog)
{
    if (!IsSafePackagePath(path)) {
        refuse(path);
        return false;
    }
    std::string file = PlatformAPI::GetAssetDownPath() + path;
    std::vector<std::string> lines;
    if (fileExists(file)) {
        if (inside(PlatformAPI::GetAssetDownPath(), path).empty()) return false;
        std::ifstream in(file, std::ios::binary);
        lines = mapLines(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    } else {
        file = PlatformAPI::GetStreamAssetsPath() + path;
        if (inside(PlatformAPI::GetStreamAssetsPath(), path).empty()) return false;
        const std::string text = IOHelper::ReadTxtInStream(file);
        if (text.empty()) {
            engine::Debug::LogError("ABResources LoadAssetMap Fail! The path has no file. path: " + file);
            return false;
        }
        lines = mapLines(text);
    }
    if (lines.empty()) {
        if (bShowLog) engine::Debug::LogError("ABResources LoadAssetMap Fail! The path has no file. path: " + file);
        return false;
    }
    for (const auto& line : lines) {
        const auto fields = splitTabs(line);
        if (fields.size() < 2) continue;
        if (!fields[1].empty() && !IsSafePackagePath(fields[1])) {
            refuse(fields[1]);
            continue;
        }
        m_dicAssetMap[fields[0]] = fields[1];
    }
    return true;
}

engine::PackageManifest* ABResources::LoadAssetBundleManifest(const std::string& path)
{
    if (path.empty()) {
        engine::Debug::LogError("ABResources LoadAssetBundleManifest Fail! The path cannot be null.");
        return nullptr;
    }
    m_dicAbAsset.erase(path);
    const std::string file = Locate(path);
    engine::ResourcePackage* bundle = file.empty() ? nullptr : ABAssetInfo::LoadFromFile(file);
    if (!bundle) {
        engine::Debug::LogError("ABResources LoadAssetBundleManifest Fail! Load assetBundle fail. path: " + path);
        return nullptr;
    }
    auto* manifest = dynamic_cast<engine::PackageManifest*>(bundle->LoadAsset("AssetBundleManifest", engine::AssetType::Of<engine::PackageManifest>()));
    if (!manifest) {
        engine::Debug::LogError("ABResources LoadAssetBundleManifest Fail! The manifest is null. path: " + path);
        bundle->Unload(false); // so that the module can be loaded again
        return nullptr;
    }
    std::unordered_map<std::string, std::vector<std::string>> table;
    for (const std::string& pkg : manifest->GetAllPackages()) {
        if (!IsSafePackagePath(pkg)) {
            refuse(pkg);
            continue;
        }
        std::vector<std::string> deps;
        for (const std::string& d : manifest->GetAllDependencies(pkg)) {
            if (IsSafePackagePath(d)) deps.push_back(d);
            else refuse(d);
        }
        table[pkg] = std::move(deps);
    }
    m_dicManifest[path] = std::move(table);
    bundle->Unload(false);
    return manifest;
}

const std::vector<std::string>* ABResources::DependenciesOf(const std::string& path) const
{
    auto table = m_dicManifest.find(manifestKeyOf(path));
    if (table == m_dicManifest.end()) return nullptr;
    auto list = table->second.find(path);
    return list == table->second.end() ? nullptr : &list->second;
}

void ABResources::GetAbUnLoadDependencies(const std::string& path, ABPathSet& setDependens)
{
    // Depth first, as a recursion over each dependency would visit them, without using the call stack.
    struct Frame {
        std::vector<std::string> deps;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    const auto enter = [&](const std::string& p) {
        if (p.empty()) {
            engine::Debug::LogError("ABResources GetAbDependencies Fail! The path cannot be null.");
            return;
        }
        if (!m_dicManifest.count(manifestKeyOf(p))) {
            engine::Debug::LogError("ABResources GetAbDependencies Fail! manifest == null");
            return;
        }
        const std::vector<std::string>* deps = DependenciesOf(p);
        if (deps) stack.push_back({*deps, 0});
    };
    enter(path);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.deps.size()) {
            stack.pop_back();
            continue;
        }
        const std::string d = top.deps[top.next++];
        if (setDependens.Contains(d) || m_dicAbAsset.count(d)) continue;
        setDependens.Add(d);
        enter(d);
    }
}

std::vector<std::string> ABResources::DependencyOrder(const ABPathSet& set) const
{
    std::vector<std::string> out;
    std::unordered_set<std::string> placed, entered;
    for (const std::string& root : set) {
        if (placed.count(root)) continue;
        // Post-order walk over the dependencies that are members of the set.
        std::vector<std::pair<std::string, size_t>> stack{{root, 0}};
        entered.insert(root);
        while (!stack.empty()) {
            auto& [p, next] = stack.back();
            const std::vector<std::string>* deps = DependenciesOf(p);
            if (deps && next < deps->size()) {
                const std::string d = (*deps)[next++];
                if (set.Contains(d) && !entered.count(d)) {
                    entered.insert(d);
                    stack.emplace_back(d, 0);
                }
                continue;
            }
            if (placed.insert(p).second) out.push_back(p);
            stack.pop_back();
        }
    }
    return out;
}

// ---------------- synchronous loads ----------------

void ABResources::LoadAssetBundles(ABPathSet& setAbsPath)
{
    for (const std::string& path : DependencyOrder(setAbsPath)) {
        if (auto it = m_dicAbAsset.find(path); it != m_dicAbAsset.end() && it->second && it->second->assetBundle) continue;
        const std::string file = Locate(path);
        engine::ResourcePackage* bundle = file.empty() ? nullptr : ABAssetInfo::LoadFromFile(file);
        if (bundle) {
            m_dicAbAsset[path] = std::make_shared<ABAssetInfo>(path, bundle);
        } else {
            engine::Debug::LogError("ABResources LoadAssetBundles Fail! LoadFromFile dependent assetBundle fail. path: " + path);
        }
    }
}

engine::Object* ABResources::Load(const std::string& name, const std::string& path, const ObjectCallback& action)
{
    const auto type = engine::AssetType::Of<engine::Object>();
    return Load(name, path, &type, action);
}

engine::Object* ABResources::Load(const std::string& name, const std::string& path_, const engine::AssetType* systemTypeInstance,
                                  const ObjectCallback&)
{
    const std::string assetName = GetAssetName(name);
    if (name.empty()) {
        engine::Debug::LogError("ABResources Load Fail1! The name cannot be null.");
        return nullptr;
    }
    std::string path = path_;
    if (path.empty()) {
        auto it = m_dicAssetMap.find(name);
        if (it == m_dicAssetMap.end()) return nullptr;
        path = it->second;
        if (path.empty()) {
            engine::Debug::LogError("ABResources Load Fail3! The path that in map cannot be null. name=" + name);
            return nullptr;
        }
    }
    if (!m_dicAbAsset.count(path)) {
        ABPathSet set;
        GetAbUnLoadDependencies(path, set);
        set.Add(path);
        LoadAssetBundles(set);
        if (!m_dicAbAsset.count(path)) {
            engine::Debug::LogError("ABResources Load Fail5! The path cannot be null. name=" + name);
            return nullptr;
        }
    }
    const std::shared_ptr<ABAssetInfo> info = m_dicAbAsset[path];
    if (!info) return nullptr;
    return info->LoadAsset(assetName, systemTypeInstance);
}

bool ABResources::LoadScene(const std::string& name)
{
    auto it = m_dicAssetMap.find(name);
    if (it == m_dicAssetMap.end()) {
        engine::Debug::LogError("ABResources LoadScene Fail1! The map is null. " + name);
        return false;
    }
    if (name.empty()) {
        engine::Debug::LogError("ABResources LoadScene Fail2! The path cannot be null.");
        return false;
    }
    const std::string path = it->second;
    if (path.empty()) {
        engine::Debug::LogError("ABResources LoadScene Fail3! The path cannot be null.");
        return false;
    }
    if (m_dicAbAsset.count(path)) return true;
    const std::string file = Locate(path);
    engine::ResourcePackage* bundle = file.empty() ? nullptr : ABAssetInfo::LoadFromFile(file);
    if (!bundle) {
        engine::Debug::LogError("ABResources LoadScene failed: " + file);
        return false;
    }
    m_dicAbAsset[path] = std::make_shared<ABAssetInfo>(path, bundle);
    return true;
}

// ---------------- asynchronous loads ----------------

void ABResources::StartLoadAsync(const std::string& name, ObjectCallback action)
{
    StartCoroutine(LoadAsync(name, std::move(action)));
}

engine::Routine ABResources::LoadAsync(std::string name, ObjectCallback action)
{
    engine::Ref<ABResources> self(this);
    const std::string sAssetName = GetAssetName(name);
    if (name.empty()) {
        engine::Debug::LogError("ABResources Load Fail! The name cannot be null.");
        co_return;
    }
    auto it = m_dicAssetMap.find(name);
    if (it == m_dicAssetMap.end()) co_return;
    const std::string path = it->second;
    if (path.empty()) {
        engine::Debug::LogError("ABResources Load Fail! The path that in map cannot be null.");
        co_return;
    }
    bool failed = false;
    if (!m_dicAbAsset.count(path)) {
        ABPathSet set;
        GetAbUnLoadDependencies(path, set);
        set.Add(path);
        engine::Yield nested(std::shared_ptr<engine::IEnumerator>(std::make_shared<engine::Routine>(LoadAssetBundlesAsync(std::move(set)))));
        co_yield nested;
        if (!self) co_return;
        failed = !m_dicAbAsset.count(path);
    }
    std::shared_ptr<ABAssetInfo> info;
    if (!failed) {
        info = m_dicAbAsset[path];
        failed = !info;
    }
    if (failed) {
        engine::Debug::Log("ABResources.LoadAsync load ab failed abname = " + name);
        action(nullptr);
        co_return;
    }
    auto request = info->LoadAssetAsync(sAssetName);
    engine::Yield loaded = request->Wait();
    co_yield loaded;
    if (!self) co_return;
    action(request->asset());
}

engine::Routine ABResources::LoadAssetBundlesAsync(ABPathSet setAbsPath)
{
    engine::Ref<ABResources> self(this);
    const std::vector<std::string> ordered = DependencyOrder(setAbsPath);
    std::deque<std::string> all(ordered.begin(), ordered.end());
    std::vector<std::string> toLoad;
    for (const std::string& p : ordered)
        if (asyncLoadedAbQueue.insert(p).second) toLoad.push_back(p);

    for (const std::string& path : toLoad) {
        engine::ResourcePackage* bundle = nullptr;
        const bool safe = IsSafePackagePath(path);
        const bool downloaded = safe && fileExists(PlatformAPI::GetAssetDownPath() + path);
        const std::string file =
            safe ? inside(downloaded ? PlatformAPI::GetAssetDownPath() : PlatformAPI::GetStreamAssetsPath(), path) : std::string();
        if (!file.empty()) {
            if (UseAsyncDecodeAssetBundle) {
                std::shared_ptr<AsyncDecodeRequest> decode;
                if (downloaded) {
                    decode = AsyncDecodeRequest::Create(file);
                    engine::Yield decoded = decode->Wait();
                    co_yield decoded;
                } else {
                    auto web = engine::WebRequest::Get(file);
                    engine::Yield fetched = engine::WaitUntil{[web] { return web->isDone(); }};
                    co_yield fetched;
                    if (web->error().empty() && web->responseCode() < 400) {
                        decode = AsyncDecodeRequest::Create(web->bytes());
                        engine::Yield decoded = decode->Wait();
                        co_yield decoded;
                    }
                }
                if (!self) co_return;
                if (decode && decode->succeeded() && !decode->buffer.empty() && !m_dicAbAsset.count(path)) {
                    auto op = engine::ResourcePackage::LoadFromMemoryAsync(std::move(decode->buffer));
                    engine::Yield created = op->Wait();
                    co_yield created;
                    bundle = op->assetBundle();
                }
            } else {
                std::string location = file;
                if (downloaded) location = file.rfind("file://", 0) == 0 ? file : "file://" + file;
                auto web = engine::WebRequest::Get(location);
                engine::Yield fetched = engine::WaitUntil{[web] { return web->isDone(); }};
                co_yield fetched;
                if (!self) co_return;
                if (web->error().empty() && web->responseCode() < 400 && !web->bytes().empty() && !m_dicAbAsset.count(path)) {
                    auto op = ABAssetInfo::LoadFromMemoryAsync(web->bytes());
                    if (op) {
                        engine::Yield created = op->Wait();
                        co_yield created;
                        bundle = op->assetBundle();
                    }
                }
            }
            if (!self) co_return;
        } else if (!safe) {
            refuse(path);
        }
        if (!m_dicAbAsset.count(path)) {
            if (bundle) {
                m_dicAbAsset[path] = std::make_shared<ABAssetInfo>(path, bundle);
            } else {
                m_dicAbAsset[path] = nullptr;
                engine::Debug::LogError("ABResources LoadAssetBundles Fail! LoadFromFile dependent assetBundle fail. path: " + path);
            }
        }
    }

    while (!all.empty()) {
        if (m_dicAbAsset.count(all.front())) {
            asyncLoadedAbQueue.erase(all.front());
            all.pop_front();
            continue;
        }
        engine::Yield step = engine::WaitForFixedUpdate{};
        co_yield step;
        if (!self) co_return;
    }
}

// ---------------- the rest ----------------

std::string ABResources::GetAssetName(const std::string& sName)
{
    const size_t slash = sName.find_last_of('/');
    return slash == std::string::npos ? sName : sName.substr(slash + 1);
}

void ABResources::Unload(const std::string& path)
{
    auto it = m_dicAbAsset.find(path);
    if (it == m_dicAbAsset.end()) return;
    if (it->second) it->second->Unload();
    m_dicAbAsset.erase(it);
}

void ABResources::UnloadAll()
{
    for (auto& [path, info] : m_dicAbAsset)
        if (info) info->Unload();
    m_dicAbAsset.clear();
    engine::ResourcePackage::UnloadAllPackages(false);
}

void ABResources::CleanAll()
{
    m_dicAssetMap.clear();
    m_dicManifest.clear();
}

bool ABResources::IsExistAssetMap(const std::string& name) const { return m_dicAssetMap.count(name) != 0; }

bool ABResources::IsExistManifest(const std::string& path) const { return m_dicManifest.count(path) != 0; }

bool ABResources::IsExistAssetBundle(const std::string& path) const { return m_dicAbAsset.count(path) != 0; }

} // namespace Common::Util
