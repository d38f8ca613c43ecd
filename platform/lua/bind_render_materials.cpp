// Shaders, materials and property blocks under CS.Engine.
#include "platform/engine/render/material.h"
#include "platform/engine/texture.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

namespace lua::renderbind {

using namespace engine;
using enginebind::Int;

namespace {

// Setters and getters by id (an integer) or by name; the id forms come first, as a name may be a number.
template <class T>
void bindValues(lua::Class<T>& c)
{
    // Shared by Material and MaterialPropertyBlock, so T must offer each of these calls both with
    // an integer id and with a name; a missing one fails to compile when the template is used.
    // Lambdas stand in for member pointers because the address of an overloaded member is
    // ambiguous without a cast. The array setters take their vector by value and move it on, which
    // spares a second copy. Keep the id form ahead of the name form when adding a pair: otherwise
    // a call such as SetFloat(12, 0.5) could be taken as a property named "12".
    c.Method("SetFloat", [](T& m, Int id, float v) { m.SetFloat(id.v, v); })
        .Method("SetFloat", [](T& m, const std::string& n, float v) { m.SetFloat(n, v); })
        .Method("GetFloat", [](T& m, Int id) { return m.GetFloat(id.v); })
        .Method("GetFloat", [](T& m, const std::string& n) { return m.GetFloat(n); })
        .Method("SetInt", [](T& m, Int id, int v) { m.SetInt(id.v, v); })
        .Method("SetInt", [](T& m, const std::string& n, int v) { m.SetInt(n, v); })
        .Method("GetInt", [](T& m, Int id) { return m.GetInt(id.v); })
        .Method("GetInt", [](T& m, const std::string& n) { return m.GetInt(n); })
        .Method("SetColor", [](T& m, Int id, const Color& v) { m.SetColor(id.v, v); })
        .Method("SetColor", [](T& m, const std::string& n, const Color& v) { m.SetColor(n, v); })
        .Method("GetColor", [](T& m, Int id) { return m.GetColor(id.v); })
        .Method("GetColor", [](T& m, const std::string& n) { return m.GetColor(n); })
        .Method("SetVector", [](T& m, Int id, const Vector4& v) { m.SetVector(id.v, v); })
        .Method("SetVector", [](T& m, const std::string& n, const Vector4& v) { m.SetVector(n, v); })
        .Method("GetVector", [](T& m, Int id) { return m.GetVector(id.v); })
        .Method("GetVector", [](T& m, const std::string& n) { return m.GetVector(n); })
        .Method("SetMatrix", [](T& m, Int id, const Matrix4x4& v) { m.SetMatrix(id.v, v); })
        .Method("SetMatrix", [](T& m, const std::string& n, const Matrix4x4& v) { m.SetMatrix(n, v); })
        .Method("GetMatrix", [](T& m, Int id) { return m.GetMatrix(id.v); })
        .Method("GetMatrix", [](T& m, const std::string& n) { return m.GetMatrix(n); })
        .Method("SetTexture", [](T& m, Int id, Texture* v) { m.SetTexture(id.v, v); })
        .Method("SetTexture", [](T& m, const std::string& n, Texture* v) { m.SetTexture(n, v); })
        .Method("GetTexture", [](T& m, Int id) { return m.GetTexture(id.v); })
        .Method("GetTexture", [](T& m, const std::string& n) { return m.GetTexture(n); })
        .Method("SetFloatArray", [](T& m, Int id, std::vector<float> v) { m.SetFloatArray(id.v, std::move(v)); })
        .Method("SetFloatArray", [](T& m, const std::string& n, std::vector<float> v) { m.SetFloatArray(n, std::move(v)); })
        .Method("GetFloatArray", [](T& m, Int id) { return m.GetFloatArray(id.v); })
        .Method("GetFloatArray", [](T& m, const std::string& n) { return m.GetFloatArray(n); })
        .Method("SetVectorArray", [](T& m, Int id, std::vector<Vector4> v) { m.SetVectorArray(id.v, std::move(v)); })
        .Method("SetVectorArray", [](T& m, const std::string& n, std::vector<Vector4> v) { m.SetVectorArray(n, std::move(v)); })
        .Method("GetVectorArray", [](T& m, Int id) { return m.GetVectorArray(id.v); })
        .Method("GetVectorArray", [](T& m, const std::string& n) { return m.GetVectorArray(n); });
}

// Backs the Material factory that takes a shader. The pointer comes from a script argument, so it
// is tested before Create is called, and the exception text tells the script author which argument
// was at fault. The result is passed on as the raw pointer from Create, and nothing here deletes
// it.
Material* newMaterial(Shader* shader)
{
    if (!shader) throw std::invalid_argument("Material: the shader is null");
    return Material::Create(shader);
}

Material* copyMaterial(Material* source)
{
    // This test has to come before the next step, which dereferences the pointer to reach the
    // Create overload that takes a material by reference.
    if (!source) throw std::invalid_argument("Material: the source material is null");
    return Material::Create(*source);
}

} // namespace

// The Material and MaterialPropertyBlock classes are held in named variables rather than one long
// chain, because bindValues needs the class object to add the shared setters and getters to it.
void RegisterMaterials()
{
    // Each name is paired by hand with its enumerator, so a new property type needs its own entry
    // here before scripts can refer to it by name. Shader's GetPropertyType is the call below that
    // deals in property types.
    lua::Enum<ShaderPropertyType>("Engine.Rendering.ShaderPropertyType",
                                  {{"Color", ShaderPropertyType::Color},
                                   {"Vector", ShaderPropertyType::Vector},
                                   {"Float", ShaderPropertyType::Float},
                                   {"Range", ShaderPropertyType::Range},
                                   {"Texture", ShaderPropertyType::Texture},
                                   {"Int", ShaderPropertyType::Int}});

    // Global values are static calls, and a script can fetch an id once with PropertyToID and pass
    // it to the forms that take an Int. Float, vector and texture globals have both forms, with
    // the id form first as in bindValues; int and colour globals have the name form only, so an id
    // has no overload of its own there. Properties given a single accessor, such as passCount,
    // have no setter and can only be read.
    lua::Class<Shader>("Engine.Shader")
        .Base<Object>()
        .Static("Find", [](const std::string& name) { return Shader::Find(name); })
        .Static("PropertyToID", [](const std::string& name) { return Shader::PropertyToID(name); })
        .Static("SetGlobalFloat", [](Int id, float v) { Shader::SetGlobalFloat(id.v, v); })
        .Static("SetGlobalFloat", [](const std::string& n, float v) { Shader::SetGlobalFloat(n, v); })
        .Static("GetGlobalFloat", [](Int id) { return Shader::GetGlobalFloat(id.v); })
        .Static("GetGlobalFloat", [](const std::string& n) { return Shader::GetGlobalFloat(n); })
        .Static("SetGlobalInt", [](const std::string& n, int v) { Shader::SetGlobalInt(n, v); })
        .Static("GetGlobalInt", [](const std::string& n) { return Shader::GetGlobalInt(n); })
        .Static("SetGlobalVector", [](Int id, const Vector4& v) { Shader::SetGlobalVector(id.v, v); })
        .Static("SetGlobalVector", [](const std::string& n, const Vector4& v) { Shader::SetGlobalVector(n, v); })
        .Static("GetGlobalVector", [](Int id) { return Shader::GetGlobalVector(id.v); })
        .Static("GetGlobalVector", [](const std::string& n) { return Shader::GetGlobalVector(n); })
        .Static("SetGlobalColor", [](const std::string& n, const Color& v) { Shader::SetGlobalColor(n, v); })
        .Static("GetGlobalColor", [](const std::string& n) { return Shader::GetGlobalColor(n); })
        .Static("SetGlobalTexture", [](Int id, Texture* t) { Shader::SetGlobalTexture(id.v, t); })
        .Static("SetGlobalTexture", [](const std::string& n, Texture* t) { Shader::SetGlobalTexture(n, t); })
        .Static("GetGlobalTexture", [](Int id) { return Shader::GetGlobalTexture(id.v); })
        .Static("GetGlobalTexture", [](const std::string& n) { return Shader::GetGlobalTexture(n); })
        .Property("renderQueue", &Shader::renderQueue)
        .Property("passCount", &Shader::passCount)
        .Property("isSupported", &Shader::isSupported)
        .Method("GetPropertyCount", &Shader::GetPropertyCount)
        .Method("FindPropertyIndex", [](Shader& s, const std::string& n) { return s.FindPropertyIndex(n); })
        .Method("GetPropertyName", [](Shader& s, int i) { return s.GetPropertyName(i); })
        .Method("GetPropertyType", &Shader::GetPropertyType);

    lua::Class<Material> material("Engine.Material");
    // The type of the argument picks the factory: a Shader leads to newMaterial and a Material to
    // copyMaterial, and both reject null. Properties with two accessors can be read and written,
    // while passCount has a getter only. Texture offset and scale, with HasProperty, accept an id
    // or a name; keywords, tags and colour arrays go by name alone. CopyPropertiesFromMaterial
    // takes the other material by reference, so its body has no null case to handle.
    material.Base<Object>()
        .Factory([](Shader* s) { return newMaterial(s); })
        .Factory([](Material* m) { return copyMaterial(m); })
        .Property("shader", &Material::shader, &Material::setShader)
        .Property("renderQueue", &Material::renderQueue, &Material::setRenderQueue)
        .Property("color", &Material::color, &Material::setColor)
        .Property("mainTexture", &Material::mainTexture, &Material::setMainTexture)
        .Property("mainTextureOffset", &Material::mainTextureOffset, &Material::setMainTextureOffset)
        .Property("mainTextureScale", &Material::mainTextureScale, &Material::setMainTextureScale)
        .Property("passCount", &Material::passCount)
        .Property("shaderKeywords", &Material::shaderKeywords, &Material::setShaderKeywords)
        .Method("HasProperty", [](Material& m, Int id) { return m.HasProperty(id.v); })
        .Method("HasProperty", [](Material& m, const std::string& n) { return m.HasProperty(n); })
        .Method("SetTextureOffset", [](Material& m, Int id, const Vector2& v) { m.SetTextureOffset(id.v, v); })
        .Method("SetTextureOffset", [](Material& m, const std::string& n, const Vector2& v) { m.SetTextureOffset(n, v); })
        .Method("GetTextureOffset", [](Material& m, Int id) { return m.GetTextureOffset(id.v); })
        .Method("GetTextureOffset", [](Material& m, const std::string& n) { return m.GetTextureOffset(n); })
        .Method("SetTextureScale", [](Material& m, Int id, const Vector2& v) { m.SetTextureScale(id.v, v); })
        .Method("SetTextureScale", [](Material& m, const std::string& n, const Vector2& v) { m.SetTextureScale(n, v); })
        .Method("GetTextureScale", [](Material& m, Int id) { return m.GetTextureScale(id.v); })
        .Method("GetTextureScale", [](Material& m, const std::string& n) { return m.GetTextureScale(n); })
        .Method("SetColorArray", [](Material& m, const std::string& n, const std::vector<Color>& v) { m.SetColorArray(n, v); })
        .Method("GetColorArray", [](Material& m, const std::string& n) { return m.GetColorArray(n); })
        .Method("CopyPropertiesFromMaterial", [](Material& m, Material& other) { m.CopyPropertiesFromMaterial(other); })
        .Method("EnableKeyword", [](Material& m, const std::string& k) { m.EnableKeyword(k); })
        .Method("DisableKeyword", [](Material& m, const std::string& k) { m.DisableKeyword(k); })
        .Method("IsKeywordEnabled", [](Material& m, const std::string& k) { return m.IsKeywordEnabled(k); })
        .Method("GetTag", [](Material& m, const std::string& tag, bool fallbacks) { return m.GetTag(tag, fallbacks); })
        .Method("GetTag", [](Material& m, const std::string& tag, bool fallbacks, const std::string& def) {
            // The caller's own default is passed through here, whereas the shorter overload leaves
            // the choice of default to Material::GetTag.
            return m.GetTag(tag, fallbacks, def);
        })
        .Method("GetTexturePropertyNames", &Material::GetTexturePropertyNames);
    // Adds the shared accessors to the class built above. None of their names appear in the chain,
    // so no overload set is split between the two places and the id-first order inside bindValues
    // holds.
    bindValues(material);

    lua::Class<MaterialPropertyBlock> block("Engine.MaterialPropertyBlock");
    // Built with no arguments, so unlike Material it needs no factory and no null check. It is
    // also registered without Object as its base. HasProperty takes an id or a name, while the
    // checks for one kind of value, such as HasFloat, take a name only.
    block.Constructor<>()
        .Property("isEmpty", &MaterialPropertyBlock::isEmpty)
        .Method("Clear", &MaterialPropertyBlock::Clear)
        .Method("HasProperty", [](MaterialPropertyBlock& b, Int id) { return b.HasProperty(id.v); })
        .Method("HasProperty", [](MaterialPropertyBlock& b, const std::string& n) { return b.HasProperty(n); })
        .Method("HasFloat", [](MaterialPropertyBlock& b, const std::string& n) { return b.HasFloat(n); })
        .Method("HasColor", [](MaterialPropertyBlock& b, const std::string& n) { return b.HasColor(n); })
        .Method("HasVector", [](MaterialPropertyBlock& b, const std::string& n) { return b.HasVector(n); })
        .Method("HasTexture", [](MaterialPropertyBlock& b, const std::string& n) { return b.HasTexture(n); });
    // The same template serves the block, so a setter or getter added to bindValues shows up on
    // both classes, and both C++ types must support it.
    bindValues(block);
}

} // namespace lua::renderbind
