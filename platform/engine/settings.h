#pragma once
// The host settings of a content folder ("settings.json"): keys, salts, addresses and other values the
// system builds in, each with its built-in default. Values are looked up by dotted path ("web.desKey").
// Settings can hold secrets: nothing here logs a value.
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // Replaces the settings by the file's; false with a reason when it is missing or not a JSON object.
    static bool Load(const std::string& path, std::string& error);
    // Replaces the settings by a JSON text (tests).
    static bool LoadText(std::string_view json, std::string& error);
    static void Clear();

    static bool Has(std::string_view path);
    // The value at `path`, or the default when absent or of another type.
    static std::string GetString(std::string_view path, std::string_view defaultValue);
    static int GetInt(std::string_view path, int defaultValue);
    static double GetNumber(std::string_view path, double defaultValue);
    static bool GetBool(std::string_view path, bool defaultValue);
};

} // namespace engine
