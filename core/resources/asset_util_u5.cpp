/*
 * Resolves asset paths to loaded objects through static key lists and caches that the whole class
 * shares. The typed loads go through GetAsset, which looks in the cache, then the packages, then
 * the built-in resources, and they cast what comes back. Directory keys have to be registered
 * before a load, because a path that matches no key is looked for in neither source. Atlas
 * requests from the engine take the same route, with candidate paths built from the atlas keys.
 * Files of the packaged root are read separately and have their own cache.
 */
#include "core/resources/asset_util_u5.h"

#include "core/platform/platform_api.h"
#include "core/resources/ab_resources.h"
#include "core/util/io_helper.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/web_request.h"
#include "platform/sys/paths.h"

#include <algorithm>
#include <filesystem>

namespace Common::Util {

// Initialising this static is what registers the handler. OnAtlasRequested reads the key list at
// request time, so keys added later still count.
int AssetUtilU5::s_atlasHandler = engine::SpriteAtlasRequests::AddAtlasRequestedHandler(&AssetUtilU5::OnAtlasRequested);

namespace {
// The key may stand anywhere in the path, not just at its start: "ui/" also matches "gui/icon". An
// empty key matches every path.
bool containsKey(const std::vector<std::string>& keys, const std::string& path)
{
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return path.find(k) != std::string::npos; });
}
void addUnique(std::vector<std::string>& keys, const std::string& key)
{
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}
} // namespace

engine::Object* AssetUtilU5::GetAsset(const std::string& strPath, const std::string& suffix, bool bCache, bool bShowLog)
{
    // The suffix is not part of the cache key. Once "a" is cached from a ".txt" load, a ".png"
    // load of "a" gets that same object, whatever bCache says. A cached null is returned here too,
    // without a log.
    if (auto it = m_dicAssetCache.find(strPath); it != m_dicAssetCache.end()) return it->second.get();
    std::string name;
    engine::Object* result = nullptr;
    if (CheckBundleDir(strPath)) {
        name = strPath + suffix;
        result = ABResources::GetInstance()->Load(name, "");
    }
    // Reached when no bundle key matched or the package load gave null. The suffix selects the
    // kind here and is not added to the path.
    if (!result && CheckResourceDir(strPath)) {
        // The built-in resource of the kind asked for: "a.png" beside "a.txt" is no text.
        result = engine::Resources::LoadKind(strPath, engine::AssetKinds::KindForFile(suffix));
        name = strPath;
    }
    // With no matching key, nothing was tried and name is still empty. When both sources were
    // tried, the message carries the built-in path, without suffix.
    if (!result && bShowLog) {
        engine::Debug::LogError("LoadAsset error:" + name);
        return nullptr;
    }
    // A null result gets this far only when bShowLog is false. With bCache it is then stored as a
    // miss, and later calls return null until the entry is erased.
    if (bCache) m_dicAssetCache[strPath] = engine::Ref<engine::Object>(result);
    return result;
}

engine::Object* AssetUtilU5::LoadPrefab(const std::string& strPath, bool bCache) { return GetAsset(strPath, ".prefab", bCache, true); }

engine::AudioClip* AssetUtilU5::LoadSound(const std::string& strPath, bool bCache)
{
    // Logging has to stay on for this first try: a logged miss returns before the cache is
    // written. A quiet miss would be cached as null under strPath, and the ".ogg" call would get
    // that null back without looking.
    engine::Object* obj = GetAsset(strPath, ".mp3", bCache, true);
    if (!obj) obj = GetAsset(strPath, ".ogg", bCache, true);
    return CheckedCast<engine::AudioClip>(obj, "AudioClip");
}

engine::TextAsset* AssetUtilU5::LoadText(const std::string& strPath, bool bCache, bool bShowLog)
{
    return CheckedCast<engine::TextAsset>(GetAsset(strPath, ".txt", bCache, bShowLog), "TextAsset");
}

engine::TextAsset* AssetUtilU5::LoadTextByte(const std::string& strPath, bool bCache)
{
    return CheckedCast<engine::TextAsset>(GetAsset(strPath, ".bytes", bCache, true), "TextAsset");
}

engine::Texture2D* AssetUtilU5::LoadTexture2D(const std::string& strPath, bool bCache)
{
    return CheckedCast<engine::Texture2D>(GetAsset(strPath, ".png", bCache, true), "Texture2D");
}

