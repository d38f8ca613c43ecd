#pragma once
// Materials: a shader and the values of its properties, by name or id. A property the material has not
// set reads as the shader's declared default; has-property answers from the shader's declared list.
// Property blocks carry per-renderer values drawn over a material's.
#include "platform/engine/render/property_sheet.h"
#include "platform/engine/render/shader.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

class Material : public Object {
public:
    // A material of the shader (null gives a material without properties, as with a missing shader).
    explicit Material(Shader* shader);
    // A copy: shader, render queue, keywords and every property value; the same name.
    Material(const Material& source);

    // Engine-owned materials (destroyed with Object::Destroy or with the engine).
    static Material* Create(Shader* shader);
    static Material* Create(const Material& source);

    // The shader; one named by a material asset that was not loaded yet is looked up again on use.
    Shader* shader() const;
    // Keeps the values already set; properties of the new shader not set read as its defaults.
    void setShader(Shader* shader);
    // A shader by name, found now or on a later use (material assets name their shader).
    void setShaderName(std::string name);

    // The render queue: the material's own when set (>= 0), else the shader's (2000 without a shader).
    int renderQueue() const;
    // -1 returns to the shader's queue; other values clamp to 0..5000.
    void setRenderQueue(int queue);
    int rawRenderQueue() const { return m_renderQueue; }

    int passCount() const { return shader() ? shader()->passCount() : 0; }
    // A tag of the shader; `defaultValue` when it has none.
    std::string GetTag(std::string_view tag, bool searchFallbacks, std::string_view defaultValue = {}) const;

    // "_Color" and "_MainTex" with its offset and scale.
    Color color() const { return GetColor(kColorId()); }
    void setColor(const Color& c) { SetColor(kColorId(), c); }
    Texture* mainTexture() const { return GetTexture(kMainTexId()); }
    void setMainTexture(Texture* t) { SetTexture(kMainTexId(), t); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexId()); }
    void setMainTextureOffset(const Vector2& v) { SetTextureOffset(kMainTexId(), v); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTexId()); }
    void setMainTextureScale(const Vector2& v) { SetTextureScale(kMainTexId(), v); }

    // Declared by the shader.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    void SetFloat(int id, float v) { m_values.Set(id, v); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    // Int properties are floats (GetInt truncates).
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
    void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
    int GetInt(int id) const { return Mathf::SaturateToInt(GetFloat(id)); }
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    void SetInteger(int id, int v) { m_values.Set(id, v); }
    void SetInteger(std::string_view name, int v) { SetInteger(Shader::PropertyToID(name), v); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(Shader::PropertyToID(name)); }
    void SetColor(int id, const Color& c) { m_values.Set(id, static_cast<Vector4>(c)); }
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    Color GetColor(int id) const { return Color::FromVector4(GetVector(id)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetVector(int id, const Vector4& v) { m_values.Set(id, v); }
    void SetVector(std::string_view name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetMatrix(int id, const Matrix4x4& m) { m_values.Set(id, m); }
    void SetMatrix(std::string_view name, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(name), m); }
    Matrix4x4 GetMatrix(int id) const;
    Matrix4x4 GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }
    // Null when unset (the shader's default texture is not an object).
    void SetTexture(int id, Texture* t);
    void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
    Texture* GetTexture(int id) const;
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    bool HasTexture(int id) const;
    // A texture property's offset and scale (the "<name>_ST" vector: scale x, y, offset x, y).
    void SetTextureOffset(int id, const Vector2& offset);
    void SetTextureOffset(std::string_view name, const Vector2& o) { SetTextureOffset(Shader::PropertyToID(name), o); }
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyToID(name)); }
    void SetTextureScale(int id, const Vector2& scale);
    void SetTextureScale(std::string_view name, const Vector2& s) { SetTextureScale(Shader::PropertyToID(name), s); }
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureScale(std::string_view name) const { return GetTextureScale(Shader::PropertyToID(name)); }
    // The texture property's scale and offset as one vector.
    Vector4 GetTextureST(int id) const;

    void SetFloatArray(int id, std::vector<float> values) { m_values.Set(id, std::move(values)); }
    void SetFloatArray(std::string_view name, std::vector<float> v) { SetFloatArray(Shader::PropertyToID(name), std::move(v)); }
    std::vector<float> GetFloatArray(int id) const;
    std::vector<float> GetFloatArray(std::string_view name) const { return GetFloatArray(Shader::PropertyToID(name)); }
    void SetVectorArray(int id, std::vector<Vector4> values) { m_values.Set(id, std::move(values)); }
    void SetVectorArray(std::string_view name, std::vector<Vector4> v) { SetVectorArray(Shader::PropertyToID(name), std::move(v)); }
    std::vector<Vector4> GetVectorArray(int id) const;
    std::vector<Vector4> GetVectorArray(std::string_view name) const { return GetVectorArray(Shader::PropertyToID(name)); }
    void SetColorArray(int id, const std::vector<Color>& values);
    void SetColorArray(std::string_view name, const std::vector<Color>& v) { SetColorArray(Shader::PropertyToID(name), v); }
    std::vector<Color> GetColorArray(int id) const;
    std::vector<Color> GetColorArray(std::string_view name) const { return GetColorArray(Shader::PropertyToID(name)); }

    // Takes every property value and the keywords of `other` (the shader and queue stay).
    void CopyPropertiesFromMaterial(const Material& other);

    void EnableKeyword(std::string_view keyword) { m_keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> shaderKeywords() const { return {m_keywords.begin(), m_keywords.end()}; }
    void setShaderKeywords(const std::vector<std::string>& keywords) { m_keywords = {keywords.begin(), keywords.end()}; }

    // Names of the shader's texture properties, in declared order.
    std::vector<std::string> GetTexturePropertyNames() const;

    // The values the material has set (without defaults).
    const PropertySheet& values() const { return m_values; }

    static int kColorId();
    static int kMainTexId();

private:
    const ShaderPropertyDesc* declared(int id) const;

    mutable Ref<Shader> m_shader;
    std::string m_shaderName; // set while the named shader is not found yet
    int m_renderQueue = -1;
    PropertySheet m_values;
    std::set<std::string, std::less<>> m_keywords;
};

