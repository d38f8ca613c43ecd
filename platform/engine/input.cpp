#include "platform/engine/input.h"

#include "platform/engine/time.h"

#include <map>

namespace engine {

namespace {
struct ButtonState {
    bool held = false;
    int downFrame = -1; // the frame in which the press counts as "down"
    int upFrame = -1;
};

struct InputState {
    bool multiTouch = true;
    std::vector<Touch> touches;
    Vector3 mouse{0, 0, 0};
    ButtonState mouseButtons[3];
    std::map<int, ButtonState> keys;
};

InputState& state()
{
    static InputState s;
    return s;
}

// Input is sampled at the start of a frame: a change belongs to the next frame.
int frameOfChange()
{
    return Time::frameCount() + 1;
}

void press(ButtonState& b, bool pressed, int frame)
{
    if (pressed == b.held) return;
    b.held = pressed;
    (pressed ? b.downFrame : b.upFrame) = frame;
}

bool inFrame(int frame)
{
    return frame == Time::frameCount();
}
} // namespace

bool Input::multiTouchEnabled() { return state().multiTouch; }
void Input::setMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }

int Input::touchCount()
{
    const auto& t = state().touches;
    if (!state().multiTouch && t.size() > 1) return 1;
    return static_cast<int>(t.size());
}

Touch Input::GetTouch(int index)
{
    if (index < 0 || index >= touchCount()) return Touch{};
    return state().touches[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches()
{
    const auto& t = state().touches;
    return std::vector<Touch>(t.begin(), t.begin() + touchCount());
}

bool Input::touchSupported() { return true; }

Vector3 Input::mousePosition() { return state().mouse; }
bool Input::mousePresent() { return true; }

bool Input::GetMouseButton(int button)
{
    return button >= 0 && button < 3 && state().mouseButtons[button].held;
}
bool Input::GetMouseButtonDown(int button)
{
    return button >= 0 && button < 3 && inFrame(state().mouseButtons[button].downFrame);
}
bool Input::GetMouseButtonUp(int button)
{
    return button >= 0 && button < 3 && inFrame(state().mouseButtons[button].upFrame);
}

bool Input::GetKey(KeyCode key)
{
    auto it = state().keys.find(static_cast<int>(key));
    return it != state().keys.end() && it->second.held;
}
bool Input::GetKeyDown(KeyCode key)
{
    auto it = state().keys.find(static_cast<int>(key));
    return it != state().keys.end() && inFrame(it->second.downFrame);
}
bool Input::GetKeyUp(KeyCode key)
{
    auto it = state().keys.find(static_cast<int>(key));
    return it != state().keys.end() && inFrame(it->second.upFrame);
}
bool Input::anyKey()
{
    for (const auto& [k, b] : state().keys)
        if (b.held) return true;
    for (const auto& b : state().mouseButtons)
        if (b.held) return true;
    return false;
}
bool Input::anyKeyDown()
{
    for (const auto& [k, b] : state().keys)
        if (inFrame(b.downFrame)) return true;
    for (const auto& b : state().mouseButtons)
        if (inFrame(b.downFrame)) return true;
    return false;
}

void Input::SetTouches(std::vector<Touch> touches) { state().touches = std::move(touches); }
void Input::SetMousePosition(const Vector3& position) { state().mouse = position; }
void Input::SetMouseButton(int button, bool pressed)
{
    if (button >= 0 && button < 3) press(state().mouseButtons[button], pressed, frameOfChange());
}
void Input::SetKey(KeyCode key, bool pressed) { press(state().keys[static_cast<int>(key)], pressed, frameOfChange()); }

void Input::ResetForTests() { state() = InputState{}; }

} // namespace engine
