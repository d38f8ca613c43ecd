#include "platform/engine/scene_file.h"

#include "platform/engine/content/component_factories.h"
#include "platform/engine/content/serialization.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

namespace engine {
namespace {

std::map<std::string, ComponentFactory::Factory, std::less<>>& factories()
{
    static std::map<std::string, ComponentFactory::Factory, std::less<>> f = [] {
        std::map<std::string, ComponentFactory::Factory, std::less<>> engineOwn;
        detail::AddEngineComponentFactories(engineOwn);
        return engineOwn;
    }();
    return f;
}

Vector3 vec3(const nlohmann::json& j, const char* key, Vector3 def)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

GameObject* buildObject(const nlohmann::json& desc, Transform* parent)
{
    GameObject* go = GameObject::Create(desc.value("name", std::string("New Game Object")));
    go->SetActive(false); // components wake once the object is complete
    if (parent) go->transform()->SetParent(parent, false);
    go->setLayer(desc.value("layer", 0));
    go->setTag(desc.value("tag", std::string("Untagged")));
    go->transform()->setLocalPosition(vec3(desc, "position", Vector3{0, 0, 0}));
    go->transform()->setLocalEulerAngles(vec3(desc, "rotation", Vector3{0, 0, 0}));
    go->transform()->setLocalScale(vec3(desc, "scale", Vector3{1, 1, 1}));
    if (auto it = desc.find("components"); it != desc.end() && it->is_array())
        for (const auto& c : *it) {
            const std::string type = c.value("type", std::string());
            if (!ComponentFactory::Has(type)) {
                Debug::LogError("Scene: unknown component type '" + type + "' on '" + go->name() + "'");
                continue;
            }
            ComponentFactory::Create(type, *go, c);
        }
    if (auto it = desc.find("children"); it != desc.end() && it->is_array())
        for (const auto& child : *it) buildObject(child, go->transform());
    return go;
}

} // namespace

void ComponentFactory::Register(std::string typeName, Factory factory) { factories()[std::move(typeName)] = std::move(factory); }

bool ComponentFactory::Has(std::string_view typeName) { return factories().find(typeName) != factories().end(); }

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

bool SceneFile::Load(const std::string& path, nlohmann::json& scene, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    try {
        scene = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        error = path + ": a scene needs an \"objects\" array";
        return false;
    }
    return true;
}

std::vector<GameObject*> SceneFile::Build(const nlohmann::json& scene)
{
    std::vector<GameObject*> roots;
    for (const auto& desc : scene["objects"]) {
        GameObject* go = nullptr;
        try {
            go = buildObject(desc, nullptr);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Scene: bad object description: ") + e.what());
            continue;
        }
        if (desc.value("keepAcrossLoads", false)) Object::DontDestroyOnLoad(go);
        roots.push_back(go);
    }
    // Stored fields are in: the after-load callbacks run before anything wakes.
    for (GameObject* go : roots) NotifyAfterLoad(go);
    // Activate after everything exists, in file order, honouring each object's own switch.
    size_t i = 0;
    for (const auto& desc : scene["objects"]) {
        if (i >= roots.size()) break;
        GameObject* go = roots[i++];
        // Children first get their own switch; then the root wakes the subtree in depth-first order.
        std::function<void(GameObject*, const nlohmann::json&)> setChildren = [&](GameObject* g, const nlohmann::json& d) {
            if (auto it = d.find("children"); it != d.end() && it->is_array()) {
                size_t k = 0;
                for (const auto& child : *it) {
                    if (k >= g->transform()->children().size()) break;
                    GameObject* c = g->transform()->children()[k++]->gameObject();
                    setChildren(c, child);
                    c->SetActive(child.value("active", true));
                }
            }
        };
        setChildren(go, desc);
        go->SetActive(desc.value("active", true));
    }
    return roots;
}

int SceneFile::RegisterFolder(const std::string& folder)
{
    std::error_code ec;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string path = entry.path().string();
        SceneManager::RegisterScene(entry.path().stem().string(), [path] {
            nlohmann::json scene;
            std::string error;
            if (!SceneFile::Load(path, scene, error)) {
                Debug::LogError("Scene: " + error);
                return;
            }
            SceneFile::Build(scene);
        });
        ++count;
    }
    return count;
}

} // namespace engine
