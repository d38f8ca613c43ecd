// Input as the frame sees it: sampling, touch aging, the mouse driven by the first touch, axes, scroll,
// typed text, the gyroscope, and the simulated user's scripts.
#include "engine_fixture.h"

#include "platform/engine/input.h"
#include "platform/engine/input_script.h"
#include "platform/engine/transform.h"

namespace enginetest {
namespace {

using engine::Engine;
using engine::Input;
using engine::InputScript;
using engine::Touch;
using engine::TouchPhase;

// Builds one finger as a device would report it; fields not set here keep their defaults.
Touch touch(int id, float x, float y, TouchPhase phase)
{
    Touch t;
    t.fingerId = id;
    t.position = {x, y};
    t.phase = phase;
    return t;
}

class InputTest : public EngineTest {};

TEST_F(InputTest, TouchesAgeWhenNotFedAgainAndTheFirstDrivesTheMouse)
{
    // Fed touches become visible with the next Step. The mouse follows the first in the list
    // whatever its id, so here it is finger 3 at x = 10.
    Input::SetTouches({touch(3, 10, 20, TouchPhase::Began), touch(5, 50, 60, TouchPhase::Began)});
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().x, 10.0f);
    EXPECT_FALSE(Input::mousePresent()) << "a touch-only device has no mouse of its own";

    Engine::Step(); // nothing fed: the fingers stand still
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 5);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // An ended finger is still reported for this frame, with its last position, so the mouse goes
    // from 10 to 30 and its button goes up.
    Input::SetTouches({touch(3, 30, 20, TouchPhase::Ended), touch(5, 50, 60, TouchPhase::Stationary)});
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition().x, 30.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 2.0f) << "20 pixels times 0.1";
    Engine::Step(); // the ended finger is gone
    // Finger 5 moves up to index 0. The index is only a place in the list; fingerId identifies a
    // finger across frames.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

TEST_F(InputTest, AFeedDuringAFrameCountsForTheNextFrame)
{
    // Feeds a key from inside Update, after the frame's input has been sampled.
    struct Presser : engine::ScriptBehaviour {
        void Update() override
        {
            if (engine::Time::frameCount() == 1) Input::SetKey(engine::KeyCode::Return, true);
        }
    };
    engine::GameObject::Create("p")->AddComponent<Presser>();
    Engine::Step();
    // The key already reads as held, but the press itself is reported in the next frame. A script
    // updated before Presser would otherwise miss the one frame in which GetKeyDown is true.
    EXPECT_TRUE(Input::GetKey(engine::KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(engine::KeyCode::Return));
    Engine::Step();
    EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Return));
}

