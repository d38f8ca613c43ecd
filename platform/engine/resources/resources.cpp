/*
 * Turns a path without suffix into an object made from a file in the resources folder. Both public
 * loaders go through loadFirst, which checks the path, gathers the files with that stem, and takes
 * each object from a shared table or makes it from the file's bytes. They differ in the tests they
 * pass: one judges the file name before anything is read, the other judges the finished object.
 * The table has no lock of its own.
 */
#include "platform/engine/resources/resources.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_kinds.h"
#include "platform/sys/paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {
namespace {

// Keyed by the full file path with its suffix, so "a.png" and "a.txt" keep separate objects.
std::map<std::string, Ref<Object>>& loadedResources()
{
    static std::map<std::string, Ref<Object>> table;
    return table;
}

// The first file of the path that `wanted` accepts by its name and then by its object.
template <class FileTest, class ObjectTest>
Object* loadFirst(std::string_view path, FileTest wantedFile, ObjectTest wantedObject);

} // namespace

// The type is known once an object exists, so files of other types are read too until one matches.
Object* Resources::Load(std::string_view path, const AssetType& type)
{
    return loadFirst(path, [](const std::string&) { return true; }, [&](const Object* o) { return type.Matches(o); });
}

// The kind comes from the file name, so files of other kinds are never opened.
Object* Resources::LoadKind(std::string_view path, std::string_view kind)
{
    return loadFirst(
        path, [&](const std::string& file) { return AssetKinds::KindForFile(file) == kind; }, [](const Object*) { return true; });
}

namespace {

template <class FileTest, class ObjectTest>
Object* loadFirst(std::string_view path, FileTest wantedFile, ObjectTest wantedObject)
{
    namespace fs = std::filesystem;
    if (path.empty() || path.back() == '/') return nullptr;
    if (!sys::IsRelativeName(path)) {
        Debug::LogError("Resources: refused the path \"" + sys::Printable(path) + "\" (it would leave the resources folder)");
        return nullptr;
    }
    // "UI/Main/Root" splits into folder "UI/Main" and stem "Root"; "Root" alone leaves the folder
    // empty and searches the root itself.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
    const std::string stem(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const fs::path root(Application::resourcesPath());
    const fs::path dir = root / folder;

    std::error_code ec;
    std::vector<fs::path> files;
    // Given `ec`, a missing folder yields no entries instead of throwing, and the result is null.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path& p = entry.path();
        // stem() drops the last suffix alone: "a.b.txt" is found as "a.b", not as "a".
        if (p.stem().string() == stem && p.has_extension() && wantedFile(p.filename().string())) files.push_back(p);
    }
    // Directory order is unspecified; sorting makes the same file win on every run.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const std::string key = file.string();
        Object* obj = nullptr;
        auto it = loadedResources().find(key);
        if (it != loadedResources().end()) obj = it->second.get();
        if (!obj) {
            if (!sys::IsInside(root, file)) {
                Debug::LogError("Resources: refused '" + std::string(path) + "' (" + file.filename().string() +
                                " leads outside the resources folder)");
                continue;
            }
            std::ifstream in(file, std::ios::binary);
            if (!in) continue;
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string error;
            obj = AssetKinds::Load(AssetKinds::KindForFile(file.filename().string()), stem, bytes, error);
            if (!obj) {
                Debug::LogError("Resources: '" + std::string(path) + "' (" + file.filename().string() + ") cannot be loaded: " + error);
                continue;
            }
            // Stored before the object test, so an object of an unwanted type is kept and a later
            // load for its type needs no second read.
            loadedResources()[key] = Ref<Object>(obj);
        }
        if (wantedObject(obj)) return obj;
    }
    return nullptr;
}

} // namespace

void Resources::ReleaseUnused() { loadedResources().clear(); }

} // namespace engine
