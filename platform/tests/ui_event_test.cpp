// The event system: traces of taps, drags past the threshold, drags onto another object, scrolls; the
// graphic raycaster's order, filters, canvas groups and masks; selection.
#include "ui_fixture.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/events/execute_events.h"
#include "platform/engine/events/input_module.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"

namespace enginetest {
namespace {

using namespace engine;
using namespace engine::events;
using namespace engine::ui;

// Records the events that handlers receive, in order, as words such as "A.Down". Test objects
// carry a tracer component that adds to this one list, touches or mouse input are fed in for a
// frame, and joined() hands out the words since its last call. The list is static and outlives a
// test, which is why EventTest::SetUp empties it.
std::vector<std::string>& trace()
{
    static std::vector<std::string> t;
    return t;
}

// Takes no events itself. A derived tracer hears exactly the events whose handler interfaces it
// implements, so leaving one out is how a test lets an event pass to another object.
class Tracer : public UIBehaviour {
protected:
    void note(const char* what) { trace().push_back(gameObject()->name() + "." + what); }
};

// Takes every pointer event.
class FullTracer : public Tracer,
                   public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerClickHandler, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IDropHandler, public IScrollHandler,
                   public ISelectHandler, public IDeselectHandler {
public:
    void OnPointerEnter(PointerEventData&) override { note("Enter"); }
    void OnPointerExit(PointerEventData&) override { note("Exit"); }
    void OnPointerDown(PointerEventData&) override { note("Down"); }
    void OnPointerUp(PointerEventData&) override { note("Up"); }
    void OnPointerClick(PointerEventData&) override { note("Click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { note("InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { note("Drag"); }
    void OnEndDrag(PointerEventData&) override { note("EndDrag"); }
    void OnDrop(PointerEventData&) override { note("Drop"); }
    // Adds the vertical scroll as a whole number, cutting off any fraction: a delta of 3 gives
    // "Scroll3". The temporary string lives until the call returns, and note() has copied its text
    // by then.
    void OnScroll(PointerEventData& e) override { note(("Scroll" + std::to_string(static_cast<int>(e.scrollDelta.y))).c_str()); }
    void OnSelect(BaseEventData&) override { note("Select"); }
    void OnDeselect(BaseEventData&) override { note("Deselect"); }
};

// Has no drag handlers, so a drag begun on it looks for one further up the hierarchy, and no
// select handler, so a press on it clears the selection. Enter and exit leave no trace here.
class ClickTracer : public Tracer, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { note("Down"); }
    void OnPointerUp(PointerEventData&) override { note("Up"); }
    void OnPointerClick(PointerEventData&) override { note("Click"); }
};

// The counterpart of ClickTracer: it drags and accepts drops but takes no press or click.
class DragTracer : public Tracer, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler {
public:
    void OnBeginDrag(PointerEventData&) override { note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { note("Drag"); }
    void OnEndDrag(PointerEventData&) override { note("EndDrag"); }
    void OnDrop(PointerEventData&) override { note("Drop"); }
};

class EventTest : public UITest {
protected:
    void SetUp() override
    {
        // Goes first, because it sets up the canvas object that gets the raycaster below.
        UITest::SetUp();
        trace().clear();
        canvasObject->AddComponent<GraphicRaycaster>();
        GameObject* es = GameObject::Create("EventSystem");
        system = es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
    }
    // An image target at a screen position (the canvas spans the screen, 1280 x 720).
    template <class T = FullTracer>
    RectTransform* target(const std::string& name, Vector2 at, Vector2 size = {100, 100}, Transform* parent = nullptr)
    {
        RectTransform* rt = ui(name, size, parent);
        rt->setPosition({at.x, at.y, 0});
        rt->gameObject()->AddComponent<Image>();
        rt->gameObject()->AddComponent<T>();
        return rt;
    }
    // Feeds in one touch and runs one whole frame, so everything the touch causes is in the trace
    // on return. A press and its release need a call each.
    void touch(Vector2 at, TouchPhase phase, int finger = 0)
    {
        Touch t;
        t.fingerId = finger;
        t.position = at;
        t.phase = phase;
        Input::SetTouches({t});
        Engine::Step();
    }
    // Reading also empties the trace, so each expectation covers just the events since the one
    // before it; an empty string means that nothing was sent.
    std::string joined()
    {
        std::string out;
        for (const auto& t : trace()) out += (out.empty() ? "" : " ") + t;
        trace().clear();
        return out;
    }
    EventSystem* system = nullptr;
};

TEST_F(EventTest, ATapEntersPressesReleasesClicksAndLeaves)
{
    // The shortest complete sequence. A finger does not hover, so the press itself brings Enter,
    // and lifting the finger brings Exit after the click.
    target("A", {640, 360});
    Engine::Step(); // the module starts, the canvas draws (graphics get their depth)
    touch({640, 360}, TouchPhase::Began);
    EXPECT_TRUE(EventSystemHooks::PointerOverUI(0)) << "the finger is over the UI while down";
    EXPECT_EQ(joined(), "A.Enter A.Down A.InitDrag");
    touch({640, 360}, TouchPhase::Ended);
    EXPECT_EQ(joined(), "A.Up A.Click A.Exit");
    EXPECT_FALSE(EventSystemHooks::PointerOverUI(0));
    Engine::Step();
    EXPECT_EQ(joined(), "") << "no second pointer from the mouse the touch drove";
}

TEST_F(EventTest, ADragPastTheThresholdStillClicksAHandlerThatTakesBoth)
{
    target("A", {640, 360}, {200, 200});
    Engine::Step();
    touch({640, 360}, TouchPhase::Began);
    touch({645, 360}, TouchPhase::Moved); // 5 pixels: below the threshold of 10
    EXPECT_EQ(joined(), "A.Enter A.Down A.InitDrag");
    // 15 pixels from the press at 640, measured from there and not from the last move. Begin and
    // the first drag come in the same frame.
    touch({655, 360}, TouchPhase::Moved);
    EXPECT_EQ(joined(), "A.BeginDrag A.Drag");
    touch({660, 360}, TouchPhase::Moved);
    EXPECT_EQ(joined(), "A.Drag");
    // The finger is still over A, which reaches 740. A took both the press and the drag, so it
    // keeps its click, and it also receives the drop because it is the object under the release.
    touch({660, 360}, TouchPhase::Ended);
    EXPECT_EQ(joined(), "A.Up A.Click A.Drop A.EndDrag A.Exit");
}

TEST_F(EventTest, DraggingAnotherObjectThanThePressedOneLosesTheClick)
{
    // The list spans 340 to 940 and the bin starts at 950, so the release at 1000 is clearly off
    // the list. The list contains the item, which takes presses but no drags.
    RectTransform* list = target<DragTracer>("List", {640, 360}, {600, 300});
    RectTransform* item = target<ClickTracer>("Item", {640, 360}, {100, 100}, list);
    item->setPosition({640, 360, 0});
    target<DragTracer>("Bin", {1000, 360}, {100, 100});
    Engine::Step();
    touch({640, 360}, TouchPhase::Began);
    EXPECT_EQ(joined(), "Item.Down") << "the press goes to the item, the drag handler is the list above it";
    // 60 pixels pass the threshold. The drag belongs to the list and the press to the item, so the
    // press is ended early: the item gets its Up between the list's BeginDrag and its first Drag.
    touch({700, 360}, TouchPhase::Moved);
    EXPECT_EQ(joined(), "List.BeginDrag Item.Up List.Drag") << "the item hears up and will not be clicked";
    touch({1000, 360}, TouchPhase::Moved);
    EXPECT_EQ(joined(), "List.Drag");
    // The drop goes to the object under the finger and EndDrag to the object being dragged, in
    // that order.
    touch({1000, 360}, TouchPhase::Ended);
    EXPECT_EQ(joined(), "Bin.Drop List.EndDrag") << "no click: the press target lost it";
}

TEST_F(EventTest, TheMouseScrollsTheHandlerUnderIt)
{
    target("A", {100, 100});
    Engine::Step();
    // Moving the mouse sends nothing by itself; the input module looks at it during the next
    // frame, so each change is followed by a step.
    Input::SetMousePosition({100, 100, 0});
    Engine::Step();
    EXPECT_EQ(joined(), "A.Enter");
    Input::SetMouseScrollDelta({0, 3});
    Engine::Step();
    EXPECT_EQ(joined(), "A.Scroll3");
    Input::SetMousePosition({900, 100, 0});
    Engine::Step();
    EXPECT_EQ(joined(), "A.Exit");
}

TEST_F(EventTest, TheTopMostGraphicTakesThePointerThroughFiltersGroupsAndMasks)
{
    target("Below", {640, 360});
    RectTransform* above = target("Above", {640, 360}); // the later sibling draws over
    // Graphics get their depth when the canvas draws, and the raycaster needs it, so a frame has
    // to run before the direct queries below.
    Engine::Step();
    // Asks the event system directly with pointer data made by hand. No event is sent and no frame
    // runs, so the trace plays no part in this test.
    PointerEventData data(system);
    data.position = {640, 360};
    std::vector<RaycastResult> hits;
    system->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Above");
    EXPECT_GT(hits[0].depth, hits[1].depth);

    // A canvas group that does not block raycasts lets them through to what is below.
    auto* group = above->gameObject()->AddComponent<CanvasGroup>();
    // Works at once, without another frame. The same vector is used again, and its size falling
    // from 2 to 1 shows that RaycastAll starts the list anew.
    group->setBlocksRaycasts(false);
    system->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Below");
    group->setBlocksRaycasts(true);

    // A rect mask above a graphic hides the part of it outside the mask from raycasts too.
    RectTransform* maskRt = ui("Mask", {100, 100});
    maskRt->setPosition({200, 200, 0});
    maskRt->gameObject()->AddComponent<RectMask2D>();
    RectTransform* wide = target("Wide", {200, 200}, {400, 100}, maskRt);
    wide->setPosition({200, 200, 0});
    Engine::Step();
    // The mask covers x from 150 to 250 and the image 0 to 400, so 300 is on the image but cut
    // off, while 220 further down lies within both.
    data.position = {300, 200}; // inside the wide image, outside the mask
    system->RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());
    data.position = {220, 200};
    system->RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->name(), "Wide");
    // The hook takes a bare position and returns objects, with the same front object first.
    const auto objects = EventSystemHooks::Raycast({220, 200});
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects[0]->name(), "Wide");

