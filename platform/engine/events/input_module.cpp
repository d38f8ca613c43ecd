/*
 * Turns mouse, touch and navigation input into events for game objects. Each frame Process first
 * updates the selected object, then handles the touches or, when there are none, the mouse, and
 * last sends move, submit and cancel. Each pointer id has one PointerEventData that lives across
 * frames; the press, hover and drag steps all read and change that record, so their order matters.
 * The base class adds hover tracking, move directions and an input source that can be overridden.
 * Event data objects and the raycast buffer are reused, so callers shouldn't hold on to them.
 */
#include "platform/engine/events/input_module.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/events/execute_events.h"
#include "platform/engine/time.h"

#include <algorithm>

namespace engine::events {

// ---------------- input ----------------

Vector2 BaseInput::mousePosition() const { return Vector2(Input::mousePosition()); }
Vector2 BaseInput::mouseScrollDelta() const { return Input::mouseScrollDelta(); }
bool BaseInput::mousePresent() const { return Input::mousePresent(); }
bool BaseInput::GetMouseButtonDown(int button) const { return Input::GetMouseButtonDown(button); }
bool BaseInput::GetMouseButtonUp(int button) const { return Input::GetMouseButtonUp(button); }
bool BaseInput::GetMouseButton(int button) const { return Input::GetMouseButton(button); }
int BaseInput::touchCount() const { return Input::touchCount(); }
Touch BaseInput::GetTouch(int index) const { return Input::GetTouch(index); }
bool BaseInput::touchSupported() const { return Input::touchSupported(); }
float BaseInput::GetAxisRaw(std::string_view axis) const { return Input::GetAxisRaw(axis); }
bool BaseInput::GetKeyDown(KeyCode key) const { return Input::GetKeyDown(key); }

// ---------------- base module ----------------

BaseInputModule::~BaseInputModule() = default;

BaseInput& BaseInputModule::input() const
{
    // One instance serves every module without an override. The choice is made on each call, so a
    // new override takes effect at once.
    static BaseInput engineInput;
    return m_inputOverride ? *m_inputOverride : engineInput;
}

// The event system is looked up on the module's own object each time and may be null, which
// callers have to test.
EventSystem* BaseInputModule::eventSystem() const { return gameObject() ? gameObject()->GetComponent<EventSystem>() : nullptr; }

void BaseInputModule::OnEnable()
{
    // The event system works from a collected list, so it has to collect again when a module is
    // enabled; OnDisable does the same.
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

void BaseInputModule::OnDisable()
{
    if (EventSystem* es = eventSystem()) es->UpdateModules();
}

// Expects the candidates sorted top-most first, as EventSystem::RaycastAll leaves them. With no
// usable hit it returns an empty result, whose null gameObject means the pointer is over nothing.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates)
{
    for (const auto& r : candidates)
        if (r.gameObject) return r;
    return {};
}

// Walks up from a and, for each step, searches the whole parent chain of b, so the first match is
// the deepest shared object. If a is itself a parent of b, the result is a. Objects in separate
// trees give null.
GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b)
{
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = x->parentObject())
        for (GameObject* y = b; y; y = y->parentObject())
            if (x == y) return x;
    return nullptr;
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
{
    // Compares squares, which avoids a square root. With a dead zone of 0.6, (0.5, 0.3) gives 0.34
    // < 0.36 and so None, while (0.5, 0.4) gives 0.41 and goes on to Right.
    if (Vector2{x, y}.sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    // A tie goes to the vertical axis: (0.7, 0.7) is Up.
    if (Mathf::Abs(x) > Mathf::Abs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float deadZone)
{
    // Made on first use and then shared by all calls, so a caller must be done with the result
    // before asking again.
    if (!m_axisData) m_axisData = std::make_unique<AxisEventData>(eventSystem());
    m_axisData->Reset();
    m_axisData->moveVector = {x, y};
    m_axisData->moveDir = DetermineMoveDirection(x, y, deadZone);
    return *m_axisData;
}

BaseEventData& BaseInputModule::GetBaseEventData()
{
    if (!m_baseData) m_baseData = std::make_unique<BaseEventData>(eventSystem());
    m_baseData->Reset();
    return *m_baseData;
}

// Sends exits and enters only for the part of the tree that changed. Moving from button A to
// button B in the same panel sends an exit to A and an enter to B; the panel, their common root,
// hears nothing.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget)
{
    // Leaving everything (or nothing entered yet): exit to all hovered objects.
    if (!newEnterTarget || !data.pointerEnter) {
        // Works on a copy, because an exit handler may lead to a change of data.hovered during the
        // loop.
        const auto hovered = data.hovered;
        for (const auto& h : hovered) ExecuteEvents::Execute(h.get(), data, EventKind::PointerExit);
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter.reset();
            return;
        }
    }
    // Still over the same object: nothing is sent, so a resting pointer doesn't repeat its enter
    // events.
    if (data.pointerEnter.get() == newEnterTarget && newEnterTarget) return;
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
    // Exit from the old object up to (not including) the common root.
    if (GameObject* old = data.pointerEnter.get()) {
        for (GameObject* t = old; t && t != commonRoot; t = t->parentObject()) {
            ExecuteEvents::Execute(t, data, EventKind::PointerExit);
            // Also clears out entries whose object no longer exists.
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.get() == t || !h; });
        }
    }
    // Set between the two loops: exit handlers still see the old object in pointerEnter, enter
    // handlers see the new one.
    data.pointerEnter = Ref<GameObject>(newEnterTarget);
    // Enter from the new object up to (not including) the common root.
    for (GameObject* t = newEnterTarget; t && t != commonRoot; t = t->parentObject()) {
        ExecuteEvents::Execute(t, data, EventKind::PointerEnter);
        // Parents are recorded whether or not they handle the event, so a later full exit reaches
        // the whole chain.
        data.hovered.emplace_back(t);
    }
}

