#pragma once
// Test support: a clean engine with its own temporary device storage, and a capture of the engine log.
// Header-only; used by the test programs of every folder.
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

// Collects every engine log message as "<Type>: <message>" while it lives.
class LogCapture {
public:
    LogCapture()
    {
        m_token = Debug::AddMessageHandler([this](const std::string& message, const std::string&, LogType type) {
            lines.push_back(std::string(LogTypeName(type)) + ": " + message);
        });
    }
    ~LogCapture() { Debug::RemoveMessageHandler(m_token); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool logged(std::string_view needle) const
    {
        for (const auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    void clear() { lines.clear(); }

    std::vector<std::string> lines;

private:
    int m_token;
};

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "fishhost_test")
    {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 (std::string(prefix) + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A reset engine whose application folders live in a temporary folder:
//   root/files (persistent data), root/streaming (packaged root), root/resources, root/app (data folder,
//   holding the preference store), root/cache, root/sdcard (external storage).
// The preference store starts empty. Everything is reset again and the folder removed at the end.
class Sandbox {
public:
    explicit Sandbox(std::string_view prefix = "fishhost_test")
        : folder(prefix)
    {
        m_saved = Application::paths();
        Engine::Reset();
        Screen::ResetForTests();
        ApplicationPaths p;
        p.persistentDataPath = (folder / "files").string();
        p.streamingAssetsPath = (folder / "streaming").string();
        p.resourcesPath = (folder / "resources").string();
        p.dataPath = (folder / "app").string();
        p.temporaryCachePath = (folder / "cache").string();
        p.externalStoragePath = (folder / "sdcard").string();
        for (const auto& dir : {p.persistentDataPath, p.streamingAssetsPath, p.resourcesPath, p.dataPath,
                                p.temporaryCachePath, p.externalStoragePath})
            std::filesystem::create_directories(dir);
        Application::SetPaths(p);
        PlayerPrefs::ResetForTests();
    }
    ~Sandbox()
    {
        Engine::Reset();
        PlayerPrefs::ResetForTests();
        Screen::ResetForTests();
        Application::SetPaths(m_saved);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    TempFolder folder;

private:
    ApplicationPaths m_saved;
};

} // namespace engine::testing