TEST_F(InputTest, ScrollTypedTextAxesAndGyroscope)
{
    // Feeds within one frame add up: 1 + 2 gives a delta of 3, which the axis reports times 0.1.
    Input::SetMouseScrollDelta({0, 1});
    Input::SetMouseScrollDelta({0, 2});
    Input::AddInputString("ab");
    // The backspace is passed on as a character; it does not remove the one before it.
    Input::AddInputString("中\b");
    Input::SetKey(engine::KeyCode::LeftArrow, true);
    Engine::Step();
    EXPECT_EQ(Input::mouseScrollDelta().y, 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    EXPECT_EQ(Input::inputString(), "ab中\b");
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    // An axis name that is not known throws instead of reading as 0, which would look like an axis
    // at rest.
    EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
    // Scroll and typed text belong to a single frame, so a frame without feeds clears both.
    Engine::Step();
    EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
    EXPECT_EQ(Input::inputString(), "");

    Input::gyro().setEnabled(true);
    // Read back without a Step, so gyroscope values apply at once. The second vector is the plain
    // rotation rate and the third the unbiased one.
    Input::SetGyroscope({0, 0, 0, 1}, {1, 2, 3}, {0.5f, 0, 0}, {0, -1, 0}, {});
    EXPECT_TRUE(Input::gyro().enabled());
    EXPECT_EQ(Input::gyro().rotationRateUnbiased().x, 0.5f);
    EXPECT_EQ(Input::gyro().rotationRate().z, 3.0f);
}

TEST_F(InputTest, ScriptedTapDragTextAndSeveralFingers)
{
    std::string error;
    // Events start at a frame number or at a time, and need not be listed in order: the last one,
    // at 0.2 s, falls in frame 4 with frames of 0.05 s. The tap names no finger and uses finger 0,
    // while the drag names finger 2.
    auto script = InputScript::Parse(R"({"events": [
        {"frame": 2, "tap": [100, 50]},
        {"frame": 4, "drag": {"from": [0, 0], "to": [40, 0], "frames": 4}, "finger": 2},
        {"frame": 4, "text": "hi"},
        {"frame": 10, "touches": [{"finger": 0, "phase": "Began", "position": [1, 1]},
                                  {"finger": 7, "phase": "Began", "position": [9, 9]}]},
        {"time": 0.2, "key": "Return"}]})",
                                     error);
    ASSERT_TRUE(script) << error;
    script->Start();
    std::vector<std::string> trace;
    // Writes one line per frame with each finger as id/phase@x. In the trace, phase 0 is a new
    // touch, 1 a moving one, 2 one standing still and 3 one that has ended.
    auto note = [&] {
        std::string line = std::to_string(engine::Time::frameCount()) + ":";
        for (const Touch& t : Input::touches())
            line += " " + std::to_string(t.fingerId) + "/" + std::to_string(static_cast<int>(t.phase)) + "@" +
                    std::to_string(static_cast<int>(t.position.x));
        if (!Input::inputString().empty()) line += " text=" + Input::inputString();
        if (Input::GetKeyDown(engine::KeyCode::Return)) line += " return";
        trace.push_back(line);
    };
    Engine::SetFrameTime(0.05f);
    for (int i = 0; i < 11; ++i) {
        Engine::Step();
        note();
    }
    // A tap takes two frames, down in 2 and up in 3. The drag goes down in frame 4, moves 40 / 4 =
    // 10 pixels in each of the next four frames, and lifts in frame 9, one frame after it arrives.
    // In frame 11 the two fingers are not fed again and age to standing still.
    const std::vector<std::string> expected = {
        "1:",
        "2: 0/0@100",
        "3: 0/3@100",
        "4: 2/0@0 text=hi return",
        "5: 2/1@10",
        "6: 2/1@20",
        "7: 2/1@30",
        "8: 2/1@40",
        "9: 2/3@40",
        "10: 0/0@1 7/0@9",
        "11: 0/2@1 7/2@9",
    };
    EXPECT_EQ(trace, expected);
    // Finished means that no events are left; fingers 0 and 7 are still down.
    EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, ScriptsAreCheckedAndObjectsAreTappedAtTheirScreenPoint)
{
    // Pairs a script that must be refused with a piece of the message that says why. Range checks
    // belong to parsing as well, so a drag over 0 frames or a coordinate of 1e30 does not get as
    // far as running.
    const std::pair<const char*, const char*> bad[] = {
        {"[]", "\"events\" array"},
        {R"({"events": [{"tap": [1, 2]}]})", "either \"frame\" or \"time\""},
        {R"({"events": [{"frame": 1, "tap": [1, 2], "text": "x"}]})", "exactly one"},
        {R"({"events": [{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 0}}]})", "\"frames\""},
        {R"({"events": [{"frame": 1, "touches": [{"finger": 99, "phase": "Began", "position": [0, 0]}]}]})", "finger"},
        {R"({"events": [{"frame": 1, "touches": [{"finger": 1, "phase": "Up", "position": [0, 0]}]}]})", "phase 'Up'"},
        {R"({"events": [{"frame": 1, "tap": [1e30, 0]}]})", "out of range"},
        {R"({"events": [{"frame": 1, "key": "Hyper"}]})", "unknown key"},
    };
    for (auto& [text, needle] : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_NE(error.find(needle), std::string::npos) << text << " gave: " << error;
    }

    // Turns an object path into a screen point, or into nothing if there is no such object.
    InputScript::SetObjectLocator([](std::string_view path) -> std::optional<engine::Vector2> {
        if (path == "UI/Ok") return engine::Vector2{320, 240};
        return std::nullopt;
    });
    std::string error;
    auto script = InputScript::Parse(R"({"events": [{"frame": 1, "tap": {"object": "UI/Ok"}},
                                                    {"frame": 3, "tap": {"object": "UI/Missing"}}]})",
                                     error);
    // The script naming a missing object still parses, since objects are looked up when the tap is
    // due and may not exist earlier.
    ASSERT_TRUE(script) << error;
    script->Start();
    Engine::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position.x, 320.0f);
    // Two more frames reach frame 3, where the second tap finds no object and is logged instead of
    // stopping the script.
    Engine::Run(2);
    EXPECT_TRUE(logged("no object 'UI/Missing'"));
    // The locator is static, so it is taken out again to keep it from serving later tests.
    InputScript::SetObjectLocator(nullptr);
}

} // namespace
} // namespace enginetest