// ---------------- pointer module ----------------

bool PointerInputModule::ButtonState::PressedThisFrame() const
{
    // PressedAndReleased counts here and in ReleasedThisFrame, so a click that fits in one frame
    // loses neither half.
    return state == PointerEventData::FramePressState::Pressed || state == PointerEventData::FramePressState::PressedAndReleased;
}

bool PointerInputModule::ButtonState::ReleasedThisFrame() const
{
    return state == PointerEventData::FramePressState::Released || state == PointerEventData::FramePressState::PressedAndReleased;
}

bool PointerInputModule::MouseState::AnyPressesThisFrame() const
{
    return std::any_of(std::begin(buttons), std::end(buttons), [](const ButtonState& b) { return b.PressedThisFrame(); });
}

bool PointerInputModule::MouseState::AnyReleasesThisFrame() const
{
    return std::any_of(std::begin(buttons), std::end(buttons), [](const ButtonState& b) { return b.ReleasedThisFrame(); });
}

// Returns true only when a new record was made. An existing record gives false with data set, so
// test data, not the result, to learn whether one was found.
bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create)
{
    auto it = m_pointerData.find(id);
    if (it != m_pointerData.end()) {
        data = it->second.get();
        return false;
    }
    if (!create) {
        data = nullptr;
        return false;
    }
    auto d = std::make_unique<PointerEventData>(eventSystem());
    d->pointerId = id;
    // The map owns the record through a unique_ptr, so this pointer stays valid while the map
    // grows, until the record is erased.
    data = d.get();
    m_pointerData.emplace(id, std::move(d));
    return true;
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int id) const
{
    auto it = m_pointerData.find(id);
    return it == m_pointerData.end() ? nullptr : it->second.get();
}

// Destroys the stored record, so a reference to it must not be used afterwards.
void PointerInputModule::RemovePointerData(const PointerEventData& data) { m_pointerData.erase(data.pointerId); }

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const
{
    PointerEventData* last = GetLastPointerEventData(pointerId);
    // Answers from the object last entered, without a new raycast; an id with no record gives
    // false.
    return last && last->pointerEnter;
}

