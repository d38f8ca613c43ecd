/*
 * Starts the registration of the engine's script classes and turns types and message values given
 * by scripts into C++ ones. A class table or a name is resolved to a ClassInfo, whose C++ type
 * then selects the factory that builds a component. BindEngine has to run before scripts use the
 * classes, and component factories are registered beside their bindings.
 */
#include "platform/lua/bind_engine.h"

#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

#include <stdexcept>
#include <unordered_map>

namespace lua {
namespace {

std::unordered_map<std::type_index, ComponentFactory>& factories()
{
    // Built on first use, so a registration does not depend on the order in which static objects
    // are initialised.
    static std::unordered_map<std::type_index, ComponentFactory> m;
    return m;
}

const ClassInfo* classByName(const std::string& name)
{
    if (const ClassInfo* c = Bindings::FindByName(name)) return c;
    // A dotted name counts as a full name and gets no fallback: "Camera" may find "Engine.Camera",
    // but "Foo.Camera" matches only itself.
    if (name.find('.') != std::string::npos) return nullptr;
    // A bare name: the engine's class first, then the first class registered under that name.
    if (const ClassInfo* c = Bindings::FindByName("Engine." + name)) return c;
    for (const ClassInfo* c : Bindings::Classes())
        if (c->name == name) return c;
    return nullptr;
}

} // namespace

namespace enginebind {

Callable Raw(int arity, std::function<bool(lua_State*, int)> accepts, std::function<int(lua_State*, int)> invoke)
{
    Callable c;
    c.arity = arity;
    c.accepts = std::move(accepts);
    c.invoke = std::move(invoke);
    return c;
}

void AddEqualityFallback(ClassInfo& cls)
{
    // This accepts every pair of values, so it must stay behind the typed comparison or it would
    // answer for equal values too.
    cls.metas["__eq"].list.push_back(Raw(
        2, [](lua_State*, int) { return true; },
        [](lua_State* L, int) {
            lua_pushboolean(L, 0);
            return 1;
        }));
}

} // namespace enginebind

void BindEngine()
{
    static bool done = false;
    if (done) return;
    // Set before the registration, so a nested call returns at once.
    done = true;
    enginebind::RegisterMath();
    enginebind::RegisterObjects();
    enginebind::RegisterServices();
    enginebind::RegisterAnimation();
    BindRender();
}

const ClassInfo* ResolveTypeArg(lua_State* L, int index)
{
    if (lua_istable(L, index)) {
        // Pushing the key shifts relative indices such as -1, hence the absolute one.
        const int abs = lua_absindex(L, index);
        lua_pushliteral(L, "__fullname");
        if (lua_rawget(L, abs) != LUA_TSTRING) {
            lua_pop(L, 1);
            return nullptr;
        }
        // Copied before the pop, after which Lua may free the string.
        const std::string name = lua_tostring(L, -1);
        lua_pop(L, 1);
        return Bindings::FindByName(name);
    }
    if (lua_type(L, index) == LUA_TSTRING) return classByName(lua_tostring(L, index));
    return nullptr;
}

bool ClassDerivesFrom(const ClassInfo* cls, const ClassInfo* base)
{
    for (; cls; cls = cls->parent)
        if (cls == base) return true;
    return false;
}

bool Stack<TypeArg>::is(lua_State* L, int i)
{
    // Any string passes, even an unregistered name; `get` then leaves `cls` null and keeps the
    // name for messages.
    if (lua_type(L, i) == LUA_TSTRING) return true;
    if (!lua_istable(L, i)) return false;
    const int abs = lua_absindex(L, i);
    lua_pushliteral(L, "__fullname");
    const bool isClass = lua_rawget(L, abs) == LUA_TSTRING;
    lua_pop(L, 1);
    return isClass;
}

TypeArg Stack<TypeArg>::get(lua_State* L, int i)
{
    TypeArg t;
    t.cls = ResolveTypeArg(L, i);
    if (t.cls) t.name = t.cls->fullName;
    else if (lua_type(L, i) == LUA_TSTRING) t.name = lua_tostring(L, i);
    else t.name = "?";
    return t;
}

bool Stack<MessageValue>::is(lua_State* L, int i)
{
    switch (lua_type(L, i)) {
    case LUA_TNONE:
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
        return true;
    default:
        return IsObjectOrNil(L, i);
    }
}

MessageValue Stack<MessageValue>::get(lua_State* L, int i)
{
    switch (lua_type(L, i)) {
    case LUA_TBOOLEAN:
        return {engine::MessageArg(std::in_place_type<bool>, lua_toboolean(L, i) != 0)};
    case LUA_TNUMBER:
        // 3 is sent as an int and 3.0 as a float, following Lua's own subtype.
        if (lua_isinteger(L, i)) return {engine::MessageArg(std::in_place_type<int>, static_cast<int>(lua_tointeger(L, i)))};
        return {engine::MessageArg(std::in_place_type<float>, static_cast<float>(lua_tonumber(L, i)))};
    case LUA_TSTRING:
        return {engine::MessageArg(std::in_place_type<std::string>, Stack<std::string>::get(L, i))};
    case LUA_TUSERDATA:
        return {engine::MessageArg(std::in_place_type<engine::Object*>, ToObject(L, i))};
    default:
        return {};
    }
}

void RegisterComponentFactory(std::type_index type, ComponentFactory factory) { factories()[type] = std::move(factory); }

engine::Component* AddComponentOfClass(engine::GameObject& go, const ClassInfo* cls)
{
    // `cls` must not be null. The lookup uses the exact type, so a base class's factory does not
    // serve a derived class.
    auto it = factories().find(cls->type);
    if (it == factories().end()) throw std::invalid_argument("AddComponent: " + cls->fullName + " cannot be added from a script");
    return it->second(go);
}

} // namespace lua
