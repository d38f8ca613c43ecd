// The showcase helpers: the grid of models on one camera, named transforms, atlas folders and the gun's
// muzzle nodes.
#include "fishing_fixture.h"

#include "fishing/showcase/editor_components.h"
#include "fishing/showcase/hero_rotate_mode.h"
#include "fishing/showcase/multi_render_texture.h"
#include "fishing/showcase/transform_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/events/event_system.h"
#include "platform/engine/events/input_module.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"

namespace fishtest {
namespace {

using FishingGame::MultiRenderTexture;

// Each test builds its own scene here. MAX_COL and MAX_ROW keep their defaults unless a test sets
// them, and the first test depends on those defaults giving eight columns and eight rows.
class Showcase : public FishingTest {
protected:
    // Wires a component to an orthographic camera and to a "model" parent with one child per name.
    // The children keep the order of the names, and that order decides their cells. Refresh is
    // left to the test, so limits can still be changed before the first placement.
    MultiRenderTexture* grid(float orthoSize, std::vector<std::string> names)
    {
        auto* cam = engine::GameObject::Create("RTCamera")->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = orthoSize;
        engine::GameObject* model = engine::GameObject::Create("model");
        for (const auto& n : names) engine::GameObject::Create(n)->transform()->SetParent(model->transform(), false);
        auto* m = engine::GameObject::Create("grid")->AddComponent<MultiRenderTexture>();
        m->renderCamera = cam;
        m->model = model->transform();
        return m;
    }
    // Takes the child's index under the model, not its name, and reads the local position because
    // the cells are laid out relative to the model.
    engine::Vector3 at(MultiRenderTexture* m, int child) { return m->model->GetChild(child)->localPosition(); }
};

TEST_F(Showcase, ModelsFillTheGridRowByRow)
{
    std::vector<std::string> names;
    // Gives "1001" to "1010". Number names matter here, because a name that is not a number is
    // reported in the log, as "boss" shows below.
    for (int i = 1; i <= 10; ++i) names.push_back(std::to_string(1000 + i));
    MultiRenderTexture* m = grid(5.0f, names); // side 10, cells 1.25
    m->Refresh();
    EXPECT_EQ(at(m, 0), (engine::Vector3{-4.375f, -4.375f, 0}));
    EXPECT_EQ(at(m, 8), (engine::Vector3{-4.375f, -3.125f, 0})); // the ninth starts the second row
    // uv is the corner of the cell as a fraction of the whole texture. "1009" has index 8, so
    // column 0 and row 1, which gives 0 and 1/8.
    EXPECT_EQ(m->uv("1009"), (engine::Vector2{0, 0.125f}));
    const engine::Rect r = m->uvRect("1009");
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.125f);
    EXPECT_EQ(r.width, 0.125f);
    EXPECT_EQ(r.height, 0.125f);
    // An unknown name yields zeros instead of an error. Zero is also the corner of column 0, row
    // 0, so a zero uv alone does not tell that the name is missing.
    EXPECT_EQ(m->uv("none"), (engine::Vector2{0, 0}));
    EXPECT_EQ(m->size("none"), (engine::Vector2{0, 0}));
    // Placed once: a second refresh moves nothing, a new child takes the next cell.
    m->model->GetChild(0)->setLocalPosition({9, 9, 9});
    // Eleventh child, index 10 = 8 + 2. Its name is not a number, which is logged as an error, yet
    // it still receives its cell.
    engine::GameObject::Create("boss")->transform()->SetParent(m->model.get(), false);
    m->Refresh();
    EXPECT_EQ(at(m, 0), (engine::Vector3{9, 9, 9}));
    EXPECT_EQ(at(m, 10), (engine::Vector3{-4.375f + 2 * 1.25f, -3.125f, 0})); // row 1, column 2
    EXPECT_TRUE(logged("Error: boss not Illegal!"));
    EXPECT_FALSE(logged("1001 not Illegal"));
}

// Twice 2.7 is 5.4, cut to 5, and half of that is cut to 2. The grid is therefore not quite
// centred: with cells of 5/4 by 5/2, the first middle lies at 0.625 - 2 = -1.375 and 1.25 - 2 =
// -0.75.
TEST_F(Showcase, GridSizesTruncateAndBadSizesAreRefused)
{
    MultiRenderTexture* m = grid(2.7f, {"1", "2", "3", "4", "5"}); // side truncates to 5, half to 2
    // The limits have to be in place before Refresh, which works out cell sizes and rows from
    // them. With four columns the fifth child opens the second of two rows, so its v is 1/2.
    m->MAX_COL = 4;
    m->MAX_ROW = 2;
    m->Refresh();
    EXPECT_EQ(at(m, 0), (engine::Vector3{0.625f - 2.0f, 1.25f - 2.0f, 0}));
    EXPECT_EQ(m->uv("5"), (engine::Vector2{0, 0.5f}));
    // Zero is refused like a negative value, although the message speaks only of values smaller
    // than 0.
    m->MAX_COL = 0;
    m->Refresh();
    EXPECT_TRUE(logged("Error: MAX_ROW or MAX_COL is smaller than 0."));
    // A component with neither camera nor model set: Refresh must report this and return without
    // using the missing references.
    auto* unset = engine::GameObject::Create("unset")->AddComponent<MultiRenderTexture>();
    unset->Refresh();
    EXPECT_TRUE(logged("renderCamera and model must be set"));
}

// The four lists run in parallel: one index across names, scales, positions and rotations
// describes one transform. Whoever adds a name must add to the other three as well.
TEST_F(Showcase, NamedTransformsKeepTheFirstOfANameAndOverwriteOnAdd)
{
    FishingGame::FG_TransformData d;
    // The count is read before the add, so x equals the entry's index: 0 for the first "a", 1 for
    // "b" and 2 for the second "a". That x tells below which "a" was found.
    for (const char* n : {"a", "b", "a"}) {
        d.listNames.Add(n);
        d.listScales.Add({1, 1, 1});
        d.listPositions.Add({static_cast<float>(d.listPositions.Count()), 0, 0});
        d.listRotate.Add({0, 0, 0});
    }
    // The lists are complete before this first lookup. The first entry of a name wins, and the
    // repeated one is reported in the log, not treated as a failure.
    auto [found, a] = d.TryGetTransformData("a");
    ASSERT_TRUE(found);
    EXPECT_EQ(a->localPosition.x, 0.0f);
    EXPECT_TRUE(logged("Error: FG_TransformData Init Dictionary Same Id Error! name=a"));
    auto replace = std::make_shared<FishingGame::TransformData>();
    replace->name = "a";
    replace->localScale = {3, 3, 3};
    // Adding a name that is already there writes over its entries in place, so the list still has
    // three names afterwards.
    d.AddTransformData(replace);
    EXPECT_EQ(d.listScales.items()[0], (engine::Vector3{3, 3, 3}));
    EXPECT_EQ(d.listScales.items()[2], (engine::Vector3{3, 3, 3})); // every entry of the name
    EXPECT_EQ(d.listNames.Count(), 3);
    // A miss returns false together with a default object, not null, so the second value can be
    // read without a check.
    auto [missing, zero] = d.TryGetTransformData("c");
    EXPECT_FALSE(missing);
    EXPECT_EQ(zero->name, "");
    // The copy has lists of its own: a name added to it must not show up in the original. Lookups
    // by name have to work on the copy too.
    FishingGame::FG_TransformData* copy = d.Copy();
    copy->listNames.Add("c");
    EXPECT_EQ(d.listNames.Count(), 3);
    EXPECT_TRUE(std::get<0>(copy->TryGetTransformData("b")));
}

// Nothing is registered until a frame runs, hence the Step. Each bundle name gets "/Atlas"
// appended, in order. The shared list is compared as a whole, so an entry left from elsewhere
// would also fail the test.
TEST_F(Showcase, AtlasFoldersAreRegisteredWhenTheSceneStarts)
{
    auto* late = engine::GameObject::Create("atlas")->AddComponent<ProjectEditor::AtlasLateBinding>();
    late->bundles = {"Lobby", "Battle"};
    engine::Engine::Step();
    EXPECT_EQ(Common::Util::AssetUtilU5::m_listAltasPath, (std::vector<std::string>{"Lobby/Atlas", "Battle/Atlas"}));
}

TEST_F(Showcase, GunMuzzleNodesArePlacedAroundTheWeapon)
{
    engine::GameObject* gun = engine::GameObject::Create("gun");
    auto* pos = gun->AddComponent<ProjectEditor::CalculateGunPos>();
    // weaponObj is still unset, so this call can only log that the weapon object is missing and
    // asks to check for a weapon node.
    pos->SetPos();
    EXPECT_TRUE(logged("不存在武器object，请检查是否存在weapon节点!"));

    engine::GameObject* weapon = engine::GameObject::Create("weapon");
    auto* skin = weapon->AddComponent<engine::SkinnedMeshRenderer>();
    // The bounds' centre is one unit above the weapon's origin. With the weapon at x = 5 the
    // centre lies at (5, 1, 0) in the world, and the muzzle nodes are placed from there.
    skin->setLocalBounds(engine::Bounds{{0, 1, 0}, {1, 1, 1}});
    weapon->transform()->setPosition({5, 0, 0});
    pos->weaponObj = weapon;
    engine::GameObject* fire = engine::GameObject::Create("fire");
    fire->transform()->SetParent(gun->transform(), false);
    engine::GameObject* sight = engine::GameObject::Create("front_sight");
    // The sight and the effect node hang below "fire", so moving "fire" carries them along. The
    // world positions checked below must hold after all the moves.
    sight->transform()->SetParent(fire->transform(), false);
    engine::GameObject* kb = engine::GameObject::Create("eff_gunfire_kb");
    kb->transform()->SetParent(fire->transform(), false);
    pos->yFireOffset = 2;
    pos->zGunOffset = -1;
    // Drops the message of the first call, so the checks below see only what the second SetPos
    // logs.
    capture.clear();
    pos->SetPos(); // two of the three effect nodes are missing: logged and skipped
    EXPECT_TRUE(logged("缺少eff_gunfire!"));
    EXPECT_TRUE(logged("缺少eff_gunfire_kb2!"));
    // The closing "!" matters: "eff_gunfire" is also the beginning of the other two names, and
    // only the mark separates the three messages.
    EXPECT_FALSE(logged("缺少eff_gunfire_kb!"));
    // yFireOffset raises the fire node and the effect from the bounds' centre: 1 + 2 = 3.
    EXPECT_EQ(fire->transform()->position(), (engine::Vector3{5, 3, 0}));
    EXPECT_EQ(kb->transform()->position(), (engine::Vector3{5, 3, 0}));
    // The sight ignores yFireOffset and keeps the centre's height of 1; zGunOffset moves it to z =
    // -1.
    EXPECT_EQ(sight->transform()->position(), (engine::Vector3{5, 1, -1}));
    EXPECT_EQ(pos->GetAnimator(), nullptr);
    engine::GameObject* roler = engine::GameObject::Create("roler");
    roler->transform()->SetParent(gun->transform(), false);
    auto* animator = roler->AddComponent<engine::Animator>();
    // The null from the earlier call is not remembered: once the child with the animator exists,
    // the next call finds it.
    EXPECT_EQ(pos->GetAnimator(), animator);
}

} // namespace
} // namespace fishtest

