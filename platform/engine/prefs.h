#pragma once
// The engine's typed key-value preference store, kept in "prefs.json" in the application's data folder.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // A key holds one value of one type; reading it as another type gives the default.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store to its file (also done when the application quits). A write failure is logged.
    static void Save();

    // The file the store is read from on first use and written to: Application::dataPath() +
    // "/prefs.json". Without a data folder the store is kept in memory only (empty path).
    static std::string FilePath();
    // Forgets the in-memory store so the next access reads the file again.
    static void ResetForTests();
};

} // namespace engine
