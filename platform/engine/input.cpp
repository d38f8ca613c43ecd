/*
 * Collects fed touches, mouse, keys, text and gyroscope values in one shared state and answers the
 * queries from it. Setters may be called at any time between frames. Sampling, once per frame,
 * runs the feeders, ages touches, lets the first touch drive the mouse, and then turns pending
 * changes into what the frame reads. Held buttons, positions and gyroscope values are visible at
 * once, while button edges, scroll and typed text wait for the sampling.
 */
#include "platform/engine/input.h"

#include "platform/engine/core.h"
#include "platform/engine/time.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {
// Keeps the current state apart from the edges of a frame. A press and release between two
// samplings leaves held false, but the next frame reads both down and up, so a quick tap is not
// lost.
struct ButtonState {
    bool held = false;
    bool pendingDown = false, pendingUp = false; // changes since the last sampling
    bool down = false, up = false;               // what the sampled frame reads

    void Press(bool pressed)
    {
        // Repeating the current state makes no new edge, so a feeder may report a held key every
        // frame.
        if (pressed == held) return;
        held = pressed;
        (pressed ? pendingDown : pendingUp) = true;
    }
    void Sample()
    {
        down = pendingDown;
        up = pendingUp;
        pendingDown = pendingUp = false;
    }
};

// Written directly by SetGyroscope and read back without sampling.
struct GyroState {
    bool enabled = false;
    float updateInterval = 0.0167f;
    Quaternion attitude{0, 0, 0, 1};
    Vector3 rotationRate, rotationRateUnbiased, gravity{0, -1, 0}, userAcceleration;
};

struct InputState {
    bool multiTouch = true;
    std::vector<Touch> touches;
    bool touchesFed = false;   // touches were set since the last sampling
    Vector3 mouse{0, 0, 0};
    Vector3 mouseAtLastFrame{0, 0, 0};
    Vector2 mouseDelta;        // this frame's movement
    bool mouseFed = false;     // a mouse (not the touch emulation) was fed
    bool emulating = false;    // the first touch holds button 0
    ButtonState mouseButtons[3];
    Vector2 pendingScroll, scroll;
    std::string pendingText, text, composition;
    std::map<int, ButtonState> keys;
    GyroState gyro;
    std::vector<std::pair<int, std::function<void()>>> feeders;
    int nextFeeder = 1;
};

InputState& state()
{
    static InputState s;
    return s;
}

// Touches that were not fed again read on: a begun or moved finger stands still, an ended one is gone.
void ageTouches(InputState& s)
{
    std::vector<Touch> kept;
    for (Touch t : s.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        kept.push_back(t);
    }
    s.touches = std::move(kept);
}

// The first touch drives the mouse.
void emulateMouse(InputState& s)
{
    if (s.touches.empty()) {
        // Button 0 is released only if a touch was holding it. A real mouse button stays down when
        // there are no touches.
        if (s.emulating) {
            s.mouseButtons[0].Press(false);
            s.emulating = false;
        }
        return;
    }
    const Touch& t = s.touches.front();
    s.mouse = Vector3{t.position.x, t.position.y, 0.0f};
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // Without this release the press below would be ignored, as the button is already held. With
    // it the frame reads both an up and a down.
    if (t.phase == TouchPhase::Began && s.emulating) s.mouseButtons[0].Press(false); // a new finger: release first
    s.mouseButtons[0].Press(!ended);
    s.emulating = !ended;
}

float keyAxis(KeyCode negative, KeyCode positive)
{
    // Gives 1, -1 or 0, with 0 also when both keys are held.
    return (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
}
} // namespace

void detail::SampleInput()
{
    auto& s = state();
    auto feeders = s.feeders; // a feeder may remove itself
    // Feeders run before anything is sampled, so what they set belongs to this frame.
    for (auto& [token, feed] : feeders) EngineCore::Safe(feed);
    // A finger fed once as begun reads as stationary from the next frame on, until it is fed
    // again. An empty list that was fed counts as fed and removes all touches.
    if (!s.touchesFed) ageTouches(s);
    s.touchesFed = false;
    // Must come before the movement and the buttons are sampled, or a touch would reach the mouse
    // one frame late.
    emulateMouse(s);
    // Movement is the difference between samplings, however many positions were set in between:
    // from x 100 to x 130 gives 30.
    s.mouseDelta = Vector2(s.mouse - s.mouseAtLastFrame);
    s.mouseAtLastFrame = s.mouse;
    for (auto& b : s.mouseButtons) b.Sample();
    for (auto& [k, b] : s.keys) b.Sample();
    s.scroll = s.pendingScroll;
    s.pendingScroll = Vector2::zero();
    s.text = std::move(s.pendingText);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    s.pendingText.clear();
}

bool Input::multiTouchEnabled() { return state().multiTouch; }
void Input::setMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }

int Input::touchCount()
{
    const auto& t = state().touches;
    // With multi-touch off the other touches stay in the list but are not reported. GetTouch and
    // touches use this count as their limit too.
    if (!state().multiTouch && t.size() > 1) return 1;
    return static_cast<int>(t.size());
}