    // A graphic that is not a raycast target, or a new one not yet drawn, is not hit.
    wide->gameObject()->GetComponent<Image>()->setRaycastTarget(false);
    // Switching the target flag off also works without a frame, unlike adding a graphic.
    system->RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());
    // No step follows on purpose: the new graphic has no depth until the canvas has drawn it.
    RectTransform* fresh = target("Fresh", {640, 600});
    data.position = {640, 600};
    system->RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty()) << "drawn at the next canvas update";
    (void)fresh;
}

TEST_F(EventTest, SelectionChangesSendDeselectThenSelect)
{
    RectTransform* a = target("A", {100, 100});
    RectTransform* b = target("B", {400, 100});
    // The events are sent within the call, so the trace can be read without running a frame.
    system->SetSelectedGameObject(a->gameObject());
    EXPECT_EQ(joined(), "A.Select");
    system->SetSelectedGameObject(b->gameObject());
    EXPECT_EQ(joined(), "A.Deselect B.Select");
    system->SetSelectedGameObject(b->gameObject());
    EXPECT_EQ(joined(), "") << "selecting the selected object again does nothing";
    Engine::Step();
    // A press on something that does not take selection deselects.
    target<ClickTracer>("Plain", {900, 500});
    // Draws the new object first; without this frame the press would find nothing there.
    Engine::Step();
    // The old selection is cleared before the press is delivered. Plain has no select handler, so
    // nothing takes the selection over and it ends up null.
    touch({900, 500}, TouchPhase::Began);
    EXPECT_EQ(joined(), "B.Deselect Plain.Down");
    EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
}

