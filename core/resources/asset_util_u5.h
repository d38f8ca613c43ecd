#pragma once
// Loading assets by path. A path that contains a registered bundle directory key is loaded from the
// resource packages (the path with the kind's suffix is the asset name); when that yields nothing, a path
// that contains a resource directory key is loaded from the built-in resources. Results can be cached by
// path (without suffix). Also answers the engine's atlas requests from the atlas directory keys.
#include "core/resources/exceptions.h"
#include "platform/engine/animator.h"
#include "platform/engine/render/material.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/texture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Common::Util {

class AssetUtilU5 {
public:
    // Path (without suffix) to loaded asset; a key may hold null (a cached miss).
    static inline std::map<std::string, engine::Ref<engine::Object>> m_dicAssetCache;
    static inline std::vector<std::string> m_listBundleDirKey;   // each ends with "/"
    static inline std::vector<std::string> m_listResourceDirKey;
    static inline std::vector<std::string> m_listAltasPath;      // atlas directory keys, tried in order
    // Objects made from packaged files, filled and read only by its two operations.
    static inline std::map<std::string, engine::Ref<engine::Object>> m_dicStreamAssetCache;

    static engine::Object* GetAsset(const std::string& strPath, const std::string& suffix, bool bCache, bool bShowLog);

    // Typed loads; an asset of another type under the path raises InvalidCastException.
    static engine::Object* LoadPrefab(const std::string& strPath, bool bCache);                  // ".prefab"
    static engine::AudioClip* LoadSound(const std::string& strPath, bool bCache);                // ".mp3", then ".ogg"
    static engine::TextAsset* LoadText(const std::string& strPath, bool bCache, bool bShowLog);  // ".txt"
    static engine::TextAsset* LoadTextByte(const std::string& strPath, bool bCache);             // ".bytes"
    static engine::Texture2D* LoadTexture2D(const std::string& strPath, bool bCache);            // ".png"
    static engine::Texture2D* LoadLightMap(const std::string& strPath, bool bCache);             // ".exr"
    static engine::SpriteAtlas* LoadSpriteAtlas(const std::string& strPath, bool bCache, bool bShowLog); // ".spriteatlas"
    static engine::AnimationClip* LoadAnimationClip(const std::string& strPath, bool bCache); // ".anim"
    static engine::Material* LoadMaterial(const std::string& strPath, bool bCache);           // ".mat"
    static engine::Shader* LoadShader(const std::string& strPath, bool bCache);               // ".shader"
    // Loads the package of the scene "path.scene"; the scene is then loadable by its name.
    static bool LoadScene(const std::string& path);
    static constexpr const char* kSceneSuffix = ".scene";

    // With a bundle key: an asynchronous package load that calls funcLoadEnd (when given) with the asset or
    // null; never called when the name is in no asset map. Otherwise GetAsset (cached, logged) and
    // funcLoadEnd before returning.
    static void LoadAssetAsync(const std::string& strPath, const std::string& suffix, std::function<void(engine::Object*)> funcLoadEnd);

    // An image file of the packaged root as a texture (clamped); null when it cannot be read or decoded.
    static engine::Texture2D* LoadTextureInStream(const std::string& path);
    static void AddStreamAssetCache(const std::string& path, engine::Object* obj);
    static engine::Object* GetStreamAssetCache(const std::string& path);

    // Whether a loose file can be read at the download root, else the packaged root.
    static bool HasAsset(const std::string& path);
    static bool HasConf(const std::string& path);
    static bool HasSpriteAtlas(const std::string& path);

    // Empties the asset cache and unloads every package.
    static void CleanCache();
    static void CleanAssert(const std::string& strRes);
    // Empties the resource and atlas keys and the asset maps and manifests of ABResources.
    static void Clean();

    static void AddBundleDirKey(const std::string& strKey);
    static void CleanBundleDirKey();
    static bool CheckBundleDir(const std::string& strResPath);
    static void AddResourceDirKey(const std::string& strKey);
    static void CleanResourceDirKey();
    static bool CheckResourceDir(const std::string& strResPath);
    static void AddAtlasDirKey(const std::string& strKey);
    static void CleanAtlasDirKey();
    static void RemoveAtlasDirKey(const std::string& strKey);

    // Empties every list and cache (the atlas handler stays registered).
    static void ResetForTests();

private:
    static void OnAtlasRequested(const std::string& strTag, const engine::SpriteAtlasRequests::BindAction& action);
    static int s_atlasHandler;
};

} // namespace Common::Util