void PointerInputModule::ClearSelection()
{
    BaseEventData& base = GetBaseEventData();
    // The exits need the records, so they are sent before the map is cleared. Pointers to records
    // left in m_mouseState are stale until GetMousePointerEventData fills it again.
    for (auto& [id, d] : m_pointerData) HandlePointerExitAndEnter(*d, nullptr);
    m_pointerData.clear();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, base);
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released)
{
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(touch.fingerId, data, true);
    data->Reset();
    // A finger without a record counts as pressed even if its Began phase was never seen, so each
    // touch starts with a press.
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    if (created) data->position = touch.position;
    // Must be computed before the position is overwritten: from (100, 50) to (104, 53) the delta
    // is (4, 3). A press starts with no movement.
    data->delta = pressed ? Vector2::zero() : touch.position - data->position;
    data->position = touch.position;
    data->button = PointerEventData::InputButton::Left;
    if (touch.phase == TouchPhase::Canceled) {
        // A canceled touch is over nothing, so its release finds no click handler and no drop
        // target, while PointerUp and EndDrag can still be sent.
        data->pointerCurrentRaycast.Clear();
    } else if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*data, m_raycastResultCache);
        data->pointerCurrentRaycast = FindFirstRaycast(m_raycastResultCache);
        m_raycastResultCache.clear();
    }
    return data;
}

PointerEventData::FramePressState PointerInputModule::StateForMouseButton(int buttonId) const
{
    const bool pressed = input().GetMouseButtonDown(buttonId), released = input().GetMouseButtonUp(buttonId);
    // Tested first, since either of the single checks below would hide the other half.
    if (pressed && released) return PointerEventData::FramePressState::PressedAndReleased;
    if (pressed) return PointerEventData::FramePressState::Pressed;
    if (released) return PointerEventData::FramePressState::Released;
    return PointerEventData::FramePressState::NotChanged;
}

// Fills the records of all three buttons from one position and one raycast. The returned state
// points into the pointer map, so it is good only while those records exist.
PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData(int)
{
    PointerEventData* left = nullptr;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector2 pos = input().mousePosition();
    // Makes the first delta zero instead of a jump from the default position.
    if (created) left->position = pos;
    left->delta = pos - left->position;
    left->position = pos;
    left->scrollDelta = input().mouseScrollDelta();
    left->button = PointerEventData::InputButton::Left;
    if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*left, m_raycastResultCache);
        left->pointerCurrentRaycast = FindFirstRaycast(m_raycastResultCache);
        m_raycastResultCache.clear();
    }
    // The right and middle buttons share the left one's place and raycast.
    const int ids[2] = {kMouseRightId, kMouseMiddleId};
    // k + 1 is the mouse button number as well as the slot in buttons: k = 0 fills the right
    // button at 1, k = 1 the middle button at 2.
    for (int k = 0; k < 2; ++k) {
        PointerEventData* other = nullptr;
        GetPointerData(ids[k], other, true);
        other->Reset();
        other->position = left->position;
        other->delta = left->delta;
        other->scrollDelta = left->scrollDelta;
        other->pointerCurrentRaycast = left->pointerCurrentRaycast;
        // ProcessMouseEvent moves only the left record, so the others take over what it last
        // entered.
        other->pointerEnter = left->pointerEnter;
        other->button = static_cast<PointerEventData::InputButton>(k + 1);
        m_mouseState.buttons[k + 1] = {other, StateForMouseButton(k + 1)};
    }
    m_mouseState.buttons[0] = {left, StateForMouseButton(0)};
    return m_mouseState;
}

