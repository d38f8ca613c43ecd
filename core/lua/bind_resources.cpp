// Script bindings of the resource classes (CS.Common.Util.AssetUtilU5, ABResources, ABAssetInfo) and of
// the engine asset types they hand out (CS.Engine.TextAsset, Prefab, AudioClip, Sprite, SpriteAtlas, ...).
#include "core/resources/ab_asset_info.h"
#include "core/resources/ab_resources.h"
#include "core/resources/asset_util_u5.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/resources/resource_package.h"
#include "platform/engine/transform.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lua {

// Callbacks given by scripts: a function (or nil for none). The function's identity makes two callbacks
// of one function equal, so a listener list holds it once.
template <>
struct IsValueClass<Common::Util::ObjectCallback> : std::false_type {};
template <>
struct Stack<Common::Util::ObjectCallback> {
    static bool is(lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnil(L, i); }
    static Common::Util::ObjectCallback get(lua_State* L, int i)
    {
        if (!lua_isfunction(L, i)) return {};
        const auto id = reinterpret_cast<std::uintptr_t>(lua_topointer(L, i));
        return Common::Util::ObjectCallback(Stack<std::function<void(engine::Object*)>>::get(L, i), id);
    }
};

// The host's maps and sets reach scripts as table copies.
template <class K, class V>
struct IsValueClass<std::unordered_map<K, V>> : std::false_type {};
template <class K, class V>
struct IsValueClass<std::map<K, V>> : std::false_type {};
template <class K>
struct IsValueClass<std::set<K>> : std::false_type {};
template <class T>
struct IsValueClass<engine::Ref<T>> : std::false_type {};

template <class T>
struct Stack<engine::Ref<T>> {
    static void push(lua_State* L, const engine::Ref<T>& r) { Stack<T*>::push(L, r.get()); }
};
template <class M>
void pushStringMap(lua_State* L, const M& m)
{
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
        Stack<std::remove_cvref_t<decltype(v)>>::push(L, v);
        lua_setfield(L, -2, k.c_str());
    }
}
template <class V>
struct Stack<std::unordered_map<std::string, V>> {
    static void push(lua_State* L, const std::unordered_map<std::string, V>& m) { pushStringMap(L, m); }
};
template <class V>
struct Stack<std::map<std::string, V>> {
    static void push(lua_State* L, const std::map<std::string, V>& m) { pushStringMap(L, m); }
};
template <>
struct Stack<std::set<std::string>> {
    static void push(lua_State* L, const std::set<std::string>& s)
    {
        Stack<std::vector<std::string>>::push(L, std::vector<std::string>(s.begin(), s.end()));
    }
};

void BindResources();

