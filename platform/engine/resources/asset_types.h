#pragma once
// Asset objects that packages and built-in resources hold: texts and bytes, audio clips, sprites and
// sprite atlases, object templates (prefabs), package manifests, and assets of kinds the engine has no
// loader for. Every asset is an engine object: it lives until destroyed (or until the package it came
// from is unloaded with its objects).
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"
#include "platform/engine/texture.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Transform;

std::string DemangledTypeName(const std::type_info& type);

// The type a caller asks for when loading assets; it matches the class and its subclasses.
class AssetType {
public:
    template <class T>
    static AssetType Of()
    {
        return AssetType(DemangledTypeName(typeid(T)), [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; });
    }
    // A type known only at run time (a class named by a script): its name and its test.
    static AssetType Named(std::string name, std::function<bool(const Object*)> matches)
    {
        return AssetType(std::move(name), std::move(matches));
    }
    const std::string& name() const { return m_name; }
    bool Matches(const Object* object) const { return object && m_matches(object); }

private:
    AssetType(std::string name, std::function<bool(const Object*)> matches)
        : m_name(std::move(name)), m_matches(std::move(matches))
    {
    }
    std::string m_name;
    std::function<bool(const Object*)> m_matches;
};

// Text and data files (".txt", ".bytes", ".json", ".lua", ...): the bytes as stored.
class TextAsset : public Object {
public:
    TextAsset(std::string name, std::vector<uint8_t> bytes);
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    // The bytes as text, without a leading UTF-8 byte-order mark.
    std::string text() const;

private:
    std::vector<uint8_t> m_bytes;
};

// An asset of a kind no loader is registered for (materials, shaders, data assets, ...): its kind and bytes.
class RawAsset : public Object {
public:
    RawAsset(std::string name, std::string kind, std::vector<uint8_t> bytes);
    const std::string& kind() const { return m_kind; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::string m_kind;
    std::vector<uint8_t> m_bytes;
};

// A sound: its length and format. Made from WAV, Ogg (Vorbis or Opus) and MP3 files; the samples are not
// decoded (the headless mixer plays silence of the right length).
class AudioClip : public Object {
public:
    struct Format {
        int frequency = 0;
        int channels = 0;
        int64_t samples = 0; // per channel
    };
    AudioClip(std::string name, Format format);
    // A clip owned by the engine.
    static AudioClip* Create(std::string name, int64_t lengthSamples, int channels, int frequency);
    // Reads the format of a WAV, Ogg or MP3 file; false with a reason for anything else.
    static bool ProbeFormat(std::span<const uint8_t> bytes, Format& format, std::string& error);

    float length() const;
    int frequency() const { return m_format.frequency; }
    int channels() const { return m_format.channels; }
    int64_t samples() const { return m_format.samples; }

private:
    Format m_format;
};

class SpriteAtlas;

// A rectangle of a texture, in pixels (origin bottom left), with a pivot in normalised coordinates, borders
// for nine-slicing (left, bottom, right, top, in pixels), pixels per unit and transparent padding: the
// pixels stored in the texture (textureRect) may leave out transparent margins of the sprite's rectangle
// (rect), `padding` pixels on each side.
class Sprite : public Object {
public:
    Sprite(std::string name, Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100.0f,
           Vector4 border = {});
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                          Vector4 border = {});
    Texture2D* texture() const { return m_texture.get(); }
    // The sprite's whole rectangle (stored pixels and padding).
    Rect rect() const { return m_rect; }
    // Where its pixels are in the texture.
    Rect textureRect() const { return m_textureRect; }
    Vector2 textureRectOffset() const { return {m_padding.x, m_padding.y}; }
    Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector4 border() const { return m_border; }
    // Transparent margins left out of the texture: left, bottom, right, top.
    Vector4 padding() const { return m_padding; }
    // Declares transparent margins around the stored pixels (the rectangle grows by them).
    void setPadding(const Vector4& padding);
    // Part of an atlas page (tiling cannot repeat the whole texture).
    bool packed() const { return !m_atlasTag.empty(); }
    // The sprite's size and centre in world units.
    Bounds bounds() const;
    // Its mesh: the stored rectangle as two triangles, positions in world units from the pivot.
    std::vector<Vector2> vertices() const;
    std::vector<Vector2> uv() const;
    std::vector<uint16_t> triangles() const;
    // The tag of the atlas the sprite was packed into; empty for a loose sprite.
    const std::string& atlasTag() const { return m_atlasTag; }
    void setAtlasTag(std::string tag) { m_atlasTag = std::move(tag); }

private:
    Ref<Texture2D> m_texture;
    Rect m_rect, m_textureRect;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
    Vector4 m_border, m_padding;
    std::string m_atlasTag;
};