engine::Texture2D* AssetUtilU5::LoadLightMap(const std::string& strPath, bool bCache)
{
    return CheckedCast<engine::Texture2D>(GetAsset(strPath, ".exr", bCache, true), "Texture2D");
}

engine::SpriteAtlas* AssetUtilU5::LoadSpriteAtlas(const std::string& strPath, bool bCache, bool bShowLog)
{
    return CheckedCast<engine::SpriteAtlas>(GetAsset(strPath, ".spriteatlas", bCache, bShowLog), "SpriteAtlas");
}

engine::AnimationClip* AssetUtilU5::LoadAnimationClip(const std::string& strPath, bool bCache)
{
    return CheckedCast<engine::AnimationClip>(GetAsset(strPath, ".anim", bCache, true), "AnimationClip");
}

engine::Material* AssetUtilU5::LoadMaterial(const std::string& strPath, bool bCache)
{
    return CheckedCast<engine::Material>(GetAsset(strPath, ".mat", bCache, true), "Material");
}

engine::Shader* AssetUtilU5::LoadShader(const std::string& strPath, bool bCache)
{
    return CheckedCast<engine::Shader>(GetAsset(strPath, ".shader", bCache, true), "Shader");
}

bool AssetUtilU5::LoadScene(const std::string& path) { return ABResources::GetInstance()->LoadScene(path + kSceneSuffix); }

void AssetUtilU5::LoadAssetAsync(const std::string& strPath, const std::string& suffix, std::function<void(engine::Object*)> funcLoadEnd)
{
    // A bundle path bypasses m_dicAssetCache in both directions and does not fall back to the
    // built-in resources, unlike GetAsset.
    if (CheckBundleDir(strPath)) {
        ABResources* loader = ABResources::GetInstance();
        loader->StartLoadAsync(strPath + suffix, ObjectCallback([funcLoadEnd](engine::Object* obj) {
                                   if (funcLoadEnd) funcLoadEnd(obj);
                               }));
        return;
    }
    engine::Object* result = GetAsset(strPath, suffix, true, true);
    if (funcLoadEnd) funcLoadEnd(result);
}

engine::Texture2D* AssetUtilU5::LoadTextureInStream(const std::string& path)
{
    const std::string file = PlatformAPI::GetStreamAssetsPath() + path;
    // Both the name itself and the joined result are checked, and this has to happen before the
    // file is read.
    if (!sys::IsRelativeName(path) || !sys::IsInside(PlatformAPI::GetStreamAssetsPath(), file)) {
        engine::Debug::LogError("LoadTextureInStream: refused the path \"" + sys::Printable(path) + "\" (it would leave the packaged root)");
        return nullptr;
    }
    const auto bytes = IOHelper::ReadBytesInStream(file);
    if (!bytes) return nullptr;
    engine::Texture2D* texture = engine::Texture2D::Create(2, 2);
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    if (!texture->LoadImage(*bytes)) {
        // Nothing else has been given this texture yet, so it must be destroyed here or it would
        // be left without an owner.
        engine::Object::DestroyImmediate(texture);
        engine::Debug::LogError("LoadTextureInStream: " + path + " is not a decodable image");
        return nullptr;
    }
    return texture;
}

void AssetUtilU5::AddStreamAssetCache(const std::string& path, engine::Object* obj)
{
    // emplace keeps an existing entry, so a second add under the same path changes nothing.
    m_dicStreamAssetCache.emplace(path, engine::Ref<engine::Object>(obj));
}

engine::Object* AssetUtilU5::GetStreamAssetCache(const std::string& path)
{
    auto it = m_dicStreamAssetCache.find(path);
    return it == m_dicStreamAssetCache.end() ? nullptr : it->second.get();
}

bool AssetUtilU5::HasAsset(const std::string& path)
{
    std::string root = PlatformAPI::GetAssetDownPath();
    std::string location = root + path;
    std::error_code ec;
    // This test only picks the root; the answer comes from the request below. The error_code
    // overload reports a file system failure as "not there" instead of throwing, which selects the
    // packaged root.
    if (!std::filesystem::exists(location, ec)) {
        root = PlatformAPI::GetStreamAssetsPath();
        location = root + path;
    }
    if (!sys::IsRelativeName(path) || !sys::IsInside(root, location)) {
        engine::Debug::LogError("HasAsset: refused the path \"" + sys::Printable(path) + "\" (it would leave its folder)");
        return false;
    }
    auto request = engine::WebRequest::Get(location);
    // Blocks the caller until the request ends; an empty error text then counts as present.
    request->WaitForCompletion();
    return request->error().empty();
}