namespace {

using namespace Common::Util;
using InfoPtr = std::shared_ptr<ABAssetInfo>;

// The asset type of a class given by a script (a class table such as CS.Engine.Texture2D, or its name).
engine::AssetType assetTypeOf(const TypeArg& type, const char* member)
{
    if (!type.cls || !type.cls->cast || !ClassDerivesFrom(type.cls, ClassTag<engine::Object>::info))
        throw std::invalid_argument(std::string(member) + ": '" + type.name + "' is not an asset type");
    const ClassInfo* cls = type.cls;
    return engine::AssetType::Named(cls->name, [cls](const engine::Object* o) { return cls->cast(const_cast<engine::Object*>(o)) != nullptr; });
}

ABPathSet toSet(const std::vector<std::string>& paths)
{
    ABPathSet set;
    for (const auto& p : paths) set.Add(p);
    return set;
}

ABAssetInfo& info(const InfoPtr& p)
{
    if (!p) throw std::logic_error("the package record is null");
    return *p;
}

void bindEngineAssets()
{
    using namespace engine;
    Class<TextAsset>("Engine.TextAsset")
        .Base<Object>()
        .Property("text", &TextAsset::text)
        .Property("bytes", [](const TextAsset& t) { return t.bytes(); });
    Class<RawAsset>("Engine.RawAsset")
        .Base<Object>()
        .Property("kind", [](const RawAsset& a) { return a.kind(); })
        .Property("bytes", [](const RawAsset& a) { return a.bytes(); });
    Class<AudioClip>("Engine.AudioClip")
        .Base<Object>()
        .Static("Create", &AudioClip::Create)
        .Property("length", &AudioClip::length)
        .Property("frequency", &AudioClip::frequency)
        .Property("channels", &AudioClip::channels)
        .Property("samples", &AudioClip::samples);
    Class<Sprite>("Engine.Sprite")
        .Base<Object>()
        .Static("Create", [](Texture2D* t, Rect r) { return Sprite::Create(t, r); })
        .Static("Create", [](Texture2D* t, Rect r, Vector2 pivot) { return Sprite::Create(t, r, pivot); })
        .Property("texture", &Sprite::texture)
        .Property("rect", &Sprite::rect)
        .Property("pivot", &Sprite::pivot)
        .Property("atlasTag", [](const Sprite& s) { return s.atlasTag(); });
    Class<SpriteAtlas>("Engine.SpriteAtlas")
        .Base<Object>()
        .Property("tag", [](const SpriteAtlas& a) { return a.tag(); })
        .Property("spriteCount", &SpriteAtlas::spriteCount)
        .Property("texture", &SpriteAtlas::texture)
        .Method("GetSprite", [](const SpriteAtlas& a, const std::string& n) { return a.GetSprite(n); })
        .Method("GetSprites", &SpriteAtlas::GetSprites)
        .Method("CanBindTo", [](const SpriteAtlas& a, Sprite* s) { return a.CanBindTo(s); });
    Class<Prefab>("Engine.Prefab")
        .Base<Object>()
        .Method("Instantiate", [](const Prefab& p) { return p.Instantiate(); })
        .Method("Instantiate", [](const Prefab& p, Transform* parent) { return p.Instantiate(parent); });
    Class<ResourcePackage>("Engine.ResourcePackage")
        .Base<Object>()
        .Method("Contains", [](const ResourcePackage& p, const std::string& n) { return p.Contains(n); })
        .Method("GetAllAssetNames", &ResourcePackage::GetAllAssetNames)
        .Method("GetAllScenePaths", &ResourcePackage::GetAllScenePaths)
        .Method("LoadAsset", [](ResourcePackage& p, const std::string& n) { return p.LoadAsset(n); })
        .Method("LoadAsset", [](ResourcePackage& p, const std::string& n, TypeArg t) {
            return p.LoadAsset(n, assetTypeOf(t, "ResourcePackage.LoadAsset"));
        });
}

// Asynchronous requests travel as shared handles; a missing request reaches scripts as nil.
using AssetRequest = std::shared_ptr<engine::AssetLoadRequest>;
using PackageRequest = std::shared_ptr<engine::PackageLoadRequest>;
template <class R>
std::optional<R> orNil(R r)
{
    return r ? std::optional<R>(std::move(r)) : std::nullopt;
}

void bindRequests()
{
    Class<AssetRequest>("Engine.AssetLoadRequest")
        .Property("isDone", [](const AssetRequest& r) { return r->isDone(); })
        .Property("progress", [](const AssetRequest& r) { return r->progress(); })
        .Property("asset", [](const AssetRequest& r) { return r->asset(); })
        .Property("allAssets", [](const AssetRequest& r) { return r->allAssets(); });
    Class<PackageRequest>("Engine.PackageLoadRequest")
        .Property("isDone", [](const PackageRequest& r) { return r->isDone(); })
        .Property("progress", [](const PackageRequest& r) { return r->progress(); })
        .Property("assetBundle", [](const PackageRequest& r) { return r->assetBundle(); })
        .Property("error", [](const PackageRequest& r) { return r->error(); });
}

void bindAssetInfo()
{
    Class<InfoPtr>("Common.Util.ABAssetInfo")
        .Factory([](const std::string& path, engine::ResourcePackage* bundle) { return std::make_shared<ABAssetInfo>(path, bundle); })
        .Property("path", [](const InfoPtr& p) { return info(p).path; }, [](InfoPtr& p, const std::string& v) { info(p).path = v; })
        .Property("assetBundle", [](const InfoPtr& p) { return info(p).assetBundle.get(); },
                  [](InfoPtr& p, engine::ResourcePackage* b) { info(p).assetBundle = engine::Ref<engine::ResourcePackage>(b); })
        .Property("m_listListener", [](const InfoPtr& p) -> std::optional<int> {
            // Scripts see the number of waiting listeners, or nil before the first one.
            const auto& l = info(p).m_listListener;
            return l ? std::optional<int>(static_cast<int>(l->size())) : std::nullopt;
        })
        .StaticProperty("g_iEncryBundleGap", &ABAssetInfo::g_iEncryBundleGap, &ABAssetInfo::set_g_iEncryBundleGap)
        .StaticProperty("g_bEncryBundleKey", &ABAssetInfo::g_bEncryBundleKey, &ABAssetInfo::set_g_bEncryBundleKey)
        .Method("LoadAsset", [](InfoPtr& p, std::optional<std::string> name) { return info(p).LoadAsset(name); })
        .Method("LoadAssetAsync", [](InfoPtr& p, std::optional<std::string> name) { return orNil(info(p).LoadAssetAsync(name)); })
        .Method("LoadAsset", [](InfoPtr& p, std::optional<std::string> name, TypeArg t) {
            const auto type = assetTypeOf(t, "ABAssetInfo.LoadAsset");
            return info(p).LoadAsset(name, &type);
        })
        .Method("LoadAssetAsync", [](InfoPtr& p, std::optional<std::string> name, TypeArg t) {
            const auto type = assetTypeOf(t, "ABAssetInfo.LoadAssetAsync");
            return orNil(info(p).LoadAssetAsync(name, &type));
        })
        .Method("GetAllAssetNames", [](InfoPtr& p) { return info(p).GetAllAssetNames(); })
        .Method("AddListener", [](InfoPtr& p, ObjectCallback cb) { info(p).AddListener(std::move(cb)); })
        .Method("OnLoadComplete", [](InfoPtr& p, engine::Object* o) { info(p).OnLoadComplete(o); })
        .Method("Unload", [](InfoPtr& p) { info(p).Unload(); })
        .Static("LoadFromFile", &ABAssetInfo::LoadFromFile)
        // Byte arrays are Lua strings: the decoded bytes come back as the result.
        .Static("DecodeBundle", [](Bytes bytes) {
            ABAssetInfo::DecodeBundle(bytes);
            return bytes;
        })
        // No bytes (nil) give no package.
        .Static("LoadFromMemory", [](const std::optional<Bytes>& b) { return b ? ABAssetInfo::LoadFromMemory(*b) : nullptr; })
        .Static("LoadFromMemoryAsync", [](const std::optional<Bytes>& b) {
            return orNil(b ? ABAssetInfo::LoadFromMemoryAsync(*b) : PackageRequest());
        });
}

void bindABResources()
{
    Class<ABResources>("Common.Util.ABResources")
        .Base<engine::ScriptBehaviour>()
        .Static("GetInstance", &ABResources::GetInstance)
        .StaticProperty("g_abResources", [] { return ABResources::g_abResources.get(); })
        .StaticField("UseAsyncDecodeAssetBundle", &ABResources::UseAsyncDecodeAssetBundle)
        .Property("m_dicAssetMap", [](const ABResources& r) { return r.m_dicAssetMap; })
        .Property("m_dicManifest", [](const ABResources& r) { return r.m_dicManifest; })
        .Property("m_dicAbAsset", [](const ABResources& r) { return r.m_dicAbAsset; })
        .Property("asyncLoadedAbQueue", [](const ABResources& r) { return r.asyncLoadedAbQueue; })
        .Method("LoadModule", &ABResources::LoadModule)
        .Method("LoadAssetMap", &ABResources::LoadAssetMap)
        // Sets are ref parameters: the script passes a list and gets the updated list back.
        .Method("GetAbUnLoadDependencies", [](ABResources& r, const std::string& path, const std::vector<std::string>& have) {
            ABPathSet set = toSet(have);
            r.GetAbUnLoadDependencies(path, set);
            return set.items();
        })
        .Method("GetAbUnLoadDependencies", [](ABResources& r, const std::string& path) {
            ABPathSet set;
            r.GetAbUnLoadDependencies(path, set);
            return set.items();
        })
        .Method("LoadAssetBundles", [](ABResources& r, const std::vector<std::string>& paths) {
            ABPathSet set = toSet(paths);
            r.LoadAssetBundles(set);
            return set.items();
        })
        .Method("Load", [](ABResources& r, const std::string& name) { return r.Load(name, ""); })
        .Method("Load", [](ABResources& r, const std::string& name, std::optional<std::string> path) {
            return r.Load(name, path.value_or(""));
        })
        .Method("Load", [](ABResources& r, const std::string& name, std::optional<std::string> path, ObjectCallback cb) {
            return r.Load(name, path.value_or(""), cb);
        })
        .Method("Load", [](ABResources& r, const std::string& name, std::optional<std::string> path, TypeArg t, ObjectCallback cb) {
            const auto type = assetTypeOf(t, "ABResources.Load");
            return r.Load(name, path.value_or(""), &type, cb);
        })
        .Method("StartLoadAsync", [](ABResources& r, const std::string& name, ObjectCallback cb) { r.StartLoadAsync(name, std::move(cb)); })
        // Routines: run them with StartCoroutine on a component (`abr:StartCoroutine(abr:LoadAsync(name, cb))`).
        .Method("LoadAsync", [](ABResources& r, const std::string& name, ObjectCallback cb) {
            return std::shared_ptr<engine::IEnumerator>(std::make_shared<engine::Routine>(r.LoadAsync(name, std::move(cb))));
        })
        .Method("LoadAssetBundlesAsync", [](ABResources& r, const std::vector<std::string>& paths) {
            return std::shared_ptr<engine::IEnumerator>(std::make_shared<engine::Routine>(r.LoadAssetBundlesAsync(toSet(paths))));
        })
        .Static("GetAssetName", &ABResources::GetAssetName)
        .Method("Unload", &ABResources::Unload)
        .Method("UnloadAll", &ABResources::UnloadAll)
        .Method("CleanAll", &ABResources::CleanAll)
        .Method("IsExistAssetMap", &ABResources::IsExistAssetMap)
        .Method("IsExistManifest", &ABResources::IsExistManifest)
        .Method("IsExistAssetBundle", &ABResources::IsExistAssetBundle)
        .Method("LoadScene", &ABResources::LoadScene);
}

void bindAssetUtil()
{
    using A = AssetUtilU5;
    Class<A>("Common.Util.AssetUtilU5")
        .StaticProperty("m_dicAssetCache", [] { return A::m_dicAssetCache; })
        .StaticProperty("m_listBundleDirKey", [] { return A::m_listBundleDirKey; })
        .StaticProperty("m_listResourceDirKey", [] { return A::m_listResourceDirKey; })
        .StaticProperty("m_listAltasPath", [] { return A::m_listAltasPath; })
        .StaticProperty("m_dicStreamAssetCache", [] { return A::m_dicStreamAssetCache; })
        .Static("GetAsset", &A::GetAsset)
        .Static("LoadPrefab", &A::LoadPrefab)
        .Static("LoadSound", &A::LoadSound)
        .Static("LoadText", &A::LoadText)
        .Static("LoadTextByte", &A::LoadTextByte)
        .Static("LoadTexture2D", &A::LoadTexture2D)
        .Static("LoadLightMap", &A::LoadLightMap)
        .Static("LoadSpriteAtlas", &A::LoadSpriteAtlas)
        .Static("LoadAnimationClip", &A::LoadAnimationClip)
        .Static("LoadMaterial", &A::LoadMaterial)
        .Static("LoadShader", &A::LoadShader)
        .Static("LoadScene", &A::LoadScene)
        .Static("LoadAssetAsync", &A::LoadAssetAsync)
        .Static("LoadTextureInStream", &A::LoadTextureInStream)
        .Static("AddStreamAssetCache", &A::AddStreamAssetCache)
        .Static("GetStreamAssetCache", &A::GetStreamAssetCache)
        .Static("HasAsset", &A::HasAsset)
        .Static("HasConf", &A::HasConf)
        .Static("HasSpriteAtlas", &A::HasSpriteAtlas)
        .Static("CleanCache", &A::CleanCache)
        .Static("CleanAssert", &A::CleanAssert)
        .Static("Clean", &A::Clean)
        .Static("AddBundleDirKey", &A::AddBundleDirKey)
        .Static("CleanBundleDirKey", &A::CleanBundleDirKey)
        .Static("CheckBundleDir", &A::CheckBundleDir)
        .Static("AddResourceDirKey", &A::AddResourceDirKey)
        .Static("CleanResourceDirKey", &A::CleanResourceDirKey)
        .Static("CheckResourceDir", &A::CheckResourceDir)
        .Static("AddAtlasDirKey", &A::AddAtlasDirKey)
        .Static("CleanAtlasDirKey", &A::CleanAtlasDirKey)
        .Static("RemoveAtlasDirKey", &A::RemoveAtlasDirKey);
}

} // namespace

void BindResources()
{
    bindEngineAssets();
    bindRequests();
    bindAssetInfo();
    bindABResources();
    bindAssetUtil();
}

} // namespace lua
