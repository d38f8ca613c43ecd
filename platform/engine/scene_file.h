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
    static constexpr int kMaxDepth = 64;

    // Reads and checks a scene description; false with the file and the reason in `error` when it is
    // missing, is not JSON or does not describe a scene (see Validate).
    static bool Load(const std::string& path, nlohmann::json& scene, std::string& error);
    // A scene is an object with an "objects" array of object descriptions, each valid for ValidateObject.
    static bool Validate(const nlohmann::json& scene, std::string& error);
    // An object description: an object whose "name" and "tag" are texts, "active" and "keepAcrossLoads"
    // true or false, "layer" an integer from 0 to 31, "position", "rotation" and "scale" three numbers in
    // float range, "components" objects with a text "type", and "children" descriptions nested at most
    // `maxDepth` levels.
    static bool ValidateObject(const nlohmann::json& description, std::string& error, int maxDepth = kMaxDepth);
    // Creates the described objects in the active scene, each built from its own description. The
    // descriptions must have passed Validate. Unknown component types are logged and left out.
    static std::vector<GameObject*> Build(const nlohmann::json& scene);
    // Called with "<file>: <reason>" when a scene registered from a folder does not load.
    using FailureHandler = std::function<void(const std::string& message)>;
    // Registers every "<name>.json" of a folder as a scene named <name>, read, checked and built from the
    // file when loaded. A file that does not load builds nothing; its failure is logged as an error and
    // handed to `onFailure` when given.
    static int RegisterFolder(const std::string& folder, FailureHandler onFailure = {});
};

} // namespace engine
