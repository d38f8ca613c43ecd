// Static services: Application, Screen, Time, Debug, PlayerPrefs, LayerMask; the yield instructions of
// routines; the enums that go with them.

#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/lua/bind_engine_internal.h"

namespace lua::enginebind {
namespace {

using namespace engine;

// Carries no data and is never created; it only gives the table of sleep constants a C++ type of
// its own to be registered under.
struct SleepTimeoutValues { };

// LayerMask.GetMask("A", "B", ...) or LayerMask.GetMask({"A", "B"}).
void addGetMask(ClassInfo& layerMask)
{
    // Turns either calling style into one list of names. It captures nothing, so each overload
    // below can hold its own copy after this function has returned.
    auto names = [](lua_State* L, int first, int n) {
        std::vector<std::string> out;
        if (n == 1 && lua_istable(L, first))
            out = Stack<std::vector<std::string>>::get(L, first);
        else
            for (int i = first; i < first + n; ++i)
                out.push_back(Stack<std::string>::get(L, i));
        return out;
    };
    // One entry is added per argument count, since each entry matches a fixed number. Calling with
    // no argument matches none of them, and neither does calling with 33 separate names; a table
    // counts as one argument, so its length is not bound by this loop.
    for (int n = 1; n <= 32; ++n) {
        layerMask.statics["GetMask"].list.push_back(Raw(
            n,
            [n](lua_State* L, int first) {
                // A table is accepted only as the sole argument, and its contents are not examined
                // here; they are converted when the call itself runs.
                if (n == 1 && lua_istable(L, first)) return true;
                // lua_type is stricter than lua_isstring, which also accepts numbers: GetMask(3)
                // is turned away instead of being read as the layer name "3".
                for (int i = first; i < first + n; ++i)
                    if (lua_type(L, i) != LUA_TSTRING) return false;
                return true;
            },
            [n, names](lua_State* L, int first) {
                // Starting from 0 means an empty table yields an empty mask.
                int mask = 0;
                // Names are looked up one at a time and their masks joined with a bitwise or:
                // masks 1 and 4 give 5. Repeating a name changes nothing, and neither does the
                // order.
                for (const std::string& name : names(L, first, n))
                    mask |= LayerMask::GetMask({name});
                // mask is a signed int, so if its highest bit is set the script receives a
                // negative number; the lower bits are the same either way.
                lua_pushinteger(L, mask);
                return 1;
            }));
    }
}

void registerApplication()
{
    lua::Enum<RuntimePlatform>("Engine.RuntimePlatform",
                               {{"DesktopPlayer", RuntimePlatform::DesktopPlayer},
                                {"DesktopEditor", RuntimePlatform::DesktopEditor},
                                {"Android", RuntimePlatform::Android},
                                {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                {"WindowsPhone", RuntimePlatform::WindowsPhone},
                                {"Other", RuntimePlatform::Other}});
    lua::Enum<NetworkReachability>("Engine.NetworkReachability",
                                   {{"NotReachable", NetworkReachability::NotReachable},
                                    {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
                                    {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});
    // Landscape and LandscapeLeft share one value, so a script that sets the first reads back
    // something equal to both.
    lua::Enum<ScreenOrientation>("Engine.ScreenOrientation",
                                 {{"Unknown", ScreenOrientation::Unknown},
                                  {"Portrait", ScreenOrientation::Portrait},
                                  {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                                  {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
                                  {"Landscape", ScreenOrientation::LandscapeLeft},
                                  {"LandscapeRight", ScreenOrientation::LandscapeRight},
                                  {"AutoRotation", ScreenOrientation::AutoRotation}});

    // An entry with one accessor can only be read. targetFrameRate and runInBackground also name a
    // setter, so these two are the ones scripts can assign.
    lua::Class<Application>("Engine.Application")
        .StaticProperty("platform", &Application::platform)
        .StaticProperty("isMobilePlatform", &Application::isMobilePlatform)
        .StaticProperty("isEditor", &Application::isEditor)
        .StaticProperty("isPlaying", &Application::isPlaying)
        .StaticProperty("isFocused", &Application::isFocused)
        .StaticProperty("persistentDataPath", &Application::persistentDataPath)
        .StaticProperty("streamingAssetsPath", &Application::streamingAssetsPath)
        .StaticProperty("temporaryCachePath", &Application::temporaryCachePath)
        .StaticProperty("dataPath", &Application::dataPath)
        .StaticProperty("version", &Application::version)
        .StaticProperty("identifier", &Application::identifier)
        .StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::setTargetFrameRate)
        .StaticProperty("runInBackground", &Application::runInBackground, &Application::setRunInBackground)
        .StaticProperty("internetReachability", &Application::internetReachability)
        .Static("Quit", [] { Application::Quit(); })
        .Static("Quit", [](int exitCode) { Application::Quit(exitCode); });

    // orientation and sleepTimeout are assignable, while the size and dpi are read-only and the
    // size is changed through SetResolution. Its third argument is accepted so that three-argument
    // calls match, but its value is ignored.
    lua::Class<Screen>("Engine.Screen")
        .StaticProperty("width", &Screen::width)
        .StaticProperty("height", &Screen::height)
        .StaticProperty("dpi", &Screen::dpi)
        .StaticProperty("orientation", &Screen::orientation, &Screen::setOrientation)
        .StaticProperty("sleepTimeout", &Screen::sleepTimeout, &Screen::setSleepTimeout)
        .Static("SetResolution", [](int w, int h) { Screen::SetResolution(w, h); })
        .Static("SetResolution", [](int w, int h, bool) { Screen::SetResolution(w, h); });

    // Constants only, registered on the empty SleepTimeoutValues type, so scripts can use names
    // instead of bare numbers.
    lua::Class<SleepTimeoutValues>("Engine.SleepTimeout")
        .Constant("NeverSleep", SleepTimeout::NeverSleep)
        .Constant("SystemSetting", SleepTimeout::SystemSetting);
}

void registerTime()
{
    // Only fixedDeltaTime, timeScale and maximumDeltaTime have setters; the clocks and the frame
    // count are read-only for scripts. Each read calls the engine's accessor again, so a value
    // stored in a script variable does not advance with time.
    lua::Class<Time>("Engine.Time")
        .StaticProperty("time", &Time::time)
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("unscaledTime", &Time::unscaledTime)
        .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
        .StaticProperty("realtimeSinceStartupAsDouble", &Time::realtimeSinceStartupAsDouble)
        .StaticProperty("fixedTime", &Time::fixedTime)
        .StaticProperty("fixedUnscaledTime", &Time::fixedUnscaledTime)
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::setFixedDeltaTime)
        .StaticProperty("timeScale", &Time::timeScale, &Time::setTimeScale)
        .StaticProperty("maximumDeltaTime", &Time::maximumDeltaTime, &Time::setMaximumDeltaTime)
        .StaticProperty("timeSinceLevelLoad", &Time::timeSinceLevelLoad)
        .StaticProperty("frameCount", &Time::frameCount)
        .StaticProperty("inFixedTimeStep", &Time::inFixedTimeStep);
}

// LogException is the exception to the ignored second argument: there it is the stack trace and is
// passed on. LogAssertion has only the form with one argument.
void registerLog()
{
    lua::Enum<LogType>("Engine.LogType",
                       {{"Error", LogType::Error},
                        {"Assert", LogType::Assert},
                        {"Warning", LogType::Warning},
                        {"Log", LogType::Log},
                        {"Exception", LogType::Exception}});
    // Messages are any value, as tostring shows it; a second argument (the context object) is ignored.
    lua::Class<Debug>("Engine.Debug")
        .Static("Log", [](Text m) { Debug::Log(m.s); })
        .Static("Log", [](Text m, Text) { Debug::Log(m.s); })
        .Static("LogWarning", [](Text m) { Debug::LogWarning(m.s); })
        .Static("LogWarning", [](Text m, Text) { Debug::LogWarning(m.s); })
        .Static("LogError", [](Text m) { Debug::LogError(m.s); })
        .Static("LogError", [](Text m, Text) { Debug::LogError(m.s); })
        .Static("LogAssertion", [](Text m) { Debug::LogAssertion(m.s); })
        .Static("LogException", [](Text m) { Debug::LogException(m.s); })
        .Static("LogException", [](Text m, Text trace) { Debug::LogException(m.s, trace.s); });
}

void registerPrefs()
{
    // Each getter has a form with the script's own default and one without, which leaves the
    // default to the engine. The number of arguments picks between them, so the type of the stored
    // value is chosen by the method name alone.
    lua::Class<PlayerPrefs>("Engine.PlayerPrefs")
        .Static("SetInt", [](const std::string& k, int v) { PlayerPrefs::SetInt(k, v); })
        .Static("GetInt", [](const std::string& k) { return PlayerPrefs::GetInt(k); })
        .Static("GetInt", [](const std::string& k, int d) { return PlayerPrefs::GetInt(k, d); })
        .Static("SetFloat", [](const std::string& k, float v) { PlayerPrefs::SetFloat(k, v); })
        .Static("GetFloat", [](const std::string& k) { return PlayerPrefs::GetFloat(k); })
        .Static("GetFloat", [](const std::string& k, float d) { return PlayerPrefs::GetFloat(k, d); })
        .Static("SetString", [](const std::string& k, const std::string& v) { PlayerPrefs::SetString(k, v); })
        .Static("GetString", [](const std::string& k) { return PlayerPrefs::GetString(k); })
        .Static("GetString", [](const std::string& k, const std::string& d) { return PlayerPrefs::GetString(k, d); })
        .Static("HasKey", [](const std::string& k) { return PlayerPrefs::HasKey(k); })
        .Static("DeleteKey", [](const std::string& k) { PlayerPrefs::DeleteKey(k); })
        .Static("DeleteAll", &PlayerPrefs::DeleteAll)
        .Static("Save", &PlayerPrefs::Save);

    // Scripts create a mask empty and then set value, which is a plain field and accepts the
    // number GetMask returns.
    lua::Class<LayerMask>("Engine.LayerMask")
        .Factory([] { return LayerMask{}; })
        .Field("value", &LayerMask::value)
        .Static("NameToLayer", [](const std::string& n) { return LayerMask::NameToLayer(n); })
        .Static("LayerToName", &LayerMask::LayerToName);
    // GetMask takes a varying number of names, which a lambda of fixed signature cannot express,
    // so it is added to the class's static functions separately.
    addGetMask(*ClassTag<LayerMask>::info);
}

// None of the named classes hands out its own type: every factory wraps its instruction in a
// Yield. A script that builds a WaitForSeconds therefore holds a value with the kind and seconds
// properties registered here.
void registerYields()
{
    // Routines' wait instructions are values of one type; each named instruction builds one.
    lua::Class<Yield>("Engine.YieldInstruction")
        .Property("kind", [](const Yield& y) { return static_cast<int>(y.kind); })
        .Property("seconds", [](const Yield& y) { return y.seconds; });
    // The inner braces build the instruction and Yield(...) converts it, so the routine code meets
    // a single type whichever name the script used.
    lua::Class<WaitForSeconds>("Engine.WaitForSeconds").Factory([](float s) { return Yield(WaitForSeconds{s}); });
    lua::Class<WaitForSecondsRealtime>("Engine.WaitForSecondsRealtime").Factory([](float s) {
        return Yield(WaitForSecondsRealtime{s});
    });
    lua::Class<WaitForEndOfFrame>("Engine.WaitForEndOfFrame").Factory([] { return Yield(WaitForEndOfFrame{}); });
    lua::Class<WaitForFixedUpdate>("Engine.WaitForFixedUpdate").Factory([] { return Yield(WaitForFixedUpdate{}); });
    lua::Class<WaitUntil>("Engine.WaitUntil").Factory([](std::function<bool()> f) {
        // An empty function is refused while the script is still building the instruction.
        // Otherwise the failure would surface only when the condition is first called, away from
        // the line that caused it.
        if (!f) throw std::invalid_argument("WaitUntil needs a function");
        // The function is moved into the instruction, which avoids copying whatever it has
        // captured.
        return Yield(WaitUntil{std::move(f)});
    });
    lua::Class<WaitWhile>("Engine.WaitWhile").Factory([](std::function<bool()> f) {
        // Same early check as for WaitUntil, with its own name in the message so the script's
        // author can tell which of the two was called.
        if (!f) throw std::invalid_argument("WaitWhile needs a function");
        return Yield(WaitWhile{std::move(f)});
    });
}

} // namespace

// Keys as the frame sees them, and the feeding call through which scripts (tests, tools) press them.
void registerInput()
{
    // Mouse buttons are listed among the keys, so GetKey and its relatives serve both and need no
    // separate mouse functions.
    Enum<engine::KeyCode>("Engine.KeyCode",
                  {{"None", engine::KeyCode::None}, {"Backspace", engine::KeyCode::Backspace}, {"Tab", engine::KeyCode::Tab},
                   {"Return", engine::KeyCode::Return}, {"Escape", engine::KeyCode::Escape}, {"Space", engine::KeyCode::Space},
                   {"UpArrow", engine::KeyCode::UpArrow}, {"DownArrow", engine::KeyCode::DownArrow}, {"RightArrow", engine::KeyCode::RightArrow},
                   {"LeftArrow", engine::KeyCode::LeftArrow}, {"Home", engine::KeyCode::Home}, {"Menu", engine::KeyCode::Menu},
                   {"Mouse0", engine::KeyCode::Mouse0}, {"Mouse1", engine::KeyCode::Mouse1}, {"Mouse2", engine::KeyCode::Mouse2}});
    // SetKey writes to the same input state the other members read, so a script can feed a key and
    // then observe it as if it had been pressed. anyKey and anyKeyDown are properties and are read
    // without a call.
    Class<engine::Input>("Engine.Input")
        .Static("GetKey", &engine::Input::GetKey)
        .Static("GetKeyDown", &engine::Input::GetKeyDown)
        .Static("GetKeyUp", &engine::Input::GetKeyUp)
        .StaticProperty("anyKey", &engine::Input::anyKey)
        .StaticProperty("anyKeyDown", &engine::Input::anyKeyDown)
        .Static("SetKey", &engine::Input::SetKey);
}

// No class registered by these steps names a base, so unlike in RegisterObjects their order does
// not follow from inheritance.
void RegisterServices()
{
    // This function stands outside the unnamed namespace, so unlike the five below it has external
    // linkage and its name must stay unique in lua::enginebind across the program.
    registerInput();
    registerApplication();
    registerTime();
    registerLog();
    registerPrefs();
    registerYields();
}

} // namespace lua::enginebind
