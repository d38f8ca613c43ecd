#pragma once
// UI tests that feed touches through the event system: a canvas with a raycaster and an event system.
#include "ui_fixture.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/events/input_module.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/input.h"

namespace enginetest {

class UIEventTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        canvasObject->AddComponent<engine::events::GraphicRaycaster>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        system = es->AddComponent<engine::events::EventSystem>();
        es->AddComponent<engine::events::StandaloneInputModule>();
    }
    // One frame with one finger.
    void touch(engine::Vector2 at, engine::TouchPhase phase, int finger = 0)
    {
        engine::Touch t;
        t.fingerId = finger;
        t.position = at;
        t.phase = phase;
        engine::Input::SetTouches({t});
        engine::Engine::Step();
    }
    void tap(engine::Vector2 at)
    {
        touch(at, engine::TouchPhase::Began);
        touch(at, engine::TouchPhase::Ended);
    }
    // A press, moves in `steps` frames to `to`, and the release there.
    void drag(engine::Vector2 from, engine::Vector2 to, int steps = 4)
    {
        touch(from, engine::TouchPhase::Began);
        for (int i = 1; i <= steps; ++i)
            touch(engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), engine::TouchPhase::Moved);
        touch(to, engine::TouchPhase::Ended);
    }
    engine::events::EventSystem* system = nullptr;
};

} // namespace enginetest
