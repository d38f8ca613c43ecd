#pragma once
// Touches, mouse, keys, axes, scroll, typed text and the gyroscope as the frame sees them, fed by the host,
// the simulated user (input_script.h) or tests; and the hooks through which the UI event system answers
// pointer queries. Main thread only.
//
// Feeding: every Set... call takes effect at once for held states (GetKey, GetMouseButton, touches,
// positions). Input is sampled once per frame, after the frame-start hooks and posted tasks: a press fed
// before that point (between frames, or by a frame-start hook) counts as "down" in that frame, one fed later
// in the frame counts in the next. Sampling also ages touches that were not fed again (a touch that began
// reads "Stationary" afterwards; an ended one is gone), and clears the scroll delta and the typed text.
//
// While there are touches, the first one drives the mouse: its position is the mouse position and it holds
// mouse button 0 (down when it begins, up when it ends). mousePresent() is true only once a mouse was fed
// itself, so the UI reads a touch-only device as touches and never as a second, emulated pointer.
#include "platform/engine/math/math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
enum class TouchType : int { Direct = 0, Indirect = 1, Stylus = 2 };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // screen pixels from the bottom left
    Vector2 rawPosition;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    TouchType type = TouchType::Direct;
    float pressure = 1.0f;
};

// The engine's key numbers for the keys the system uses; any other number is accepted as it is.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27, // the Android back button
    Space = 32,
    Delete = 127,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Home = 278,
    End = 279,
    Menu = 319,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

// The device gyroscope: scripts switch it on and read it; its readings come from tests, the simulated user
// or the host (Input::SetGyroscope) and stay until fed again.
struct Gyroscope {
    bool enabled() const;
    void setEnabled(bool value) const;
    Quaternion attitude() const;
    Vector3 rotationRate() const;
    Vector3 rotationRateUnbiased() const;
    Vector3 gravity() const;
    Vector3 userAcceleration() const;
    float updateInterval() const;
    void setUpdateInterval(float seconds) const;
};

class Input {
public:
    // With multi-touch off only the first touch is reported.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);
    static int touchCount();
    static Touch GetTouch(int index); // a default touch when out of range
    static std::vector<Touch> touches();
    static bool touchSupported();

    static Vector3 mousePosition();
    static bool mousePresent();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The wheel movement of this frame (y: up positive).
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // "Mouse X" / "Mouse Y": the mouse movement of this frame in pixels times 0.1; "Mouse ScrollWheel": the
    // wheel's y times 0.1; "Horizontal" / "Vertical": -1, 0 or 1 from the arrow keys. Another name throws
    // std::invalid_argument. GetAxis and GetAxisRaw give the same values (no smoothing).
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    // The text typed this frame, UTF-8; a backspace reads '\b' and a line end '\n'.
    static const std::string& inputString();
    static const std::string& compositionString();

    static Gyroscope gyro() { return {}; }

    // ---- feeding (host, simulated user, tests) ----
    static void SetTouches(std::vector<Touch> touches);
    static void SetMousePosition(const Vector3& position);
    static void SetMouseButton(int button, bool pressed); // buttons 0 to 2
    static void SetMouseScrollDelta(const Vector2& delta); // added up until the next frame samples it
    static void SetKey(KeyCode key, bool pressed);
    static void AddInputString(std::string_view typed); // appended to the text of the next sampled frame
    // Gyroscope readings (kept until fed again).
    static void SetGyroscope(const Quaternion& attitude, const Vector3& rotationRate, const Vector3& rotationRateUnbiased,
                             const Vector3& gravity, const Vector3& userAcceleration);

    // Work run when a frame samples its input, before the sampling (the simulated user feeds there, so
    // what it feeds belongs to that frame). Removed by RemoveFrameFeeder or ResetForTests.
    static int AddFrameFeeder(std::function<void()> feeder);
    static void RemoveFrameFeeder(int token);

    // Everything released, multi-touch on, no touches, mouse at the origin and not present, no feeders.
    // Engine::Reset calls it.
    static void ResetForTests();
};

namespace detail {
// The frame loop samples the input once per frame (see the top of this file).
void SampleInput();
} // namespace detail

// Filled by the UI event system; empty hooks answer "nothing there".
struct EventSystemHooks {
    // Whether the pointer (a finger id, or -1 for the mouse) is over a UI object.
    static inline std::function<bool(int pointerId)> IsPointerOverUI;
    // The UI objects under a screen position, nearest first.
    static inline std::function<std::vector<GameObject*>(const Vector2& screenPosition)> RaycastAll;

    static bool PointerOverUI(int pointerId) { return IsPointerOverUI ? IsPointerOverUI(pointerId) : false; }
    static std::vector<GameObject*> Raycast(const Vector2& screenPosition)
    {
        return RaycastAll ? RaycastAll(screenPosition) : std::vector<GameObject*>{};
    }
};

} // namespace engine
