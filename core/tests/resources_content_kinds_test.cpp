// Material, shader, clip and data assets: packed (and checked) by the module builder, loaded by kind
// through AssetUtilU5, and the type error for an asset of another kind.
#include "resources_fixture.h"

#include "platform/engine/animator.h"
#include "platform/engine/content/data_asset.h"
#include "platform/engine/render/material.h"

using namespace restest;

namespace {

// A typed data asset that unpacks its record once loaded.
class TransformTable : public engine::DataAsset {
public:
    std::vector<std::string> names;
    std::vector<engine::Vector3> scales;
    // Counts the after-load callbacks, so that a test can tell one run from none or two.
    int loads = 0;
    void OnAfterDeserialize() override
    {
        ++loads;
        // Both lists are copied out of the record, so a later change to data() does not show in
        // names or scales until this callback runs again.
        names = data().GetStrings("listNames");
        scales = data().GetVector3s("listScales");
    }
};

// The material below relies on two things here: _Alpha has a default of 1 that the material never
// sets, and there is no property called _Hit although the material gives it a value.
const char* kShader = R"({ "name": "MainGame/VQFish_Alpha", "blend": "Alpha", "renderQueue": 3000,
    "tags": { "RenderType": "Transparent" },
    "properties": [ { "name": "_MainTex", "type": "Texture" }, { "name": "_Alpha", "type": "Range", "default": 1, "range": [0, 1] } ] })";
// The queue of 3100 has to win over the shader's 3000, and _Color gives three components only, so
// its alpha must be filled in on loading.
const char* kMaterial = R"({ "shader": "MainGame/VQFish_Alpha", "renderQueue": 3100, "keywords": ["ICE"],
    "floats": { "_Hit": 0, "_FrezonToggle": 0.2 }, "colors": { "_Color": [0.5, 0.6, 0.7] },
    "textures": { "_MainTex": { "offset": [0.25, 0], "scale": [2, 1] } } })";
const char* kClip = R"({ "length": 1.23, "loop": true, "events": [ { "time": 0.5, "functionName": "OnHit", "stringParameter": "x" } ] })";
// Each field states its type beside its value, and the typed getters go by it. The set mixes
// scalars, arrays, a curve and a nested record list, so that one asset takes many kinds through
// packing and loading.
const char* kData = R"({ "type": "TransformTable", "fields": {
    "listNames":  { "type": "string[]",  "value": ["fish", "boss"] },
    "listScales": { "type": "Vector3[]", "value": [[1, 1, 1], [2, 2, 2]] },
    "fDuration":  { "type": "float",     "value": 1.5 },
    "iXAngle":    { "type": "int",       "value": -30 },
    "curveScale": { "type": "curve",     "value": { "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 3 } ] } },
    "info":       { "type": "record[]",  "value": [ { "id": { "type": "int", "value": 7 } } ] } } })";

class ContentKindsTest : public ResourcesTest {
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        // Registration has to come before the asset is loaded, because the "type" string in the
        // record picks the class to create. The name must match the one in kData exactly.
        engine::DataAssetTypes::Register<TransformTable>("TransformTable");
        // One file of each kind, plus a plain text that serves as the wrong kind in the type error
        // checks.
        Pack("MainGame", {{"Shaders/VQFish_Alpha.shader", kShader},
                          {"Shaders/VQfish_ICE02.mat", kMaterial},
                          {"Anim/dead.anim", kClip},
                          {"Data/poses.asset", kData},
                          {"Conf/text.txt", "not a material"}});
        ASSERT_TRUE(ABResources::GetInstance()->LoadModule("MainGame"));
        AssetUtilU5::AddBundleDirKey("MainGame");
    }
};

} // namespace

