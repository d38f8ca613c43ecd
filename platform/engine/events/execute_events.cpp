/*
 * Delivers an event to the components of a game object that handle it, found by C++ interface or
 * by script function name. Execute checks the target and the type of the data, takes a snapshot of
 * the handlers, then tests each one again just before calling it. The queries and the sending
 * share ComponentHandles, so they agree on what a handler is. The order of EventKind matters here:
 * it indexes the name table and marks off the pointer kinds.
 */
#include "platform/engine/events/execute_events.h"

#include "platform/engine/core.h"

namespace engine::events {

namespace {
// Decides whether a component may receive events. A Behaviour has to be enabled as well as active;
// for other components the active state of the object is enough.
bool live(const Component* c)
{
    // A control block without an object counts as a component that is gone.
    if (!c || !c->control()->object) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

// The handler interfaces don't derive from Component, so each dynamic_cast looks across the real
// type of the object; a null result becomes false.
bool implements(const Component* c, EventKind kind)
{
    switch (kind) {
    case EventKind::PointerEnter: return dynamic_cast<const IPointerEnterHandler*>(c);
    case EventKind::PointerExit: return dynamic_cast<const IPointerExitHandler*>(c);
    case EventKind::PointerDown: return dynamic_cast<const IPointerDownHandler*>(c);
    case EventKind::PointerUp: return dynamic_cast<const IPointerUpHandler*>(c);
    case EventKind::PointerClick: return dynamic_cast<const IPointerClickHandler*>(c);
    case EventKind::InitializePotentialDrag: return dynamic_cast<const IInitializePotentialDragHandler*>(c);
    case EventKind::BeginDrag: return dynamic_cast<const IBeginDragHandler*>(c);
    case EventKind::Drag: return dynamic_cast<const IDragHandler*>(c);
    case EventKind::EndDrag: return dynamic_cast<const IEndDragHandler*>(c);
    case EventKind::Drop: return dynamic_cast<const IDropHandler*>(c);
    case EventKind::Scroll: return dynamic_cast<const IScrollHandler*>(c);
    case EventKind::UpdateSelected: return dynamic_cast<const IUpdateSelectedHandler*>(c);
    case EventKind::Select: return dynamic_cast<const ISelectHandler*>(c);
    case EventKind::Deselect: return dynamic_cast<const IDeselectHandler*>(c);
    case EventKind::Move: return dynamic_cast<const IMoveHandler*>(c);
    case EventKind::Submit: return dynamic_cast<const ISubmitHandler*>(c);
    case EventKind::Cancel: return dynamic_cast<const ICancelHandler*>(c);
    }
    return false;
}

bool isPointerEvent(EventKind k)
{
    // Relies on the pointer kinds coming first in EventKind with Scroll as the last: Drop (9) and
    // Scroll (10) pass, UpdateSelected (11) doesn't. A new pointer kind placed after Scroll would
    // skip the data check in Execute, and call would then dereference a null pointer.
    return k <= EventKind::Scroll;
}

// Needs a component that passed ComponentHandles and data that passed the type checks in Execute;
// the casts below are dereferenced without a test.
void call(Component* c, EventKind kind, BaseEventData& data)
{
    // The script function is used only when the interface is absent, so a component with both gets
    // one call, through C++.
    if (auto* script = dynamic_cast<IScriptEventHandler*>(c); script && !implements(c, kind)) {
        script->CallEventFunction(ExecuteEvents::FunctionName(kind), data);
        return;
    }
    // Null for base and axis data; only the pointer kinds dereference it.
    auto* p = dynamic_cast<PointerEventData*>(&data);
    switch (kind) {
    case EventKind::PointerEnter: dynamic_cast<IPointerEnterHandler*>(c)->OnPointerEnter(*p); break;
    case EventKind::PointerExit: dynamic_cast<IPointerExitHandler*>(c)->OnPointerExit(*p); break;
    case EventKind::PointerDown: dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(*p); break;
    case EventKind::PointerUp: dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(*p); break;
    case EventKind::PointerClick: dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(*p); break;
    case EventKind::InitializePotentialDrag: dynamic_cast<IInitializePotentialDragHandler*>(c)->OnInitializePotentialDrag(*p); break;
    case EventKind::BeginDrag: dynamic_cast<IBeginDragHandler*>(c)->OnBeginDrag(*p); break;
    case EventKind::Drag: dynamic_cast<IDragHandler*>(c)->OnDrag(*p); break;
    case EventKind::EndDrag: dynamic_cast<IEndDragHandler*>(c)->OnEndDrag(*p); break;
    case EventKind::Drop: dynamic_cast<IDropHandler*>(c)->OnDrop(*p); break;
    case EventKind::Scroll: dynamic_cast<IScrollHandler*>(c)->OnScroll(*p); break;
    case EventKind::UpdateSelected: dynamic_cast<IUpdateSelectedHandler*>(c)->OnUpdateSelected(data); break;
    case EventKind::Select: dynamic_cast<ISelectHandler*>(c)->OnSelect(data); break;
    case EventKind::Deselect: dynamic_cast<IDeselectHandler*>(c)->OnDeselect(data); break;
    case EventKind::Move: dynamic_cast<IMoveHandler*>(c)->OnMove(*dynamic_cast<AxisEventData*>(&data)); break;
    case EventKind::Submit: dynamic_cast<ISubmitHandler*>(c)->OnSubmit(data); break;
    case EventKind::Cancel: dynamic_cast<ICancelHandler*>(c)->OnCancel(data); break;
    }
}
} // namespace

const char* ExecuteEvents::FunctionName(EventKind kind)
{
    // Must keep the order of EventKind: PointerClick is 4 and picks the fifth name,
    // "OnPointerClick".
    static const char* const names[] = {"OnPointerEnter", "OnPointerExit", "OnPointerDown", "OnPointerUp", "OnPointerClick",
                                        "OnInitializePotentialDrag", "OnBeginDrag", "OnDrag", "OnEndDrag", "OnDrop", "OnScroll",
                                        "OnUpdateSelected", "OnSelect", "OnDeselect", "OnMove", "OnSubmit", "OnCancel"};
    return names[static_cast<int>(kind)];
}

bool ExecuteEvents::ComponentHandles(const Component* component, EventKind kind)
{
    if (!live(component)) return false;
    // The interface is asked first; the script lookup by name runs only for components without it.
    if (implements(component, kind)) return true;
    auto* script = dynamic_cast<const IScriptEventHandler*>(component);
    return script && script->HasEventFunction(FunctionName(kind));
}

bool ExecuteEvents::CanHandleEvent(const GameObject* go, EventKind kind)
{
    if (!go) return false;
    for (const auto& c : go->components())
        if (ComponentHandles(c.get(), kind)) return true;
    return false;
}

bool ExecuteEvents::Execute(GameObject* target, BaseEventData& eventData, EventKind kind)
{
    if (!target || !target->control()->object) return false;
    // Data of the wrong type counts as no handler, so ExecuteHierarchy goes on to the parents and
    // ends with null.
    if (isPointerEvent(kind) && !dynamic_cast<PointerEventData*>(&eventData)) return false;
    if (kind == EventKind::Move && !dynamic_cast<AxisEventData*>(&eventData)) return false;
    // The handlers as they are now: one may add or destroy components.
    Ref<Component> handlers[16];
    // The first 16 handlers go into the fixed array and the rest in here: 18 handlers make 16 and
    // 2. The overflow runs second, which keeps component order.
    std::vector<Ref<Component>> more;
    size_t n = 0;
    for (const auto& c : target->components()) {
        if (!ComponentHandles(c.get(), kind)) continue;
        if (n < 16) handlers[n++] = Ref<Component>(c.get());
        else more.emplace_back(c.get());
    }
    // The vector fills only after the array is full, so n == 0 means there is no handler at all.
    if (n == 0) return false;
    // Tested before each handler, so the rest are skipped if the event data is gone after an
    // earlier one.
    Ref<Object> keep(&eventData);
    auto run = [&](const Ref<Component>& r) {
        Component* c = r.get();
        // An earlier handler may have disabled or destroyed this component since the snapshot.
        if (!c || !keep || !ComponentHandles(c, kind)) return;
        EngineCore::Safe([&] { call(c, kind, eventData); });
    };
    for (size_t i = 0; i < n; ++i) run(handlers[i]);
    for (const auto& r : more) run(r);
    // True once a handler was found, even if it was skipped by the time its turn came.
    return true;
}

GameObject* ExecuteEvents::GetEventHandler(GameObject* root, EventKind kind)
{
    // Starts with root itself; a null root gives null.
    for (GameObject* go = root; go; go = go->parentObject())
        if (CanHandleEvent(go, kind)) return go;
    return nullptr;
}

GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventKind kind)
{
    // The parent is read only when an object had no handler, so the climb ends at the first object
    // that took the event.
    for (GameObject* go = root; go; go = go->parentObject())
        if (Execute(go, eventData, kind)) return go;
    return nullptr;
}

} // namespace engine::events
