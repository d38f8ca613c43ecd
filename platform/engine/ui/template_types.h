#pragma once
// Component types that templates can describe, with their fields. The engine's UI types are registered
// here; other libraries register theirs the same way (the fields' appliers and the validation share one
// table).
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Object;
} // namespace engine

namespace engine::ui {

struct TemplateField {
    enum class Kind { Number, Int, Bool, String, Color, Vector2, Vector3, Vector4, Rect, Enum, Reference, Asset, Event, Custom };
    std::string name;
    Kind kind = Kind::Number;
    std::vector<std::string> enumNames; // Enum: the names of the values 0, 1, ...
    // Sets the field on the component; `value` has been checked against the kind.
    std::function<void(Component*, const nlohmann::json& value)> apply;
    // Reference and Asset fields: sets the resolved object (null for a null value); false when it is not
    // of the field's type (named by `objectType`).
    std::function<bool(Component*, Object*)> applyObject;
    std::string objectType;
    // Custom fields check their own value (empty for the others); false with a reason.
    std::function<bool(const nlohmann::json& value, std::string& error)> check;
};

struct TemplateType {
    std::string name;
    // Adds the component to the object (or returns the one it must reuse, e.g. a canvas renderer).
    std::function<Component*(GameObject&)> add;
    // Applied in this order (whatever the entry's order).
    std::vector<TemplateField> fields;
    // Whether a component is of this type or derives from it (for component references).
    std::function<bool(const Component*)> isA;
};

class TemplateTypes {
public:
    // Registers a type (a later one of the same name replaces it) and its component factory.
    static void Register(TemplateType type);
    static const TemplateType* Find(const std::string& name);
    // The engine's UI types (idempotent; the scene builder and the validation call it).
    static void RegisterEngineTypes();
    // Checks a component entry of a known type; unknown types pass (their factory checks them).
    static bool ValidateComponent(const nlohmann::json& entry, std::string& error);
    // The value's shape for the kind; false with a reason.
    static bool CheckValue(const TemplateField& field, const nlohmann::json& value, std::string& error);
    // Enum fields: the value of a name or number (-1 when neither).
    static int EnumValue(const TemplateField& field, const nlohmann::json& value);
    // Sets the entry's fields on a component of the type (bad values are logged and left out).
    static void Apply(const TemplateType& type, Component* component, const nlohmann::json& entry);

    // For custom fields: resolves a reference from the component's object once the tree exists (now when
    // no build runs) and passes the object, or logs why it cannot.
    static void DeferReference(Component* component, const nlohmann::json& ref, std::function<void(Object*)> set);
    // Loads the asset an asset reference names (null, logged, when missing).
    static Object* LoadAsset(const nlohmann::json& ref);
};

} // namespace engine::ui
