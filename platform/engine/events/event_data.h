#pragma once
// What the event system hands to handlers: the base event data (used flag, selected object), pointer
// event data (one per pointer, kept from frame to frame: position, delta, press and drag state, the objects
// it entered, pressed and drags) and axis event data (navigation moves); and raycast results.
#include "platform/engine/gameobject.h"
#include "platform/engine/math/math.h"

#include <vector>

namespace engine {
class Camera;
}

namespace engine::events {

class BaseInputModule;
class BaseRaycaster;
class EventSystem;

enum class MoveDirection : int { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
};

// Event data are engine objects so that scripts hold the same one the handlers change.
class BaseEventData : public Object {
public:
    explicit BaseEventData(EventSystem* eventSystem);
    bool used() const { return m_used; }
    void Use() { m_used = true; }
    virtual void Reset() { m_used = false; }
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void setSelectedObject(GameObject* go);
    EventSystem* eventSystem() const { return m_eventSystem.get(); }

private:
    Ref<EventSystem> m_eventSystem;
    bool m_used = false;
};

class AxisEventData final : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData final : public BaseEventData {
public:
    enum class InputButton : int { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState : int { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

    using BaseEventData::BaseEventData;

    // The object under the pointer it sent enter to, the one that took the press (its down or click
    // handler), the raw object pressed, the drag handler, the click handler.
    Ref<GameObject> pointerEnter, rawPointerPress, pointerDrag, pointerClick;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    // Every object between the entered one and the root that got enter and not yet exit.
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    int pointerId = -1;
    Vector2 position, delta, pressPosition;
    float clickTime = 0;
    int clickCount = 0;
    Vector2 scrollDelta;
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    // The cameras of the raycasters that found the entered and the pressed object (null for overlay).
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
    GameObject* pointerPress() const { return m_pointerPress.get(); }
    // Setting another object keeps the previous one as lastPress.
    void setPointerPress(GameObject* go);
    GameObject* lastPress() const { return m_lastPress.get(); }
    std::string ToString() const;

private:
    Ref<GameObject> m_pointerPress, m_lastPress;
};

} // namespace engine::events
