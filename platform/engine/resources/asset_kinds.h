#pragma once
// Asset kinds: how the bytes of a stored asset become an engine object. Loading runs in two steps:
// `prepare` works on the bytes alone and may run on any thread (image decoding, JSON parsing); `create`
// makes the engine object on the main thread. Kinds without a loader give a RawAsset.
//
// Built-in kinds: "text", "texture", "prefab", "audio", "atlas", "scene", "font", "manifest", and the content kinds
// "mat", "shader", "anim", "asset" (platform/engine/content/content_kinds.h).
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Object;

class AssetKinds {
public:
    using Prepared = std::shared_ptr<void>;
    // Null with a reason in `error` when the bytes are not an asset of the kind.
    using Prepare = std::function<Prepared(std::span<const uint8_t> bytes, std::string& error)>;
    // Makes the engine object (owned by the engine) named `objectName`; null with a reason on failure.
    using Create = std::function<Object*(const std::string& objectName, const Prepared& prepared, std::string& error)>;

    static void Register(std::string kind, Prepare prepare, Create create);
    static bool Has(std::string_view kind);

    // The prepare step; thread-safe. Kinds without a loader keep the bytes for a RawAsset.
    static Prepared PrepareAsset(std::string_view kind, std::span<const uint8_t> bytes, std::string& error);
    // The create step; main thread only.
    static Object* CreateAsset(std::string_view kind, const std::string& objectName, const Prepared& prepared, std::string& error);
    // Both steps at once.
    static Object* Load(std::string_view kind, const std::string& objectName, std::span<const uint8_t> bytes, std::string& error);

    // The kind of a file by its suffix: ".txt", ".bytes", ".json", ".lua", ... "text"; ".png", ".jpg",
    // ".jpeg" "texture"; ".prefab" "prefab"; ".mp3", ".ogg", ".wav" "audio"; ".spriteatlas" "atlas";
    // ".scene" "scene"; ".ttf", ".otf", ".ttc" "font"; any other suffix the suffix itself in lower case ("mat", "shader"), "raw" without.
    static std::string KindForFile(std::string_view fileName);
    // The object name of an asset: its file name without the last suffix ("UI/Root.prefab" gives "Root").
    static std::string ObjectName(std::string_view assetName);
};

// The atlas asset: a little-endian u32 length, that many bytes of JSON
// { "sprites": [ { "name": "btn", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t],
//                  "pixelsPerUnit": 100, "padding": [l, b, r, t] }, ... ] }, then the page image (PNG or
// JPEG). Rectangles, borders and padding are in pixels of the page, origin bottom left; border, padding
// and pixels per unit are optional.
// Checks a sprite's optional "border", "padding" and "pixelsPerUnit"; false with a reason.
bool ValidateSpriteSettings(const nlohmann::json& sprite, std::string& error);
std::vector<uint8_t> EncodeAtlasAsset(const std::string& spritesJson, std::span<const uint8_t> pageImage);

} // namespace engine
