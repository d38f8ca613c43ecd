/*
 * Checks how shaders are registered and how a material finds the value of a property. Shaders are
 * parsed from JSON descriptions or built in, and materials made from them fall back to the
 * declared defaults for what they do not set. Property blocks and global values add a layer above
 * and a layer below, and the tests pin down which one wins. Registered shaders and global values
 * are engine-wide state, so several checks use an engine reset to show what survives it.
 */
#include "engine_fixture.h"

#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/texture.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace enginetest;

namespace {

class RenderMaterialTest : public EngineTest {
protected:
    // Registers a new shader under the same name on each call, and the newest is the one found by
    // name. The queue differs from the usual 2000, and the six properties cover each type, so the
    // tests can tell a declared value from a general fallback.
    Shader* fishShader()
    {
        ShaderDescription d;
        std::string error;
        EXPECT_TRUE(ShaderDescription::Parse(R"({
            "name": "Custom/Fish", "renderQueue": 2450, "passCount": 2,
            "tags": { "RenderType": "Opaque" },
            "properties": [
                { "name": "_Color", "type": "Color", "default": [1, 0.5, 0.25, 1] },
                { "name": "_MainTex", "type": "Texture" },
                { "name": "_Hit", "type": "Range", "default": 0, "range": [0, 1] },
                { "name": "_Alpha", "type": "Float", "default": 0.75 },
                { "name": "_Steps", "type": "Int", "default": 3 },
                { "name": "_Dir", "type": "Vector", "default": [0, 1, 0] } ] })",
                                                d, error))
            << error;
        return Shader::Register(std::move(d));
    }
};

} // namespace

TEST_F(RenderMaterialTest, ShadersAreFoundByNameAndUnknownNamesAnswerNone)
{
    Shader* fish = fishShader();
    EXPECT_EQ(Shader::Find("Custom/Fish"), fish);
    EXPECT_EQ(Shader::Find("Custom/Missing"), nullptr);
    Shader* ui = Shader::Find("UI/Default");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Shader::Find("UI/Default"), ui) << "a built-in shader is made once";
    EXPECT_EQ(ui->renderQueue(), 3000);
    EXPECT_EQ(ui->FindTag("RenderType"), "Transparent");

    EXPECT_EQ(fish->passCount(), 2);
    EXPECT_EQ(fish->renderQueue(), 2450);
    EXPECT_EQ(fish->FindTag("RenderType"), "Opaque");
    // An absent tag reads as an empty string, even though the shader does have a render queue.
    EXPECT_EQ(fish->FindTag("Queue"), "");
    EXPECT_EQ(fish->GetPropertyCount(), 6);
    EXPECT_EQ(fish->FindPropertyIndex("_Hit"), 2);
    EXPECT_EQ(fish->GetPropertyType(2), ShaderPropertyType::Range);
    // The two kinds of bad lookup differ: an unknown name answers -1, while an index past the last
    // one, here 6 with valid indexes 0 to 5, throws.
    EXPECT_EQ(fish->FindPropertyIndex("_Nope"), -1);
    EXPECT_THROW(fish->GetPropertyName(6), std::out_of_range);

    // A later shader of the same name wins; a destroyed one leaves the name free.
    ShaderDescription again;
    again.name = "Custom/Fish";
    Shader* second = Shader::Register(again);
    EXPECT_EQ(Shader::Find("Custom/Fish"), second);
    // The first shader still exists, yet it does not come back under the name: registering the
    // second replaced the entry for good.
    Object::DestroyImmediate(second);
    EXPECT_EQ(Shader::Find("Custom/Fish"), nullptr);

    // An engine reset forgets content shaders.
    fishShader();
    Engine::Reset();
    EXPECT_EQ(Shader::Find("Custom/Fish"), nullptr);
    EXPECT_NE(Shader::Find("UI/Default"), nullptr);
}

