#pragma once
// Touches, mouse and keys as the frame sees them, fed by the host or by tests, and the hooks through which
// the UI event system (a later part of the engine layer) answers pointer queries. Main thread only.
//
// Feeding: SetTouches / SetMousePosition / SetMouseButton / SetKey take effect at once for the held state.
// Input is sampled at the start of a frame, so a press (button or key going down) counts as "down"
// during the next frame that runs after the call, and a release as "up" likewise.
#include "platform/engine/math/vector.h"

#include <functional>
#include <vector>

namespace engine {

class GameObject;

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // screen pixels from the bottom left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// The engine's key numbers for the keys the system uses; any other number is accepted as it is.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27, // the Android back button
    Space = 32,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Home = 278,
    Menu = 319,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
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

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // ---- feeding (host, tests) ----
    static void SetTouches(std::vector<Touch> touches);
    static void SetMousePosition(const Vector3& position);
    static void SetMouseButton(int button, bool pressed); // buttons 0 to 2
    static void SetKey(KeyCode key, bool pressed);
    // Everything released, multi-touch on, no touches, mouse at the origin.
    static void ResetForTests();
};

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
