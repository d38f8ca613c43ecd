// Fish materials: the hit flash through the shared property block, the ice, transparent and custom
// modes, and which materials are freed; props that fish swim behind.
#include "collision_fixture.h"

#include "fishing/collision/mesh_bump.h"
#include "fishing/look/fish_mat.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/texture.h"

namespace fishtest {
namespace {

using FishingGame::FG_FishMat;
using engine::Material;
using engine::SkinnedMeshRenderer;

// A fish of four skinned parts, with the shader and the ice material that FG_FishMat asks for
// placed straight in the asset cache, so no asset files are needed.
class FishLook : public FishingTest {
protected:
    void SetUp() override
    {
        FishingTest::SetUp();
        engine::Shader* unlit = engine::Shader::Find("Unlit/Texture");
        texA = engine::Texture2D::Create(2, 2);
        texB = engine::Texture2D::Create(2, 2);
        baseA = Material::Create(unlit);
        baseA->setMainTexture(texA);
        baseB = Material::Create(unlit);
        baseB->setMainTexture(texB);
        fish = engine::GameObject::Create("fish");
        // The gap at 7_2 ends the search for fish 7 after two parts, so 7_3 must stay out. Part 8
        // serves as a second fish number.
        for (const char* name : {"7", "7_1", "7_3", "8"}) {
            engine::GameObject* part = engine::GameObject::Create(name);
            part->transform()->SetParent(fish->transform(), false);
            auto* r = part->AddComponent<SkinnedMeshRenderer>();
            // All parts start from the same two materials, so a test can tell a renderer's own
            // copy from the shared one by its pointer.
            r->setSharedMaterials({baseA, baseB});
            renderers.push_back(r);
        }
        engine::ShaderDescription alpha;
        alpha.name = FG_FishMat::kAlphaShader;
        // The default of 1 is what a new transparent copy is expected to report for _Alpha.
        alpha.properties.push_back({"_Alpha", engine::ShaderPropertyType::Float, {1, 0, 0, 0}, "", 0, 0});
        Common::Util::AssetUtilU5::m_dicAssetCache[FG_FishMat::kAlphaShader] = engine::Ref<engine::Object>(engine::Shader::Register(alpha));
        ice = Material::Create(unlit);
        ice->setName("ice");
        Common::Util::AssetUtilU5::m_dicAssetCache[FG_FishMat::kIceMaterial] = engine::Ref<engine::Object>(ice);
        mat = fish->AddComponent<FG_FishMat>();
        // Comes after the parts are parented, because it searches for them under the fish.
        mat->InitRenderer(fish->transform(), 7);
    }
    // Returns -1 when the block has no _Hit at all, which is different from 0, a flash that was
    // turned off.
    float hit(int r) const
    {
        engine::MaterialPropertyBlock b;
        renderers[static_cast<size_t>(r)]->GetPropertyBlock(b);
        return b.HasFloat("_Hit") ? b.GetFloat("_Hit") : -1.0f;
    }
    // Frame times add up with rounding: four frames of 0.05 may end just under 0.2, and without
    // the small margin a fifth would run.
    void stepTo(float seconds)
    {
        while (engine::Time::time() + 1e-4f < seconds) engine::Engine::Step();
    }