// Per-renderer values drawn over the material's: set, get, clear.
class MaterialPropertyBlock {
public:
    bool isEmpty() const { return m_values.empty(); }
    void Clear() { m_values.Clear(); }

    void SetFloat(int id, float v) { m_values.Set(id, v); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
    void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
    int GetInt(int id) const { return Mathf::SaturateToInt(GetFloat(id)); }
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    void SetColor(int id, const Color& c) { m_values.Set(id, static_cast<Vector4>(c)); }
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    Color GetColor(int id) const { return Color::FromVector4(GetVector(id)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetVector(int id, const Vector4& v) { m_values.Set(id, v); }
    void SetVector(std::string_view name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetMatrix(int id, const Matrix4x4& m) { m_values.Set(id, m); }
    void SetMatrix(std::string_view name, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(name), m); }
    Matrix4x4 GetMatrix(int id) const;
    Matrix4x4 GetMatrix(std::string_view name) const { return GetMatrix(Shader::PropertyToID(name)); }
    void SetTexture(int id, Texture* t);
    void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
    Texture* GetTexture(int id) const;
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    void SetFloatArray(int id, std::vector<float> v) { m_values.Set(id, std::move(v)); }
    void SetFloatArray(std::string_view name, std::vector<float> v) { SetFloatArray(Shader::PropertyToID(name), std::move(v)); }
    std::vector<float> GetFloatArray(int id) const;
    std::vector<float> GetFloatArray(std::string_view name) const { return GetFloatArray(Shader::PropertyToID(name)); }
    void SetVectorArray(int id, std::vector<Vector4> v) { m_values.Set(id, std::move(v)); }
    void SetVectorArray(std::string_view name, std::vector<Vector4> v) { SetVectorArray(Shader::PropertyToID(name), std::move(v)); }
    std::vector<Vector4> GetVectorArray(int id) const;
    std::vector<Vector4> GetVectorArray(std::string_view name) const { return GetVectorArray(Shader::PropertyToID(name)); }

    // Whether the block sets the property (of any kind).
    bool HasProperty(std::string_view name) const { return m_values.Has(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return m_values.Has(id); }
    bool HasFloat(std::string_view name) const { return m_values.Has(Shader::PropertyToID(name), PropertyKind::Float); }
    bool HasColor(std::string_view name) const { return HasVector(name); }
    bool HasVector(std::string_view name) const { return m_values.Has(Shader::PropertyToID(name), PropertyKind::Vector); }
    bool HasTexture(std::string_view name) const { return m_values.Has(Shader::PropertyToID(name), PropertyKind::Texture); }

    const PropertySheet& values() const { return m_values; }
    PropertySheet& values() { return m_values; }

private:
    PropertySheet m_values;
};

// The value a renderer draws with: its block over its material, then the shader's default, then the
// global value.
float EffectiveFloat(const Material* material, const MaterialPropertyBlock* block, int id);
Vector4 EffectiveVector(const Material* material, const MaterialPropertyBlock* block, int id);
Texture* EffectiveTexture(const Material* material, const MaterialPropertyBlock* block, int id);

} // namespace engine
