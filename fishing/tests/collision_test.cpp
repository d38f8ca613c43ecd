// The collision container: projection, hits in set order, locks, border bounces, removal inside the
// script calls, recycled bodies and the projector.
#include "collision_fixture.h"

#include "fishing/content.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/scene_file.h"

#include <nlohmann/json.hpp>

#include <random>

namespace fishtest {
namespace {

using FishingGame::FG_ShotBump;
using FishingGame::ScreenProjector;
using engine::Vector3;

class Collision : public CollisionTest {
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        contain.Init(camera, camera);
    }
};

TEST_F(Collision, ProjectsPointsToIntegerPixels)
{
    auto fish = addFish("f", {1, 0, 0});
    contain.Update();
    ASSERT_EQ(fish->GetCollisions().size(), 1u);
    const auto& poly = fish->GetCollisions()[0];
    ASSERT_EQ(poly.size(), 4u);
    EXPECT_EQ(poly[0], (FishingGame::CollisionPoint{960, 432}));   // (0, -1) from the fish: 960 + 0 * 108, 540 - 108
    EXPECT_EQ(poly[2], (FishingGame::CollisionPoint{1176, 648}));  // (2, 1)
    EXPECT_TRUE(fish->bInView());
    EXPECT_FLOAT_EQ(fish->GetFishViewPos().z, 10.0f);
    ASSERT_EQ(fish->GetCollisionsWorldPos().Count(), 4);
    EXPECT_EQ(fish->GetCollisionsWorldPos().items()[2], (Vector3{2, 1, 0}));
    // Later frames write the same points in place.
    const auto* first = &poly[0];
    fish->fishBody->setPosition({0, 0, 0});
    contain.Update();
    EXPECT_EQ(&fish->GetCollisions()[0][0], first);
    EXPECT_EQ(fish->GetCollisions()[0][0], (FishingGame::CollisionPoint{852, 432}));
}

TEST_F(Collision, ProjectorMatchesTheCamerasOwnProjection)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-50.0f, 50.0f);
    for (bool ortho : {true, false}) {
        camera->orthographic = ortho;
        camera->transform()->setRotation(engine::Quaternion::Euler(10, -20, 5));
        const ScreenProjector projector(camera);
        for (int i = 0; i < 200; ++i) {
            const Vector3 w{d(rng), d(rng), d(rng)};
            const Vector3 a = projector.Project(w), b = camera->WorldToScreenPoint(w);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << w.ToString();
        }
    }
}

TEST_F(Collision, ABulletOverTwoFishHitsTheEarlierOnce)
{
    addFish("first", {0, 0, 0});
    addFish("second", {0.5f, 0, 0});
    addShot("s", {0.2f, 0, 0});
    contain.Update();
    EXPECT_EQ(calls(), "s>first");
    contain.Update();
    EXPECT_EQ(calls(), "s>first");
}

TEST_F(Collision, FishOutOfViewOrWithoutCollisionNodesAreNotHit)
{
    auto behind = addFish("behind", {0, 0, -20}); // behind the camera
    engine::GameObject* bare = engine::GameObject::Create("bare");
    auto none = contain.AddFish(table("fish('bare')"), bare->transform());
    EXPECT_TRUE(logged("the fish bare needs the fg_collision component"));
    addShot("s", {0, 0, -20});
    addShot("t", {0, 0, 0});
    contain.Update();
    EXPECT_FALSE(behind->bInView());
    EXPECT_TRUE(none->GetCollisions().empty());
    EXPECT_EQ(calls(), "");
}

TEST_F(Collision, LockedBulletsAreBouncedButNeverHitUntilABounceUnlocksThem)
{
    addFish("f", {0, 5.2f, 0});
    auto s = addShot("s", {0, 5.6f, 0}, 30.0f); // past the top edge, overlapping the fish
    s->m_bIsLocked = true;
    contain.Update();
    EXPECT_EQ(calls(), "s:150.0"); // bounced, no hit, and unlocked by the bounce
    EXPECT_FALSE(s->m_bIsLocked);
    EXPECT_NEAR(s->m_Transform->localEulerAngles().y, 150.0f, 1e-3f);
    contain.Update();
    EXPECT_EQ(calls(), "s>f"); // heading down now: no second bounce, and it hits
}

