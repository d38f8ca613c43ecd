// Rect transforms: anchors, pivots, offsets, corners, nested size changes and their notifications; the
// screen-point utilities; root canvases covering the screen; copies keeping the layout data.
#include "engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"

namespace enginetest {
namespace {

using namespace engine;

// The object is created with a RectTransform as its transform, which is what makes the downcast
// valid. Without a parent it stays at the root, so its position is also its world position.
RectTransform* rectObject(const char* name, RectTransform* parent = nullptr)
{
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    if (parent) go->transform()->SetParent(parent, false);
    return static_cast<RectTransform*>(go->transform());
}

// Counts the size notifications its object receives. Add it once the layout is set up, or the
// setup's own changes are counted too.
class SizeWatcher : public events::UIBehaviour {
public:
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

// Compares with float tolerance. A failure is reported at these lines, not at the caller, so
// callers in a loop need a trace to name the case.
void expectRect(const Rect& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

class RectTransformTest : public EngineTest {};

TEST_F(RectTransformTest, AnchorsPivotsAndOffsetsPlaceTheRectangle)
{
    RectTransform* parent = rectObject("parent");
    parent->setSizeDelta({400, 200});
    // With the origin at the lower left corner, an anchor (ax, ay) lies at (400 ax, 200 ay), and
    // the expected local positions can be read off directly.
    parent->setPivot({0, 0}); // parent rect (0, 0, 400, 200)
    struct Case {
        // The size is the span between the anchors plus sizeDelta. The rect starts at minus pivot
        // times size, and the local position is the anchor point, taken at the pivot's fraction
        // between the anchors, plus the anchored position.
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;
        Vector2 local; // local position x, y
    };
    // Third case: the anchors span 400 x 200, less 20 and 10 gives 380 x 190, and the centred
    // pivot puts the rect's start at (-190, -95). Fourth case: the anchor point is (400, 200), so
    // -5 on both axes gives (395, 195), and the rect lies wholly below and left of its pivot.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {200, 100}},
        {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {10, 20}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {200, 100}},
        {{1, 1}, {1, 1}, {1, 1}, {60, 40}, {-5, -5}, {-60, -40, 60, 40}, {395, 195}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 0}, {-200, 0, 400, 30}, {200, 0}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = rectObject("child", parent);
        rt->setAnchorMin(c.anchorMin);
        rt->setAnchorMax(c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchored);
        SCOPED_TRACE(c.rect.ToString());
        expectRect(rt->rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_FLOAT_EQ(rt->localPosition().x, c.local.x);
        EXPECT_FLOAT_EQ(rt->localPosition().y, c.local.y);
        Object::DestroyImmediate(rt->gameObject());
    }

    // Offsets: the corners relative to their anchors; setting one keeps the other corner in place.
    RectTransform* rt = rectObject("stretched", parent);
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    // A zero sizeDelta with the anchors on opposite corners fills the parent exactly, a known
    // start for the offsets.
    rt->setSizeDelta({0, 0});
    rt->setOffsetMin({10, 20});
    rt->setOffsetMax({-30, -40});
    // The corners are now at (10, 20) and (400 - 30, 200 - 40), so the size is 360 x 140, and the
    // centred pivot halves it to (-180, -70).
    expectRect(rt->rect(), -180, -70, 360, 140);
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
    // The parent's pivot sits at the world origin, so world corners equal positions within the
    // parent.
    const auto world = rt->GetWorldCorners();
    EXPECT_EQ(world[0], (Vector3{10, 20, 0}));  // bottom left
    EXPECT_EQ(world[1], (Vector3{10, 160, 0})); // top left
    EXPECT_EQ(world[2], (Vector3{370, 160, 0}));
    EXPECT_EQ(world[3], (Vector3{370, 20, 0}));

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    // The anchors stay stretched over 400, so a width of 100 has to be stored as 100 - 400.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -300);
    // The top edge goes 5 below the parent's 200, and the height of 50 puts the bottom at 145.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
    EXPECT_EQ(rt->GetWorldCorners()[1].y, 195.0f);
    EXPECT_EQ(rt->GetWorldCorners()[0].y, 145.0f);
}

TEST_F(RectTransformTest, AParentsSizeChangeLaysOutItsChildrenAndTellsThem)
{
    RectTransform* root = rectObject("root");
    root->setSizeDelta({200, 100});
    RectTransform* stretched = rectObject("stretched", root);
    stretched->setAnchorMin({0, 0});
    stretched->setAnchorMax({1, 1});
    stretched->setSizeDelta({0, 0});
    RectTransform* corner = rectObject("corner", stretched);
    // Both anchors on the parent's upper right corner: the object moves with that corner but keeps
    // its size.
    corner->setAnchorMin({1, 1});
    corner->setAnchorMax({1, 1});
    corner->setSizeDelta({10, 10});
    RectTransform* fixed = rectObject("fixed", root); // point anchors: its size stays
    // The watchers come after the layout above, so their counts start from zero at the change
    // under test.
    auto* watchStretched = stretched->gameObject()->AddComponent<SizeWatcher>();
    auto* watchCorner = corner->gameObject()->AddComponent<SizeWatcher>();
    auto* watchFixed = fixed->gameObject()->AddComponent<SizeWatcher>();

    // The root is centred on the origin, so a width of 300 puts the right edge at 150, and the
    // height of 100 leaves the top at 50.
    root->setSizeDelta({300, 100});
    EXPECT_FLOAT_EQ(stretched->rect().width, 300);
    EXPECT_EQ(corner->position(), (Vector3{150, 50, 0})) << "the corner follows the grown parent";
    EXPECT_EQ(watchStretched->changes, 1);
    // A move alone is not a change of dimensions, so a child that is only carried along is not
    // told.
    EXPECT_EQ(watchCorner->changes, 0) << "its own rectangle kept its size";
    EXPECT_EQ(watchFixed->changes, 0);

    // A local position set from outside moves the anchored position.
    corner->setLocalPosition({100, 20, 7});
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-50, -30}));
    EXPECT_EQ(corner->anchoredPosition3D().z, 7.0f);
    // Re-parenting without keeping the world pose keeps the anchored position.
    corner->SetParent(root, false);
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-50, -30}));
    EXPECT_EQ(corner->localPosition(), (Vector3{100, 20, 7}));
    // Keeping the world pose moves the anchored position instead.
    RectTransform* other = rectObject("other");
    // This parent keeps its default size of 100 x 100, which puts its upper right anchor at (50,
    // 50) from its centre.
    other->setPosition({1000, 0, 0});
    corner->SetParent(other, true);
    EXPECT_EQ(corner->position(), (Vector3{100, 20, 7}));
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-950, -30})) << "local (-900, 20) less the upper right anchor (50, 50)";
}

