/*
 * Fires rays at colliders placed at known positions and compares every hit with values worked out
 * by hand. The C++ tests place objects through a small fixture, change their transforms, layers or
 * state, and then query Physics directly, so each query has to see the scene as it stands at that
 * moment. One test covers the geometry of single hits, the next covers the order and filtering of
 * hit lists. The last repeats a simple cast from a Lua script to check that the bindings hand back
 * the same results.
 */
#include "lua_fixture.h"

#include "platform/engine/layers.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/primitives.h"

using namespace engine;
using namespace enginetest;

namespace {

class PhysicsTest : public EngineTest {
protected:
    // The position is set before the component is added, but tests go on to scale, rotate or
    // disable the object, so a query must not rely on what the collider looked like when it was
    // made.
    template <class C>
    C* collider(const char* name, Vector3 position)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(position);
        return go->AddComponent<C>();
    }
    // Compares each axis with a tolerance, because rotated and scaled shapes give rounded floats.
    // The text names the failing case.
    static void expectNear(const Vector3& a, const Vector3& b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-4) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4) << what;
    }
};

} // namespace

TEST_F(PhysicsTest, RaysFindPointNormalAndDistanceOnEachShape)
{
    // A rotated, scaled box; a scaled sphere; a quad seen from its front.
    BoxCollider* box = collider<BoxCollider>("box", {0, 0, 10});
    // Half extents become 1, 1 and 2. After the turn the 2 lies along x, so the faces met below
    // are at z = 10 - 1 = 9 and x = -2.
    box->transform()->setLocalScale({2, 2, 4});
    box->transform()->setEulerAngles({0, 90, 0}); // the long side now along x
    // The largest axis scales the radius and the shape stays round: the ray along z meets it at 10
    // - 1.5 = 8.5, although the z scale is 1.
    SphereCollider* sphere = collider<SphereCollider>("sphere", {0, 5, 10});
    sphere->transform()->setLocalScale({1, 3, 1}); // radius 0.5 * 3
    // The three shapes sit at heights 0, 5 and -5 and do not overlap in y, so a ray along z in one
    // lane cannot meet another shape.
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->transform()->setPosition({0, -5, 10});

    struct Case {
        const char* name;
        Ray ray;
        const Collider* expected;
        Vector3 point, normal;
        float distance;
    };
    const Case cases[] = {
        {"box front", Ray({0, 0, 0}, {0, 0, 1}), box, {0, 0, 9}, {0, 0, -1}, 9},
        {"box long side", Ray({-10, 0, 10}, {1, 0, 0}), box, {-2, 0, 10}, {-1, 0, 0}, 8},
        {"sphere", Ray({0, 5, 0}, {0, 0, 1}), sphere, {0, 5, 8.5f}, {0, 0, -1}, 8.5f},
        {"quad", Ray({0, -5, 0}, {0, 0, 1}), quad->GetComponent<MeshCollider>(), {0, -5, 10}, {0, 0, -1}, 10},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // A miss has to stop the test here, since the fields of the hit mean nothing without one.
        ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.name;
        EXPECT_EQ(hit.collider(), c.expected) << c.name;
        expectNear(hit.point, c.point, c.name);
        expectNear(hit.normal, c.normal, c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.name;
    }

    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, -5, 20}, {0, 0, -1}), hit)) << "a mesh is not found from behind";
    // The origin is the box's centre. The far wall is not reported as a hit either.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit)) << "a ray starting inside the box";
    // The front face is exactly 9 away: 8.9 falls short, and 9.0 in the next check still hits, so
    // the limit is inclusive.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 8.9f)) << "beyond the maximum distance";
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 9.0f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 1, 0}), hit)) << "nothing above";
    // Comparisons with NaN are false, so a range check can let such a ray through unless it is
    // written with that in mind. The query has to answer with a plain miss.
    const Ray bad({std::numeric_limits<float>::quiet_NaN(), 0, 0}, {0, 0, 1});
    EXPECT_FALSE(Physics::Raycast(bad, hit));

    // The quad's texture coordinate and triangle at the hit.
    ASSERT_TRUE(Physics::Raycast(Ray({-0.25f, -4.9f, 0}, {0, 0, 1}), hit));
    // The quad spans -0.5 to 0.5 around its centre, so u = -0.25 + 0.5 = 0.25 and v = (-4.9 + 5) +
    // 0.5 = 0.6.
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-4);
    EXPECT_NEAR(hit.textureCoord.y, 0.6f, 1e-4);
    EXPECT_EQ(hit.triangleIndex, 0);
    // The same height at u = 0.75 lies across the quad's diagonal, in the other triangle.
    ASSERT_TRUE(Physics::Raycast(Ray({0.25f, -4.9f, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.triangleIndex, 1);
}

TEST_F(PhysicsTest, RaycastAllListsNearestFirstAndMasksSelectLayers)
{
    // Made in a different order from their distances, so a nearest-first list cannot come from
    // creation order. Each box is entered half a unit before its centre: near at 2.5, ignored at
    // 4.5, fish and twin at 7.5, far at 8.5.
    BoxCollider* far = collider<BoxCollider>("far", {0, 0, 9});
    BoxCollider* near = collider<BoxCollider>("near", {0, 0, 3});
    BoxCollider* ignored = collider<BoxCollider>("ignored", {0, 0, 5});
    BoxCollider* inactive = collider<BoxCollider>("inactive", {0, 0, 6});
    BoxCollider* disabled = collider<BoxCollider>("disabled", {0, 0, 7});
    BoxCollider* fish = collider<BoxCollider>("fish", {0, 0, 8});
    BoxCollider* twin = collider<BoxCollider>("twin", {0, 0, 8}); // same distance as fish, made later
    // Layer 2 is Ignore Raycast, which the default mask leaves out.
    ignored->gameObject()->setLayer(2);
    inactive->gameObject()->SetActive(false);
    disabled->setEnabled(false);
    const int fishLayer = LayerMask::NameToLayer("Unit");
    fish->gameObject()->setLayer(fishLayer);
    twin->gameObject()->setLayer(fishLayer);

    const Ray ray({0, 0, 0}, {0, 0, 1});
    // Reduces hits to object names, so one comparison checks both which colliders were found and
    // their order.
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider()->gameObject()->name());
        return out;
    };
    EXPECT_EQ(names(Physics::RaycastAll(ray)), (std::vector<std::string>{"near", "fish", "twin", "far"}));
    // A mask of -1 has every bit set and brings layer 2 back in. The inactive and disabled boxes
    // stay out whatever the mask.
    EXPECT_EQ(names(Physics::RaycastAll(ray, Physics::kInfinity, -1)),
              (std::vector<std::string>{"near", "ignored", "fish", "twin", "far"}))
        << "every layer includes Ignore Raycast";
    EXPECT_EQ(names(Physics::RaycastAll(ray, Physics::kInfinity, 1 << fishLayer)), (std::vector<std::string>{"fish", "twin"}));
    // Within 5 units lie near at 2.5 and ignored at 4.5, and the default mask drops the second.
    EXPECT_EQ(names(Physics::RaycastAll(ray, 5.0f)), std::vector<std::string>{"near"});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << fishLayer));
    EXPECT_EQ(hit.collider(), fish) << "the nearest on the masked layers; ties go to the earlier collider";

    // Triggers answer by the global switch unless asked otherwise.
    near->isTrigger = true;
    EXPECT_EQ(Physics::RaycastAll(ray).front().collider(), near);
    // The global switch is still on here, so leaving out the trigger shows that the argument of
    // the call overrides it.
    EXPECT_EQ(Physics::RaycastAll(ray, Physics::kInfinity, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)
                  .front()
                  .collider(),
              fish);
    // With the switch off, the same call that found near a moment ago starts at fish.
    Physics::setQueriesHitTriggers(false);
    EXPECT_EQ(Physics::RaycastAll(ray).front().collider(), fish);
    (void)far;
}

