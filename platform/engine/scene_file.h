#pragma once
// Scenes described by a JSON file in the content folder, with components made by registered factories.
//
//   { "objects": [ { "name": "Clock", "active": true, "layer": 0, "tag": "Untagged",
//                    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//                    "keepAcrossLoads": false,
//                    "components": [ { "type": "Heartbeat", "interval": 1.0 } ],
//                    "children": [ ... ] } ] }
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

class ComponentFactory {
public:
    // Adds a component of the registered type to `go`, configured from the entry's other keys.
    using Factory = std::function<Component*(GameObject& go, const nlohmann::json& settings)>;
    static void Register(std::string typeName, Factory factory);
    static bool Has(std::string_view typeName);
    static Component* Create(std::string_view typeName, GameObject& go, const nlohmann::json& settings);
};

class SceneFile {
public:
    // Reads a scene description; false with a reason in `error` when the file is missing or malformed.
    static bool Load(const std::string& path, nlohmann::json& scene, std::string& error);
    // Creates the described objects in the active scene. Unknown component types are logged and left out.
    static std::vector<GameObject*> Build(const nlohmann::json& scene);
    // Registers every "<name>.json" of a folder as a scene named <name>, built from the file when loaded.
    static int RegisterFolder(const std::string& folder);
};

} // namespace engine
