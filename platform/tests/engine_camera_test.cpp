/*
 * Checks which camera counts as the main one and how points convert between world, viewport and
 * screen space. The first test changes tag, depth and enabled state and reads the static camera
 * queries after each change. The second fixes the screen size, poses one camera through its
 * transform and compares projections with hand-computed pixels.
 */
#include "engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"

using namespace engine;
using namespace enginetest;

namespace {
void expectNear(const Vector3& a, const Vector3& b, float tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST_F(EngineTest, MainCameraIsTheTaggedEnabledOne)
{
    GameObject* a = GameObject::Create("a");
    auto* ca = a->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    a->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), ca);
    GameObject* b = GameObject::Create("b");
    auto* cb = b->AddComponent<Camera>();
    cb->depth = -1;
    // Depth sorts ahead of creation order: cb at -1 comes before ca, although ca was added first.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{cb, ca}));
    ca->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Object::DestroyImmediate(b);
    // Disabling ca took it out of the list as well, so destroying b leaves the count at 0.
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(EngineTest, CameraFollowsItsTransformAndTheScreen)
{
    Screen::SetResolution(1920, 1080);
    GameObject* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    go->transform()->setPosition({0, 0, -10});
    // Without rotation the view runs along +z, so the origin lands at 1920/2 by 1080/2 and the
    // third value is its distance ahead, 0 - (-10) = 10.
    expectNear(cam->WorldToScreenPoint({0, 0, 0}), {960, 540, 10}, 1e-3f);

    // Turned to look down +x, a point ahead lands in the middle; a point above lands higher.
    go->transform()->setPosition({0, 0, 0});
    go->transform()->setEulerAngles({0, 90, 0});
    expectNear(cam->WorldToScreenPoint({5, 0, 0}), {960, 540, 5}, 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint({5, 1, 0}).y, 540.0f);
    EXPECT_GT(cam->WorldToScreenPoint({5, 0, -1}).x, 960.0f) << "-z is to the right when looking down +x";

    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Vector3 world{3.5f, -1.25f, 2.0f};
        const Vector3 screen = cam->WorldToScreenPoint(world);
        expectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f);
        const Vector3 vp = cam->WorldToViewportPoint(world);
        expectNear(cam->ViewportToScreenPoint(vp), screen, 1e-2f);
    }

    cam->orthographic = true;
    cam->orthographicSize = 5;
    go->transform()->setEulerAngles({0, 0, 0});
    // Half the view height is 5 units: the top edge of the screen is 5 units above the centre.
    expectNear(cam->ScreenToWorldPoint({960, 1080, 1}), {0, 5, 1}, 1e-4f);

    Screen::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(cam->pixelWidth(), 1080);
    // A failed EXPECT does not end the test, so this reset is reached whatever the checks above
    // found.
    Screen::ResetForTests();
}