TEST_F(RectTransformTest, ScreenPointsMeetRectanglesWithAndWithoutACamera)
{
    RectTransform* rt = rectObject("button");
    // Without a camera, screen points are compared with world x and y directly. The rect covers x
    // from 75 to 125 and y from 90 to 110.
    rt->setPosition({100, 100, 0});
    rt->setSizeDelta({50, 20});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {110, 95}, nullptr, local));
    // The local point is measured from the pivot, here the centre at (100, 100).
    EXPECT_EQ(local, (Vector2{10, -5}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {125, 110}));  // the corner counts
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {126, 100}));
    // The last argument is a padding that moves the edges inwards. Its third value is the right
    // side: the edge goes from 125 to 115, and x = 120 now misses.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {120, 100}, nullptr, {0, 0, 10, 0}));
    rt->setLocalEulerAngles({0, 0, 90}); // turned: 20 wide, 50 high on screen
    // After the turn the rect covers x from 90 to 110 and y from 75 to 125, so these two points
    // swap their results compared with the upright rect.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {100, 120}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {120, 100}));

    // Through a perspective camera looking along +z at a rectangle 10 units away.
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    RectTransform* world = rectObject("world");
    world->setPosition({0, 0, 10});
    world->setSizeDelta({2, 2});
    // Asking the camera for the point keeps the test independent of the screen's resolution.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(world, Vector2(centre), cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(world, {0, 0}, cam));
    // The screen point is the same as before, but the ray through it only meets the rect's plane
    // at a negative distance, which must not count as a hit.
    world->setPosition({0, 0, -10}); // behind the camera
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(world, Vector2(centre), cam));
}

TEST_F(RectTransformTest, RootCanvasesCoverTheScreenAtTheirScaleFactor)
{
    Screen::SetResolution(1280, 720);
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    auto* rt = static_cast<RectTransform*>(go->transform());
    // The canvas takes the screen's size as soon as it is added, before any update. Its pivot is
    // in the centre, so its position is half the resolution.
    EXPECT_EQ(rt->sizeDelta(), (Vector2{1280, 720}));
    EXPECT_EQ(rt->position(), (Vector3{640, 360, 0}));
    // The rect shrinks to 1280 / 2 by 720 / 2 units and the scale of 2 brings it back to the full
    // screen, as the corners below show. The new factor reaches the transform with the forced
    // update.
    canvas->setScaleFactor(2);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->sizeDelta(), (Vector2{640, 360}));
    EXPECT_EQ(rt->localScale(), (Vector3{2, 2, 2}));
    const auto corners = rt->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(corners[2], (Vector3{1280, 720, 0}));

    RectTransform* child = rectObject("child", rt);
    // A canvas under another one is not a root: it reports the root's scale factor instead of its
    // own.
    auto* nested = child->gameObject()->AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_EQ(nested->scaleFactor(), 2.0f);
    canvas->setScaleFactor(0); // refused: the canvas would be infinite
    EXPECT_GT(canvas->scaleFactor(), 0.0f);
}