Touch Input::GetTouch(int index)
{
    // An index out of range gives a default touch, not an error.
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
bool Input::mousePresent() { return state().mouseFed; }

// Reads the live state, so it changes as soon as a button is set. The down and up queries change
// only at the sampling.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && state().mouseButtons[button].held; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && state().mouseButtons[button].down; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && state().mouseButtons[button].up; }
Vector2 Input::mouseScrollDelta() { return state().scroll; }

bool Input::GetKey(KeyCode key)
{
    // Looks the key up without inserting, so asking for a key that was never fed adds no entry.
    auto it = state().keys.find(static_cast<int>(key));
    return it != state().keys.end() && it->second.held;
}
bool Input::GetKeyDown(KeyCode key)
{
    auto it = state().keys.find(static_cast<int>(key));
    return it != state().keys.end() && it->second.down;
}
bool Input::GetKeyUp(KeyCode key)
{
    auto it = state().keys.find(static_cast<int>(key));
    return it != state().keys.end() && it->second.up;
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
        if (b.down) return true;
    for (const auto& b : state().mouseButtons)
        if (b.down) return true;
    return false;
}

float Input::GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

float Input::GetAxis(std::string_view axisName)
{
    // Mouse movement and scroll are scaled by 0.1, so a movement of 30 reads as 3. The key axes
    // use the live held state. An unknown axis name throws.
    const auto& s = state();
    if (axisName == "Mouse X") return s.mouseDelta.x * 0.1f;
    if (axisName == "Mouse Y") return s.mouseDelta.y * 0.1f;
    if (axisName == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
    if (axisName == "Horizontal") return keyAxis(KeyCode::LeftArrow, KeyCode::RightArrow);
    if (axisName == "Vertical") return keyAxis(KeyCode::DownArrow, KeyCode::UpArrow);
    throw std::invalid_argument("Input axis '" + std::string(axisName) + "' is not set up");
}

const std::string& Input::inputString() { return state().text; }
const std::string& Input::compositionString() { return state().composition; }

void Input::SetTouches(std::vector<Touch> touches)
{
    auto& s = state();
    // Replaces the whole list, so a finger left out disappears without an ended phase.
    s.touches = std::move(touches);
    s.touchesFed = true;
}
void Input::SetMousePosition(const Vector3& position)
{
    state().mouse = position;
    state().mouseFed = true;
}
void Input::SetMouseButton(int button, bool pressed)
{
    if (button < 0 || button >= 3) return;
    state().mouseButtons[button].Press(pressed);
    state().mouseFed = true;
}
void Input::SetMouseScrollDelta(const Vector2& delta)
{
    // Deltas add up until the next sampling: 1 and then 2 read as 3 in that frame.
    state().pendingScroll = state().pendingScroll + delta;
    state().mouseFed = true;
}
// The first use of a key creates its entry in the released state, so the press counts as a change.
void Input::SetKey(KeyCode key, bool pressed) { state().keys[static_cast<int>(key)].Press(pressed); }
void Input::AddInputString(std::string_view typed) { state().pendingText.append(typed); }

void Input::SetGyroscope(const Quaternion& attitude, const Vector3& rotationRate, const Vector3& rotationRateUnbiased,
                         const Vector3& gravity, const Vector3& userAcceleration)
{
    auto& g = state().gyro;
    g.attitude = attitude;
    g.rotationRate = rotationRate;
    g.rotationRateUnbiased = rotationRateUnbiased;
    g.gravity = gravity;
    g.userAcceleration = userAcceleration;
}

int Input::AddFrameFeeder(std::function<void()> feeder)
{
    auto& s = state();
    s.feeders.emplace_back(s.nextFeeder, std::move(feeder));
    return s.nextFeeder++;
}
void Input::RemoveFrameFeeder(int token)
{
    std::erase_if(state().feeders, [token](const auto& f) { return f.first == token; });
}

void Input::ResetForTests()
{
    // The reset also drops all feeders. Carrying the counter over keeps an old token from removing
    // a feeder added later.
    const int next = state().nextFeeder; // tokens stay unique across resets
    state() = InputState{};
    state().nextFeeder = next;
}

bool Gyroscope::enabled() const { return state().gyro.enabled; }
// The setters can be const because the values live in the shared state, not in the Gyroscope
// object.
void Gyroscope::setEnabled(bool value) const { state().gyro.enabled = value; }
Quaternion Gyroscope::attitude() const { return state().gyro.attitude; }
Vector3 Gyroscope::rotationRate() const { return state().gyro.rotationRate; }
Vector3 Gyroscope::rotationRateUnbiased() const { return state().gyro.rotationRateUnbiased; }
Vector3 Gyroscope::gravity() const { return state().gyro.gravity; }
Vector3 Gyroscope::userAcceleration() const { return state().gyro.userAcceleration; }
float Gyroscope::updateInterval() const { return state().gyro.updateInterval; }
void Gyroscope::setUpdateInterval(float seconds) const
{
    // Zero and negative intervals are ignored.
    if (seconds > 0) state().gyro.updateInterval = seconds;
}

} // namespace engine
