// Stock widgets and their events: saved and run-time listeners, buttons, selectable transitions and canvas
// groups, toggles and groups, sliders, scroll bars, event triggers.
#include "ui_event_fixture.h"

#include "platform/engine/events/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/toggle.h"

namespace enginetest {
namespace {

using namespace engine;
using namespace engine::ui;

class WidgetTest : public UIEventTest {
protected:
    template <class T>
    T* widget(const std::string& name, Vector2 at, Vector2 size = {100, 40}, Transform* parent = nullptr)
    {
        RectTransform* rt = ui(name, size, parent);
        // Tests pass these same coordinates to tap and touch to hit the widget.
        rt->setPosition({at.x, at.y, 0});
        // The button test reads targetGraphic without ever setting it, so it relies on this Image.
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<T>();
    }
};

TEST_F(WidgetTest, SavedListenersStayRunTimeOnesCanBeRemovedAndCopiesKeepOnlyTheSaved)
{
    GameObject* panel = GameObject::Create("Panel");
    UIEvent<bool> ev;
    // EventDefined hands the event's own bool to SetActive, so the panel's active state follows
    // each Invoke while the listener is on.
    ev.AddPersistentListener({Ref<Object>(panel), "SetActive", PersistentCall::Mode::EventDefined, {}});
    std::vector<std::string> log;
    const int a = ev.AddListener([&](bool v) { log.push_back(std::string("a") + (v ? "1" : "0")); });
    // Declared before the listener and captured by reference: the id is known only after
    // AddListener returns, and the lambda reads it later, when the event runs.
    int selfId = 0;
    selfId = ev.AddListener([&](bool) {
        log.push_back("once");
        ev.RemoveListener(selfId); // a listener may remove itself while the event runs
    });
    ev.Invoke(false);
    EXPECT_FALSE(panel->activeSelf()) << "the saved listener ran first, with the event's value";
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "once"}));
    ev.Invoke(true);
    // The self-removing listener was added after "a", so "once" would be last here if it were
    // still registered.
    EXPECT_EQ(log.back(), "a1");
    EXPECT_EQ(ev.runtimeListenerCount(), 1);

    UIEvent<bool> copy = ev;
    EXPECT_EQ(copy.GetPersistentEventCount(), 1);
    EXPECT_EQ(copy.runtimeListenerCount(), 0) << "run-time listeners are not copied";
    ev.RemoveAllListeners();
    EXPECT_EQ(ev.runtimeListenerCount(), 0);
    EXPECT_EQ(ev.GetPersistentEventCount(), 1) << "remove-all keeps the saved listeners";
    EXPECT_EQ(ev.GetPersistentMethodName(0), "SetActive");
    ev.SetPersistentListenerState(0, EventCallState::Off);
    // The panel is active from the earlier Invoke(true). If the saved listener still ran, this
    // call would switch it off.
    ev.Invoke(false);
    EXPECT_TRUE(panel->activeSelf()) << "a saved listener switched off does nothing";
    (void)a;
}

TEST_F(WidgetTest, ButtonsClickWhenInteractableAndTintTheirTarget)
{
    auto* button = widget<Button>("OK", {640, 360});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Engine::Step();
    tap({640, 360});
    EXPECT_EQ(clicks, 1);

    button->setInteractable(false);
    Engine::Step();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
    button->setInteractable(true);

    // A canvas group above that is not interactable disables the button too.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->setInteractable(false);
    // The button's own flag was set back to true above, so the group alone makes this false, and
    // it does so without a frame in between.
    EXPECT_FALSE(button->IsInteractable());
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
    group->setInteractable(true);
    EXPECT_TRUE(button->IsInteractable());

    // The pressed tint, faded over the colour block's duration in real time.
    ColorBlock colors = button->colors();
    // With no fade the tint is reached at once, so the colour can be read right after the touch
    // without time passing. The block is a copy and takes effect only through setColors.
    colors.fadeDuration = 0;
    button->setColors(colors);
    touch({640, 360}, TouchPhase::Began);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(button->targetGraphic()->canvasRenderer()->GetColor(), colors.pressedColor);
    // Releasing at the point of the press completes the click, which brings the count to 2; the
    // two taps made while disabled added nothing.
    touch({640, 360}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected) << "a press selects it";
}