TEST_F(RenderMaterialTest, PropertyIdsAreStableAndGlobalValuesAreKept)
{
    // The id is taken without any shader declaring the name; asking for an id is enough to create
    // it.
    const int id = Shader::PropertyToID("_HitpointLifetime");
    EXPECT_EQ(Shader::PropertyToID("_HitpointLifetime"), id);
    EXPECT_NE(Shader::PropertyToID("_HitpointSize"), id);
    EXPECT_EQ(Shader::IDToName(id), "_HitpointLifetime");

    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_HitpointLifetime"), 0.0f);
    // Set by name and read by id, to show that both reach one value. A global that was not set
    // reads as 0.
    Shader::SetGlobalFloat("_HitpointLifetime", 2.5f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(id), 2.5f);
    Shader::SetGlobalColor("_Tint", Color{0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(Shader::GetGlobalVector("_Tint"), (Vector4{0.1f, 0.2f, 0.3f, 0.4f}));
    Engine::Reset();
    // The id from before the reset is still accepted, but the value behind it is gone.
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(id), 0.0f);
}

TEST_F(RenderMaterialTest, UnsetPropertiesReadTheShaderDefaultsAndHasPropertyFollowsTheDeclaredList)
{
    // No value is set on the material at first, so the reads that follow come from the shader's
    // declared defaults.
    Material m(fishShader());
    EXPECT_EQ(m.name(), "Custom/Fish");
    EXPECT_EQ(m.color(), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Alpha"), 0.75f);
    EXPECT_EQ(m.GetInt("_Steps"), 3);
    // The description gives three numbers, and the missing fourth reads as 0.
    EXPECT_EQ(m.GetVector("_Dir"), (Vector4{0, 1, 0, 0}));
    EXPECT_EQ(m.mainTexture(), nullptr);
    // Scale one and offset zero leave texture coordinates unchanged.
    EXPECT_EQ(m.mainTextureScale(), Vector2::one());
    EXPECT_EQ(m.mainTextureOffset(), Vector2::zero());

    EXPECT_TRUE(m.HasProperty("_Hit"));
    EXPECT_TRUE(m.HasProperty(Shader::PropertyToID("_MainTex")));
    EXPECT_FALSE(m.HasProperty("_TintColor"));
    m.SetFloat("_TintColor", 1.0f); // set anyway: stored, still not declared
    EXPECT_FALSE(m.HasProperty("_TintColor"));
    EXPECT_FLOAT_EQ(m.GetFloat("_TintColor"), 1.0f);
    // Neither set nor declared, so there is no default to fall back on.
    EXPECT_FLOAT_EQ(m.GetFloat("_Unknown"), 0.0f);

    // A null shader is allowed: the material has no properties and no passes, and takes the queue
    // 2000.
    Material none(nullptr);
    EXPECT_FALSE(none.HasProperty("_Color"));
    EXPECT_EQ(none.passCount(), 0);
    EXPECT_EQ(none.renderQueue(), 2000);
}

TEST_F(RenderMaterialTest, ValuesByNameAndByIdAreTheSameStorage)
{
    Material m(fishShader());
    Texture2D tex(2, 2);
    const int hit = Shader::PropertyToID("_Hit");
    m.SetFloat(hit, 0.4f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Hit"), 0.4f);
    m.SetInt("_Steps", 7);
    EXPECT_EQ(m.GetInt(Shader::PropertyToID("_Steps")), 7);
    EXPECT_FLOAT_EQ(m.GetFloat("_Steps"), 7.0f) << "int properties are floats";
    // Int and float access share one stored number, so 2.9 is kept whole and cut to 2 only when
    // read as an int.
    m.SetFloat("_Steps", 2.9f);
    EXPECT_EQ(m.GetInt("_Steps"), 2) << "GetInt truncates";

    m.SetColor("_Dir", Color{1, 2, 3, 4});
    EXPECT_EQ(m.GetVector("_Dir"), (Vector4{1, 2, 3, 4})) << "colours and vectors share storage";
    m.SetTexture(Shader::PropertyToID("_MainTex"), &tex);
    EXPECT_EQ(m.mainTexture(), &tex);
    m.setMainTextureOffset({0.25f, 0.5f});
    // Scale and offset live in one vector, scale first, so setting one must keep the other: offset
    // (0.25, 0.5) and then scale (2, 3) read back as (2, 3, 0.25, 0.5).
    m.SetTextureScale("_MainTex", {2, 3});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(m.mainTextureScale(), (Vector2{2, 3}));
    EXPECT_EQ(m.GetVector("_MainTex_ST"), (Vector4{2, 3, 0.25f, 0.5f}));

    // The shader declares none of these arrays; they are stored all the same. An array that was
    // not set reads as empty.
    m.SetFloatArray("_HitpointSize", {1, -1, 0.5f});
    m.SetVectorArray(Shader::PropertyToID("_HitpointPosition"), {{1, 2, 3, 4}, {5, 6, 7, 8}});
    EXPECT_EQ(m.GetFloatArray(Shader::PropertyToID("_HitpointSize")), (std::vector<float>{1, -1, 0.5f}));
    EXPECT_EQ(m.GetVectorArray("_HitpointPosition").size(), 2u);
    m.SetColorArray("_Cols", {Color::red(), Color::blue()});
    EXPECT_EQ(m.GetColorArray("_Cols")[1], Color::blue());
    EXPECT_TRUE(m.GetFloatArray("_Nothing").empty());

    // A destroyed texture reads as null.
    {
        Texture2D* owned = Texture2D::Create(1, 1);
        // The material holds the texture without keeping it alive, and must notice its destruction
        // instead of returning a dangling pointer.
        m.SetTexture("_MainTex", owned);
        Object::DestroyImmediate(owned);
        EXPECT_EQ(m.mainTexture(), nullptr);
    }
}

TEST_F(RenderMaterialTest, CopiesAreIndependentAndCopyPropertiesTakesValuesOnly)
{
    Shader* fish = fishShader();
    Material original(fish);
    original.SetFloat("_Hit", 1.0f);
    original.setRenderQueue(3100);
    original.EnableKeyword("FROZEN");

    // The copy constructor carries over the shader, queue, keywords and values.
    Material copy(original);
    EXPECT_EQ(copy.name(), original.name());
    EXPECT_EQ(copy.shader(), fish);
    EXPECT_EQ(copy.renderQueue(), 3100);
    EXPECT_TRUE(copy.IsKeywordEnabled("FROZEN"));
    EXPECT_FLOAT_EQ(copy.GetFloat("_Hit"), 1.0f);
    copy.SetFloat("_Hit", 0.2f);
    EXPECT_FLOAT_EQ(original.GetFloat("_Hit"), 1.0f) << "the copy has its own values";

    Material other(Shader::Find("UI/Default"));
    // Takes over values and keywords, but not the shader or the queue: copy has 3100, while other
    // keeps the 3000 of its own shader.
    other.CopyPropertiesFromMaterial(copy);
    EXPECT_FLOAT_EQ(other.GetFloat("_Hit"), 0.2f);
    EXPECT_EQ(other.shader(), Shader::Find("UI/Default")) << "the shader stays";
    EXPECT_EQ(other.renderQueue(), 3000) << "the queue stays";
    EXPECT_TRUE(other.IsKeywordEnabled("FROZEN"));

    // Render queue: the shader's until set, -1 goes back to it.
    Material q(fish);
    EXPECT_EQ(q.renderQueue(), 2450);
    q.setRenderQueue(2500);
    EXPECT_EQ(q.renderQueue(), 2500);
    // -1 is not stored as a queue. It removes the override, so 2450 comes from the shader again.
    q.setRenderQueue(-1);
    EXPECT_EQ(q.renderQueue(), 2450);
    EXPECT_EQ(q.GetTag("RenderType", true), "Opaque");
    // The third argument is the answer for a tag that the shader lacks.
    EXPECT_EQ(q.GetTag("Missing", true, "fallback"), "fallback");
}

// The order of lookup is the block, the material's own value, the shader's declared default, and
// last the global.
TEST_F(RenderMaterialTest, ABlockDrawsOverItsMaterialWhichDrawsOverGlobals)
{
    Material m(fishShader());
    // One id for each case: _Hit is set on the material, _Alpha is declared but unset, and the
    // third is not declared by the shader.
    const int hit = Shader::PropertyToID("_Hit");
    const int alpha = Shader::PropertyToID("_Alpha");
    const int global = Shader::PropertyToID("_HitpointLifetime");
    Shader::SetGlobalFloat(global, 9.0f);
    // Set on purpose to a value other than the default 0.75, so that a global leaking through
    // would show as 5.
    Shader::SetGlobalFloat(alpha, 5.0f);
    m.SetFloat(hit, 0.3f);

    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    EXPECT_FLOAT_EQ(EffectiveFloat(&m, &block, hit), 0.3f);
    EXPECT_FLOAT_EQ(EffectiveFloat(&m, &block, alpha), 0.75f) << "a declared default hides the global";
    EXPECT_FLOAT_EQ(EffectiveFloat(&m, &block, global), 9.0f) << "undeclared: the global";

    block.SetFloat("_Hit", 1.0f);
    block.SetColor("_Color", Color::red());
    EXPECT_FALSE(block.isEmpty());
    EXPECT_TRUE(block.HasFloat("_Hit"));
    EXPECT_TRUE(block.HasColor("_Color"));
    // The type counts: a name that holds a colour in the block does not answer as a float.
    EXPECT_FALSE(block.HasFloat("_Color"));
    EXPECT_FLOAT_EQ(EffectiveFloat(&m, &block, hit), 1.0f);
    EXPECT_EQ(EffectiveVector(&m, &block, Material::kColorId()), static_cast<Vector4>(Color::red()));
    EXPECT_FLOAT_EQ(m.GetFloat(hit), 0.3f) << "the block leaves the material alone";
    // Clearing takes the overrides away, and _Hit drops from 1.0 back to the material's 0.3.
    block.Clear();
    EXPECT_TRUE(block.isEmpty());
    EXPECT_FLOAT_EQ(EffectiveFloat(&m, &block, hit), 0.3f);
}

TEST_F(RenderMaterialTest, MalformedShaderDescriptionsAreRefusedWithAReason)
{
    // Each malformed text is paired with a fragment that its error must contain. Matching a
    // fragment leaves the rest of the wording free, but the message has to point at the offending
    // field, type or property.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[]", "JSON object"},
        {"{}", "\"name\""},
        {R"({"name": "A", "renderQueue": -1})", "renderQueue"},
        {R"({"name": "A", "passCount": 0})", "passCount"},
        {R"({"name": "A", "blend": "Screen"})", "blend"},
        {R"({"name": "A", "tags": {"RenderType": 1}})", "RenderType"},
        {R"({"name": "A", "properties": [{"type": "Float"}]})", "\"name\""},
        {R"({"name": "A", "properties": [{"name": "_X", "type": "Cube"}]})", "Cube"},
        {R"({"name": "A", "properties": [{"name": "_X"}, {"name": "_X"}]})", "twice"},
        {R"({"name": "A", "properties": [{"name": "_X", "type": "Color", "default": "red"}]})", "_X"},
        {R"({"name": "A", "properties": [{"name": "_X", "type": "Texture", "default": 3}]})", "_X"},
        {R"({"name": "A", "properties": [{"name": "_X", "range": [1]}]})", "range"},
        {"{not json", "JSON"},
    };
    for (const auto& [text, reason] : cases) {
        // Both are made anew for each case, so a reason left by an earlier text cannot satisfy the
        // search.
        ShaderDescription d;
        std::string error;
        EXPECT_FALSE(ShaderDescription::Parse(text, d, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
    }
}