    engine::Texture2D *texA = nullptr, *texB = nullptr;
    Material *baseA = nullptr, *baseB = nullptr, *ice = nullptr;
    engine::GameObject* fish = nullptr;
    // In order of creation: 0 and 1 are the parts 7 and 7_1, 2 is 7_3 and 3 is 8.
    std::vector<SkinnedMeshRenderer*> renderers;
    FG_FishMat* mat = nullptr;
};

TEST_F(FishLook, FindsRenderersUpToTheFirstMissingNumberWithTheirOwnMaterials)
{
    ASSERT_EQ(mat->m_fishRender.size(), 2u); // 7 and 7_1; the search stops at the missing 7_2
    EXPECT_EQ(mat->m_fishRender[1].get(), renderers[1]);
    // Counted by renderer, not by material: two renderers with two materials each give 2, not 4.
    EXPECT_EQ(mat->GetOriginMatCount(), 2);
    EXPECT_NE(mat->m_lisOriginMat[0][0].get(), baseA); // the renderer's own copy
    EXPECT_EQ(mat->m_lisOriginMat[0][0]->name(), baseA->name() + " (Instance)");
    // The index picks the renderer, not the material slot, which would give texB here. Index 2 is
    // past the end and gives null.
    EXPECT_EQ(mat->GetOriginTexture("_MainTex", 1), texA);
    EXPECT_EQ(mat->GetOriginTexture("_MainTex", 2), nullptr);
    // Part 8 is outside the numbering of fish 7, so it joins only when handed over.
    mat->AddOtherRender(renderers[3]->gameObject());
    EXPECT_EQ(mat->m_fishRender.size(), 3u);
    EXPECT_EQ(mat->GetOriginMatCount(), 3);
}

TEST_F(FishLook, HitFlashLastsFromTheLastHit)
{
    engine::Engine::SetFrameTime(0.05f);
    mat->Shoted(true);
    EXPECT_EQ(hit(0), 1.0f);
    EXPECT_EQ(hit(1), 1.0f);
    stepTo(0.2f);
    mat->Shoted(true); // extends the flash to 0.5 s
    // The first hit alone would end at 0.3 s. Still lit at 0.45 s means the second hit moved the
    // end to 0.2 + 0.3.
    stepTo(0.45f);
    EXPECT_EQ(hit(0), 1.0f);
    stepTo(0.55f);
    EXPECT_EQ(hit(0), 0.0f);
    EXPECT_FALSE(mat->m_bShoted);
}

// Values set this way do not add up: setting alpha removes _Hit, and setting a colour leaves no
// _Alpha behind.
TEST_F(FishLook, ValueSettersLeaveOnlyTheirOwnValueInTheBlock)
{
    engine::Engine::SetFrameTime(0.05f);
    mat->Shoted(true);
    mat->SetAlpha(0.5f);
    engine::MaterialPropertyBlock b;
    renderers[0]->GetPropertyBlock(b);
    EXPECT_FALSE(b.HasFloat("_Hit")); // the flash ended at once
    EXPECT_EQ(b.GetFloat("_Alpha"), 0.5f);
    // 0.4 s is past the 0.3 s flash. The end of the flash writes _Hit as 0, so it goes from absent
    // to present.
    stepTo(0.4f); // the timer still turns the flash off
    EXPECT_FALSE(mat->m_bShoted);
    EXPECT_EQ(hit(0), 0.0f);
    mat->SetColorValue("_Color", engine::Color::red());
    renderers[1]->GetPropertyBlock(b);
    EXPECT_EQ(b.GetColor("_Color"), engine::Color::red());
    EXPECT_FALSE(b.HasFloat("_Alpha"));
}

TEST_F(FishLook, IceCopiesAreBuiltOnceAndTheOriginComesBack)
{
    mat->Freeze(true);
    ASSERT_EQ(mat->m_lisFreezeMat.size(), 2u);
    Material* first = mat->m_lisFreezeMat[0][1].get();
    // The lists are indexed by renderer and then by slot, so [0][1] is what renderer 0 draws in
    // slot 1.
    EXPECT_EQ(renderers[0]->SharedMaterialAt(1), first);
    EXPECT_EQ(first->GetFloat("_FrezonToggle"), 0.2f);
    EXPECT_EQ(first->GetFloat("_Hit"), 0.0f);
    // The ice material has no texture of its own; each copy takes the one from the slot it
    // replaces, here texB.
    EXPECT_EQ(first->mainTexture(), texB);
    mat->Freeze(true);
    mat->Freeze(false);
    mat->Freeze(true);
    EXPECT_EQ(mat->m_lisFreezeMat[0][1].get(), first); // not built again
    mat->Freeze(false);
    // Thawing brings back the renderer's own instance, not the shared baseA.
    EXPECT_EQ(renderers[0]->SharedMaterialAt(0), mat->m_lisOriginMat[0][0].get());

    mat->UseAlphaMat();
    ASSERT_EQ(mat->m_lisAlphaMat.size(), 2u);
    EXPECT_EQ(renderers[1]->SharedMaterialAt(0)->shader()->name(), FG_FishMat::kAlphaShader);
    EXPECT_EQ(renderers[1]->SharedMaterialAt(0)->GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(renderers[1]->SharedMaterialAt(1)->mainTexture(), texB);

    // The ice material stands in the cache under a second key. It has no texture, so the custom
    // copies stay untextured until they are told to take the originals'.
    Common::Util::AssetUtilU5::m_dicAssetCache["Fx/Gold"] = engine::Ref<engine::Object>(ice);
    mat->InitCustomMat("Fx/Gold");
    mat->UseCustomMat();
    EXPECT_EQ(renderers[0]->SharedMaterialAt(0)->mainTexture(), nullptr);
    mat->SetCustomMatUseOriginTexture();
    EXPECT_EQ(renderers[0]->SharedMaterialAt(0)->mainTexture(), texA);
    mat->InitCustomMat("Fx/Missing");
    EXPECT_TRUE(logged("FG_FishMat: the custom material Fx/Missing cannot be loaded"));
    // A failed load also drops the copies of the previous custom material instead of keeping them.
    EXPECT_TRUE(mat->m_lisCustomMat.empty());
}

TEST_F(FishLook, DroppedMaterialsAreFreedOnceNoRendererDrawsWithThem)
{
    mat->Freeze(true);
    // A Ref watches the object without keeping it alive, so alive() can turn false while the test
    // still holds it.
    engine::Ref<Material> iceCopy = mat->m_lisFreezeMat[0][0].get();
    // Reused for another fish: the ice copies are dropped while the old renderers still draw with them.
    mat->InitRenderer(fish->transform(), 8);
    // The old parts are no longer among the component's renderers, yet they still draw with the
    // ice, so the dropped copies must wait.
    mat->ResetMaterial();
    engine::Engine::Step();
    EXPECT_TRUE(iceCopy.alive());
    EXPECT_EQ(renderers[0]->SharedMaterialAt(0), iceCopy.get());
    renderers[0]->setSharedMaterials({baseA, baseB});
    renderers[1]->setSharedMaterials({baseA, baseB});
    // The wait ends on a later ResetMaterial: the copies are looked at again and, now unused,
    // freed.
    mat->ResetMaterial(); // nothing draws with the copy any more
    engine::Engine::Step();
    EXPECT_FALSE(iceCopy.alive());

    // Destroying the component alone keeps the renderers' own materials.
    mat->InitRenderer(fish->transform(), 7);
    engine::Ref<Material> origin = mat->m_lisOriginMat[0][0].get();
    mat->UseAlphaMat();
    engine::Ref<Material> alphaCopy = mat->m_lisAlphaMat[1][0].get();
    // The renderers are back on their originals before the component goes, so nothing draws with
    // the transparent copies when it is destroyed.
    mat->ResetMaterial();
    engine::Object::Destroy(mat);
    engine::Engine::Step();
    EXPECT_TRUE(origin.alive());
    EXPECT_FALSE(alphaCopy.alive());
}

// Here the renderers go too, so even the original instances are freed, unlike when the component
// alone is destroyed.
TEST_F(FishLook, DestroyingTheFishFreesEveryMaterial)
{
    mat->Freeze(true);
    engine::Ref<Material> origin = mat->m_lisOriginMat[0][0].get(), iceCopy = mat->m_lisFreezeMat[1][1].get();
    engine::Object::Destroy(fish);
    engine::Engine::Step();
    EXPECT_FALSE(origin.alive());
    EXPECT_FALSE(iceCopy.alive());
}

TEST_F(FishLook, ModesWithoutTheirMaterialDoNothing)
{
    // Empties the cache that SetUp filled, so the ice material can no longer be found.
    Common::Util::AssetUtilU5::ResetForTests();
    mat->Freeze(true);
    EXPECT_TRUE(logged("FG_FishMat: the ice material MainGame/Shaders/VQfish_ICE02 cannot be loaded"));
    // The asset exists but has the wrong type, which must end in a log entry and not in an
    // exception.
    Common::Util::AssetUtilU5::m_dicAssetCache["Fx/Texture"] = engine::Ref<engine::Object>(texA); // not a material
    EXPECT_NO_THROW(mat->InitCustomMat("Fx/Texture"));
    EXPECT_TRUE(logged("FG_FishMat: Fx/Texture:"));
    EXPECT_EQ(renderers[0]->SharedMaterialAt(0), mat->m_lisOriginMat[0][0].get());
    // InitRenderer was not called on this one, so each call has to cope with having no renderers.
    FG_FishMat* bare = engine::GameObject::Create("bare")->AddComponent<FG_FishMat>();
    bare->Shoted(true);
    bare->SetAlpha(0.3f);
    bare->Freeze(true);
    bare->ResetMaterial();
    EXPECT_EQ(bare->GetOriginMatCount(), 0);
}

// Leaves Init to the test, because Init collects the props and they must be built and started by
// then.
class Props : public CollisionTest {};

TEST_F(Props, VisiblePropsUnderProAreCollectedAndTestFish)
{
    engine::GameObject* pro = engine::GameObject::Create("pro");
    engine::GameObject* rock = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    rock->transform()->SetParent(pro->transform(), false);
    rock->transform()->setLocalScale({2, 2, 2});
    auto* bump = rock->AddComponent<FishingGame::FG_MeshBump>();
    engine::GameObject* far = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    // Nested under the rock, so the search has to go deeper than the direct children of "pro" to
    // meet it. At x = 40 it is far past the edge at about 8.9.
    far->transform()->SetParent(rock->transform(), false);
    far->transform()->setPosition({40, 0, 0}); // off screen
    far->AddComponent<FishingGame::FG_MeshBump>();
    engine::CreatePrimitive(engine::PrimitiveType::Cube)->transform()->SetParent(pro->transform(), false); // no FG_MeshBump
    engine::Engine::Step(); // the props start

    contain.Init(camera, camera);
    // Only the rock is left: the far cube is off screen and the plain cube has no FG_MeshBump.
    ASSERT_EQ(contain.m_lishMeshes.size(), 1u);
    EXPECT_EQ(contain.m_lishMeshes[0].get(), bump);
    EXPECT_FLOAT_EQ(bump->maxY(), 1.5f); // y scaled by 1.5: the box is 2 high
    // A unit cube scaled by 2 reaches from -1 to 1. The back face stays at z = 1, while the top at
    // y = 1 is raised to 1.5.
    EXPECT_FLOAT_EQ(bump->depthBack(), 1.0f);

    engine::GameObject* f = engine::GameObject::Create("f");
    struct Case {
        engine::Vector3 at;
        bool depth, height, expected;
    };
    // With the depth test, y = 1.2 is under 1.5 and passes, y = 1.6 does not, and z = 2 is past
    // the back at 1. The height test alone ignores depth, so y = -4 passes at z = 2. With both off
    // the answer is false.
    for (const Case& c : {Case{{0, 1.2f, 0}, true, false, true}, Case{{0, 1.6f, 0}, true, false, false}, Case{{0, 0, 2}, true, false, false},
                          Case{{3, -4, 2}, false, true, true}, Case{{0, 0, 0}, false, false, false}}) {
        f->transform()->setPosition(c.at);
        bump->depthTest = c.depth;
        bump->heightTest = c.height;
        EXPECT_EQ(bump->DepthTest(f), c.expected) << c.at.ToString();
    }
    EXPECT_FALSE(FishingGame::FG_MeshBump::CheckMeshInView(engine::Bounds{{0, 0, -20}, {1, 1, 1}}, camera)); // behind the camera
    EXPECT_FALSE(FishingGame::FG_MeshBump::CheckMeshInView(engine::Bounds{}, nullptr));
}

} // namespace
} // namespace fishtest

namespace fishtest {
namespace {

using FishingGame::FG_AnimHelper;

class FishAnim : public FishingTest {
protected:
    // The three fade parameters give the three cases to test: a positive float, a float of 0 and
    // one of the wrong type.
    engine::Animator* animator(const std::string& name)
    {
        auto controller = std::make_shared<engine::RuntimeAnimatorController>();
        controller->AddClip("idle01", 2.0f, true);
        controller->AddClip("dead", 1.23f);
        controller->AddClip("show", 1.0f);
        controller->AddClip("show03", 1.0f);
        controller->AddClip("", 5.0f);
        controller->AddParameter({"dead_fade", engine::AnimatorControllerParameterType::Float, 0.25f});
        controller->AddParameter({"show_fade", engine::AnimatorControllerParameterType::Float, 0.0f});
        controller->AddParameter({"show03_fade", engine::AnimatorControllerParameterType::Int});
        auto* a = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
        a->runtimeAnimatorController = controller;
        return a;
    }
};

TEST_F(FishAnim, ClipLengthsAreCachedInFishFramesOncePerFish)
{
    engine::Animator* a = animator("a");
    FG_AnimHelper::InitFishAnim(7, a);
    // Lengths are turned into frames at 20 a second and cut, not rounded: 1.23 * 20 = 24.6 gives
    // 24, and 2.0 s gives 40.
    EXPECT_EQ(FG_AnimHelper::AnimFrame(7, "dead"), 24); // 1.23 s
    EXPECT_EQ(FG_AnimHelper::AnimFrame(7, "idle01"), 40);
    EXPECT_EQ(FG_AnimHelper::AnimFrame(7, "walk"), 0);
    EXPECT_EQ(FG_AnimHelper::AnimFrame(8, "dead"), 0);
    a->runtimeAnimatorController->AddClip("late", 3.0f);
    FG_AnimHelper::InitFishAnim(7, a); // cached: not read again
    EXPECT_EQ(FG_AnimHelper::AnimFrame(7, "late"), 0);
    engine::Animator* bare = engine::GameObject::Create("bare")->AddComponent<engine::Animator>();
    // There is no controller yet, so an empty entry is stored for fish 9. The controller set
    // afterwards is not read, and "dead" stays at 0.
    FG_AnimHelper::InitFishAnim(9, bare);
    bare->runtimeAnimatorController = a->runtimeAnimatorController;
    FG_AnimHelper::InitFishAnim(9, bare); // the empty entry counts as cached
    EXPECT_EQ(FG_AnimHelper::AnimFrame(9, "dead"), 0);
    FG_AnimHelper::InitFishAnim(10, nullptr);
    FG_AnimHelper::Clear();
    EXPECT_EQ(FG_AnimHelper::AnimFrame(7, "dead"), 0);
}

TEST_F(FishAnim, PlaysAtOnceOrCrossFadesByTheFadeParameter)
{
    engine::Animator* a = animator("a");
    engine::Engine::Step();
    FG_AnimHelper::PlayAni(a, "idle01"); // no fade parameter
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("idle01"));
    EXPECT_FALSE(a->IsInTransition());
    FG_AnimHelper::PlayAni(a, "dead");
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->transitionTarget(), "dead");
    EXPECT_FLOAT_EQ(a->transitionNormalizedDuration(), 0.25f);
    // The number becomes a state name: 1 is plain "show", 3 is "show03" and 12 is "show12".
    // Playing at once also breaks off the fade to "dead".
    FG_AnimHelper::PlayShowAni(a, 1); // "show_fade" is 0: at once
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("show"));
    EXPECT_FALSE(a->IsInTransition());
    FG_AnimHelper::PlayShowAni(a, 3); // show03; its fade parameter is not a float
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("show03"));
    // Numbers below 1 name no show animation, so the current state stays.
    FG_AnimHelper::PlayShowAni(a, 0);
    FG_AnimHelper::PlayShowAni(a, -2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("show03"));
    FG_AnimHelper::PlayShowAni(nullptr, 2);
    FG_AnimHelper::PlayAni(nullptr, "dead");
    // Cleared so that the message found below can come only from the next call.
    capture.clear();
    FG_AnimHelper::PlayShowAni(a, 12); // no such state: the animator says so
    EXPECT_TRUE(logged("show12"));
}

} // namespace
} // namespace fishtest