TEST_F(ContentKindsTest, MaterialsShadersAndClipsLoadAsTheirOwnKinds)
{
    // Asset paths are given without an extension; the loader for the kind finds the .shader file
    // itself.
    engine::Shader* shader = AssetUtilU5::LoadShader("MainGame/Shaders/VQFish_Alpha", true);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->name(), "MainGame/VQFish_Alpha");
    EXPECT_EQ(engine::Shader::Find("MainGame/VQFish_Alpha"), shader) << "a loaded shader is found by name";

    engine::Material* ice = AssetUtilU5::LoadMaterial("MainGame/Shaders/VQfish_ICE02", true);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->name(), "VQfish_ICE02");
    // Compares pointers: the material names its shader as text, and that name must lead to the
    // object loaded above, not to a second shader of the same name.
    EXPECT_EQ(ice->shader(), shader);
    EXPECT_EQ(ice->renderQueue(), 3100);
    EXPECT_TRUE(ice->IsKeywordEnabled("ICE"));
    EXPECT_FLOAT_EQ(ice->GetFloat("_FrezonToggle"), 0.2f);
    EXPECT_FLOAT_EQ(ice->GetFloat("_Alpha"), 1.0f) << "the shader's default";
    // The stored colour [0.5, 0.6, 0.7] has no fourth number, so alpha comes out as 1, which is
    // opaque.
    EXPECT_EQ(ice->color(), (engine::Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(ice->mainTextureOffset(), (engine::Vector2{0.25f, 0}));
    EXPECT_EQ(ice->mainTextureScale(), (engine::Vector2{2, 1}));
    EXPECT_TRUE(ice->HasProperty("_Alpha"));
    EXPECT_FALSE(ice->HasProperty("_Hit")) << "set, but not declared by the shader";
    engine::Material copy(*ice);
    EXPECT_FLOAT_EQ(copy.GetFloat("_FrezonToggle"), 0.2f);

    engine::AnimationClip* clip = AssetUtilU5::LoadAnimationClip("MainGame/Anim/dead", true);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 1.23f);
    // 1.23 * 1000 / 50 is about 24.6, and the cast drops the fraction, giving 24. A length read
    // slightly wrong, such as 1.2 or 1.25, would give 24 or 25, so the float check above is the
    // finer one.
    EXPECT_EQ(static_cast<int>(clip->length() * 1000 / 50), 24);
    EXPECT_TRUE(clip->isLooping());
    ASSERT_EQ(clip->events().size(), 1u);
    EXPECT_EQ(clip->events()[0].functionName, "OnHit");

    // Another kind under the path: a type error, not an object of the wrong kind.
    AssetUtilU5::AddResourceDirKey("Conf");
    // Loading the text as text comes first to show that the asset exists, so the throws that
    // follow are about its kind and not about a missing path.
    EXPECT_NE(AssetUtilU5::LoadText("MainGame/Conf/text", true, true), nullptr);
    EXPECT_THROW(AssetUtilU5::LoadMaterial("MainGame/Conf/text", true), Common::Util::InvalidCastException);
    EXPECT_THROW(AssetUtilU5::LoadShader("MainGame/Conf/text", true), Common::Util::InvalidCastException);
    EXPECT_THROW(AssetUtilU5::LoadAnimationClip("MainGame/Shaders/VQfish_ICE02", true), Common::Util::InvalidCastException);
}