namespace fishtest {
namespace {

// Spinning a shown model by dragging a touch across it, except over UI.
class HeroRotate : public FishingTest {
protected:
    void SetUp() override
    {
        FishingTest::SetUp();
        // Touches are global input state, so they are cleared before the scene is built and again
        // in TearDown. Otherwise a touch left by one test would reach the next.
        engine::Input::ResetForTests();
        engine::GameObject* camGo = engine::GameObject::Create("Camera");
        cam = camGo->AddComponent<engine::Camera>();
        // The raycaster makes objects with colliders count as pointer targets, which is why a
        // plain box can block the drag in the last test of this group.
        camGo->AddComponent<engine::events::PhysicsRaycaster>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::events::EventSystem>();
        es->AddComponent<engine::events::StandaloneInputModule>();
        model = engine::GameObject::Create("hero");
        model->transform()->setPosition({0, 0, 10});
        model->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
        spin = model->AddComponent<Game::HeroRotateMode>();
        engine::Engine::Step();
        // The touch point is computed from the model's world position, so the tests do not depend
        // on the screen size. The conversion drops the depth.
        centre = engine::Vector2(cam->WorldToScreenPoint({0, 0, 10}));
    }
    void TearDown() override
    {
        engine::Input::ResetForTests();
        FishingTest::TearDown();
    }
    // Sets a single touch and runs one whole frame, so every call is one frame of input. Only
    // position and phase are given; movement comes from the difference between successive calls.
    void touch(engine::Vector2 at, engine::TouchPhase phase)
    {
        engine::Touch t;
        t.position = at;
        t.phase = phase;
        engine::Input::SetTouches({t});
        engine::Engine::Step();
    }
    // Euler angles are read as 0 to 360, so a turn of 30 degrees backwards appears as 330.
    float yaw() const { return model->transform()->eulerAngles().y; }

