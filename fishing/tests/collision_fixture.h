/*
 * Gives the collision tests a screen, bodies and a log of script calls. SetUp opens the script
 * environment and builds the camera; a test then adds fish and bullets, each a script table paired
 * with a scene object, updates the container and compares the text from calls(). Initialising
 * `contain` with the camera is left to the derived class or the test.
 */
#pragma once
// Scenes for the collision tests: an orthographic camera over the screen, fish with one square
// collision group, bullets with a square of points, and script tables that record their calls.
#include "fishing_fixture.h"

#include "fishing/collision/collision_contain.h"
#include "platform/engine/camera.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

namespace fishtest {

class CollisionTest : public FishingTest {
protected:
    void SetUp() override
    {
        FishingTest::SetUp();
        L = lua::Env::Open();
        // A hit is logged as "s>f" and a bounce as "s:150.0". The entry is written before onHit
        // runs, so a callback that removes its bullet still leaves the hit in the log.
        run("calls = {}\n"
            "function shot(name, onHit) return { name = name,\n"
            "  CollisionFish = function(self, fish) calls[#calls + 1] = self.name .. '>' .. fish.name; if onHit then onHit(self, fish) end end,\n"
            "  HitFrame = function(self, a) calls[#calls + 1] = self.name .. ':' .. a end } end\n"
            "function fish(name) return { name = name } end");
        engine::GameObject* cam = engine::GameObject::Create("FishCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // The size is half the view height: 1080 / (2 * 5) = 108. The top edge is at y = 5 and the
        // sides are at x = 960 / 108, about 8.9.
        camera->orthographicSize = 5.0f; // 108 pixels per unit on 1920 x 1080
        // Bodies at z = 0 are 10 in front of the camera; one at z = -20 is behind it.
        cam->transform()->setPosition({0, 0, -10});
    }
    void TearDown() override
    {
        lua::Env::Close();
        FishingTest::TearDown();
    }
    // ASSERT leaves just this helper, so after a failing script the test is marked failed but its
    // body goes on.
    void run(const std::string& code) { ASSERT_TRUE(lua::Env::DoString(code, "=test")) << code; }
    std::string eval(const std::string& expr)
    {
        std::string error;
        // A failing expression comes back as text, so the caller's comparison shows the message.
        if (!lua::Env::DoString("return " + expr, "=test", 1, &error)) return "error: " + error;
        size_t n = 0;
        const char* s = luaL_tolstring(L, -1, &n);
        std::string out(s, n);
        // luaL_tolstring pushes the string on top of the result, so there are two values to pop,
        // and the text is copied before that.
        lua_pop(L, 2);
        return out;
    }
    // The calls recorded so far, joined by spaces; the record is emptied.
    std::string calls()
    {
        std::string out = eval("table.concat(calls, ' ')");
        // The script functions look up the global `calls` each time they run, so bullets made
        // earlier write to the new table.
        run("calls = {}");
        return out;
    }
    lua::TableRef table(const std::string& expr)
    {
        std::string error;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(lua::Env::DoString("return " + expr, "=test", 1, &error)) << error;
        // The reference is taken before the pop, since the stack may be the table's only holder.
        lua::TableRef t = lua::TableRef::FromStack(L, -1);
        lua_pop(L, 1);
        return t;
    }
    // A square of four points named by `names(k)` under `parent`.
    static void square(engine::Transform* parent, float half, const std::function<std::string(int)>& names)
    {
        // The corners go round the outline; in another order the sides could cross.
        const engine::Vector3 corners[] = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
        for (int k = 0; k < 4; ++k) {
            engine::GameObject* p = engine::GameObject::Create(names(k));
            p->transform()->SetParent(parent, false);
            p->transform()->setLocalPosition(corners[k]);
        }
    }
    // A fish with one collision group: the points (a square of half size 1 when none are given).
    engine::GameObject* makeFish(const std::string& name, engine::Vector3 at, std::vector<engine::Vector3> points = {})
    {
        if (points.empty()) points = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        engine::GameObject* root = engine::GameObject::Create("collision");
        root->transform()->SetParent(go->transform(), false);
        engine::GameObject* group = engine::GameObject::Create("Collsion0");
        group->transform()->SetParent(root->transform(), false);
        for (size_t k = 0; k < points.size(); ++k) {
            engine::GameObject* p = engine::GameObject::Create(std::to_string(k));
            p->transform()->SetParent(group->transform(), false);
            p->transform()->setLocalPosition(points[k]);
        }
        // The component is given the root, whose children are the groups, not the group itself.
        go->AddComponent<FishingGame::FG_Collision>()->collision = root->transform();
        return go;
    }
    engine::GameObject* makeShot(const std::string& name, engine::Vector3 at, float half = 0.2f)
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        // A bullet's points sit directly under it and carry the "Collsion" prefix, which on a fish
        // names the group.
        square(go->transform(), half, [](int k) { return "Collsion" + std::to_string(k); });
        return go;
    }
    FishingGame::FG_CollisionContain::FishPtr addFish(const std::string& name, engine::Vector3 at)
    {
        return contain.AddFish(table("fish('" + name + "')"), makeFish(name, at)->transform());
    }
    FishingGame::FG_CollisionContain::ShotPtr addShot(const std::string& name, engine::Vector3 at, float angle = 0.0f,
                                                      const std::string& onHit = "nil")
    {
        // `onHit` is pasted in as Lua source: "nil" means no callback, and "removeSelf" passes the
        // global function of that name.
        return contain.AddShot(table("shot('" + name + "', " + onHit + ")"), makeShot(name, at)->transform(), angle);
    }

    lua_State* L = nullptr;
    engine::Camera* camera = nullptr;
    FishingGame::FG_CollisionContain contain;
};

} // namespace fishtest