TEST_F(Collision, BordersReflectTheHeading)
{
    struct Case {
        Vector3 at;
        float angle;
        std::string call;
        bool left, up;
    };
    for (const Case& c : {Case{{0, 5.6f, 0}, 30, "s:150.0", false, false}, Case{{-9.5f, 0, 0}, 200, "s:160.0", false, false},
                          Case{{9.5f, 0, 0}, 100, "s:260.0", true, false}, Case{{0, -5.6f, 0}, 200, "s:340.0", true, true},
                          Case{{0, 5.6f, 0}, 200, "", true, false}}) { // already heading down: no bounce
        FishingGame::FG_CollisionContain fresh;
        fresh.Init(camera, camera);
        auto s = fresh.AddShot(table("shot('s')"), makeShot("s", c.at)->transform(), c.angle);
        fresh.Update();
        EXPECT_EQ(calls(), c.call) << c.angle;
        EXPECT_EQ(s->m_bIsLeftDir, c.left) << c.angle;
        EXPECT_EQ(s->m_bIsUpDir, c.up) << c.angle;
    }
}

TEST_F(Collision, DisabledCollisionsStillBounceOnTheLastPoints)
{
    addFish("f", {0, 5.2f, 0});
    auto s = addShot("s", {0, 0, 0}, 30.0f);
    contain.Update(); // projected in the middle, no hit (the fish is elsewhere)
    EXPECT_EQ(calls(), "");
    contain.setCollisionEnabled(false);
    s->m_Transform->setPosition({0, 5.6f, 0});
    contain.Update(); // not projected again: the old points are inside the screen
    EXPECT_EQ(calls(), "");
    contain.setCollisionEnabled(true);
    contain.Update();
    EXPECT_EQ(calls(), "s>f s:150.0");
    contain.setCollisionEnabled(false);
    s->SetAngle(30.0f);
    contain.Update();
    EXPECT_EQ(calls(), "s:150.0");
}

TEST_F(Collision, RemovingBulletsInsideTheirCallback)
{
    run("function removeSelf(self) container_remove(self) end");
    addFish("f", {0, 0, 0});
    // The callback removes its own bullet through the C++ container (bound later for scripts).
    std::vector<FishingGame::FG_CollisionContain::ShotPtr> shots;
    lua_pushlightuserdata(L, &contain);
    lua_pushcclosure(
        L,
        [](lua_State* S) -> int {
            auto* c = static_cast<FishingGame::FG_CollisionContain*>(lua_touserdata(S, lua_upvalueindex(1)));
            lua_getfield(S, 1, "name");
            const std::string name = lua_tostring(S, -1);
            for (int i = 0; i < c->m_Shots.Count(); ++i)
                if (c->m_Shots[i]->luaTable.GetString("name") == name) {
                    c->RemoveShot(c->m_Shots[i]);
                    break;
                }
            return 0;
        },
        1);
    lua_setglobal(L, "container_remove");
    shots.push_back(addShot("a", {0, 0, 0}, 0, "removeSelf"));
    shots.push_back(addShot("b", {0, 0, 0}, 0));
    shots.push_back(addShot("c", {0, 0, 0}, 0, "removeSelf"));
    contain.Update();
    // a removed itself: c moved into its place and was tested next; then b.
    EXPECT_EQ(calls(), "a>f c>f b>f");
    ASSERT_EQ(contain.m_Shots.Count(), 1);
    EXPECT_EQ(contain.m_Shots[0], shots[1]);
    contain.Update();
    EXPECT_EQ(calls(), "b>f");
    // The last bullet removing itself ends the loop.
    addShot("d", {0, 0, 0}, 0, "removeSelf");
    contain.Update();
    EXPECT_EQ(calls(), "b>f d>f");
    EXPECT_EQ(contain.m_Shots.Count(), 1);
}

