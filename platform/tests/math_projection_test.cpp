/*
 * Checks CameraProjection in both its perspective and orthographic forms, from world points to
 * viewport and pixel coordinates and back, and on to rays and frustum planes. A default camera
 * gives results that can be worked out by hand, while TiltedCamera supplies a moved, turned camera
 * with a partial viewport for the round trips. Throughout, the z of a screen or viewport point is
 * the distance along the view direction, which is what lets a point be mapped back to the world.
 */
#include "platform/tests/math_test_util.h"

using namespace engine;
using engine::testing::Near3;

namespace {

::testing::AssertionResult NearRelative(const Vector3& a, const Vector3& b, float rel)
{
    // The tolerance grows with the expected value but never drops below rel itself. For b = (100,
    // 80, 400) the length is 420, so rel = 1e-3 allows 0.42.
    float scale = Mathf::Max(1.0f, b.magnitude());
    if ((a - b).magnitude() <= rel * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString("F5") << " vs " << b.ToString("F5");
}

CameraProjection TiltedCamera(bool ortho)
{
    CameraProjection cam;
    cam.position = {3, 4, -12};
    cam.rotation = Quaternion::Euler(15, -20, 5);
    cam.orthographic = ortho;
    cam.fieldOfView = 50;
    cam.orthographicSize = 6;
    // On 1280x720 this rect covers pixels from (128, 144) with size 896x432, so a mix-up of
    // viewport and full target shows in the results.
    cam.rect = {0.1f, 0.2f, 0.7f, 0.6f};
    cam.pixelWidth = 1280;
    cam.pixelHeight = 720;
    return cam;
}

} // namespace

TEST(ProjectionTest, KnownScreenPoints)
{
    CameraProjection cam; // at the origin looking +z, 60 degrees, 1920x1080
    EXPECT_TRUE(Near3(cam.WorldToScreenPoint({0, 0, 10}), {960, 540, 10}, 1e-3f));
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
    // Top edge of the view at distance 10 lies at 10 * tan(30 degrees).
    float top = 10.0f * Mathf::Tan(30.0f * Mathf::Deg2Rad);
    EXPECT_TRUE(Near3(cam.WorldToScreenPoint({0, top, 10}), {960, 1080, 10}, 1e-2f));
    // +x is to the right of the screen.
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 960.0f);
    // Viewport y is 0 at the bottom edge and 1 at the top, so screen y grows upwards as well.
    EXPECT_TRUE(Near3(cam.WorldToViewportPoint({0, -top, 10}), {0.5f, 0, 10}, 1e-5f));

    CameraProjection ortho;
    ortho.orthographic = true;
    // With the camera at z = -10, a point at z = 40 has depth 50, the z expected below.
    ortho.position = {0, 0, -10};
    // Size 5: y = 5 is the top edge whatever the depth; x = 5 * aspect the right edge.
    EXPECT_TRUE(Near3(ortho.WorldToScreenPoint({0, 5, 40}), {960, 1080, 50}, 1e-2f));
    EXPECT_TRUE(Near3(ortho.WorldToScreenPoint({5.0f * 16.0f / 9.0f, 0, 0}), {1920, 540, 10}, 1e-2f));

    CameraProjection half;
    // Screen points are measured on the whole target: the right half starts at 960 and is 960
    // wide, so its centre is 960 + 480 = 1440.
    half.rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(half.pixelRect(), (Rect{960, 0, 960, 1080}));
    EXPECT_TRUE(Near3(half.WorldToScreenPoint({0, 0, 10}), {1440, 540, 10}, 1e-3f));
}

TEST(ProjectionTest, WorldScreenRoundTripsForBothKinds)
{
    // The last point is less than one unit in front of the tilted camera and the one before it
    // over 300 away, so both ends of the depth range are covered.
    const Vector3 points[] = {{0, 0, 5}, {3, 4, 20}, {-10, 2, 50}, {7.5f, -3, 0}, {100, 80, 400}, {3.2f, 4.1f, -11}};
    for (bool ortho : {false, true}) {
        CameraProjection cam = TiltedCamera(ortho);
        for (const Vector3& p : points) {
            Vector3 screen = cam.WorldToScreenPoint(p);
            EXPECT_TRUE(NearRelative(cam.ScreenToWorldPoint(screen), p, 1e-3f)) << "ortho=" << ortho << " " << p.ToString();
            Vector3 vp = cam.WorldToViewportPoint(p);
            EXPECT_TRUE(NearRelative(cam.ViewportToWorldPoint(vp), p, 1e-3f));
            // Pixels need a looser tolerance than viewport units: 1e-5 of a 896 pixel width is
            // already about 0.009 pixels.
            EXPECT_TRUE(Near3(cam.ViewportToScreenPoint(vp), screen, 1e-2f));
            EXPECT_TRUE(Near3(cam.ScreenToViewportPoint(screen), vp, 1e-5f));
            // z is the distance along the view direction.
            EXPECT_NEAR(vp.z, Vector3::Dot(p - cam.position, cam.forward()), 1e-3f);
        }
        // And screen -> world -> screen.
        Vector3 s{123, 456, 33};
        EXPECT_TRUE(NearRelative(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, 1e-3f));
    }
}

