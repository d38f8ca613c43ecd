/*
 * Turns JSON scene descriptions into trees of game objects. A description is checked first, since
 * the building code reads its values without testing them again. Build then makes every tree
 * inactive, resolves references, runs the after-load callbacks and finally sets the active
 * switches, so nothing wakes beside half-made neighbours. Components come from a table of
 * factories shared by the whole program and looked up by type name. RegisterFolder links this to
 * the scene manager by registering builders that read their file when the scene is loaded.
 */
#include "platform/engine/scene_file.h"

#include "platform/engine/content/component_factories.h"
#include "platform/engine/content/serialization.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/template.h"
#include "platform/engine/ui/template_types.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

namespace engine {
namespace {

// Filled with the engine's own factories on first use, before any Register call can add to it. The
// transparent std::less<> allows lookup by string_view without making a string.
std::map<std::string, ComponentFactory::Factory, std::less<>>& factories()
{
    static std::map<std::string, ComponentFactory::Factory, std::less<>> f = [] {
        std::map<std::string, ComponentFactory::Factory, std::less<>> engineOwn;
        detail::AddEngineComponentFactories(engineOwn);
        return engineOwn;
    }();
    return f;
}

// A missing key or a wrong length gives the default, but an element that is not a number throws,
// which validation has to rule out beforehand.
Vector3 vec3(const nlohmann::json& j, const char* key, Vector3 def)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// JSON numbers are held as doubles: 1e39 is finite there but exceeds the float maximum of about
// 3.4e38, so it is refused before vec3 narrows it.
bool floatNumber(const nlohmann::json& v)
{
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Stops at the first problem and leaves its reason in `error`. The contents of "rectTransform" and
// the components' own settings are not judged here.
bool validateObject(const nlohmann::json& d, int depth, int maxDepth, std::string& error)
{
    if (!d.is_object()) {
        error = "an object description must be a JSON object";
        return false;
    }
    // The top object has depth 0, so with a maxDepth of 1 its children pass and a grandchild
    // fails. Testing before the children are visited also bounds the recursion, here and later in
    // buildObject.
    if (depth > maxDepth) {
        error = "object descriptions nest deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    // A missing key passes because buildObject has a default for it. A key that is present with
    // the wrong type, null included, fails, since value() would throw on it later.
    const auto typed = [&](const char* key, bool (nlohmann::json::*test)() const noexcept, const char* what) {
        auto it = d.find(key);
        if (it == d.end() || ((*it).*test)()) return true;
        error = std::string("\"") + key + "\" must be " + what;
        return false;
    };
    if (!typed("name", &nlohmann::json::is_string, "a text") || !typed("tag", &nlohmann::json::is_string, "a text") ||
        !typed("active", &nlohmann::json::is_boolean, "true or false") ||
        !typed("keepAcrossLoads", &nlohmann::json::is_boolean, "true or false"))
        return false;
    if (auto it = d.find("layer"); it != d.end()) {
        // 5.0 is not an integer in JSON terms and is refused. An unsigned value too large for
        // int64_t turns negative in the conversion, so the lower bound catches it.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31) {
            error = "\"layer\" must be an integer from 0 to 31";
            return false;
        }
    }
    for (const char* key : {"position", "rotation", "scale"}) {
        auto it = d.find(key);
        if (it == d.end()) continue;
        if (!it->is_array() || it->size() != 3 || !std::all_of(it->begin(), it->end(), floatNumber)) {
            error = std::string("\"") + key + "\" must be three numbers";
            return false;
        }
    }
    if (auto it = d.find("components"); it != d.end()) {
        if (!it->is_array()) {
            error = "\"components\" must be an array";
            return false;
        }
        // A component without "type" passes; buildObject then looks it up under an empty name.
        for (const auto& c : *it)
            if (!c.is_object() || (c.contains("type") && !c["type"].is_string())) {
                error = "every component must be an object with a text \"type\"";
                return false;
            }
    }
    if (auto it = d.find("children"); it != d.end()) {
        if (!it->is_array()) {
            error = "\"children\" must be an array";
            return false;
        }
        for (const auto& child : *it)
            if (!validateObject(child, depth + 1, maxDepth, error)) return false;
    }
    return true;
}

// A built object with its own description.
struct Built {
    GameObject* go;
    // Points into the caller's JSON, which must stay alive and unchanged until Build has set the
    // last switch.
    const nlohmann::json* desc;
};

// Builds a described object and its children, inactive. `created` gets every object as it is made
// (parents first); `order` gets each one after its children (the order their switches are set in).
GameObject* buildObject(const nlohmann::json& desc, Transform* parent, std::vector<GameObject*>& created,
                        std::vector<Built>& order)
{
    const std::string name = desc.value("name", std::string("New Game Object"));
    auto rect = desc.find("rectTransform");
    // The kind of transform is chosen at creation; the static_cast to RectTransform below relies
    // on this choice.
    GameObject* go = rect != desc.end() ? GameObject::CreateWith<RectTransform>(name) : GameObject::Create(name);
    // Recorded before any step that can throw, so Build finds the root at the front of `created`
    // when it has to clean up.
    created.push_back(go);
    go->SetActive(false); // components wake once the object is complete
    if (parent) go->transform()->SetParent(parent, false);
    go->setLayer(desc.value("layer", 0));
    go->setTag(desc.value("tag", std::string("Untagged")));
    go->transform()->setLocalPosition(vec3(desc, "position", Vector3{0, 0, 0}));
    go->transform()->setLocalEulerAngles(vec3(desc, "rotation", Vector3{0, 0, 0}));
    go->transform()->setLocalScale(vec3(desc, "scale", Vector3{1, 1, 1}));
    if (rect != desc.end()) ApplyRectTransformDescription(static_cast<RectTransform*>(go->transform()), *rect);
    if (auto it = desc.find("components"); it != desc.end())
        for (const auto& c : *it) {
            const std::string type = c.value("type", std::string());
            // An unknown type costs the object that one component; the rest of the tree is still
            // built.
            if (!ComponentFactory::Has(type)) {
                Debug::LogError("Scene: unknown component type '" + type + "' on '" + go->name() + "'");
                continue;
            }
            // The result can be ignored: Create logs a factory's exception itself and returns
            // null.
            ComponentFactory::Create(type, *go, c);
        }
    if (auto it = desc.find("children"); it != desc.end())
        for (const auto& child : *it) buildObject(child, go->transform(), created, order);
    // For A with children B and C, where B has a child D, `created` is A, B, D, C and `order` is
    // D, B, C, A.
    order.push_back({go, &desc});
    return go;
}

} // namespace

// Registering a name again replaces its factory, including one of the engine's own.
void ComponentFactory::Register(std::string typeName, Factory factory) { factories()[std::move(typeName)] = std::move(factory); }

bool ComponentFactory::Has(std::string_view typeName) { return factories().find(typeName) != factories().end(); }

// An unregistered name returns null without a log entry, so callers that want a message test Has
// first. A standard exception from the factory is logged and also ends as null.
Component* ComponentFactory::Create(std::string_view typeName, GameObject& go, const nlohmann::json& settings)
{
    auto it = factories().find(typeName);
    if (it == factories().end()) return nullptr;
    try {
        return it->second(go, settings);
    } catch (const std::exception& e) {
        Debug::LogError("Scene: component '" + std::string(typeName) + "' could not be made: " + e.what());
        return nullptr;
    }
}

bool SceneFile::Validate(const nlohmann::json& scene, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        error = "a scene needs an \"objects\" array";
        return false;
    }
    size_t i = 0;
    for (const auto& desc : scene["objects"]) {
        if (!validateObject(desc, 0, kMaxDepth, error)) {
            // The prefix gives the zero-based place in the file, as in objects[2] for the third
            // description.
            error = "objects[" + std::to_string(i) + "]: " + error;
            return false;
        }
        ++i;
    }
    return true;
}

bool SceneFile::ValidateObject(const nlohmann::json& description, std::string& error, int maxDepth)
{
    return validateObject(description, 0, maxDepth, error);
}

bool SceneFile::Load(const std::string& path, nlohmann::json& scene, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    try {
        // When parsing throws, the assignment never happens and `scene` keeps its former value.
        scene = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (!Validate(scene, error)) {
        error = path + ": " + error;
        // The text parsed but is no valid scene, so it is cleared to keep a caller from building
        // it.
        scene = nullptr;
        return false;
    }
    return true;
}

// Works in stages over all trees, because a later stage may touch any object made in an earlier
// one. The "objects" key must exist: the const operator[] does not handle a missing key.
std::vector<GameObject*> SceneFile::Build(const nlohmann::json& scene)
{
    ui::TemplateTypes::RegisterEngineTypes();
    std::vector<GameObject*> roots;
    TemplateBuild build; // references inside each tree resolve once all of it exists
    std::vector<std::vector<Built>> trees;
    for (const auto& desc : scene["objects"]) {
        std::vector<GameObject*> created;
        std::vector<Built> order;
        // Each tree has its own try block, so a bad description loses its own tree and the others
        // are still built.
        try {
            buildObject(desc, nullptr, created, order);
        } catch (const std::exception& e) {
            // Nothing half-built stays behind.
            if (!created.empty()) Object::DestroyImmediate(created.front());
            Debug::LogError(std::string("Scene: bad object description: ") + e.what());
            continue;
        }
        // Children are added before their parent, so the last entry is the root.
        GameObject* go = order.back().go;
        if (desc.value("keepAcrossLoads", false)) Object::DontDestroyOnLoad(go);
        roots.push_back(go);
        trees.push_back(std::move(order));
    }
    build.Resolve();
    // Stored fields are in: the after-load callbacks run before anything wakes.
    for (GameObject* go : roots) NotifyAfterLoad(go);
    // Activate after everything exists, in file order: children get their own switch first, then the
    // root wakes its subtree in depth-first order.
    for (const auto& order : trees)
        for (const Built& b : order) b.go->SetActive(b.desc->value("active", true));
    // Failed trees leave no gap: if the second of three descriptions fails, the result holds the
    // first and third roots, so indexes need not match the file.
    return roots;
}

int SceneFile::RegisterFolder(const std::string& folder, FailureHandler onFailure)
{
    std::error_code ec;
    int count = 0;
    // A folder that cannot be opened gives an empty range and a count of 0. The suffix comparison
    // is case-sensitive, so "Menu.JSON" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string path = entry.path().string();
        // The path and handler are captured by value because the builder runs long after this call
        // has returned. The file is read at every load, so edits show up the next time, and a
        // broken file still counts as registered.
        SceneManager::RegisterScene(entry.path().stem().string(), [path, onFailure] {
            nlohmann::json scene;
            std::string error;
            if (!SceneFile::Load(path, scene, error)) {
                Debug::LogError("Scene: " + error);
                if (onFailure) onFailure(error);
                return;
            }
            SceneFile::Build(scene);
        });
        ++count;
    }
    return count;
}

} // namespace engine