    engine::Camera* cam = nullptr;
    engine::GameObject* model = nullptr;
    Game::HeroRotateMode* spin = nullptr;
    engine::Vector2 centre;
};

TEST_F(HeroRotate, ADragThatStartsOnTheModelTurnsIt)
{
    touch({100, 100}, engine::TouchPhase::Began); // elsewhere: no drag
    touch({130, 100}, engine::TouchPhase::Moved);
    EXPECT_FALSE(spin->dragging());
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
    touch({130, 100}, engine::TouchPhase::Ended);

    touch(centre, engine::TouchPhase::Began);
    EXPECT_TRUE(spin->dragging());
    touch(centre + engine::Vector2{20, 0}, engine::TouchPhase::Moved); // "Mouse X" 2: 2 x 15 degrees back
    EXPECT_NEAR(yaw(), 330.0f, 1e-3f);
    // The model has a collider and is hit by the ray as well, but it must not count as an
    // obstacle, or it would block its own drag.
    EXPECT_FALSE(spin->IsPointerOverUIObject(centre)); // only the model itself is under the pointer
    touch(centre + engine::Vector2{20, 0}, engine::TouchPhase::Ended);
    EXPECT_FALSE(spin->dragging());
    // The touch jumps from the model to another place between two drags. Neither that jump nor the
    // 60 pixels that follow may turn the model.
    touch({100, 100}, engine::TouchPhase::Began); // a new drag elsewhere turns nothing
    touch({160, 100}, engine::TouchPhase::Moved);
    EXPECT_NEAR(yaw(), 330.0f, 1e-3f);
}

TEST_F(HeroRotate, ThePointerOverAnotherObjectStopsTheTurn)
{
    engine::GameObject* front = engine::GameObject::Create("front");
    // This box covers x from 2 to 4 at half the model's distance. A ray to the model's centre
    // passes beside it, so the drag can start, while a ray to the box's centre hits the box.
    front->transform()->setPosition({3, 0, 5});
    front->AddComponent<engine::BoxCollider>()->size = {2, 8, 1};
    engine::Engine::Step();
    touch(centre, engine::TouchPhase::Began);
    const engine::Vector2 over(cam->WorldToScreenPoint({3, 0, 5}));
    EXPECT_TRUE(spin->IsPointerOverUIObject(over));
    touch(over, engine::TouchPhase::Moved);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
    EXPECT_TRUE(spin->dragging()); // the frame ended at the check, before the release test
}

} // namespace
} // namespace fishtest
