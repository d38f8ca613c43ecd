#pragma once
// Pieces shared by the engine binding sources.
#include "platform/engine/transform.h"
#include "platform/lua/bind_engine.h"

#include <functional>
#include <string>

namespace lua::enginebind {

// An integer argument that takes Lua integers only, so that 2.0 goes to the float overload next to it.
struct Int {
    int v = 0;
};
// Any Lua value as text, as tostring gives it; nil reads "Null".
struct Text {
    std::string s;
};
// A Space argument: the integers 0 (World) and 1 (Self). Rotate(axis, angle) and Rotate(eulers, space)
// share an arity; an integer 0 or 1 is taken as the space.
struct SpaceArg {
    engine::Space v = engine::Space::Self;
};

void RegisterMath();
void RegisterObjects();
void RegisterServices();
void RegisterAnimation();

// A callable over raw stack slots (for members taking any number of arguments).
Callable Raw(int arity, std::function<bool(lua_State*, int first)> accepts, std::function<int(lua_State*, int first)> invoke);
// Comparing with a value of another type gives false instead of an error (added after the typed `__eq`).
void AddEqualityFallback(ClassInfo& cls);

} // namespace lua::enginebind

namespace lua {

template <>
struct Stack<enginebind::Int> {
    static bool is(lua_State* L, int i) { return lua_isinteger(L, i); }
    static enginebind::Int get(lua_State* L, int i) { return {static_cast<int>(lua_tointeger(L, i))}; }
};

template <>
struct Stack<enginebind::Text> {
    static bool is(lua_State*, int) { return true; }
    static enginebind::Text get(lua_State* L, int i)
    {
        if (lua_isnoneornil(L, i)) return {"Null"};
        size_t n = 0;
        const char* s = luaL_tolstring(L, i, &n);
        enginebind::Text t{std::string(s, n)};
        lua_pop(L, 1);
        return t;
    }
};

template <>
struct Stack<enginebind::SpaceArg> {
    static bool is(lua_State* L, int i)
    {
        if (!lua_isinteger(L, i)) return false;
        const lua_Integer v = lua_tointeger(L, i);
        return v == 0 || v == 1;
    }
    static enginebind::SpaceArg get(lua_State* L, int i) { return {static_cast<engine::Space>(lua_tointeger(L, i))}; }
};

} // namespace lua
