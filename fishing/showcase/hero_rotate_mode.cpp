/*
 * Turns a model with the pointer: OnPointerDown sets the drag flag, and Update turns the model
 * while it is set and clears it on release.
 */
#include "fishing/showcase/hero_rotate_mode.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/input.h"
#include "platform/engine/transform.h"

namespace Game {

using engine::Input;
using engine::events::EventSystem;

void HeroRotateMode::Start()
{
    // The drag changes this stored copy and writes it back whole, so the x and z angles stay as
    // they were at Start.
    eulerAngle = transform()->eulerAngles();
    bDown = false;
    eventDataCurrentPosition = std::make_unique<engine::events::PointerEventData>(EventSystem::current());
}

void HeroRotateMode::OnPointerDown(engine::events::PointerEventData&) { bDown = true; }

bool HeroRotateMode::IsPointerOverUIObject(const engine::Vector2& screenPosition)
{
    EventSystem* system = EventSystem::current();
    if (!system) return false;
    // Copying a component copies only its speed, so a clone asked before its own Start has no
    // event data yet.
    if (!eventDataCurrentPosition) eventDataCurrentPosition = std::make_unique<engine::events::PointerEventData>(system);
    eventDataCurrentPosition->position = screenPosition;
    results.clear();
    system->RaycastAll(*eventDataCurrentPosition, results);
    if (results.size() == 1 && results.front().gameObject.get() == gameObject()) return false;
    return !results.empty();
}

void HeroRotateMode::Update()
{
    if (!bDown) return;
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Moved) {
        const engine::Vector3 pointer = Input::mousePosition();
        if (IsPointerOverUIObject({pointer.x, pointer.y})) return;
        // An axis value of 0.2 at speed 15 lowers the y angle by 3 degrees.
        eulerAngle.y -= Input::GetAxis("Mouse X") * speed;
        transform()->setEulerAngles(eulerAngle);
    }
    if (Input::GetMouseButtonUp(0)) bDown = false;
}

} // namespace Game