TEST_F(LuaEngineTest, ScriptsCastRaysAndReadHits)
{
    // The results are Lua globals because the eval calls below run as separate chunks and could
    // not see locals. Raycast returns two values, the flag and the hit; the second call keeps just
    // the flag.
    run(R"(
        local c = E.GameObject.CreatePrimitive(E.PrimitiveType.Cube)
        c.transform.position = V3(0, 0, 5)
        ok, hit = E.Physics.Raycast(E.Ray(V3(0, 0, 0), V3(0, 0, 1)))
        none = E.Physics.Raycast(E.Ray(V3(0, 0, 0), V3(0, 1, 0)))
        all = E.Physics.RaycastAll(E.Ray(V3(0, 0, 0), V3(0, 0, 1)), 100, E.Physics.DefaultRaycastLayers)
    )");
    // The cube's front face is at 5 - 0.5 = 4.5. Whole floats print with a decimal part, hence
    // -1.0.
    EXPECT_EQ(eval("return tostring(ok) .. ' ' .. hit.distance .. ' ' .. hit.transform.name .. ' ' .. hit.normal.z"), "true 4.5 Cube -1.0");
    EXPECT_EQ(eval("return tostring(none) .. ' ' .. #all"), "false 1");
    EXPECT_EQ(eval("return tostring(hit.collider.isTrigger)"), "false");
    EXPECT_EQ(eval("return tostring(hit.collider.bounds.size.x)"), "1.0");
}
