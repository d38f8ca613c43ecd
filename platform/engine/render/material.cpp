/*
 * Stores a material's property values and resolves what a read returns when a value is missing.
 * Material getters look in the material's own sheet first, and scalars and vectors then fall back
 * to the default declared by the shader. MaterialPropertyBlock has no shader, so its getters fall
 * back to plain constants. The Effective functions layer the two, with the global shader values
 * last. The shader itself may be known only by name, so code here reaches it through shader(),
 * which retries the lookup.
 */
#include "platform/engine/render/material.h"

#include "platform/engine/core.h"
#include "platform/engine/texture.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// The "<name>_ST" id of a texture property id (main thread; remembered per id).
int stId(int textureId)
{
    static std::unordered_map<int, int> ids;
    auto it = ids.find(textureId);
    if (it != ids.end()) return it->second;
    // For "_MainTex" this is the id of "_MainTex_ST"; the map saves building that string on each
    // later call.
    const int id = Shader::PropertyToID(Shader::IDToName(textureId) + "_ST");
    ids.emplace(textureId, id);
    return id;
}

// Scale 1, 1 and offset 0, 0, which leaves texture coordinates unchanged.
constexpr Vector4 kDefaultST{1, 1, 0, 0};

Material* own(std::unique_ptr<Material> m)
{
    // The raw pointer is taken first because m is empty once it has been moved into the engine,
    // which then owns the material.
    Material* raw = m.get();
    EngineCore::get().Register(std::move(m));
    return raw;
}

} // namespace

