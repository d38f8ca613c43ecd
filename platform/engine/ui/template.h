#pragma once
// UI templates: object descriptions (prefabs and scene files) with rect transforms, component fields and
// references. Beside the plain object keys ("name", "active", "layer", "tag", "position", "rotation",
// "scale", "components", "children") an object may give
//
//   "rectTransform": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "sizeDelta": [w, h],
//                      "anchoredPosition": [x, y], "z": 0 }            (the object gets a rect transform)
//
// and a component entry gives its fields by their script names:
//
//   { "type": "Image", "color": [1, 1, 1, 0.5], "imageType": "Sliced",
//     "sprite": { "asset": "StartUp/Atlas/ui.spriteatlas", "sprite": "btn" }, "raycastTarget": false }
//   { "type": "Button", "targetGraphic": { "ref": "Background", "component": "Image" },
//     "onClick": [ { "target": { "ref": "Panel" }, "method": "SetActive", "argument": false } ] }
//
// A reference { "ref": "a/b" } names an object of the template by its path of names from the template's
// root ("" or "." the root itself); with "component" it names that object's component of the type (the
// n-th with "index"). References are resolved once the whole tree exists,
// before any of it wakes, and copies of the tree point at their own objects. An asset reference
// { "asset": "Module/path.ext" } loads an asset of the loaded packages, else the built-in resource of that
// path (a sprite of an atlas by "sprite"). Enumerations are given by name ("Sliced") or number. Saved
// event listeners: "argument" missing passes the event's value, null none; a boolean, number, text or
// reference is passed as it is. ("type" names the component; an image's own type is "imageType".)
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class RectTransform;

// The references of one build, resolved together once the tree exists.
class TemplateBuild {
public:
    TemplateBuild();
    ~TemplateBuild();
    TemplateBuild(const TemplateBuild&) = delete;
    TemplateBuild& operator=(const TemplateBuild&) = delete;
    // The innermost build running (null outside one).
    static TemplateBuild* current();
    // Work that needs the whole tree (resolving references).
    void Defer(std::function<void()> work);
    // Runs the deferred work (the outermost build does it when it is destroyed, or before it wakes the tree).
    void Resolve();

private:
    TemplateBuild* m_outer;
    std::vector<std::function<void()>> m_work;
};

// The object or component a reference names, from `owner` (an object of the tree); null with a reason.
Object* ResolveTemplateReference(GameObject* owner, const nlohmann::json& ref, std::string& error);
// The asset an asset reference names; null with a reason.
Object* ResolveTemplateAsset(const nlohmann::json& ref, std::string& error);
// Sets the rect transform's fields from the "rectTransform" entry.
void ApplyRectTransformDescription(RectTransform* rect, const nlohmann::json& desc);

// Checks an object description's template parts (rect transforms, fields of known component types, the
// shapes of references and that in-template references name objects of the template). `assetExists`
// (when given) answers whether an asset reference names a known asset.
bool ValidateTemplate(const nlohmann::json& description, std::string& error,
                      const std::function<bool(const std::string& assetName)>& assetExists = {});

} // namespace engine