// UV rectangles, padding and minimum size of sprites (UV vectors are xMin, yMin, xMax, yMax).
struct SpriteUtility {
    // The stored pixels' rectangle in texture coordinates.
    static Vector4 GetOuterUV(const Sprite* sprite);
    // The same inside the borders.
    static Vector4 GetInnerUV(const Sprite* sprite);
    static Vector4 GetPadding(const Sprite* sprite);
    // The borders' sum on each axis.
    static Vector2 GetMinSize(const Sprite* sprite);
};

// Sprites packed into one texture page; the atlas's tag is its name.
class SpriteAtlas : public Object {
public:
    explicit SpriteAtlas(std::string name);
    const std::string& tag() const { return name(); }
    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    // The sprite of that name, or null.
    Sprite* GetSprite(std::string_view name) const;
    std::vector<Sprite*> GetSprites() const;
    bool CanBindTo(const Sprite* sprite) const;
    Texture2D* texture() const { return m_texture.get(); }

    void AddSprite(Sprite* sprite);
    void setTexture(Texture2D* texture) { m_texture = Ref<Texture2D>(texture); }

private:
    std::vector<Ref<Sprite>> m_sprites;
    Ref<Texture2D> m_texture;
};

// The engine's atlas requests: raised when a sprite refers to an atlas that is not bound yet. Handlers
// receive the tag and a callback that binds the atlas they found.
class SpriteAtlasRequests {
public:
    using BindAction = std::function<void(SpriteAtlas*)>;
    using Handler = std::function<void(const std::string& tag, const BindAction& bind)>;
    static int AddAtlasRequestedHandler(Handler handler);
    static void RemoveAtlasRequestedHandler(int token);
    // Raises the request (when the tag is not bound) and returns the bound atlas, or null.
    static SpriteAtlas* RequestAtlas(const std::string& tag);
    static SpriteAtlas* GetBoundAtlas(const std::string& tag);
    // Forgets the bound atlases (the handlers stay).
    static void ClearBound();
};

// An object template: a JSON object description as in scene files ("name", "active", "components",
// "children", ...). Instantiate builds a new hierarchy from it.
class Prefab : public Object {
public:
    Prefab(std::string name, nlohmann::json description);
    const nlohmann::json& description() const { return m_description; }
    // A new hierarchy in the active scene, under `parent` when given (its local pose as described).
    // Components wake once the whole tree exists, in depth-first order.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // Checks that a description is an object whose children nest at most `maxDepth` levels.
    static bool Validate(const nlohmann::json& description, std::string& error, int maxDepth = 64);

private:
    nlohmann::json m_description;
};

// A scene description stored in a package; loading the package makes the scene loadable by its name.
class PackagedScene : public Object {
public:
    PackagedScene(std::string name, nlohmann::json description);
    const nlohmann::json& description() const { return m_description; }

private:
    nlohmann::json m_description;
};

// The manifest of a module: every package and the packages each one depends on.
//   { "packages": [ { "name": "startup/ui.pkg", "dependencies": ["startup/common.pkg"] }, ... ] }
class PackageManifest : public Object {
public:
    struct Package {
        std::string name;
        std::vector<std::string> dependencies; // direct ones, in order
    };
    PackageManifest(std::string name, std::vector<Package> packages);
    // Reads the JSON form; false with a reason when malformed.
    static bool Parse(std::span<const uint8_t> bytes, std::vector<Package>& packages, std::string& error);
    static std::vector<uint8_t> Serialize(const std::vector<Package>& packages);

    std::vector<std::string> GetAllPackages() const;
    std::vector<std::string> GetDirectDependencies(std::string_view package) const;
    // Every package reached through dependencies, depth first in listed order, each once (cycles are cut).
    std::vector<std::string> GetAllDependencies(std::string_view package) const;

private:
    std::vector<Package> m_packages;
};

} // namespace engine
