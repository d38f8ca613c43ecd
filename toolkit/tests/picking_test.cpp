// Picking through the UI and 3D objects, occluder fading and the screen adaptation factors.
#include "platform/android/device.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/events/event_system.h"
#include "platform/engine/events/input_module.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "toolkit/gametools/picking.h"
#include "toolkit/gametools/screen_adapters.h"
#include "toolkit/velmo/adaptive_util.h"
#include "toolkit_fixture.h"

namespace toolkittest {
namespace {

using namespace Common::GameTools;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The number behind the layer name Unit in these tests: opening that name must give the mask 1 <<
// 10, which is 1024.
constexpr int kUnitLayer = 10;

// Builds what a pick passes through: an event system and a canvas that can claim the pointer, a
// camera at the origin looking along +z, and a box 10 units ahead on the Unit layer. Simulated
// input reaches the picker, which calls the script listener, and that logs whether it got its own
// table and which transform was hit.
class PickingTest : public ToolkitScriptTest {
protected:
    void SetUp() override
    {
        ToolkitScriptTest::SetUp();
        engine::Screen::SetResolution(1280, 720);
        engine::Input::ResetForTests();
        // The event system comes first, so it has handled a release before the picker asks.
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<engine::events::EventSystem>();
        es->AddComponent<engine::events::StandaloneInputModule>();
        canvasObject = GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::events::GraphicRaycaster>();
        GameObject* camGo = GameObject::Create("Camera");
        camera = camGo->AddComponent<engine::Camera>();
        fish = GameObject::Create("Fish");
        fish->setLayer(kUnitLayer);
        fish->transform()->setPosition({0, 0, 10});
        fish->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
        picker = GameObject::Create("Picker")->AddComponent<RaycastHitHelp>();
        picker->m_activeCamera = camera;
        picker->OpenLayerMask("Unit");
        setGlobal("picker", picker);
        run("listener = {}; function listener.OnHit(t, tr) note(t == listener, tr.name) end\n"
            "picker:AddRaycastHitLis(listener, 'OnHit')");
        Step();
        centre = Vector2(camera->WorldToScreenPoint({0, 0, 10}));
    }
    void Touch(Vector2 at, engine::TouchPhase phase)
    {
        engine::Touch t;
        t.position = at;
        t.phase = phase;
        engine::Input::SetTouches({t});
        Step();
    }
    void Tap(Vector2 at)
    {
        Touch(at, engine::TouchPhase::Began);
        Touch(at, engine::TouchPhase::Ended);
        // Takes the finger out of the input, so that the ended touch cannot be read a second time
        // in a later frame.
        engine::Input::SetTouches({});
        Step();
    }
    // Press and release get a frame each, so that both changes can be seen. No touch is involved,
    // which makes the picker ask about the mouse pointer.
    void Click(Vector2 at)
    {
        engine::Input::SetMousePosition({at.x, at.y, 0});
        engine::Input::SetMouseButton(0, true);
        Step();
        engine::Input::SetMouseButton(0, false);
        Step();
    }
    // Centres an image of 200 by 200 on the point. A graphic on a canvas with a raycaster is
    // enough to count as UI under the pointer, and the last frame lets it settle before any input.
    // The cast holds because the object is created with a RectTransform.
    void Button(Vector2 at)
    {
        GameObject* b = GameObject::CreateWith<engine::RectTransform>("Button");
        b->transform()->SetParent(canvasObject->transform(), false);
        auto* rt = static_cast<engine::RectTransform*>(b->transform());
        rt->setSizeDelta({200, 200});
        rt->setPosition({at.x, at.y, 0});
        b->AddComponent<engine::ui::Image>();
        Step();
    }
    GameObject* canvasObject = nullptr;
    GameObject* fish = nullptr;
    engine::Camera* camera = nullptr;
    RaycastHitHelp* picker = nullptr;
    Vector2 centre;
};

TEST_F(PickingTest, AReleasedTouchPicksTheObjectUnderIt)
{
    Tap(centre);
    EXPECT_EQ(calls(), "true,Fish") << "(table, hit transform)";
    EXPECT_TRUE(logged("RaycastHitHelp: has hit obj #######"));
    run("calls = {}");
    Tap({10, 10});
    EXPECT_EQ(calls(), "") << "nothing there";
}

TEST_F(PickingTest, ATouchEndingOverAButtonDoesNotPick)
{
    Button(centre);
    Tap(centre);
    EXPECT_EQ(calls(), "");
    Click(centre);
    EXPECT_EQ(calls(), "") << "the mouse pointer over the button neither";
}

TEST_F(PickingTest, TheMouseAloneAsksAboutTheMousePointer)
{
    Click(centre);
    EXPECT_EQ(calls(), "true,Fish");
}

TEST_F(PickingTest, LayersAndSwitches)
{
    picker->OpenLayerMask("NoSuchLayer");
    EXPECT_EQ(picker->layerMask(), 1 << kUnitLayer) << "an unknown name leaves the mask";
    picker->CloseLayerMask("Unit");
    Tap(centre);
    EXPECT_EQ(calls(), "") << "the fish's layer is not picked";
    picker->OpenLayerMask("Unit");
    picker->OpenRaycastHit(false);
    EXPECT_TRUE(logged("开启碰撞检测"));
    Tap(centre);
    EXPECT_EQ(calls(), "");
    picker->OpenRaycastHit(true);
    picker->Clean();
    // Clean drops the listener. The layer is opened again so that the silence can come only from
    // the missing listener and not from the mask.
    picker->OpenLayerMask("Unit");
    Tap(centre);
    EXPECT_EQ(calls(), "") << "no listener after Clean";
}

TEST_F(PickingTest, HitReturnsThePointOrNothing)
{
    // In script the flag comes back as a second result after the point. A miss gives the zero
    // point, which could also be a real position, so a caller has to go by the flag.
    EXPECT_EQ(value("(function() local p, hit = CS.Common.GameTools.RaycastHitHelp.Hit(V3(10, 10, 0), picker.m_activeCamera, 100) "
                    "return tostring(hit) .. ' ' .. p.x .. ' ' .. p.y .. ' ' .. p.z end)()"),
              "false 0.0 0.0 0.0");
    bool hit = false;
    const Vector3 p = RaycastHitHelp::Hit({centre.x, centre.y, 0}, camera, 100.0f, hit);
    EXPECT_TRUE(hit);
    // The ray meets the front face of the box, half its depth of 2 before the centre at 10, so z
    // is 9. The ray of length 5 below ends before reaching it.
    EXPECT_NEAR(p.z, 9.0f, 1e-3f);
    EXPECT_EQ(RaycastHitHelp::lastHit().transform(), fish->transform());
    RaycastHitHelp::Hit({centre.x, centre.y, 0}, camera, 5.0f, hit);
    EXPECT_FALSE(hit) << "beyond the distance";
    RaycastHitHelp::Hit({centre.x, centre.y, 0}, nullptr, 5.0f, hit);
    EXPECT_FALSE(hit);
}

TEST_F(ToolkitTest, ClickObjectReportsAMissingCamera)
{
    GameObject::Create("Clicker")->AddComponent<ClickObject>();
    Step();
    EXPECT_TRUE(logged("ClickObject Start error activeCamera == null gameObject = Clicker"));
}

// Walls are thin boxes across the z axis, each with a material of its own, so fading one cannot
// change another. Alpha reads back what the fade did.
class ObstacleTest : public ToolkitTest {
protected:
    GameObject* Wall(const std::string& name, Vector3 at)
    {
        GameObject* w = GameObject::Create(name);
        w->transform()->setPosition(at);
        w->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.2f};
        auto* r = w->AddComponent<engine::MeshRenderer>();
        r->setSharedMaterials({engine::Material::Create(engine::Shader::Find("Unlit/Color"))});
        return w;
    }
    static float Alpha(GameObject* w) { return w->GetComponent<engine::Renderer>()->materials()[0]->GetColor("_Color").a; }
};

TEST_F(ObstacleTest, WallsBetweenTargetAndCameraFadeUntilTheLineIsClear)
{
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->setPosition({0, 0, -10});
    auto* fade = cam->AddComponent<Obstacle2transparente>();
    GameObject* target = GameObject::Create("Hero");
    fade->_targets.emplace_back(target);
    fade->_targets.emplace_back(nullptr); // skipped
    GameObject* first = Wall("First", {0, 0, -5});
    GameObject* second = Wall("Second", {3, 0, -5});
    // The line from the camera to the origin crosses z = -5 at x = 0, inside the first wall, which
    // spans x from -1 to 1; the second spans 2 to 4.
    Step();
    EXPECT_FLOAT_EQ(Alpha(first), 0.15f);
    EXPECT_FLOAT_EQ(Alpha(second), 1.0f);
    // With the target at x = 6 the line passes z = -5 halfway, at x = 3, the middle of the second
    // wall. The first no longer blocks it, but faded renderers are restored together, once nothing
    // blocks the line to that target.
    target->transform()->setPosition({6, 0, 0}); // only the second wall is in the way now
    Step();
    EXPECT_FLOAT_EQ(Alpha(first), 0.15f) << "stays faded until the line is clear of both";
    EXPECT_FLOAT_EQ(Alpha(second), 0.15f);
    EXPECT_EQ(fade->FadedFor(target).size(), 2u);
    // At z = -5 the line is now 5 units up, above both walls, whose tops are at 1.
    target->transform()->setPosition({0, 10, 0});
    Step();
    EXPECT_FLOAT_EQ(Alpha(first), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(second), 1.0f);
    EXPECT_TRUE(fade->FadedFor(target).empty());
}

TEST_F(ObstacleTest, ADestroyedFadedRendererIsSkippedWhenRestoring)
{
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->setPosition({0, 0, -10});
    auto* fade = cam->AddComponent<Obstacle2transparente>();
    GameObject* target = GameObject::Create("Hero");
    fade->_targets.emplace_back(target);
    GameObject* wall = Wall("Wall", {0, 0, -5});
    GameObject* tint = Wall("Tint", {0, 0, -7});
    tint->GetComponent<engine::Renderer>()->setSharedMaterials(
        {engine::Material::Create(engine::Shader::Find("Legacy Shaders/Particles/Additive"))});
    Step();
    EXPECT_FLOAT_EQ(tint->GetComponent<engine::Renderer>()->materials()[0]->GetColor("_TintColor").a, 0.15f)
        << "the tint colour when there is no main colour";
    // The wall goes while the tint wall still blocks the line, so nothing is restored yet and the
    // list of faded renderers outlives one of its members.
    engine::Object::Destroy(wall);
    Step();
    engine::Object::Destroy(tint);
    Step(); // the line is clear now; the faded renderers are gone
    EXPECT_TRUE(fade->FadedFor(target).empty());
}

// Width over height is 2.222 for the phone and 1.779 for the design, and their quotient is 1.249.
// The tablet has 1.333 and takes the quotient the other way round, 1.334, but only with the last
// argument true.
TEST(ScreenAdaptTest, ScaleFactors)
{
    // A 2400 x 1080 phone against a 1334 x 750 design: wider, so a / b.
    EXPECT_NEAR(AutoRectAdapter::ScaleFactor(2400, 1080, {1334, 750}, 0.0f, false), 1.2493f, 1e-3f);
    // A 2048 x 1536 tablet: narrower than the design.
    EXPECT_NEAR(AutoRectAdapter::ScaleFactor(2048, 1536, {1334, 750}, 0.0f, true), 1.334f, 1e-3f);
    // The fourth argument weakens the factor as a power: 1.334 to the power of 1 - 0.5 is 1.155,
    // where a linear mix would give 1.167. At 1 the factor has no effect left.
    EXPECT_NEAR(AutoRectAdapter::ScaleFactor(2048, 1536, {1334, 750}, 0.5f, true), 1.155f, 1e-3f);
    EXPECT_FLOAT_EQ(AutoRectAdapter::ScaleFactor(2048, 1536, {1334, 750}, 1.0f, true), 1.0f);
    EXPECT_FLOAT_EQ(AutoRectAdapter::ScaleFactor(2048, 1536, {1334, 750}, 0.0f, false), 1.0f) << "a phone of that shape";
}

TEST_F(ToolkitTest, AdaptersOnTheirObjects)
{
    engine::Screen::SetResolution(2400, 1080);
    GameObject* root = GameObject::CreateWith<engine::RectTransform>("Root");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = {1334, 750};
    GameObject* panel = GameObject::CreateWith<engine::RectTransform>("Panel");
    panel->transform()->SetParent(root->transform(), false);
    // A scale other than 1 shows that the factor multiplies the scale it finds, 2 × 1.2493,
    // instead of replacing it.
    panel->transform()->setLocalScale({2, 2, 2});
    panel->AddComponent<AutoRectAdapter>();
    EXPECT_NEAR(panel->transform()->localScale().x, 2.0f * 1.2493f, 1e-3f);

    // A notched screen moves the left anchor in; the offset from it stays.
    android::Device::Instance().ResetDefaults();
    android::Device::Instance().Settings().isNotch = true;
    // This value and the device settings are shared, so both are put back after the checks; left
    // set, they could move anchors in tests that run later.
    AutoAdapter::NOSAFE_AREA = 120;
    GameObject* bar = GameObject::CreateWith<engine::RectTransform>("Bar");
    bar->transform()->SetParent(root->transform(), false);
    auto* rect = static_cast<engine::RectTransform*>(bar->transform());
    rect->setAnchoredPosition({30, 5});
    bar->SetActive(false);
    bar->AddComponent<AutoAdapter>();
    bar->SetActive(true);
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.05f) << "120 of 2400 pixels, divided as floats";
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 30.0f);
    AutoAdapter::NOSAFE_AREA = 0;
    android::Device::Instance().ResetDefaults();

    GameObject* camGo = GameObject::Create("Ortho");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->setAspect(4.0f / 3.0f);
    // Kept inactive so that the camera and the design values are in place before the component
    // wakes.
    camGo->SetActive(false);
    auto* adapt = camGo->AddComponent<VelmoCommon::AdaptiveUtil>();
    adapt->m_camera = cam;
    adapt->InitOrthographic(5.0f, 16.0f / 9.0f);
    camGo->SetActive(true);
    Step();
    // The visible width is what is kept: 5 × (16/9) / (4/3) = 6.667, so a narrower screen shows
    // more height. At the design's own aspect the size is 5 again.
    EXPECT_NEAR(cam->orthographicSize, 6.6667f, 1e-3f);
    EXPECT_NEAR(adapt->GetOrthographicSize(16.0f / 9.0f), 5.0f, 1e-6f);
}

} // namespace
} // namespace toolkittest
