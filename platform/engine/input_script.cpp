/*
 * Turns a JSON script into a list of checked events and plays them into Input as a simulated user.
 * Parsing is all or nothing: the first helper that meets a wrong value throws, and Parse turns
 * that into an error text and a null result. Playback begins with Start, which registers Feed to
 * run before each input sampling. Feed releases the keys of the feed before, applies the events
 * now due and moves every held gesture on by one step, one touch phase per frame. Object paths are
 * looked up when an event fires, not when it is parsed.
 */
#include "platform/engine/input_script.h"

#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
using json = nlohmann::json;

// Function-local, so it exists at first use even if a locator is installed during static
// initialisation. It stays empty until SetObjectLocator fills it, and LocateObject tests for that.
InputScript::Locator& locator()
{
    static InputScript::Locator l;
    return l;
}

// Used inside parsing alone: Parse catches it, so callers get an error string and not this
// exception.
struct ParseError {
    std::string message;
};

// The index is the event's place in the file counted from 0, so the third event reports as "event
// 2". Being noreturn lets the lookup helpers below end in it without a return value.
[[noreturn]] void fail(size_t index, const std::string& message)
{
    throw ParseError{"event " + std::to_string(index) + ": " + message};
}

// The range is tested on the double, before narrowing to float: 10000000 passes, 10000001 fails.
float number(const json& j, size_t index, const char* what)
{
    if (!j.is_number()) fail(index, std::string(what) + " must be a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e7) fail(index, std::string(what) + " is out of range");
    return static_cast<float>(v);
}

// A missing key gives def. A present one must be a JSON integer, so 3 passes and 3.0 fails;
// comparing in 64 bits refuses 5000000000 instead of cutting it down to an int.
int count(const json& e, const char* key, int def, int min, size_t index)
{
    auto it = e.find(key);
    if (it == e.end()) return def;
    if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > InputScript::kMaxGestureFrames)
        fail(index, std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + " to " +
                        std::to_string(InputScript::kMaxGestureFrames));
    return static_cast<int>(it->get<int64_t>());
}

// Fills one of the two forms. Resolve takes an empty object path to mean "use the coordinates",
// which is why an empty path is refused here.
InputScript::Point point(const json& j, size_t index)
{
    InputScript::Point p;
    if (j.is_array() && j.size() == 2) {
        p.at = {number(j[0], index, "x"), number(j[1], index, "y")};
    } else if (j.is_object() && j.contains("object") && j["object"].is_string() && !j["object"].get<std::string>().empty()) {
        p.object = j["object"].get<std::string>();
    } else {
        fail(index, "a point is [x, y] or { \"object\": \"path\" }");
    }
    return p;
}

// The length must be exactly N, and each entry goes through the range test of number().
template <size_t N>
std::array<float, N> numbers(const json& j, size_t index, const char* what)
{
    if (!j.is_array() || j.size() != N) fail(index, std::string(what) + " needs " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = number(j[i], index, what);
    return out;
}

Vector3 vec3(const json& e, const char* key, Vector3 def, size_t index)
{
    auto it = e.find(key);
    if (it == e.end()) return def;
    auto v = numbers<3>(*it, index, key);
    return {v[0], v[1], v[2]};
}

// The match is exact, case included: "began" is refused.
TouchPhase phaseByName(const std::string& name, size_t index)
{
    static const std::pair<const char*, TouchPhase> names[] = {{"Began", TouchPhase::Began},
                                                               {"Moved", TouchPhase::Moved},
                                                               {"Stationary", TouchPhase::Stationary},
                                                               {"Ended", TouchPhase::Ended},
                                                               {"Canceled", TouchPhase::Canceled}};
    for (auto& [n, p] : names)
        if (name == n) return p;
    fail(index, "unknown touch phase '" + name + "'");
}

// Takes a key number from 1 to 999 or one of the names listed. A key without a name here goes by
// its number, such as 271 for KeypadEnter; 0 is refused, being KeyCode::None.
KeyCode keyByName(const json& j, size_t index)
{
    static const std::pair<const char*, KeyCode> names[] = {
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},       {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},   {"Delete", KeyCode::Delete},
        {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
        {"LeftArrow", KeyCode::LeftArrow}, {"Home", KeyCode::Home},     {"End", KeyCode::End},
        {"Menu", KeyCode::Menu}};
    if (j.is_number_integer() && j.get<int64_t>() > 0 && j.get<int64_t>() < 1000) return static_cast<KeyCode>(j.get<int>());
    if (j.is_string())
        for (auto& [n, k] : names)
            if (j.get<std::string>() == n) return k;
    fail(index, "unknown key " + j.dump());
}

int finger(const json& j, size_t index)
{
    if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > InputScript::kMaxFinger)
        fail(index, "a finger is a whole number from 0 to " + std::to_string(InputScript::kMaxFinger));
    return j.get<int>();
}