TEST(ProjectionTest, WorldToCameraFollowsTheOpenGlConvention)
{
    CameraProjection cam = TiltedCamera(false);
    Matrix4x4 view = cam.worldToCameraMatrix();
    // View space looks down -z, so a point 7 units ahead ends up at z = -7.
    Vector3 ahead = cam.position + cam.forward() * 7.0f;
    EXPECT_TRUE(Near3(view.MultiplyPoint3x4(ahead), {0, 0, -7}, 1e-4f));
    // The flip stands on the left so that it acts after the move into camera space; on the right
    // it would mirror the world's z instead.
    Matrix4x4 expected = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(cam.position, cam.rotation, Vector3::one()).inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(view(i), expected(i), 1e-4f) << i;
    Matrix4x4 both = view * cam.cameraToWorldMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(both(i), Matrix4x4::identity()(i), 1e-5f) << i;
}

TEST(ProjectionTest, RaysPassThroughTheProjectedPoint)
{
    for (bool ortho : {false, true}) {
        CameraProjection cam = TiltedCamera(ortho);
        Vector3 target{2, 5, 30};
        Vector3 screen = cam.WorldToScreenPoint(target);
        Ray ray = cam.ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // Starts on the near plane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam.position, cam.forward()), cam.nearClipPlane, 1e-4f);
        // The target is projected onto the ray, and GetPoint then gives the ray's nearest point to
        // it. If that point equals the target, the ray passes through it; along > 0 puts it ahead
        // of the origin.
        Vector3 toTarget = target - ray.origin;
        float along = Vector3::Dot(toTarget, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_TRUE(NearRelative(ray.GetPoint(along), target, 1e-3f)) << "ortho=" << ortho;
        // Orthographic rays are parallel, so the direction does not depend on the pixel.
        if (ortho) {
            EXPECT_TRUE(Near3(ray.direction, cam.forward(), 1e-5f));
        }
    }
    CameraProjection cam;
    Ray center = cam.ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_TRUE(Near3(center.origin, {0, 0, 0.3f}, 1e-6f));
    EXPECT_TRUE(Near3(center.direction, Vector3::forward(), 1e-6f));
}

TEST(ProjectionTest, FrustumPlanesAndAabbTest)
{
    CameraProjection cam; // origin, looking +z
    // The planes come in the order left, right, bottom, top, near, far, and the indices below rely
    // on it.
    auto planes = cam.GetFrustumPlanes();
    // Normals point inwards: a point well inside is on the positive side of all six.
    for (const Plane& p : planes) {
        EXPECT_NEAR(p.normal.magnitude(), 1.0f, 1e-5f);
        EXPECT_GT(p.GetDistanceToPoint({0, 0, 50}), 0.0f);
    }
    EXPECT_NEAR(planes[4].GetDistanceToPoint({0, 0, 0.3f}), 0.0f, 1e-4f);  // near
    // The far plane comes from 1 - m22 ~ 6e-4, so float rounding leaves it ~1e-4 relative off.
    EXPECT_NEAR(planes[5].GetDistanceToPoint({0, 0, 1000}), 0.0f, 0.5f);  // far
    EXPECT_GT(planes[0].normal.x, 0.0f); // left plane faces right
    EXPECT_LT(planes[1].normal.x, 0.0f);
    EXPECT_GT(planes[2].normal.y, 0.0f); // bottom faces up
    EXPECT_LT(planes[3].normal.y, 0.0f);

    struct Case { Bounds b; bool visible; };
    // At depth 10 the view reaches 10 * tan(30 degrees) * 16 / 9, about 10.26, to the side. The
    // straddling box spans x from 10 to 30 and just overlaps it. The huge box has no corner inside
    // the frustum, so testing corners alone would miss it.
    const Case cases[] = {
        {Bounds::FromCenterSize({0, 0, 10}, {1, 1, 1}), true},
        {Bounds::FromCenterSize({0, 0, -10}, {1, 1, 1}), false},   // behind
        {Bounds::FromCenterSize({0, 0, 0}, {0.2f, 0.2f, 0.2f}), false}, // before the near plane
        {Bounds::FromCenterSize({0, 0, 2000}, {1, 1, 1}), false},  // past the far plane
        {Bounds::FromCenterSize({100, 0, 10}, {1, 1, 1}), false},  // far to the right
        {Bounds::FromCenterSize({20, 0, 10}, {20, 1, 1}), true},   // straddles the right edge
        {Bounds::FromCenterSize({0, 0, 500}, {5000, 5000, 5000}), true}, // contains the frustum
        {Bounds::FromCenterSize({0, 30, 10}, {1, 1, 1}), false},   // above
    };
    for (const auto& c : cases) EXPECT_EQ(TestPlanesAABB(planes, c.b), c.visible) << c.b.ToString();

    CameraProjection tilted = TiltedCamera(true);
    auto orthoPlanes = tilted.GetFrustumPlanes();
    Vector3 inside = tilted.ViewportToWorldPoint({0.5f, 0.5f, 20});
    // Viewport x = 1.2 is a fifth of the view's width past the right edge, far more than the small
    // box can reach back.
    Vector3 outside = tilted.ViewportToWorldPoint({1.2f, 0.5f, 20});
    EXPECT_TRUE(TestPlanesAABB(orthoPlanes, Bounds{inside, {0.1f, 0.1f, 0.1f}}));
    EXPECT_FALSE(TestPlanesAABB(orthoPlanes, Bounds{outside, {0.1f, 0.1f, 0.1f}}));
}
