/*
 * Turns parsed options into one headless run and its exit status. RunHost reads the script and
 * input files first and prepares the data folder, then resets the engine and gives it paths,
 * settings, font and device values before registering components, bindings and scenes. From there
 * a script runs and is followed by a limited run of frames, or a scene is loaded and stepped to a
 * limit or a quit request. Both ways then shut the engine down, stop input and capture, and reset
 * it.
 */
#include "host.h"

#include "platform/android/device.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_script.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/settings.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/frame_capture.h"
#include "platform/lua/env.h"
#include "platform/tween/animation.h"
#include "shell/lua/lua_env_helper.h"
#include "toolkit/templates/template_types.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace host {
namespace {

// Flushing after each message keeps stdout and stderr in order when both go to one terminal, and
// leaves nothing buffered if the process dies.
void printLog(const std::string& message, const std::string& stackTrace, engine::LogType type)
{
    std::FILE* out = (type == engine::LogType::Log) ? stdout : stderr;
    std::fprintf(out, "[%s] %s\n", engine::LogTypeName(type), message.c_str());
    if (!stackTrace.empty()) std::fprintf(out, "%s\n", stackTrace.c_str());
    std::fflush(out);
}

int g_scriptErrors = 0; // script errors logged during run-script

// rfind with position 0 is a starts-with test: "LuaException: x" logged as an error counts, "note:
// LuaException: x" does not.
void countScriptErrors(const std::string& message, const std::string&, engine::LogType type)
{
    if (type == engine::LogType::Error && message.rfind("LuaException:", 0) == 0) ++g_scriptErrors;
}

// Returns the status so that callers can report and leave in one statement.
int fail(const std::string& message)
{
    std::cerr << "fishhost: " << message << "\n";
    return 2;
}

} // namespace

