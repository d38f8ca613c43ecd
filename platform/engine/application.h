#pragma once
// Application settings and paths, the screen, and network reachability.
#include <string>

namespace engine {

enum class RuntimePlatform : int { DesktopPlayer = 0, DesktopEditor = 1, Android = 2, IPhonePlayer = 3, WindowsPhone = 4, Other = 5 };

enum class NetworkReachability : int { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// Where the application's folders are. The host fills it from its options before the first frame.
struct ApplicationPaths {
    std::string persistentDataPath;   // writable per-application folder (no trailing '/')
    std::string streamingAssetsPath;  // the packaged root inside the application package
    std::string resourcesPath;        // built-in resources
    std::string temporaryCachePath;
    std::string dataPath;             // the application's own data folder (holds the preference store)
    std::string externalStoragePath;  // the device's external storage root
};

class Application {
public:
    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();
    static bool isEditor();

    static const std::string& persistentDataPath();
    static const std::string& streamingAssetsPath();
    static const std::string& resourcesPath();
    static const std::string& temporaryCachePath();
    static const std::string& dataPath();
    static const std::string& externalStoragePath();
    static void SetPaths(const ApplicationPaths& paths);
    static const ApplicationPaths& paths();

    static const std::string& version();
    static const std::string& identifier();
    static void SetIdentity(std::string identifier, std::string version);

    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool runInBackground();
    static void setRunInBackground(bool value);
    static bool isFocused();
    static bool isPlaying();

    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability value);

    // Asks the frame loop to stop after the current frame; OnApplicationQuit reaches every component.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    static void ResetForTests();
};

enum class ScreenOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
// The engine's name of an orientation: "Portrait", "LandscapeLeft", ...
const char* ScreenOrientationName(ScreenOrientation orientation);

namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
} // namespace SleepTimeout

class Screen {
public:
    static int width();
    static int height();
    // Sets the size of the display in its current orientation.
    // Sides of 0 or less keep the current value; a side above kMaxScreenSide changes nothing (logged).
    static void SetResolution(int width, int height);
    static constexpr int kMaxScreenSide = 16384;
    static float dpi();
    static void setDpi(float dpi);

    // Switching between a portrait and a landscape orientation turns the display: width and height swap.
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation orientation);

    static int sleepTimeout();
    static void setSleepTimeout(int value);

    static void ResetForTests();
};

} // namespace engine
