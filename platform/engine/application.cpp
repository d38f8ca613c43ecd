/*
 * Holds the application's and the screen's settings for the whole process in two function-local
 * statics, app() and screen(), which the static methods read and write. Most setters just store a
 * value, while SetResolution and setOrientation also apply rules to the width and height. Quit
 * records an exit code and raises a flag that quitRequested reports. Apart from that flag nothing
 * here is synchronised, so calls that change settings must not overlap with others.
 */
#include "platform/engine/application.h"

#include "platform/engine/log.h"

#include <atomic>
#include <string>

namespace engine {
namespace {

struct AppState {
    RuntimePlatform platform = RuntimePlatform::Android;
    ApplicationPaths paths;
    std::string version = "1.0.0";
    std::string identifier = "com.kelpfin.fishhost";
    int targetFrameRate = -1;
    bool runInBackground = false;
    bool focused = true;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int exitCode = 0;
};

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 320;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

AppState& app()
{
    // Built on first use, so static initialisers elsewhere can call in here before main runs.
    static AppState s;
    return s;
}
ScreenState& screen()
{
    static ScreenState s;
    return s;
}
// Kept out of AppState because an atomic cannot be copied, and ResetForTests assigns a whole new
// AppState.
std::atomic<bool> g_quit{false};

// Unknown and AutoRotation are in neither group, so setting them leaves width and height alone.
bool isPortrait(ScreenOrientation o) { return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown; }
bool isLandscape(ScreenOrientation o) { return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight; }

} // namespace

RuntimePlatform Application::platform() { return app().platform; }
void Application::setPlatform(RuntimePlatform platform) { app().platform = platform; }
bool Application::isMobilePlatform()
{
    return app().platform == RuntimePlatform::Android || app().platform == RuntimePlatform::IPhonePlayer ||
           app().platform == RuntimePlatform::WindowsPhone;
}
bool Application::isEditor() { return app().platform == RuntimePlatform::DesktopEditor; }

const std::string& Application::persistentDataPath() { return app().paths.persistentDataPath; }
const std::string& Application::streamingAssetsPath() { return app().paths.streamingAssetsPath; }
const std::string& Application::resourcesPath() { return app().paths.resourcesPath; }
const std::string& Application::temporaryCachePath() { return app().paths.temporaryCachePath; }
const std::string& Application::dataPath() { return app().paths.dataPath; }
const std::string& Application::externalStoragePath() { return app().paths.externalStoragePath; }
// The strings are replaced in place, so references handed out earlier by the getters above then
// show the new paths.
void Application::SetPaths(const ApplicationPaths& paths) { app().paths = paths; }
const ApplicationPaths& Application::paths() { return app().paths; }

const std::string& Application::version() { return app().version; }
const std::string& Application::identifier() { return app().identifier; }
void Application::SetIdentity(std::string identifier, std::string version)
{
    app().identifier = std::move(identifier);
    app().version = std::move(version);
}

int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { app().targetFrameRate = fps; }
bool Application::runInBackground() { return app().runInBackground; }
void Application::setRunInBackground(bool value) { app().runInBackground = value; }
bool Application::isFocused() { return app().focused; }
bool Application::isPlaying() { return true; }

NetworkReachability Application::internetReachability() { return app().reachability; }
void Application::setInternetReachability(NetworkReachability value) { app().reachability = value; }

void Application::Quit(int exitCode)
{
    // Stored before the flag is raised, so a thread that sees quitRequested turn true can read
    // this code. Quit then returns to its caller; nothing is ended here.
    app().exitCode = exitCode;
    g_quit = true;
}
bool Application::quitRequested() { return g_quit; }
int Application::exitCode() { return app().exitCode; }

void Application::ResetForTests()
{
    ApplicationPaths paths = app().paths; // paths are the host's configuration, kept across resets
    // The copy above must come first, as this assignment clears the paths too.
    app() = AppState{};
    app().paths = paths;
    g_quit = false;
}

const char* ScreenOrientationName(ScreenOrientation orientation)
{
    switch (orientation) {
    case ScreenOrientation::Unknown: return "Unknown";
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    // Reached when the value is outside the enum, for example after a cast from int.
    return "Unknown";
}

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
void Screen::SetResolution(int width, int height)
{
    // The screen buffer is width × height pixels: a side beyond the largest render target is refused.
    if (width > kMaxScreenSide || height > kMaxScreenSide) {
        // One oversized side refuses the whole call, even if the other one fits.
        Debug::LogError("Screen.SetResolution: " + std::to_string(width) + "x" + std::to_string(height) +
                        " is larger than " + std::to_string(kMaxScreenSide) + " a side; resolution unchanged");
        return;
    }
    // Each side is taken on its own, and zero or less keeps the old value: SetResolution(1280, 0)
    // on 1920x1080 gives 1280x1080.
    if (width > 0) screen().width = width;
    if (height > 0) screen().height = height;
}
float Screen::dpi() { return screen().dpi; }
void Screen::setDpi(float dpi) { screen().dpi = dpi; }

ScreenOrientation Screen::orientation() { return screen().orientation; }
void Screen::setOrientation(ScreenOrientation orientation)
{
    ScreenState& s = screen();
    // The sides swap when their shape disagrees with the orientation: Portrait on 1920x1080 gives
    // 1080x1920, and asking again changes nothing. The strict comparisons leave a square screen as
    // it is.
    const bool turn = (isPortrait(orientation) && s.width > s.height) || (isLandscape(orientation) && s.height > s.width);
    if (turn) std::swap(s.width, s.height);
    s.orientation = orientation;
}

int Screen::sleepTimeout() { return screen().sleepTimeout; }
void Screen::setSleepTimeout(int value) { screen().sleepTimeout = value; }

void Screen::ResetForTests() { screen() = ScreenState{}; }

} // namespace engine