int RunHost(const Options& options)
{
    // Passing ec picks the filesystem overloads that do not throw; a failed is_directory or exists
    // then simply reads as false.
    std::error_code ec;
    const bool script = !options.runScript.empty();
    const fs::path content = fs::absolute(options.content, ec);
    // run-script needs a content folder only when one is named.
    const bool haveContent = fs::is_directory(content, ec);
    // With no demo folder present, a plain run-script goes on, run-script with --content stops
    // here, and so does a scene run.
    if (!haveContent && (!script || options.contentGiven))
        return fail("content folder '" + options.content + "' does not exist");
    std::string scriptText;
    if (script) {
        std::ifstream in(options.runScript, std::ios::binary);
        if (!in) return fail("cannot read script '" + options.runScript + "'");
        std::ostringstream s;
        s << in.rdbuf();
        scriptText = s.str();
    }

    std::string error;
    std::unique_ptr<engine::InputScript> input;
    if (!options.inputFile.empty() && !(input = engine::InputScript::LoadFile(options.inputFile, error))) return fail(error);

    fs::path data;
    bool temporaryData = false;
    if (options.data.empty()) {
        // mkdtemp creates the folder and writes its unique name over the six X characters, so the
        // pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "fishhost-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return fail("cannot create a temporary data folder");
        data = pattern;
        temporaryData = true;
    } else {
        data = fs::absolute(options.data, ec);
        fs::create_directories(data, ec);
        // create_directories also returns false for a folder that already exists, so the result is
        // judged by looking at the folder itself.
        if (!fs::is_directory(data, ec)) return fail("data folder '" + options.data + "' cannot be created");
    }

    engine::Engine::Reset();
    engine::Debug::AddMessageHandler(printLog);

    engine::ApplicationPaths paths;
    paths.streamingAssetsPath = (content / "streaming").string();
    paths.resourcesPath = (content / "resources").string();
    paths.persistentDataPath = (data / "files").string();
    paths.dataPath = (data / "app").string();
    paths.temporaryCachePath = (data / "cache").string();
    paths.externalStoragePath = (data / "sdcard").string();
    // The streaming and resources paths are left out because they belong to the content folder,
    // which is not written to here.
    for (const auto& p : {paths.persistentDataPath, paths.dataPath, paths.temporaryCachePath, paths.externalStoragePath})
        fs::create_directories(p, ec);
    engine::Application::SetPaths(paths);

    const fs::path settingsFile = content / "settings.json";
    // The settings have to be loaded before the screen size and the font are read from them. The
    // file is optional.
    if (fs::exists(settingsFile, ec) && !engine::Settings::Load(settingsFile.string(), error)) return fail(error);
    engine::Screen::SetResolution(engine::Settings::GetInt("screen.width", 1920), engine::Settings::GetInt("screen.height", 1080));
    // The UI's default font: a font file of the content folder, or an installed font by name.
    if (const std::string font = engine::Settings::GetString("ui.font", ""); !font.empty()) {
        const fs::path file = content / font;
        // An absolute path in ui.font replaces the content prefix when joined. A value that names
        // no regular file is looked up as an installed font, which fills no error text, hence the
        // fallback message below.
        engine::Font* f = fs::is_regular_file(file, ec) ? engine::Font::FromFile(file.string(), error)
                                                        : engine::Font::CreateDynamicFontFromOSFont(font, 14);
        if (!f) return fail("ui.font '" + font + "': " + (error.empty() ? "no such font is installed" : error));
        engine::Font::SetDefault(f);
    }
    if (!options.captureDir.empty() && !engine::FrameCapture::Start(options.captureDir, options.captureEvery, error)) {
        if (temporaryData) fs::remove_all(data, ec);
        return fail(error);
    }
    if (input) input->Start();
    // Shared by the endings of both modes. The frame count is read while capture is still running,
    // before Stop.
    const auto endFeeds = [&input] {
        if (input) input->Stop();
        if (engine::FrameCapture::running()) {
            engine::Debug::Log("fishhost: " + std::to_string(engine::FrameCapture::written()) + " frames captured");
            engine::FrameCapture::Stop();
        }
    };

    android::Device& device = android::Device::Instance();
    device.ResetDefaults();
    const fs::path deviceFile = content / "device.json";
    if (fs::exists(deviceFile, ec) && !device.LoadSettings(deviceFile.string(), &error)) return fail(error);

    RegisterComponents();
    tween::TweenAnimation::RegisterFactory();
    toolkit::RegisterTemplateTypes();
    RegisterBinders();
    // A scene that does not load ends the run with status 2.
    std::string sceneFailure;
    // Keeps the text of the first failure only, though each failure requests the quit. The string
    // is filled by reference and tested after loading and after the frames.
    engine::SceneFile::RegisterFolder((content / "scenes").string(), [&sceneFailure](const std::string& message) {
        if (sceneFailure.empty()) sceneFailure = message;
        engine::Application::Quit(2);
    });
    if (script) {
        // The counter is cleared and its handler added before the Lua environment is first asked
        // for, so errors logged while it starts count too.
        g_scriptErrors = 0;
        const int token = engine::Debug::AddMessageHandler(countScriptErrors);
        engine::Engine::SetFrameTime(options.frameTime);
        engine::Engine::SetRealTimeMode(options.realTime);
        // The script runs only if the environment is there. Lua takes a chunk name starting with
        // "@" as a file name, so tracebacks show the script's path.
        const bool ok = XluaTool::LuaEnvHelper::XLuaEnv() &&
                        lua::Env::DoString(scriptText, "@" + options.runScript, 0);
        if (ok && !engine::Application::quitRequested()) {
            // frames wins when both limits are given. Testing the optional, not its value, lets
            // --frames 0 ask for zero frames instead of the default one.
            if (options.frames) engine::Engine::Run(*options.frames);
            else if (options.seconds) engine::Engine::RunFor(*options.seconds);
            else engine::Engine::Run(1);
        }
        engine::Engine::Shutdown(); // errors in OnApplicationQuit count too
        // A script that ends with 0 but logged two errors exits with 1; one that called os.exit(3)
        // keeps 3.
        int code = engine::Application::quitRequested() ? engine::Application::exitCode() : 0;
        // Any script error fails the run, whatever os.exit said (a non-zero code of its own is kept).
        if ((!ok || g_scriptErrors > 0) && code == 0) code = 1;
        if (!sceneFailure.empty()) std::cerr << "fishhost: scene " << sceneFailure << "\n";
        // The status is already settled here, so errors logged while the environment is reset no
        // longer change it.
        XluaTool::LuaEnvHelper::ResetLuaEvn();
        engine::Debug::RemoveMessageHandler(token);
        endFeeds();
        engine::Engine::Reset();
        if (temporaryData) fs::remove_all(data, ec);
        return code;
    }
    if (!engine::SceneManager::HasScene(options.scene)) {
        endFeeds();
        return fail("scene '" + options.scene + "' is not in " + (content / "scenes").string());
    }

    engine::Engine::SetFrameTime(options.frameTime);
    engine::Engine::SetRealTimeMode(options.realTime);
    engine::SceneManager::LoadSceneNow(options.scene);
    if (!sceneFailure.empty()) {
        endFeeds();
        engine::Engine::Reset();
        if (temporaryData) fs::remove_all(data, ec);
        return fail("scene " + sceneFailure);
    }

    if (options.frames) engine::Engine::Run(*options.frames);
    else if (options.seconds) engine::Engine::RunFor(*options.seconds);
    else
        while (!engine::Application::quitRequested()) engine::Engine::Step();

    // Read before Shutdown, unlike in the script branch, so a quit requested during shutdown does
    // not alter the status.
    const int code = engine::Application::exitCode();
    if (!sceneFailure.empty()) std::cerr << "fishhost: scene " << sceneFailure << "\n";
    engine::Engine::Shutdown();
    endFeeds();
    engine::Engine::Reset();
    if (temporaryData) fs::remove_all(data, ec);
    return code;
}

} // namespace host