TEST_F(Collision, RecycledBodiesStartClean)
{
    auto s = addShot("s", {0, 0, 0}, 30.0f);
    s->m_bIsLocked = true;
    const uint32_t generation = s->generation();
    contain.RemoveShot(s);
    EXPECT_EQ(contain.m_Shots.Count(), 0);
    EXPECT_FALSE(s->luaTable.valid());
    contain.RemoveShot(s); // not in the set: left alone
    EXPECT_EQ(contain.m_ShotsPool.countInactive(), 1);
    auto again = addShot("t", {0, 0, 0}, 200.0f);
    EXPECT_EQ(again, s); // the pooled body
    EXPECT_NE(again->generation(), generation);
    EXPECT_FALSE(again->m_bIsLocked);
    EXPECT_EQ(again->m_fSelfAngle, 200.0f);
    EXPECT_TRUE(again->m_bIsLeftDir);
    EXPECT_FALSE(again->m_bIsUpDir);
}

TEST_F(Collision, InitDropsTheBodiesAndFreesThemWithTheirTables)
{
    run("weak = setmetatable({}, { __mode = 'v' }); weak.gone = fish('gone'); weak.kept = shot('kept')");
    std::weak_ptr<FishingGame::FG_FishBump> dropped = contain.AddFish(table("weak.gone"), makeFish("gone", {0, 0, 0})->transform());
    auto held = contain.AddShot(table("weak.kept"), makeShot("kept", {0, 0, 0})->transform(), 0.0f);
    contain.Init(camera, camera);
    EXPECT_EQ(contain.m_Fishs.Count(), 0);
    EXPECT_EQ(contain.m_Shots.Count(), 0);
    EXPECT_TRUE(dropped.expired()); // nothing held it: freed with its table reference
    run("collectgarbage(); collectgarbage()");
    EXPECT_EQ(eval("weak.gone"), "nil");
    EXPECT_NE(eval("weak.kept"), "nil"); // still held here
    held.reset();
    run("collectgarbage(); collectgarbage()");
    EXPECT_EQ(eval("weak.kept"), "nil");
    contain.Update();
    EXPECT_EQ(calls(), "");
}

TEST_F(Collision, SetAngleNormalisesEveryAngle)
{
    FG_ShotBump s;
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{-30, 330}, Case{-360, 0}, Case{-390, 330}, Case{-1080, 0}, Case{720.5f, 0.5f}, Case{359, 359}, Case{-0.0f, 0}})
    {
        s.SetAngle(c.in);
        EXPECT_NEAR(s.m_fSelfAngle, c.out, 1e-3f) << c.in;
        EXPECT_GE(s.m_fSelfAngle, 0.0f);
        EXPECT_LT(s.m_fSelfAngle, 360.0f);
    }
    s.SetAngle(90);
    EXPECT_TRUE(s.m_bIsUpDir);
    s.SetAngle(91);
    EXPECT_FALSE(s.m_bIsUpDir);
    s.SetAngle(270);
    EXPECT_TRUE(s.m_bIsUpDir);
    EXPECT_TRUE(s.m_bIsLeftDir);
}

} // namespace
} // namespace fishtest