void PointerInputModule::ProcessMove(PointerEventData& data)
{
    // A raycast without a hit passes null here, which exits everything hovered.
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

bool PointerInputModule::ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold, bool useDragThreshold)
{
    if (!useDragThreshold) return true;
    // Reaching the threshold is enough: with 10 pixels, a move of (6, 8) gives 100 >= 100 and
    // starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& data)
{
    // A pointer held still sends no drag events, even in the middle of a drag.
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    EventSystem* es = eventSystem();
    // The fallback equals the default threshold of EventSystem.
    const float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        // Sent before the flag is set, so a BeginDrag handler still sees dragging as false. The
        // first Drag follows in the same frame.
        ExecuteEvents::Execute(data.pointerDrag.get(), data, EventKind::BeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Dragging something other than what was pressed: the press ends without a click.
    if (data.pointerPress() != data.pointerDrag.get()) {
        ExecuteEvents::Execute(data.pointerPress(), data, EventKind::PointerUp);
        data.eligibleForClick = false;
        data.setPointerPress(nullptr);
        data.rawPointerPress.reset();
    }
    ExecuteEvents::Execute(data.pointerDrag.get(), data, EventKind::Drag);
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data)
{
    EventSystem* es = eventSystem();
    if (!es) return;
    // Compares the object that handles Select, not the one that was hit: pressing a label inside
    // the selected button keeps the button selected. Pressing where nothing handles Select clears
    // the selection. Nothing new is selected here; that is left to the handlers.
    GameObject* selectHandler = ExecuteEvents::GetEventHandler(currentOverGo, EventKind::Select);
    if (selectHandler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, data);
}

// ---------------- standalone module ----------------

StandaloneInputModule::StandaloneInputModule(const StandaloneInputModule& o)
    : PointerInputModule(o), forceModuleActive(o.forceModuleActive), inputActionsPerSecond(o.inputActionsPerSecond), repeatDelay(o.repeatDelay)
{
}

bool StandaloneInputModule::ShouldActivateModule() const { return BaseInputModule::ShouldActivateModule(); }

void StandaloneInputModule::ActivateModule()
{
    EventSystem* es = eventSystem();
    if (!es) return;
    // A selection that already exists is kept, and setting it again sends no events; only the
    // fallback object gets a Select.
    GameObject* toSelect = es->currentSelectedGameObject() ? es->currentSelectedGameObject() : es->firstSelectedGameObject();
    es->SetSelectedGameObject(toSelect, GetBaseEventData());
}

// Sends the pending exits and clears the selection, so the next module starts without leftover
// hover.
void StandaloneInputModule::DeactivateModule() { ClearSelection(); }

void StandaloneInputModule::Process()
{
    // Goes first, so a selected object that uses this event keeps the navigation events from being
    // sent this frame.
    bool used = SendUpdateEventToSelectedObject();
    // Touches when there are any; the mouse only without them (and only a mouse of its own).
    if (!ProcessTouchEvents() && input().mousePresent()) ProcessMouseEvent();
    EventSystem* es = eventSystem();
    if (es && es->sendNavigationEvents) {
        // Move goes before submit, and a used move also holds back submit and cancel.
        if (!used) used |= SendMoveEventToSelectedObject();
        if (!used) SendSubmitEventToSelectedObject();
    }
}

bool StandaloneInputModule::ProcessTouchEvents()
{
    const int n = input().touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = input().GetTouch(i);
        // Skipped, yet still counted in n, so even a frame with nothing but indirect touches
        // leaves the mouse unread.
        if (t.type == TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(t, pressed, released);
        ProcessTouchPress(*data, pressed, released);
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            // Removed only after the release was processed, which still needs the record. The next
            // touch with this fingerId then starts from a new one.
            RemovePointerData(*data);
        }
    }
    return n > 0;
}

// The start of a press, shared by touch and mouse. It runs before PointerDown is sent, so a
// handler that selects something there isn't undone by the deselection below.
void StandaloneInputModule::Press(PointerEventData& data, GameObject* currentOverGo)
{
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    // Set before InitializePotentialDrag goes out, so a handler of that event can turn it off and
    // have the drag begin with the first movement.
    data.useDragThreshold = true;
    // ProcessDrag measures the drag threshold from here.
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(currentOverGo, data);
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released)
{
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        Press(data, currentOverGo);
        // A finger has no hover before it touches, so the enter events are sent here, ahead of
        // PointerDown.
        if (data.pointerEnter.get() != currentOverGo) {
            HandlePointerExitAndEnter(data, currentOverGo);
            data.pointerEnter = Ref<GameObject>(currentOverGo);
        }
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, EventKind::PointerDown);
        GameObject* newClick = ExecuteEvents::GetEventHandler(currentOverGo, EventKind::PointerClick);
        // When nothing takes PointerDown, the click handler stands in as the pressed object and so
        // becomes the target of PointerUp.
        if (!newPressed) newPressed = newClick;
        const float now = Time::unscaledTime();
        if (newPressed == data.lastPress()) {
            data.clickCount = now - data.clickTime < 0.3f ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.setPointerPress(newPressed);
        data.rawPointerPress = Ref<GameObject>(currentOverGo);
        data.pointerClick = Ref<GameObject>(newClick);
        data.clickTime = now;
        // The drag target is fixed at the press; later movement over other objects doesn't change
        // it.
        data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler(currentOverGo, EventKind::Drag));
        if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), data, EventKind::InitializePotentialDrag);
    }
    if (released) {
        // The order is PointerUp, click, Drop, EndDrag. The fields are cleared only after the last
        // event that reads them, so pointerDrag and dragging outlive the press fields.
        ExecuteEvents::Execute(data.pointerPress(), data, EventKind::PointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler(currentOverGo, EventKind::PointerClick);
        // The click needs press and release to lead to the same click handler, and a drag that
        // took over the press has already cleared eligibleForClick.
        if (data.pointerClick.get() == clickHandler && clickHandler && data.eligibleForClick)
            ExecuteEvents::Execute(data.pointerClick.get(), data, EventKind::PointerClick);
        if (data.pointerDrag && data.dragging) ExecuteEvents::ExecuteHierarchy(currentOverGo, data, EventKind::Drop);
        data.eligibleForClick = false;
        data.setPointerPress(nullptr);
        data.rawPointerPress.reset();
        data.pointerClick.reset();
        if (data.pointerDrag && data.dragging) ExecuteEvents::Execute(data.pointerDrag.get(), data, EventKind::EndDrag);
        data.dragging = false;
        data.pointerDrag.reset();
        // A finger that lifts leaves whatever it was over.
        ExecuteEvents::ExecuteHierarchy(data.pointerEnter.get(), data, EventKind::PointerExit);
        data.pointerEnter.reset();
    }
}

