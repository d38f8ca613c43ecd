/*
 * Turns events into data: each handler override passes its event type to Execute, which invokes
 * the callbacks of the matching entries in list order. Because the class implements every handler
 * interface, dispatch counts it as a handler for every kind, even with an empty list. An event
 * sent up the hierarchy therefore stops at an object with an enabled trigger, and its parents
 * don't receive it.
 */
#pragma once
// The event trigger: a component that takes every event and raises the entries listed for its kind.
// Components that extend it override the seventeen handlers.
#include "platform/engine/events/execute_events.h"
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/ui/ui_event.h"

#include <deque>

namespace engine::events {

// The numbers differ from those of EventKind, so one can't be cast to the other: Drag is 5 here
// and 7 there.
enum class EventTriggerType : int {
    PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6, Scroll = 7,
    UpdateSelected = 8, Select = 9, Deselect = 10, Move = 11, InitializePotentialDrag = 12, BeginDrag = 13, EndDrag = 14,
    Submit = 15, Cancel = 16,
};

class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler, public IPointerUpHandler,
                     public IPointerClickHandler, public IInitializePotentialDragHandler, public IBeginDragHandler,
                     public IDragHandler, public IEndDragHandler, public IDropHandler, public IScrollHandler,
                     public IUpdateSelectedHandler, public ISelectHandler, public IDeselectHandler, public IMoveHandler,
                     public ISubmitHandler, public ICancelHandler {
public:
    using TriggerEvent = ui::UIEvent<BaseEventData*>;
    // Several entries may share one kind; each of them is raised.
    struct Entry {
        // An entry whose kind isn't set answers clicks.
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };
    EventTrigger() = default;
    // The clone gets its own list, so adding or removing entries on one trigger leaves the other's
    // list as it was.
    EventTrigger(const EventTrigger& o)
        : UIBehaviour(o), triggers(o.triggers)
    {
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<EventTrigger>(*this); }
    void VisitReferences(ReferenceVisitor& v) override
    {
        // Hands the visitor to each callback, so references held inside the entries are reached
        // too.
        for (auto& e : triggers) e.callback.VisitReferences(v);
    }

    // Raised in order for every entry of the event's kind (appending during a call is safe: the entries
    // already there stay where they are).
    std::deque<Entry> triggers;

    // This and the handlers below only forward to Execute. A subclass that overrides one and
    // doesn't call the base version keeps the listed entries for that event from being raised.
    void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
    void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
    void OnDrop(PointerEventData& e) override { Execute(EventTriggerType::Drop, e); }
    void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
    void OnSelect(BaseEventData& e) override { Execute(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { Execute(EventTriggerType::Deselect, e); }
    void OnScroll(PointerEventData& e) override { Execute(EventTriggerType::Scroll, e); }
    void OnMove(AxisEventData& e) override { Execute(EventTriggerType::Move, e); }
    void OnUpdateSelected(BaseEventData& e) override { Execute(EventTriggerType::UpdateSelected, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Execute(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
    void OnSubmit(BaseEventData& e) override { Execute(EventTriggerType::Submit, e); }
    void OnCancel(BaseEventData& e) override { Execute(EventTriggerType::Cancel, e); }

private:
    // Pointer and axis data arrive here as BaseEventData, so a callback that needs their extra
    // fields has to cast back.
    void Execute(EventTriggerType id, BaseEventData& e)
    {
        // Goes by index and reads the size again on each pass, because appending to a deque
        // invalidates its iterators but not references to its elements. With two entries, a third
        // of the same kind appended by a callback is still raised in this loop, at i = 2.
        for (size_t i = 0; i < triggers.size(); ++i)
            if (triggers[i].eventID == id) triggers[i].callback.Invoke(&e);
    }
};

} // namespace engine::events
