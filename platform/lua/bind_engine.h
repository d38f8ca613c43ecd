#pragma once
// The engine types scripts use directly, under CS.Engine: value types (vectors, quaternion, colours,
// rectangles, bounds, rays, planes, matrices, curves), scene objects and components, textures, the
// application services (Application, Screen, Time, Debug, PlayerPrefs, LayerMask, SceneManager), the
// yield instructions of routines and the engine's enums.
//
// Members that take a type (GetComponent, AddComponent, ...) accept a class table
// (`go:GetComponent(CS.Engine.Camera)`) or a type name ("Camera", or a full name "Engine.Camera").
#include "platform/engine/animation.h"
#include "platform/engine/gameobject.h"
#include "platform/lua/bindings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace lua {

// Registers the engine classes (once; later calls do nothing). Call before Env::Open.
void BindEngine();

// A type given by a script: a class table or a type name. `cls` is null when nothing registered has
// that name; `name` is what the script gave, for messages.
struct TypeArg {
    const ClassInfo* cls = nullptr;
    std::string name;
};

// The registered class of a class table (its "__fullname" field) or of a type name; null when unknown.
const ClassInfo* ResolveTypeArg(lua_State* L, int index);

// Whether `cls` is `base` or derives from it.
bool ClassDerivesFrom(const ClassInfo* cls, const ClassInfo* base);

// How AddComponent builds a component of a registered class. Engine components that can be added are
// registered by BindEngine; the system's own component classes register theirs next to their bindings:
//   lua::RegisterComponentFactory<MyComponent>();
using ComponentFactory = std::function<engine::Component*(engine::GameObject& go)>;
void RegisterComponentFactory(std::type_index type, ComponentFactory factory);
template <class T>
void RegisterComponentFactory()
{
    RegisterComponentFactory(typeid(T), [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); });
}
// Adds a component of the class to the object; throws std::invalid_argument when the class cannot be
// added from a script.
engine::Component* AddComponentOfClass(engine::GameObject& go, const ClassInfo* cls);

// A legacy animation state as scripts see it (CS.Engine.AnimationState): the live state of the animation,
// looked up by name on use; using it after the state is gone raises an error.
struct AnimationStateRef {
    engine::Ref<engine::Animation> anim;
    std::string name;
    engine::AnimationState& get() const;
    // The state named `name` of `anim`, or none when there is no such state.
    static std::optional<AnimationStateRef> Of(engine::Animation* anim, std::string_view name);
};

// A message argument for SendMessage: nil, a string, an integer, a float, a boolean or an object.
struct MessageValue {
    engine::MessageArg value;
};

template <>
struct Stack<TypeArg> {
    static bool is(lua_State* L, int i);
    static TypeArg get(lua_State* L, int i);
};

template <>
struct Stack<MessageValue> {
    static bool is(lua_State* L, int i);
    static MessageValue get(lua_State* L, int i);
};

} // namespace lua
