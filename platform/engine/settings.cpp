/*
 * Keeps one JSON settings object for the whole program and answers lookups by dotted path. Public
 * methods take the mutex and then call find or parse, which do no locking themselves and depend on
 * it. Getters return copies, or the caller's default when the value is missing or of another type.
 */
#include "platform/engine/settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

// Not recursive: code that holds it must not call another public Settings method.
std::mutex g_mutex;
nlohmann::json& doc()
{
    static nlohmann::json d = nlohmann::json::object();
    return d;
}

// The result points into the shared document, so it may be used only while the lock is held.
const nlohmann::json* find(std::string_view path)
{
    const nlohmann::json* at = &doc();
    size_t start = 0;
    // "a.list.2" gives the keys "a", "list" and "2", with start going 0, 2, 7 and then 9, past the
    // length of 8. An empty path looks up an empty key, not the whole document.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        const std::string key(path.substr(start, dot - start));
        if (at->is_array()) {
            // "list.2": an element of a list by its index.
            size_t index = 0;
            // At most six digits keeps stoul from throwing or overflowing; "-1" and "1x" count as
            // not found.
            if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 6) return nullptr;
            index = std::stoul(key);
            if (index >= at->size()) return nullptr;
            at = &(*at)[index];
            start = dot + 1;
            continue;
        }
        if (!at->is_object()) return nullptr;
        auto it = at->find(key);
        if (it == at->end()) return nullptr;
        at = &*it;
        start = dot + 1;
    }
    return at;
}

bool parse(std::istream& in, std::string& error)
{
    try {
        auto parsed = nlohmann::json::parse(in);
        if (!parsed.is_object()) {
            error = "settings must be a JSON object";
            return false;
        }
        // Replaced only after parsing and the object check succeed, so a failed load keeps the
        // previous settings.
        doc() = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace

bool Settings::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::lock_guard lock(g_mutex);
    if (!parse(in, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool Settings::LoadText(std::string_view json, std::string& error)
{
    std::istringstream in{std::string(json)};
    std::lock_guard lock(g_mutex);
    return parse(in, error);
}

void Settings::Clear()
{
    std::lock_guard lock(g_mutex);
    doc() = nlohmann::json::object();
}

// A stored null counts as present, though the getters answer it with their default.
bool Settings::Has(std::string_view path)
{
    std::lock_guard lock(g_mutex);
    return find(path) != nullptr;
}

std::string Settings::GetString(std::string_view path, std::string_view defaultValue)
{
    std::lock_guard lock(g_mutex);
    const auto* v = find(path);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

// 3.0 is not an integer here and gives the default, while GetNumber accepts both 3 and 3.0.
int Settings::GetInt(std::string_view path, int defaultValue)
{
    std::lock_guard lock(g_mutex);
    const auto* v = find(path);
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

double Settings::GetNumber(std::string_view path, double defaultValue)
{
    std::lock_guard lock(g_mutex);
    const auto* v = find(path);
    return v && v->is_number() ? v->get<double>() : defaultValue;
}

// No conversion takes place: 1 or "true" gives the default.
bool Settings::GetBool(std::string_view path, bool defaultValue)
{
    std::lock_guard lock(g_mutex);
    const auto* v = find(path);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

} // namespace engine
