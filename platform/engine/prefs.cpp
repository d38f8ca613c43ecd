/*
 * Keeps typed preferences in one process-wide map backed by a JSON file. Getters, setters, deletes
 * and Save() lock the store and run load() first, which reads the file on the first access only.
 * Changes stay in memory until Save() writes the whole map out. Each entry is saved with its type
 * name, so that it comes back as the type it was.
 */
#include "platform/engine/prefs.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <variant>

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    // Recursive, so that code reached on the same thread while it is held, such as through
    // Debug::LogError, can use the store again.
    std::recursive_mutex mutex;
    bool loaded = false;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
};

Store& store()
{
    static Store s;
    return s;
}

void load(Store& s)
{
    if (s.loaded) return;
    // Set before reading, so that a missing or unreadable file is not tried again on each access.
    s.loaded = true;
    s.path = PlayerPrefs::FilePath();
    if (s.path.empty()) return; // no data folder: the store lives in memory only
    std::ifstream in(s.path, std::ios::binary);
    if (!in) return;
    try {
        const auto doc = nlohmann::json::parse(in);
        for (const auto& [key, entry] : doc.items()) {
            const std::string type = entry.at("type").get<std::string>();
            if (type == "int") s.values[key] = entry.at("value").get<int>();
            else if (type == "float") s.values[key] = entry.at("value").get<float>();
            else if (type == "string") s.values[key] = entry.at("value").get<std::string>();
        }
    } catch (const std::exception& e) {
        // One malformed entry empties the whole store, including entries read before it; an entry
        // with an unknown type name is merely skipped.
        Debug::LogError(std::string("PlayerPrefs: ignoring unreadable store ") + s.path + ": " + e.what());
        s.values.clear();
    }
}

template <class T>
T get(std::string_view key, T def)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    // Types are not converted: after SetInt("a", 3), GetFloat("a", 1.5f) gives 1.5.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

// Replacing a value also replaces its type, since the variant takes whatever was set last.
void set(std::string_view key, Value value)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) s.values.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { set(key, value); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { set(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return get<float>(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    return get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
}

// Loading first matters even here: otherwise the next access would read the file and bring the old
// values back.
void PlayerPrefs::DeleteAll()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    s.values.clear();
}

// Loads first, so that saving a store not yet used rewrites the file's own entries rather than an
// empty object.
void PlayerPrefs::Save()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    load(s);
    if (s.path.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value)) doc[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value)) doc[key] = {{"type", "float"}, {"value", *f}};
        else doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    std::error_code ec;
    const std::filesystem::path path(s.path);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The text goes to a side file that is then renamed over the real one, so a write failure
    // caught here leaves the old file in place. The inner scope closes the stream before the
    // rename.
    const std::string tmp = s.path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(1);
        if (!out) {
            Debug::LogError("PlayerPrefs: could not write " + tmp);
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) Debug::LogError("PlayerPrefs: could not replace " + s.path + ": " + ec.message());
}

std::string PlayerPrefs::FilePath()
{
    const std::string& dir = Application::dataPath();
    return dir.empty() ? std::string() : dir + "/prefs.json";
}

// Unsaved changes are lost, and the path is worked out again at the next load.
void PlayerPrefs::ResetForTests()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.values.clear();
    s.path.clear();
}

} // namespace engine
