/*
 * Implements the event data passed to handlers, mostly by following Ref handles to the event
 * system, raycasters and objects. Event data can outlive what it points to, so lookups through a
 * missing event system or raycaster give null.
 */
#include "platform/engine/events/event_data.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/events/raycaster.h"

#include <fmt/format.h>

namespace engine::events {

// Both handles must still reach a live object, so a result turns invalid when either the raycaster
// or the hit object is destroyed.
bool RaycastResult::isValid() const { return module.get() && gameObject.get(); }

BaseEventData::BaseEventData(EventSystem* eventSystem)
    : Object("EventData"), m_eventSystem(eventSystem)
{
}

BaseInputModule* BaseEventData::currentInputModule() const { return m_eventSystem ? m_eventSystem->currentInputModule() : nullptr; }

GameObject* BaseEventData::selectedObject() const { return m_eventSystem ? m_eventSystem->currentSelectedGameObject() : nullptr; }

void BaseEventData::setSelectedObject(GameObject* go)
{
    // Without an event system the new selection is dropped silently.
    if (m_eventSystem) m_eventSystem->SetSelectedGameObject(go, *this);
}

void PointerEventData::setPointerPress(GameObject* go)
{
    // Setting the same object again must not overwrite the previous press: A, A, B leaves A as the
    // last press, and a following null leaves B.
    if (m_pointerPress.get() == go) return;
    m_lastPress = m_pointerPress;
    m_pointerPress = Ref<GameObject>(go);
}

Camera* PointerEventData::enterEventCamera() const
{
    BaseRaycaster* m = pointerCurrentRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const
{
    BaseRaycaster* m = pointerPressRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

std::string PointerEventData::ToString() const
{
    auto name = [](const Ref<GameObject>& g) { return g ? g->name() : std::string("Null"); };
    return fmt::format("pointer {} at {} moved {}; over {}, pressed {} (before {}), dragging {}{}; click {}", pointerId,
                       position.ToString(), delta.ToString(), name(pointerEnter), name(m_pointerPress), name(m_lastPress),
                       name(pointerDrag), dragging ? " (dragging)" : "", eligibleForClick ? "possible" : "not possible");
}

} // namespace engine::events