void StandaloneInputModule::ProcessMouseEvent(int id)
{
    MouseState& mouse = GetMousePointerEventData(id);
    ButtonState& left = mouse.buttons[0];
    // The press comes before the move and the drag, so the drag step already sees this frame's
    // press position and drag target.
    ProcessMousePress(left);
    // Done for the left record alone, so hover events go out once and not once per button.
    ProcessMove(*left.data);
    ProcessDrag(*left.data);
    ProcessMousePress(mouse.buttons[1]);
    ProcessDrag(*mouse.buttons[1].data);
    ProcessMousePress(mouse.buttons[2]);
    ProcessDrag(*mouse.buttons[2].data);
    // The wheel is read from the left record only, since all three hold the same scroll delta.
    if (!Mathf::Approximately(left.data->scrollDelta.sqrMagnitude(), 0.0f)) {
        GameObject* scrollHandler = ExecuteEvents::GetEventHandler(left.data->pointerCurrentRaycast.gameObject.get(), EventKind::Scroll);
        ExecuteEvents::ExecuteHierarchy(scrollHandler, *left.data, EventKind::Scroll);
    }
}

void StandaloneInputModule::ProcessMousePress(ButtonState& button)
{
    PointerEventData& data = *button.data;
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.get();
    // When both happen in one frame, the press runs first and the release then completes the
    // click.
    if (button.PressedThisFrame()) {
        Press(data, currentOverGo);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, EventKind::PointerDown);
        GameObject* newClick = ExecuteEvents::GetEventHandler(currentOverGo, EventKind::PointerClick);
        if (!newPressed) newPressed = newClick;
        const float now = Time::unscaledTime();
        // Counts quick presses on the same object, timed from press to press: at 1.0 s the count
        // is 1, at 1.2 s it is 2, and at 1.6 s it is 1 again, because 0.4 is not below 0.3.
        if (newPressed == data.lastPress()) data.clickCount = now - data.clickTime < 0.3f ? data.clickCount + 1 : 1;
        else data.clickCount = 1;
        data.setPointerPress(newPressed);
        data.rawPointerPress = Ref<GameObject>(currentOverGo);
        data.pointerClick = Ref<GameObject>(newClick);
        data.clickTime = now;
        data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler(currentOverGo, EventKind::Drag));
        if (data.pointerDrag) ExecuteEvents::Execute(data.pointerDrag.get(), data, EventKind::InitializePotentialDrag);
    }
    if (button.ReleasedThisFrame()) ReleaseMouse(data, currentOverGo);
}