TEST_F(ContentKindsTest, DataAssetsRoundTripThroughPackingIntoTheirRegisteredClass)
{
    engine::Object* loaded = AssetUtilU5::GetAsset("MainGame/Data/poses", ".asset", true, true);
    // The cast gives null both when nothing was loaded and when the asset was made as a plain
    // DataAsset, so this one check covers the two cases.
    auto* table = dynamic_cast<TransformTable*>(loaded);
    ASSERT_NE(table, nullptr) << "made as the class registered for its type";
    EXPECT_EQ(table->loads, 1) << "the after-load callback ran once";
    EXPECT_EQ(table->names, (std::vector<std::string>{"fish", "boss"}));
    EXPECT_EQ(table->scales[1], (engine::Vector3{2, 2, 2}));
    const engine::DataRecord& d = table->data();
    EXPECT_FLOAT_EQ(d.GetFloat("fDuration"), 1.5f);
    EXPECT_EQ(d.GetInt("iXAngle"), -30);
    // The curve is read at the time of its last key, where the result is the key's own value of 3
    // and does not depend on how values between keys are interpolated.
    EXPECT_FLOAT_EQ(d.GetCurve("curveScale").Evaluate(1.0f), 3.0f);
    ASSERT_EQ(d.GetRecords("info").size(), 1u);
    EXPECT_EQ(d.GetRecords("info")[0].GetInt("id"), 7);
    // The getters do not convert between kinds: the field exists with 1.5, but asking for an int
    // returns the fallback of 99 instead of a truncated 1.
    EXPECT_EQ(d.GetInt("fDuration", 99), 99) << "a float is not read as an int";

    // Its stored form reads back the same; the copy is a new object of the same class.
    std::string type, error;
    engine::DataRecord again;
    ASSERT_TRUE(engine::DataAsset::Parse(table->ToJson(), type, again, error)) << error;
    EXPECT_EQ(type, "TransformTable");
    // Comparing the JSON text covers all fields at once, nested records and the curve included.
    EXPECT_EQ(again.ToJson(), d.ToJson());
    auto* copy = dynamic_cast<TransformTable*>(table->Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, table);
    EXPECT_EQ(copy->name(), "poses(Clone)");
    EXPECT_EQ(copy->names, table->names);
    // Replaces the two-entry list in the copy's record with a single "only". If both objects
    // shared one record, the original would then report a size of 1.
    copy->data().Set({"listNames", engine::DataKind::String, true, {}, {}, {}, {"only"}});
    EXPECT_EQ(table->data().GetStrings("listNames").size(), 2u) << "the copy has its own record";
}

TEST_F(ContentKindsTest, PackingRefusesMalformedContentAssetsByName)
{
    // Each entry breaks one rule: no shader name, a colour that is not an array, an unknown
    // property type, a negative length, an event time that is not a number, no type name, a
    // fraction in an int, two numbers for a Vector3, and text that is not JSON.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"A/bad.mat", R"({ "floats": { "_X": 1 } })"},
        {"A/bad.mat", R"({ "shader": "S", "colors": { "_C": "red" } })"},
        {"A/bad.shader", R"({ "properties": [ { "name": "_X", "type": "Cubemap" } ] })"},
        {"A/bad.anim", R"({ "length": -1 })"},
        {"A/bad.anim", R"({ "length": 1, "events": [ { "time": "soon" } ] })"},
        {"A/bad.asset", R"({ "fields": {} })"},
        {"A/bad.asset", R"({ "type": "T", "fields": { "n": { "type": "int", "value": 1.5 } } })"},
        {"A/bad.asset", R"({ "type": "T", "fields": { "v": { "type": "Vector3[]", "value": [[1, 2]] } } })"},
        {"A/bad.asset", "{ not json"},
    };
    for (const auto& [file, content] : bad) {
        const fs::path src = sandbox.folder / "bad_src" / "Bad";
        // Clearing the source folder keeps the cases apart. Otherwise the previous bad file would
        // still be in the module and could fail the build in place of the one under test.
        fs::remove_all(sandbox.folder / "bad_src");
        engine::testing::WriteFile(src / file, content);
        engine::ModuleBuildReport report;
        std::string error;
        EXPECT_FALSE(engine::ModuleBuilder::Build(src.string(), (sandbox.folder / "bad_out").string(), {}, report, error))
            << file << " " << content;
        EXPECT_NE(error.find("bad"), std::string::npos) << error;
    }
    // A deeply nested record is refused, not recursed without end.
    std::string deep = R"({ "type": "T", "fields": )";
    // Each turn opens two objects and the second loop closes two, so the text stays balanced JSON
    // with 40 records inside each other. The refusal can then come only from the depth, not from a
    // syntax error.
    for (int i = 0; i < 40; ++i) deep += R"({ "r": { "type": "record", "value": )";
    deep += "{}";
    for (int i = 0; i < 40; ++i) deep += "} }";
    deep += " }";
    std::string type, error;
    engine::DataRecord r;
    EXPECT_FALSE(engine::DataAsset::Parse(deep, type, r, error));
    EXPECT_NE(error.find("too deep"), std::string::npos) << error;
}
