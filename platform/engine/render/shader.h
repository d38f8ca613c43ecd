#pragma once
// Shaders by name: the properties each declares (kind and default), its tags, pass count and render queue,
// and how the software rasteriser draws with it. Content adds shaders (shader assets); the engine has a few
// built-in ones. Property names map to process-wide ids; global values apply to every material.
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

enum class ShaderPropertyType : int { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };

// How the rasteriser combines a shader's output with the target.
enum class ShaderBlend : int {
    Opaque = 0,   // replaces, depth-written
    Alpha = 1,    // source alpha over the target
    Additive = 2, // source colour times its alpha added
};

// Which faces are left out; front faces wind clockwise on screen.
enum class CullMode : int { Off = 0, Front = 1, Back = 2 };

struct ShaderPropertyDesc {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;       // colour or vector; x holds a float, range or int default
    std::string defaultTexture; // texture properties: "white", "black", "gray", "bump" or empty
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
};

struct ShaderDescription {
    std::string name;
    std::vector<ShaderPropertyDesc> properties;
    std::map<std::string, std::string, std::less<>> tags;
    int passCount = 1;
    int renderQueue = 2000;
    // How the rasteriser draws it; none for a shader it has no drawing for (drawn as texture x colour).
    std::optional<ShaderBlend> blend;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Back;

    // Reads the JSON form of a shader asset; false with a reason when malformed:
    //   { "name": "Custom/Fish", "renderQueue": 2000, "passCount": 1, "blend": "Alpha",
    //     "zWrite": true, "zTest": true, "cull": "Back", "tags": { "RenderType": "Opaque" },
    //     "properties": [ { "name": "_Color", "type": "Color", "default": [1, 1, 1, 1] },
    //                     { "name": "_MainTex", "type": "Texture", "default": "white" },
    //                     { "name": "_Alpha", "type": "Range", "default": 1, "range": [0, 1] } ] }
    static bool FromJson(const nlohmann::json& json, ShaderDescription& out, std::string& error);
    static bool Parse(std::string_view text, ShaderDescription& out, std::string& error);
};

class Shader : public Object {
public:
    explicit Shader(ShaderDescription description);

    // The shader registered under the name (content first, then the built-in ones), or null.
    static Shader* Find(std::string_view name);
    // Makes an engine-owned shader from the description and registers it under its name, replacing an
    // earlier one of the same name for later lookups.
    static Shader* Register(ShaderDescription description);
    // Names of the built-in shaders ("UI/Default", "Unlit/Texture", ...).
    static std::vector<std::string> BuiltInNames();

    // The process-wide id of a property name; the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    // The name of an id given by PropertyToID (empty for an unknown id).
    static const std::string& IDToName(int id);

    // Global values: a material that does not set the property reads them.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(int id, float value);
    static float GetGlobalFloat(std::string_view name);
    static float GetGlobalFloat(int id);
    static void SetGlobalInt(std::string_view name, int value) { SetGlobalFloat(name, static_cast<float>(value)); }
    static int GetGlobalInt(std::string_view name);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static void SetGlobalVector(int id, const Vector4& value);
    static Vector4 GetGlobalVector(std::string_view name);
    static Vector4 GetGlobalVector(int id);
    static void SetGlobalColor(std::string_view name, const Color& value);
    static Color GetGlobalColor(std::string_view name);
    static void SetGlobalTexture(std::string_view name, Texture* value);
    static void SetGlobalTexture(int id, Texture* value);
    static Texture* GetGlobalTexture(std::string_view name);
    static Texture* GetGlobalTexture(int id);
    static bool HasGlobalFloat(int id);
    static bool HasGlobalVector(int id);

    const ShaderDescription& description() const { return m_desc; }
    int passCount() const { return m_desc.passCount; }
    int renderQueue() const { return m_desc.renderQueue; }
    bool isSupported() const { return true; }
    // Whether the rasteriser has a drawing for it (the rest draw as texture x vertex colour).
    bool hasDrawing() const { return m_desc.blend.has_value(); }
    ShaderBlend blend() const { return m_desc.blend.value_or(ShaderBlend::Alpha); }

    int GetPropertyCount() const { return static_cast<int>(m_desc.properties.size()); }
    // The index of a declared property, or -1.
    int FindPropertyIndex(std::string_view name) const;
    // Declared property by index; throws std::out_of_range outside 0..count-1.
    const std::string& GetPropertyName(int index) const;
    ShaderPropertyType GetPropertyType(int index) const;
    // The id of the declared property at `index` (0 outside the list).
    int PropertyIdAt(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_ids.size()) ? m_ids[static_cast<size_t>(index)] : 0;
    }
    // The declared property of that id, or null.
    const ShaderPropertyDesc* FindProperty(int id) const;
    // A tag's value, or empty when the shader has no such tag.
    std::string FindTag(std::string_view tag) const;

private:
    ShaderDescription m_desc;
    std::vector<int> m_ids; // property ids, index-aligned with m_desc.properties
};

// "Color", "Vector", "Float", "Range", "Texture", "Int".
const char* ShaderPropertyTypeName(ShaderPropertyType type);

} // namespace engine