void StandaloneInputModule::ReleaseMouse(PointerEventData& data, GameObject* currentOverGo)
{
    ExecuteEvents::Execute(data.pointerPress(), data, EventKind::PointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(currentOverGo, EventKind::PointerClick);
    if (data.pointerClick.get() == clickHandler && clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(data.pointerClick.get(), data, EventKind::PointerClick);
    // Drop goes to what lies under the pointer, EndDrag to the dragged object. Drop comes first,
    // while the drag state is still in place.
    if (data.pointerDrag && data.dragging) ExecuteEvents::ExecuteHierarchy(currentOverGo, data, EventKind::Drop);
    data.eligibleForClick = false;
    data.setPointerPress(nullptr);
    data.rawPointerPress.reset();
    data.pointerClick.reset();
    if (data.pointerDrag && data.dragging) ExecuteEvents::Execute(data.pointerDrag.get(), data, EventKind::EndDrag);
    data.dragging = false;
    data.pointerDrag.reset();
    // What the pointer went over while pressing something else hears of it now.
    if (currentOverGo != data.pointerEnter.get()) {
        // The first call empties hovered and pointerEnter, so the second enters the whole parent
        // chain of the new object, shared parents included.
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    EventSystem* es = eventSystem();
    if (!es || !es->currentSelectedGameObject()) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(es->currentSelectedGameObject(), data, EventKind::UpdateSelected);
    // True when a handler marked the event as used, which makes Process skip navigation for this
    // frame.
    return data.used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    EventSystem* es = eventSystem();
    if (!es) return false;
    const float x = input().GetAxisRaw("Horizontal"), y = input().GetAxisRaw("Vertical");
    const Vector2 move{x, y};
    // Letting go resets the count, so the next push moves at once instead of waiting for the
    // repeat.
    if (Mathf::Approximately(move.x, 0) && Mathf::Approximately(move.y, 0)) {
        m_consecutiveMoveCount = 0;
        return false;
    }
    // A held direction repeats: after repeatDelay, then inputActionsPerSecond times a second.
    const float now = Time::unscaledTime();
    // A positive dot product means less than 90 degrees from the last move. After (1, 0), a push
    // of (0.8, 0.6) gives 0.8 and counts as held; (0, 1) gives 0 and moves at once.
    const bool similar = Vector2::Dot(move, m_lastMoveVector) > 0;
    if (similar && m_consecutiveMoveCount > 0) {
        // With a repeatDelay of 0.5 and 10 actions a second, the second move comes a little over
        // 0.5 s after the first, and later ones about 0.1 s apart. A rate of zero or less gives a
        // wait so long that the repeat in effect stops, and avoids dividing by zero.
        const float wait = m_consecutiveMoveCount == 1 ? repeatDelay : (inputActionsPerSecond > 0 ? 1.0f / inputActionsPerSecond : 1e9f);
        if (now <= m_prevActionTime + wait) return false;
    } else {
        m_consecutiveMoveCount = 0;
    }
    AxisEventData& axis = GetAxisEventData(x, y, 0.6f);
    // A push inside the 0.6 dead zone sends nothing and resets the count, so leaving the zone
    // moves at once.
    if (axis.moveDir != MoveDirection::None) {
        ExecuteEvents::Execute(es->currentSelectedGameObject(), axis, EventKind::Move);
        if (!similar) m_consecutiveMoveCount = 0;
        ++m_consecutiveMoveCount;
        // Stored only when a move was sent, so the wait runs from the last move and not from the
        // last frame.
        m_prevActionTime = now;
        m_lastMoveVector = move;
    } else {
        m_consecutiveMoveCount = 0;
    }
    return axis.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    EventSystem* es = eventSystem();
    if (!es || !es->currentSelectedGameObject()) return false;
    // Submit and cancel share this data, so the result is true if either one was used.
    BaseEventData& data = GetBaseEventData();
    if (input().GetKeyDown(KeyCode::Return) || input().GetKeyDown(KeyCode::KeypadEnter))
        ExecuteEvents::Execute(es->currentSelectedGameObject(), data, EventKind::Submit);
    // Reads the selection again, since a submit handler may have changed it; Execute accepts a
    // null target.
    if (input().GetKeyDown(KeyCode::Escape)) ExecuteEvents::Execute(es->currentSelectedGameObject(), data, EventKind::Cancel);
    return data.used();
}

} // namespace engine::events