// Each action key present is parsed and counted, and the count is checked last. An event with both
// "tap" and "key" therefore fails even when each part is valid by itself. A new action needs its
// own ++kinds, or events using it are refused.
InputScript::Event parseEvent(const json& e, size_t index)
{
    using Kind = InputScript::Event::Kind;
    if (!e.is_object()) fail(index, "an event must be an object");
    InputScript::Event ev;
    const bool hasFrame = e.contains("frame"), hasTime = e.contains("time");
    // Equal flags mean both or neither were given. The trigger left out keeps its -1, and frame >=
    // 0 is what later tells a frame event from a time event.
    if (hasFrame == hasTime) fail(index, "give either \"frame\" or \"time\"");
    if (hasFrame) {
        if (!e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 0 || e["frame"].get<int64_t>() > 2000000000)
            fail(index, "\"frame\" must be a whole number of frames");
        ev.frame = e["frame"].get<int>();
    } else {
        const float t = number(e["time"], index, "\"time\"");
        if (t < 0) fail(index, "\"time\" must not be negative");
        ev.time = t;
    }
    if (e.contains("finger")) ev.finger = finger(e["finger"], index);
    int kinds = 0;
    if (auto it = e.find("tap"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Tap;
        ev.from = ev.to = point(*it, index);
        ev.hold = count(e, "hold", 1, 1, index);
    }
    if (auto it = e.find("drag"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Drag;
        if (!it->is_object() || !it->contains("from") || !it->contains("to")) fail(index, "a drag needs \"from\" and \"to\"");
        ev.from = point((*it)["from"], index);
        ev.to = point((*it)["to"], index);
        // Read from inside the drag object, unlike a tap's "hold", which stands beside "tap" in
        // the event.
        ev.frames = count(*it, "frames", 10, 1, index);
    }
    if (auto it = e.find("touches"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Touches;
        if (!it->is_array() || it->empty() || it->size() > size_t(InputScript::kMaxFinger + 1))
            fail(index, "\"touches\" must list 1 to 32 touches");
        for (const auto& t : *it) {
            if (!t.is_object() || !t.contains("finger") || !t.contains("phase") || !t.contains("position") || !t["phase"].is_string())
                fail(index, "a touch needs \"finger\", \"phase\" and \"position\"");
            ev.touches.push_back({finger(t["finger"], index), phaseByName(t["phase"].get<std::string>(), index), point(t["position"], index)});
        }
    }
    if (auto it = e.find("text"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Text;
        // The limit counts UTF-8 bytes, not characters: "你好" takes 6.
        if (!it->is_string() || it->get<std::string>().size() > InputScript::kMaxTextBytes)
            fail(index, "\"text\" must be a text of at most " + std::to_string(InputScript::kMaxTextBytes) + " bytes");
        ev.text = it->get<std::string>();
    }
    if (auto it = e.find("key"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Key;
        ev.key = keyByName(*it, index);
    }
    if (auto it = e.find("scroll"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Scroll;
        auto v = numbers<2>(*it, index, "\"scroll\"");
        ev.scroll = {v[0], v[1]};
        if (e.contains("at")) ev.at = point(e["at"], index);
    }
    if (auto it = e.find("gyro"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Gyro;
        if (!it->is_object()) fail(index, "\"gyro\" must be an object");
        if (it->contains("attitude")) {
            auto q = numbers<4>((*it)["attitude"], index, "\"attitude\"");
            ev.attitude = {q[0], q[1], q[2], q[3]};
        }
        ev.rotationRate = vec3(*it, "rotationRate", {}, index);
        // Falls back to the rate just read, so rotationRate must be parsed first. A gyro event
        // sets all five readings: one left out gets its default here and does not keep the value
        // of an earlier event.
        ev.rotationRateUnbiased = vec3(*it, "rotationRateUnbiased", ev.rotationRate, index);
        ev.gravity = vec3(*it, "gravity", {0, -1, 0}, index);
        ev.userAcceleration = vec3(*it, "userAcceleration", {}, index);
    }
    if (auto it = e.find("mouse"); it != e.end()) {
        ++kinds;
        ev.kind = Kind::Mouse;
        if (!it->is_object()) fail(index, "\"mouse\" must be an object");
        if (it->contains("position")) ev.at = point((*it)["position"], index);
        if (it->contains("button")) {
            const auto& b = (*it)["button"];
            if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 2) fail(index, "a mouse button is 0, 1 or 2");
            // Without a button the field stays -1, and Apply then moves the mouse without touching
            // its buttons.
            ev.button = b.get<int>();
            if (!it->contains("pressed") || !(*it)["pressed"].is_boolean()) fail(index, "a mouse button needs \"pressed\": true or false");
            ev.pressed = (*it)["pressed"].get<bool>();
        }
    }
    if (kinds != 1) fail(index, "an event does exactly one of tap, drag, touches, text, key, scroll, gyro, mouse");
    return ev;
}
} // namespace

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string& error)
{
    if (text.size() > kMaxFileBytes) {
        error = "the input script is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested below.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        error = "an input script is a JSON object with an \"events\" array";
        return nullptr;
    }
    if (doc["events"].size() > kMaxEvents) {
        error = "an input script holds at most " + std::to_string(kMaxEvents) + " events";
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<InputScript> script(new InputScript());
    try {
        size_t i = 0;
        for (const auto& e : doc["events"]) script->m_events.push_back(parseEvent(e, i++));
    } catch (const ParseError& e) {
        error = e.message;
        return nullptr;
    }
    // Due order: frame events first, then time events, each by its trigger and in file order among equals
    // (a stable sort keeps it).
    std::stable_sort(script->m_events.begin(), script->m_events.end(), [](const Event& a, const Event& b) {
        const bool af = a.frame >= 0, bf = b.frame >= 0;
        if (af != bf) return af; // frame events first, each list in its own order
        return af ? a.frame < b.frame : a.time < b.time;
    });
    // The sorted list is split here and read by two cursors. With three frame events and two time
    // events m_firstTimed is 3: m_nextFramed runs over 0 to 2, m_nextTimed over 3 and 4.
    script->m_firstTimed = static_cast<size_t>(
        std::count_if(script->m_events.begin(), script->m_events.end(), [](const Event& e) { return e.frame >= 0; }));
    script->m_nextTimed = script->m_firstTimed;
    return script;
}

std::unique_ptr<InputScript> InputScript::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::string text;
    // One byte more than allowed is enough for Parse to see that a file is too large, without
    // reading the rest of it.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    auto script = Parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

void InputScript::SetObjectLocator(Locator l) { locator() = std::move(l); }

// An installed locator decides alone: when it finds nothing, the camera is not tried. Without a
// main camera the object's world position itself serves as the screen point.
std::optional<Vector2> InputScript::LocateObject(std::string_view path)
{
    if (locator()) return locator()(path);
    GameObject* go = GameObject::Find(path);
    if (!go) return std::nullopt;
    Camera* cam = Camera::main();
    if (!cam) return Vector2(go->transform()->position());
    return Vector2(cam->WorldToScreenPoint(go->transform()->position()));
}

InputScript::~InputScript() { Stop(); }

// The feeder holds a plain this pointer, so the script must outlive its registration; the
// destructor sees to that through Stop. A second Start does nothing, since two feeders would
// advance each gesture twice per frame.
void InputScript::Start()
{
    if (m_feeder) return;
    m_feeder = Input::AddFrameFeeder([this] { Feed(); });
}

// Events, cursors and gestures stay as they are, so a later Start goes on from the same place.
void InputScript::Stop()
{
    if (m_feeder) Input::RemoveFrameFeeder(m_feeder);
    m_feeder = 0;
}

// Waits for m_release too: after a final key event one more feed must run before the key is up and
// this turns true.
bool InputScript::finished() const
{
    return m_nextFramed >= m_firstTimed && m_nextTimed >= m_events.size() && m_gestures.empty() && m_release.empty();
}

// A missing object is logged and gives an empty result; callers skip that action and the script
// plays on.
std::optional<Vector2> InputScript::Resolve(const Point& p, int frame) const
{
    if (p.object.empty()) return p.at;
    auto at = LocateObject(p.object);
    if (!at) Debug::LogError("InputScript: no object '" + p.object + "' to touch at frame " + std::to_string(frame));
    return at;
}

// Looks at the fingers held by gestures: with 0 and 2 in use it gives 1. When all are taken it
// gives the highest, whose gesture Apply then replaces.
int InputScript::FreeFinger() const
{
    for (int f = 0; f <= kMaxFinger; ++f)
        if (std::none_of(m_gestures.begin(), m_gestures.end(), [f](const Gesture& g) { return g.finger == f; })) return f;
    return kMaxFinger;
}

void InputScript::Apply(const Event& e)
{
    using Kind = Event::Kind;
    const int frame = Time::frameCount();
    switch (e.kind) {
    case Kind::Tap:
    case Kind::Drag: {
        auto from = Resolve(e.from, frame);
        auto to = e.kind == Kind::Drag ? Resolve(e.to, frame) : from;
        // Both ends are fixed now, so an object that moves later does not bend a drag under way.
        // If either is missing the whole gesture is dropped.
        if (!from || !to) return;
        Gesture g;
        g.finger = e.finger >= 0 ? e.finger : FreeFinger();
        // Keeps at most one gesture per finger; the new one takes over.
        std::erase_if(m_gestures, [&](const Gesture& o) { return o.finger == g.finger; });
        g.from = *from;
        g.to = *to;
        g.frames = e.kind == Kind::Drag ? e.frames : 0;
        // The step at which the touch ends. A drag of 10 frames ends at step 11, after ten moving
        // steps; a tap with hold 1 ends at step 1.
        g.hold = e.kind == Kind::Drag ? e.frames + 1 : e.hold;
        g.last = g.from;
        m_gestures.push_back(g);
        break;
    }
    case Kind::Touches:
        for (const auto& t : e.touches) {
            auto at = Resolve(t.position, frame);
            if (!at) continue;
            std::erase_if(m_gestures, [&](const Gesture& o) { return o.finger == t.finger; });
            // Of two touches for one finger in the same frame, the later one stays.
            std::erase_if(m_explicit, [&](const Touch& o) { return o.fingerId == t.finger; });
            Touch touch;
            touch.fingerId = t.finger;
            touch.position = touch.rawPosition = *at;
            touch.phase = t.phase;
            m_explicit.push_back(touch);
        }
        break;
    case Kind::Text: Input::AddInputString(e.text); break;
    case Kind::Key:
        Input::SetKey(e.key, true);
        m_release.push_back(e.key);
        break;
    case Kind::Scroll:
        if (e.at)
            if (auto at = Resolve(*e.at, frame)) Input::SetMousePosition({at->x, at->y, 0});
        Input::SetMouseScrollDelta(e.scroll);
        break;
    case Kind::Gyro: Input::SetGyroscope(e.attitude, e.rotationRate, e.rotationRateUnbiased, e.gravity, e.userAcceleration); break;
    case Kind::Mouse:
        if (e.at)
            if (auto at = Resolve(*e.at, frame)) Input::SetMousePosition({at->x, at->y, 0});
        if (e.button >= 0) Input::SetMouseButton(e.button, e.pressed);
        break;
    }
}

void InputScript::Feed()
{
    // Releases come before the due events, so a key fired again in this frame ends up pressed.
    for (KeyCode k : m_release) Input::SetKey(k, false);
    m_release.clear();
    m_explicit.clear();
    const bool hadGestures = !m_gestures.empty();

    // Due events of this frame: those by frame count, then those by game time.
    const int frame = Time::frameCount();
    const double now = Time::time();
    // Comparing with <= also fires events whose frame has already passed: if the first feed comes
    // at frame 15, events for 10 and 12 both apply then, in that order. The cursor moves past
    // each, so none fires twice.
    for (; m_nextFramed < m_firstTimed && m_events[m_nextFramed].frame <= frame; ++m_nextFramed) Apply(m_events[m_nextFramed]);
    // The small tolerance absorbs rounding: an event at 2.5 still fires in a frame whose time came
    // out as 2.4999999995.
    for (; m_nextTimed < m_events.size() && m_events[m_nextTimed].time <= now + 1e-9; ++m_nextTimed) Apply(m_events[m_nextTimed]);

    // With no touch to report and none held when this feed began, earlier touches are left to the
    // sampling in Input, which ages them.
    if (m_gestures.empty() && m_explicit.empty()) {
        if (hadGestures) Input::SetTouches({});
        return;
    }
    std::vector<Touch> touches;
    for (auto it = m_gestures.begin(); it != m_gestures.end();) {
        Gesture& g = *it;
        Touch t;
        t.fingerId = g.finger;
        Vector2 at = g.from;
        if (g.step == 0) {
            t.phase = TouchPhase::Began;
        } else if (g.step >= g.hold) {
            t.phase = TouchPhase::Ended;
            at = g.to;
        } else if (g.frames > 0) {
            // Step 0 was the Began frame, so a drag from x 100 to 400 over 10 frames reads 130 at
            // step 1 and 400 at step 10. The casts matter: integer division would give 0 until the
            // last step.
            at = Vector2::Lerp(g.from, g.to, static_cast<float>(g.step) / static_cast<float>(g.frames));
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        t.position = t.rawPosition = at;
        // Measured from the position fed last. It is zero in the Began frame, because last starts
        // at from.
        t.deltaPosition = at - g.last;
        t.deltaTime = Time::unscaledDeltaTime();
        g.last = at;
        touches.push_back(t);
        // Noted before the erase below, which makes g invalid; the step is counted before it for
        // the same reason.
        const bool ended = t.phase == TouchPhase::Ended;
        ++g.step;
        it = ended ? m_gestures.erase(it) : it + 1;
    }
    // Gestures go first in the list, so while one is held it, and not an explicit touch, is the
    // first touch that drives the mouse.
    for (const Touch& t : m_explicit) touches.push_back(t);
    Input::SetTouches(std::move(touches));
}

} // namespace engine
