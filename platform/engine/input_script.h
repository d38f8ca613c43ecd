#pragma once
// The simulated user: taps, drags, touches of several fingers, typed text, keys, scrolls, mouse and
// gyroscope readings, at given frames or game times, fed into the engine's input for runs without a person
// (`fishhost --input FILE`) and for tests.
//
//   { "events": [
//       { "frame": 10, "tap": [640, 360] },                            // Began this frame, Ended the next
//       { "frame": 20, "tap": { "object": "UIRoot/Panel/OK" }, "hold": 3, "finger": 1 },
//       { "time": 2.5, "drag": { "from": [100, 100], "to": [400, 100], "frames": 10 } },
//       { "frame": 40, "text": "你好" },
//       { "frame": 41, "key": "Return" },                              // pressed, released the next frame
//       { "frame": 42, "scroll": [0, -2], "at": [640, 360] },
//       { "frame": 50, "touches": [ { "finger": 0, "phase": "Began", "position": [10, 10] },
//                                   { "finger": 1, "phase": "Moved", "position": [90, 90] } ] },
//       { "frame": 60, "gyro": { "attitude": [0, 0, 0, 1], "rotationRateUnbiased": [0.1, 0, 0] } },
//       { "frame": 70, "mouse": { "position": [5, 5], "button": 0, "pressed": true } } ] }
//
// "frame" counts the engine's frames (Time::frameCount), "time" is game time (the first frame whose time is
// at least that). Points are screen pixels from the bottom left, or an object by path, placed at the
// centre of its rectangle on screen by the locator the UI layer installs (else through the main camera).
// A drag moves from `from` to `to` over "frames" frames (default 10) after the frame it begins and ends in
// the frame after; a tap holds "hold" frames (default 1). Fingers default to the lowest free id.
// Due events apply in order of their trigger (frame events before time events, file order among equals);
// explicit "touches" override gestures of the same finger.
#include "platform/engine/input.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
public:
    // Limits on outside files: size, events, frames of one gesture, bytes of typed text per event.
    static constexpr size_t kMaxFileBytes = 8u << 20;
    static constexpr size_t kMaxEvents = 100000;
    static constexpr int kMaxGestureFrames = 100000;
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr int kMaxFinger = 31;

    // Null with a reason when the text is not a valid script.
    static std::unique_ptr<InputScript> Parse(std::string_view json, std::string& error);
    static std::unique_ptr<InputScript> LoadFile(const std::string& path, std::string& error);

    // Where an object path lies on screen; empty when there is no such object. The UI layer installs it.
    using Locator = std::function<std::optional<Vector2>(std::string_view path)>;
    static void SetObjectLocator(Locator locator);
    // The screen point of an object by path: the installed locator, else the main camera's view of its
    // position; empty when the object is missing.
    static std::optional<Vector2> LocateObject(std::string_view path);

    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // Starts feeding from the next sampled frame on; Stop (and destruction) ends it.
    void Start();
    void Stop();
    bool running() const { return m_feeder != 0; }
    // Every event has fired and no gesture is still held.
    bool finished() const;
    int eventCount() const { return static_cast<int>(m_events.size()); }

    struct Point {
        Vector2 at;
        std::string object; // an object path instead of a point
    };
    struct TouchSpec {
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Point position;
    };
    struct Event {
        int frame = -1;    // or
        double time = -1;  // game time
        enum class Kind { Tap, Drag, Touches, Text, Key, Scroll, Gyro, Mouse } kind = Kind::Tap;
        Point from, to;
        int frames = 10, hold = 1, finger = -1;
        std::vector<TouchSpec> touches;
        std::string text;
        KeyCode key = KeyCode::None;
        Vector2 scroll;
        std::optional<Point> at;
        Quaternion attitude{0, 0, 0, 1};
        Vector3 rotationRate, rotationRateUnbiased, gravity{0, -1, 0}, userAcceleration;
        int button = -1;
        bool pressed = false;
    };

private:
    InputScript() = default;
    void Feed();
    void Apply(const Event& e);
    std::optional<Vector2> Resolve(const Point& p, int frame) const;
    int FreeFinger() const;

    struct Gesture {
        int finger = 0;
        Vector2 from, to;
        int frames = 0; // drag: moving frames; tap: 0
        int hold = 1;
        int step = 0;   // frames fed so far
        Vector2 last;
    };
    std::vector<Event> m_events; // frame events by frame, then time events by time
    size_t m_firstTimed = 0, m_nextFramed = 0, m_nextTimed = 0;
    std::vector<Gesture> m_gestures;
    std::vector<Touch> m_explicit;      // this frame's explicit touches
    std::vector<KeyCode> m_release;     // keys to release on the next frame
    int m_feeder = 0;
};

} // namespace engine
