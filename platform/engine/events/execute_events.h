#pragma once
// Event handler interfaces and their dispatch. A component handles an event when it implements the
// interface (C++ components) or, for script-bound components, when its script defines a function of the
// event's name ("OnPointerClick", ...). Only enabled components on active objects receive events.
// ExecuteHierarchy sends to the first object up the tree from the target that has a handler.
#include "platform/engine/events/event_data.h"

#include <string_view>

namespace engine::events {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
public:
    virtual void OnMove(AxisEventData& eventData) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
public:
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

// Script-bound components answer events by the names of their script's functions.
class IScriptEventHandler {
public:
    virtual ~IScriptEventHandler() = default;
    virtual bool HasEventFunction(std::string_view functionName) const = 0;
    virtual void CallEventFunction(std::string_view functionName, BaseEventData& eventData) = 0;
};

enum class EventKind : int {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    Submit,
    Cancel,
};

class ExecuteEvents {
public:
    // "OnPointerEnter", ... : the handler's function name.
    static const char* FunctionName(EventKind kind);
    // Whether the component (enabled, its object active) handles the event.
    static bool ComponentHandles(const Component* component, EventKind kind);
    // Sends the event to every handler on the target; whether there was one. Pointer events need
    // PointerEventData, Move needs AxisEventData (other data send nothing).
    static bool Execute(GameObject* target, BaseEventData& eventData, EventKind kind);
    // Sends the event to the first object from `root` up that handles it; that object, or null.
    static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventKind kind);
    // The first object from `root` up that handles the event.
    static GameObject* GetEventHandler(GameObject* root, EventKind kind);
    static bool CanHandleEvent(const GameObject* go, EventKind kind);
};

} // namespace engine::events