bool AssetUtilU5::HasConf(const std::string& path) { return HasAsset(path + ".txt"); }

bool AssetUtilU5::HasSpriteAtlas(const std::string& path) { return HasAsset(path + ".spriteatlas"); }

void AssetUtilU5::CleanCache()
{
    // The cache goes first, so GetAsset cannot return an entry whose package has been unloaded.
    // The stream asset cache is left as it is.
    m_dicAssetCache.clear();
    ABResources::GetInstance()->UnloadAll();
    engine::Resources::ReleaseUnused();
}

// Takes the path without suffix. Erasing a cached miss makes the next GetAsset look in the sources
// again.
void AssetUtilU5::CleanAssert(const std::string& strRes) { m_dicAssetCache.erase(strRes); }

void AssetUtilU5::Clean()
{
    // The bundle keys and the asset cache survive this call; CleanBundleDirKey and CleanCache
    // empty those.
    CleanResourceDirKey();
    CleanAtlasDirKey();
    ABResources::GetInstance()->CleanAll();
}

void AssetUtilU5::AddBundleDirKey(const std::string& strKey)
{
    // The closing slash makes the key end at a folder name: "ui" is stored as "ui/" and does not
    // match "uifx/a". It also makes "ui" and "ui/" one entry. An empty key becomes "/", which
    // matches any path with a slash.
    addUnique(m_listBundleDirKey, !strKey.empty() && strKey.back() == '/' ? strKey : strKey + "/");
}

void AssetUtilU5::CleanBundleDirKey() { m_listBundleDirKey.clear(); }

bool AssetUtilU5::CheckBundleDir(const std::string& strResPath) { return containsKey(m_listBundleDirKey, strResPath); }

// Stored as given, with no slash added, so "ui" also matches "guide/a".
void AssetUtilU5::AddResourceDirKey(const std::string& strKey) { addUnique(m_listResourceDirKey, strKey); }

void AssetUtilU5::CleanResourceDirKey() { m_listResourceDirKey.clear(); }

bool AssetUtilU5::CheckResourceDir(const std::string& strResPath) { return containsKey(m_listResourceDirKey, strResPath); }

void AssetUtilU5::AddAtlasDirKey(const std::string& strKey) { addUnique(m_listAltasPath, strKey); }

void AssetUtilU5::CleanAtlasDirKey() { m_listAltasPath.clear(); }

void AssetUtilU5::RemoveAtlasDirKey(const std::string& strKey)
{
    // Needs the exact text that was added. AddAtlasDirKey admits no duplicates, so erasing one
    // entry is enough.
    auto it = std::find(m_listAltasPath.begin(), m_listAltasPath.end(), strKey);
    if (it != m_listAltasPath.end()) m_listAltasPath.erase(it);
}

void AssetUtilU5::OnAtlasRequested(const std::string& strTag, const engine::SpriteAtlasRequests::BindAction& action)
{
    std::string candidate;
    // With keys "a" and "b", the tag "icons" is tried as "a/icons" and then "b/icons", and the
    // first hit wins. A candidate must also contain a bundle or resource key, or GetAsset finds
    // nothing. Misses are quiet and therefore cached, so a repeated request does not search for
    // them again.
    for (const std::string& key : m_listAltasPath) {
        candidate = key + "/" + strTag;
        if (engine::SpriteAtlas* atlas = LoadSpriteAtlas(candidate, true, false)) {
            action(atlas);
            return;
        }
    }
    // Names the last candidate only, and nothing when the list is empty. The action is not called
    // in this case.
    engine::Debug::LogError("OnAtlasRequested load failed strAtlasPath:" + candidate);
}

void AssetUtilU5::ResetForTests()
{
    m_dicAssetCache.clear();
    m_listBundleDirKey.clear();
    m_listResourceDirKey.clear();
    m_listAltasPath.clear();
    m_dicStreamAssetCache.clear();
}

} // namespace Common::Util