int Material::kColorId()
{
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::kMainTexId()
{
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

Material::Material(Shader* shader)
    : Object(shader ? shader->name() : std::string()), m_shader(shader)
{
}

// The shader name is copied as well, so a copy made before the named shader is found can still
// find it later.
Material::Material(const Material& source)
    : Object(source), m_shader(source.m_shader), m_shaderName(source.m_shaderName), m_renderQueue(source.m_renderQueue),
      m_values(source.m_values), m_keywords(source.m_keywords)
{
}

// Returns the held shader, or searches by name and remembers a hit; m_shader is mutable for that
// reason. A miss is not remembered, so each call searches again. The name stays after a hit, so
// the lookup can be repeated if the reference becomes null.
Shader* Material::shader() const
{
    if (Shader* s = m_shader.get()) return s;
    if (m_shaderName.empty()) return nullptr;
    Shader* found = Shader::Find(m_shaderName);
    if (found) m_shader = Ref<Shader>(found);
    return found;
}

void Material::setShader(Shader* shader)
{
    m_shader = Ref<Shader>(shader);
    // Without this, setShader(nullptr) would not last: shader() would bring the previously named
    // shader back.
    m_shaderName.clear();
}

void Material::setShaderName(std::string name)
{
    m_shaderName = std::move(name);
    m_shader = Ref<Shader>(Shader::Find(m_shaderName));
}

Material* Material::Create(Shader* shader) { return own(std::make_unique<Material>(shader)); }
Material* Material::Create(const Material& source) { return own(std::make_unique<Material>(source)); }

int Material::renderQueue() const
{
    if (m_renderQueue >= 0) return m_renderQueue;
    return shader() ? shader()->renderQueue() : 2000;
}

// Any negative value becomes -1, the "not set" mark renderQueue() tests for; 0 is a real queue,
// and 6000 is stored as 5000.
void Material::setRenderQueue(int queue) { m_renderQueue = queue < 0 ? -1 : std::min(queue, 5000); }

std::string Material::GetTag(std::string_view tag, bool, std::string_view defaultValue) const
{
    if (const Shader* s = shader()) {
        std::string v = s->FindTag(tag);
        // An empty tag value counts as absent and gives the caller's default.
        if (!v.empty()) return v;
    }
    return std::string(defaultValue);
}

// Null means either that there is no shader or that the shader does not declare the id; callers
// treat both alike.
const ShaderPropertyDesc* Material::declared(int id) const
{
    const Shader* s = shader();
    return s ? s->FindProperty(id) : nullptr;
}

bool Material::HasProperty(int id) const { return declared(id) != nullptr; }

float Material::GetFloat(int id) const
{
    if (const float* f = m_values.GetFloat(id)) return *f;
    // A value stored with SetInteger(id, 7) therefore reads as 7.0 here.
    if (const int* i = m_values.GetInteger(id)) return static_cast<float>(*i);
    if (const ShaderPropertyDesc* d = declared(id)) return d->defaultValue.x;
    return 0.0f;
}

int Material::GetInteger(int id) const
{
    if (const int* i = m_values.GetInteger(id)) return *i;
    // With no stored integer, this takes GetFloat's whole fallback chain, declared default
    // included.
    return Mathf::SaturateToInt(GetFloat(id));
}

Vector4 Material::GetVector(int id) const
{
    if (const Vector4* v = m_values.GetVector(id)) return *v;
    if (const ShaderPropertyDesc* d = declared(id)) return d->defaultValue;
    return {};
}

// Unlike floats and vectors, matrices do not consult the shader's declared properties; an unset
// one is the identity.
Matrix4x4 Material::GetMatrix(int id) const
{
    if (const Matrix4x4* m = m_values.GetMatrix(id)) return *m;
    return Matrix4x4::identity();
}

void Material::SetTexture(int id, Texture* t) { m_values.Set(id, Ref<Texture>(t)); }

Texture* Material::GetTexture(int id) const
{
    Texture* t = nullptr;
    m_values.GetTexture(id, t);
    return t;
}

bool Material::HasTexture(int id) const { return GetTexture(id) != nullptr; }

Vector4 Material::GetTextureST(int id) const
{
    const Vector4* st = m_values.GetVector(stId(id));
    return st ? *st : kDefaultST;
}

// Reads the whole vector, changes only the offset half and writes it back, so the scale survives.
// On an untouched texture, offset (0.5, 0) stores (1, 1, 0.5, 0).
void Material::SetTextureOffset(int id, const Vector2& offset)
{
    Vector4 st = GetTextureST(id);
    st.z = offset.x;
    st.w = offset.y;
    m_values.Set(stId(id), st);
}

Vector2 Material::GetTextureOffset(int id) const
{
    const Vector4 st = GetTextureST(id);
    return {st.z, st.w};
}

void Material::SetTextureScale(int id, const Vector2& scale)
{
    Vector4 st = GetTextureST(id);
    st.x = scale.x;
    st.y = scale.y;
    m_values.Set(stId(id), st);
}

Vector2 Material::GetTextureScale(int id) const
{
    const Vector4 st = GetTextureST(id);
    return {st.x, st.y};
}

std::vector<float> Material::GetFloatArray(int id) const
{
    const auto* a = m_values.GetFloatArray(id);
    return a ? *a : std::vector<float>{};
}

std::vector<Vector4> Material::GetVectorArray(int id) const
{
    const auto* a = m_values.GetVectorArray(id);
    return a ? *a : std::vector<Vector4>{};
}

// Colours are stored as vectors, so SetColorArray and SetVectorArray write the same kind of entry
// and GetVectorArray reads either.
void Material::SetColorArray(int id, const std::vector<Color>& values)
{
    std::vector<Vector4> v;
    v.reserve(values.size());
    for (const Color& c : values) v.push_back(static_cast<Vector4>(c));
    m_values.Set(id, std::move(v));
}

std::vector<Color> Material::GetColorArray(int id) const
{
    std::vector<Color> out;
    for (const Vector4& v : GetVectorArray(id)) out.push_back(Color::FromVector4(v));
    return out;
}

// Replaces rather than merges: values and keywords that only this material had are lost.
void Material::CopyPropertiesFromMaterial(const Material& other)
{
    if (&other == this) return;
    m_values = other.m_values;
    m_keywords = other.m_keywords;
}

void Material::DisableKeyword(std::string_view keyword)
{
    // The set's std::less<> lets find() take a string_view without building a string; erasing by
    // iterator then needs no second lookup.
    if (auto it = m_keywords.find(keyword); it != m_keywords.end()) m_keywords.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return m_keywords.find(keyword) != m_keywords.end(); }

std::vector<std::string> Material::GetTexturePropertyNames() const
{
    std::vector<std::string> names;
    if (const Shader* s = shader())
        for (const auto& p : s->description().properties)
            if (p.type == ShaderPropertyType::Texture) names.push_back(p.name);
    return names;
}

// ---------------- MaterialPropertyBlock ----------------

float MaterialPropertyBlock::GetFloat(int id) const
{
    // Only a stored float counts here; Material::GetFloat would also accept a stored integer.
    if (const float* f = m_values.GetFloat(id)) return *f;
    return 0.0f;
}

Vector4 MaterialPropertyBlock::GetVector(int id) const
{
    if (const Vector4* v = m_values.GetVector(id)) return *v;
    return {};
}

Matrix4x4 MaterialPropertyBlock::GetMatrix(int id) const
{
    if (const Matrix4x4* m = m_values.GetMatrix(id)) return *m;
    return Matrix4x4::identity();
}

void MaterialPropertyBlock::SetTexture(int id, Texture* t) { m_values.Set(id, Ref<Texture>(t)); }

Texture* MaterialPropertyBlock::GetTexture(int id) const
{
    Texture* t = nullptr;
    m_values.GetTexture(id, t);
    return t;
}

std::vector<float> MaterialPropertyBlock::GetFloatArray(int id) const
{
    const auto* a = m_values.GetFloatArray(id);
    return a ? *a : std::vector<float>{};
}

std::vector<Vector4> MaterialPropertyBlock::GetVectorArray(int id) const
{
    const auto* a = m_values.GetVectorArray(id);
    return a ? *a : std::vector<Vector4>{};
}

// ---------------- effective values ----------------

float EffectiveFloat(const Material* material, const MaterialPropertyBlock* block, int id)
{
    if (block)
        if (const float* f = block->values().GetFloat(id)) return *f;
    if (material) {
        if (const float* f = material->values().GetFloat(id)) return *f;
        // No float is stored at this point, so GetFloat returns a stored integer or the declared
        // default. A declared property thus never reaches the global value.
        if (material->HasProperty(id)) return material->GetFloat(id);
    }
    return Shader::GetGlobalFloat(id);
}

// Same order as EffectiveFloat: block, material's own value, declared default, global.
Vector4 EffectiveVector(const Material* material, const MaterialPropertyBlock* block, int id)
{
    if (block)
        if (const Vector4* v = block->values().GetVector(id)) return *v;
    if (material) {
        if (const Vector4* v = material->values().GetVector(id)) return *v;
        if (material->HasProperty(id)) return material->GetVector(id);
    }
    return Shader::GetGlobalVector(id);
}

Texture* EffectiveTexture(const Material* material, const MaterialPropertyBlock* block, int id)
{
    Texture* t = nullptr;
    if (block && block->values().GetTexture(id, t)) return t;
    if (material && material->values().GetTexture(id, t)) return t;
    // A declared but unset texture stops here with null, so a global texture of the same id does
    // not show through.
    if (material && material->HasProperty(id)) return nullptr;
    return Shader::GetGlobalTexture(id);
}

} // namespace engine