TEST_F(WidgetTest, TogglesNotifyOnChangeOnlyAndGroupsKeepOneOn)
{
    GameObject* groupGo = GameObject::CreateWith<RectTransform>("Group");
    groupGo->transform()->SetParent(canvasObject->transform(), false);
    auto* group = groupGo->AddComponent<ToggleGroup>();
    auto* a = widget<Toggle>("A", {100, 100}, {50, 50}, groupGo->transform());
    auto* b = widget<Toggle>("B", {200, 100}, {50, 50}, groupGo->transform());
    std::vector<std::string> log;
    a->onValueChanged.AddListener([&](bool v) { log.push_back(std::string("A") + (v ? "on" : "off")); });
    b->onValueChanged.AddListener([&](bool v) { log.push_back(std::string("B") + (v ? "on" : "off")); });
    // Joining turns nothing on and raises no event, even in a group that does not allow switching
    // off: the first log entry is the "Aon" from setIsOn below.
    a->setGroup(group);
    b->setGroup(group);
    a->setIsOn(true);
    a->setIsOn(true); // no change: no event
    EXPECT_EQ(log, (std::vector<std::string>{"Aon"}));
    b->setIsOn(true);
    // The toggle that loses goes off before the winner reports, so a listener on B already sees A
    // off.
    EXPECT_EQ(log, (std::vector<std::string>{"Aon", "Aoff", "Bon"}));
    EXPECT_FALSE(a->isOn());
    b->setIsOn(false); // the only one on: a group without switch-off keeps it on
    EXPECT_TRUE(b->isOn());
    group->setAllowSwitchOff(true);
    b->setIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    // A is now on, but the log still ends with the earlier "Boff". The tap below depends on this
    // silent change.
    a->SetIsOnWithoutNotify(true);
    EXPECT_EQ(log.back(), "Boff");

    Engine::Step();
    log.clear();
    // A is on from the silent set above and B is off, so the tap has to switch both, again with
    // A's event first.
    tap({200, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"Aoff", "Bon"})) << "a click turns it on and the other off";
    // This adds a second group to the same object. The toggle belongs to the first one, so the new
    // group refuses it.
    EXPECT_THROW(groupGo->AddComponent<ToggleGroup>()->NotifyToggleOn(a), std::invalid_argument) << "not a member of that group";
}

TEST_F(WidgetTest, SlidersClampRoundAndFollowThePointer)
{
    RectTransform* area = ui("Slider", {200, 20});
    area->setPosition({640, 360, 0});
    area->gameObject()->AddComponent<Image>();
    auto* slider = area->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = ui("Fill Area", {0, 0}, area);
    // Anchors from 0 to 1 with no extra size make the fill area cover the slider, so the fill's
    // own anchors read directly as fractions of the track.
    fillArea->setAnchorMin({0, 0});
    fillArea->setAnchorMax({1, 1});
    RectTransform* fill = ui("Fill", {0, 0}, fillArea);
    fill->gameObject()->AddComponent<Image>();
    slider->setFillRect(fill);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->setMinValue(10);
    // The value, already pulled up to 10, stays in range here, so no event follows; the next
    // entry, 20, comes from clamping 25.
    slider->setMaxValue(20);
    slider->setValue(25);
    EXPECT_EQ(slider->value(), 20.0f);
    slider->setValue(12.5f);
    // (12.5 - 10) / (20 - 10) = 0.25, and the fill's right anchor is set to the same fraction.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    // Switching to whole numbers rounds the current value at once and raises an event for it, the
    // final 12 in the list.
    slider->setWholeNumbers(true);
    EXPECT_EQ(slider->value(), 12.0f) << "12.5 rounds to even";
    slider->setValue(12.2f); // 12 again: no change, no event
    // Moves the value to 15 without an entry in the list.
    slider->SetValueWithoutNotify(15);
    EXPECT_EQ(values, (std::vector<float>{10, 20, 12.5f, 12})) << "raising the minimum pulled the value up to 10";

    // A press on the track jumps to the point; dragging follows.
    Engine::Step();
    values.clear();
    // The track is 200 wide around 640, so it runs from 540 to 740. The press at 690 gives 17.5,
    // which rounds to the even 18; the drag ends at 590, which gives 12.5.
    drag({640 - 100 + 150, 360}, {640 - 100 + 50, 360}, 2);
    EXPECT_EQ(slider->value(), 12.0f) << "a quarter of the way from 10 to 20: 12.5, rounded to the even 12";
    EXPECT_EQ(values.front(), 18.0f) << "the press at three quarters";
}

