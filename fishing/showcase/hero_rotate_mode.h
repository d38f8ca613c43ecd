#pragma once
// Lets the player spin a shown model by dragging across it: a press on the model's collider starts the
// drag, horizontal moves of the first touch turn the model about the vertical axis, unless the pointer is
// over UI; releasing ends it.
#include "platform/engine/behaviour.h"
#include "platform/engine/events/event_data.h"
#include "platform/engine/events/execute_events.h"
#include "platform/engine/math/vector.h"

#include <memory>
#include <vector>

namespace Game {

class HeroRotateMode : public engine::ScriptBehaviour, public engine::events::IPointerDownHandler {
public:
    HeroRotateMode() = default;
    HeroRotateMode(const HeroRotateMode& other)
        : engine::ScriptBehaviour(other), speed(other.speed)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<HeroRotateMode>(*this); }

    float speed = 15.0f;

    // Whether the screen position lies over UI: any UI raycast result other than this object alone.
    bool IsPointerOverUIObject(const engine::Vector2& screenPosition);

    void Start() override;
    void Update() override;
    void OnPointerDown(engine::events::PointerEventData& eventData) override;

    bool dragging() const { return bDown; }

protected:
    engine::Vector3 eulerAngle;
    std::unique_ptr<engine::events::PointerEventData> eventDataCurrentPosition;

private:
    bool bDown = false;
    std::vector<engine::events::RaycastResult> results;
};

} // namespace Game