TEST_F(RectTransformTest, TheScalerSetsTheCanvasScaleByItsMode)
{
    using ui::CanvasScaler;
    Screen::SetResolution(1280, 720);
    // A dpi of 0 stands for an unknown screen density, which sends the physical size mode to its
    // fallback.
    Screen::setDpi(0);
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    // Settings that a mode does not use are left as empty braces or 0.
    const struct {
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        Vector2 reference;
        // 0 follows the width ratio, 1 the height ratio, and values between them blend the two.
        float matchWidthOrHeight;
        // For a reference of 1280 x 1080 the ratios are 1280 / 1280 = 1 and 720 / 1080 = 2/3.
        // Expand takes the smaller one, Shrink the larger, and halfway is the root of 2/3, about
        // 0.8165.
        float scale;
    } cases[] = {
        {CanvasScaler::ScaleMode::ConstantPixelSize, {}, {}, 0, 1.5f}, // the scaler's own factor
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, {640, 360}, 0, 2},
        // Width ratio 1, height ratio 2/3: halfway in log terms is their geometric mean.
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, {1280, 1080}, 0.5f, 0.8164966f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, {1280, 1080}, 1, 2 / 3.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, {1280, 1080}, 0, 2 / 3.0f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, {1280, 1080}, 0, 1},
        {CanvasScaler::ScaleMode::ConstantPhysicalSize, {}, {}, 0, 96 / 72.0f}, // no screen dpi: the fallback, in points
    };
    // One scaler serves all cases, so each pass writes every setting and nothing carries over from
    // the case before.
    for (const auto& c : cases) {
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.match;
        scaler->referenceResolution = c.reference;
        scaler->setMatchWidthOrHeight(c.matchWidthOrHeight);
        // Only the first case may end up at 1.5; the others show that their modes ignore this
        // factor.
        scaler->scaleFactor = 1.5f;
        // The scaler hands its result to the canvas during a frame, and the forced update further
        // down then resizes the rect.
        Engine::Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << static_cast<int>(c.mode) << " " << c.reference.y;
        Canvas::ForceUpdateCanvases();
        // At a scale of 1.5 the width is 1280 / 1.5, about 853.33. The tolerance is wider than for
        // the scale because the division magnifies its rounding.
        EXPECT_NEAR(static_cast<RectTransform*>(go->transform())->sizeDelta().x, 1280 / c.scale, 1e-2f);
    }
    // A reference of no size scales by 1, with one error however many frames.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // One zero side is enough: the width ratio would be 1280 / 0.
    scaler->referenceResolution = {0, 600};
    Engine::Step();
    // A second frame, so that an error logged on every frame would be counted twice.
    Engine::Step();
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.find("reference resolution") != std::string::npos; }), 1);
    // Switched off, the canvas goes back to 1.
    scaler->referenceResolution = {640, 360};
    // The factor has to be back at 2 first; it was 1 after the bad reference, and the reset below
    // would prove nothing.
    Engine::Step();
    EXPECT_EQ(canvas->scaleFactor(), 2.0f);
    // The reset happens within this call, with no frame in between.
    scaler->setEnabled(false);
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(RectTransformTest, CopiesKeepAnchorsSizeAndAnchoredPosition)
{
    RectTransform* parent = rectObject("parent");
    parent->setSizeDelta({300, 300});
    RectTransform* item = rectObject("item", parent);
    // Anchors and pivot all at the upper left, away from the centred defaults, so a copy that lost
    // them would show it.
    item->setAnchorMin({0, 1});
    item->setAnchorMax({0, 1});
    item->setPivot({0, 1});
    item->setSizeDelta({80, 40});
    // The parent's upper left is (-150, 150) from its centre, which gives the local position
    // (-138, 116).
    item->setAnchoredPosition({12, -34});
    // Passing false keeps the layout relative to the parent instead of the world pose.
    GameObject* copy = GameObject::Instantiate(item->gameObject(), parent, false);
    // The checked cast tests that the copy got a RectTransform and not a plain transform; the
    // assertion stops here because the lines below use the pointer.
    auto* c = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(c->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(c->sizeDelta(), (Vector2{80, 40}));
    EXPECT_EQ(c->anchoredPosition(), (Vector2{12, -34}));
    // Follows from the anchors and the parent's size, so it also shows that the copy was laid out
    // under the same parent.
    EXPECT_EQ(c->localPosition(), item->localPosition());
}

} // namespace
} // namespace enginetest