TEST_F(WidgetTest, ScrollBarsStepSizeAndDrag)
{
    RectTransform* track = ui("Scrollbar", {200, 20});
    track->setPosition({640, 200, 0});
    track->gameObject()->AddComponent<Image>();
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    RectTransform* slideArea = ui("Sliding Area", {0, 0}, track);
    slideArea->setAnchorMin({0, 0});
    slideArea->setAnchorMax({1, 1});
    RectTransform* handle = ui("Handle", {0, 0}, slideArea);
    handle->gameObject()->AddComponent<Image>();
    bar->setHandleRect(handle);
    bar->setSize(0.25f);
    bar->setValue(0.5f);
    // The handle takes 0.25 of the track, which leaves 0.75 to move in. At value 0.5 it starts at
    // 0.5 * 0.75 = 0.375 and ends 0.25 further, at 0.625.
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.375f);
    EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.625f);
    bar->setNumberOfSteps(3);
    bar->setValue(0.4f);
    // Three steps leave two intervals: 0.4 * 2 = 0.8 rounds to 1, and 1 / 2 = 0.5.
    EXPECT_EQ(bar->value(), 0.5f) << "three steps: 0, 0.5, 1";
    bar->setValue(7);
    EXPECT_EQ(bar->value(), 1.0f);

    // Zero steps turns snapping off, so the drag below can reach values in between.
    bar->setNumberOfSteps(0);
    bar->setValue(0);
    Engine::Step();
    // Drag the handle (at the left end, 540..590) by 75 pixels: the free track is 150.
    drag({560, 200}, {635, 200}, 3);
    // The handle moves by the pointer's travel and does not jump to the pointer: grabbed 20 from
    // its left edge, it goes from 540 to 615, and 75 / 150 = 0.5. The tolerance allows for float
    // rounding.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
}

TEST_F(WidgetTest, EventTriggersRaiseTheEntriesOfEachKind)
{
    RectTransform* rt = ui("Trigger", {100, 100});
    rt->setPosition({300, 300, 0});
    rt->gameObject()->AddComponent<Image>();
    auto* trigger = rt->gameObject()->AddComponent<events::EventTrigger>();
    std::vector<std::string> log;
    // The click kind appears twice on purpose: one tap must run both entries.
    for (auto kind : {events::EventTriggerType::PointerDown, events::EventTriggerType::PointerClick, events::EventTriggerType::PointerClick}) {
        events::EventTrigger::Entry e;
        e.eventID = kind;
        // kind is captured by value because it changes with each pass of the loop, while the
        // callback runs after the loop has ended.
        e.callback.AddListener([&log, kind](events::BaseEventData* d) {
            log.push_back(std::to_string(static_cast<int>(kind)) + (dynamic_cast<events::PointerEventData*>(d) ? "p" : ""));
        });
        // Moved, because a copied UIEvent keeps only its saved listeners, as the first test shows,
        // and this one was added at run time.
        trigger->triggers.push_back(std::move(e));
    }
    Engine::Step();
    tap({300, 300});
    // The digits are the enumerators' values, so renumbering EventTriggerType breaks this line.
    // The "p" shows that the handler received pointer data.
    EXPECT_EQ(log, (std::vector<std::string>{"2p", "4p", "4p"}));
}

} // namespace
} // namespace enginetest