TEST_F(EventTest, ThePhysicsRaycasterSendsEventsTo3DObjectsBelowTheUI)
{
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    // Sits on the camera, whose view turns the screen position into a ray. With it, objects with a
    // collider receive the same handler calls as UI elements.
    camGo->AddComponent<PhysicsRaycaster>();
    GameObject* fish = GameObject::Create("Fish");
    fish->transform()->setPosition({0, 0, 10});
    fish->AddComponent<BoxCollider>()->size = {2, 2, 2};
    fish->AddComponent<FullTracer>();
    GameObject* far = GameObject::Create("Far");
    far->transform()->setPosition({0, 0, 20});
    far->AddComponent<BoxCollider>();
    Engine::Step();
    // Projects the fish's centre to the screen and drops the depth, so the ray runs through the
    // fish at 10 and on through the far box at 20.
    const Vector2 centre(cam->WorldToScreenPoint({0, 0, 10}));
    touch(centre, TouchPhase::Began);
    touch(centre, TouchPhase::Ended);
    EXPECT_EQ(joined(), "Fish.Enter Fish.Down Fish.InitDrag Fish.Up Fish.Click Fish.Exit");
    PointerEventData data(system);
    data.position = centre;
    std::vector<RaycastResult> hits;
    system->RaycastAll(data, hits);
    // The far box has no handler and is listed all the same: RaycastAll reports what was hit, not
    // what would react.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Fish") << "nearest first";
    // The box is 2 deep around 10, so its front is at 9, and 9 - 0.3 = 8.7.
    EXPECT_NEAR(hits[0].distance, 8.7f, 1e-3f) << "from the near plane at 0.3 to the box front at 9";

    // An overlay graphic over the same point comes before the 3D objects.
    target("Panel", centre);
    // The panel needs a drawn frame before it can be hit. It then heads the list whatever the
    // distances of the two boxes behind it are.
    Engine::Step();
    system->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Panel");
}

} // namespace
} // namespace enginetest