namespace fishtest {
namespace {

class Occlusion : public CollisionTest {
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        contain.Init(camera, camera);
    }
    // A fish whose one group is a hexagon of radius 1 around `at`.
    FishingGame::FG_CollisionContain::FishPtr hexFish(const std::string& name, engine::Vector3 at)
    {
        std::vector<engine::Vector3> points;
        for (int k = 0; k < 6; ++k) {
            const float a = 3.14159265f * static_cast<float>(k) / 3.0f;
            points.push_back({std::cos(a), std::sin(a), 0});
        }
        return contain.AddFish(table("fish('" + name + "')"), makeFish(name, at, points)->transform());
    }
    engine::BoxCollider* wall(engine::Vector3 centre, engine::Vector3 size)
    {
        auto* box = engine::GameObject::Create("wall")->AddComponent<engine::BoxCollider>();
        box->transform()->setPosition(centre);
        box->size = size;
        return box;
    }
};

TEST_F(Occlusion, AFishIsHiddenWhenFewerThanHalfItsPointsCanBeSeen)
{
    auto fish = hexFish("f", {0, 0, 0});
    addShot("s", {0, 0, 0});
    contain.Update();
    EXPECT_EQ(calls(), "s>f");
    EXPECT_FALSE(fish->bHide);

    // Rays from the camera at z = -10 cross z = -5 halfway to each point: this wall covers the three
    // points with x > 0, so three of six are seen (3 is not below 3) and the fish is hit.
    engine::BoxCollider* half = wall({1.5f, 0, -5}, {3, 6, 0.2f});
    contain.Update();
    EXPECT_EQ(calls(), "s>f");
    EXPECT_FALSE(fish->bHide);
    // Covering all six hides it.
    half->transform()->setPosition({0, 0, -5});
    half->size = {6, 6, 0.2f};
    contain.Update();
    EXPECT_EQ(calls(), "");
    EXPECT_TRUE(fish->bHide);
    EXPECT_TRUE(contain.HideSimpleRayTest(*fish));
    // Something behind the fish hides nothing.
    half->transform()->setPosition({0, 0, 5});
    EXPECT_FALSE(contain.HideRayTest(*fish));
    EXPECT_FALSE(contain.HideSimpleRayTest(*fish));
}

TEST_F(Occlusion, AnOccludedFishDoesNotStopTheSearch)
{
    hexFish("hidden", {0, 0, 0});
    hexFish("seen", {2.3f, 0, 0});
    addShot("s", {1.15f, 0, 0}); // over the nearest vertex of each
    contain.Update();
    EXPECT_EQ(calls(), "s>hidden"); // the earlier one in the set
    // A wall in front of the first fish only: rays to the second fish's points pass beside it.
    wall({-0.075f, 0, -5}, {1.25f, 6, 0.2f});
    contain.Update();
    EXPECT_EQ(calls(), "s>seen");
}

} // namespace
} // namespace fishtest

namespace fishtest {
namespace {

// A fish described in a scene file: its FG_Collision names the collision root by path.
TEST_F(Collision, DescribedFishFindTheirCollisionRoot)
{
    FishingGame::RegisterContent();
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "described", "position": [0, 0, 0],
         "components": [{"type": "FG_Collision", "collision": "body/collision"}],
         "children": [{"name": "body", "children": [{"name": "collision", "children": [{"name": "Collsion0", "children": [
             {"name": "0", "position": [-1, -1, 0]}, {"name": "1", "position": [1, -1, 0]}, {"name": "2", "position": [1, 1, 0]},
             {"name": "3", "position": [-1, 1, 0]}]}]}]}]},
        {"name": "broken", "components": [{"type": "FG_Collision", "collision": "nowhere"}]}]})");
    const auto roots = engine::SceneFile::Build(scene);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(logged("Scene: 'broken' has no object 'nowhere' for collision"));
    auto* col = roots[0]->GetComponent<FishingGame::FG_Collision>();
    ASSERT_TRUE(col->collision);
    EXPECT_EQ(col->collision->gameObject()->name(), "collision");
    contain.AddFish(table("fish('described')"), roots[0]->transform());
    addShot("s", {0.5f, -0.5f, 0});
    contain.Update();
    EXPECT_EQ(calls(), "s>described");
    // A copy points at its own collision root.
    engine::GameObject* copy = engine::GameObject::Instantiate(roots[0]);
    EXPECT_TRUE(copy->GetComponent<FishingGame::FG_Collision>()->collision->IsChildOf(copy->transform()));
}

} // namespace
} // namespace fishtest
