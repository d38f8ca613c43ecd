#pragma once
// Script values and calls of script functions from the toolkit's components.
//
//   toolkit::CallScript(onComplete, toolkit::OptionalTable{luaTarget}, go, param);
//
// calls onComplete(luaTarget, go, param), or onComplete(go, param) when luaTarget is empty. The call runs
// under a protected call: an error is logged ("LuaException: ...") and does not reach the caller. A
// function of a closed environment (or none) is not called.
#include "platform/engine/object.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"
#include "platform/lua/refs.h"

#include <lua.h>

#include <string>
#include <type_traits>

namespace toolkit {

// Any script value (a number, a text, a table, an object, ...) held by its own reference; empty for nil.
struct ScriptValue {
    lua::Handle handle;
    bool isNil() const { return !handle.valid(); }
};

// A script table passed first to a call when present, left out when empty.
struct OptionalTable {
    const lua::TableRef& table;
};

namespace detail {

inline void PushArg(lua_State* L, const ScriptValue& v, int& n)
{
    if (v.handle.valid()) v.handle.PushValid(L);
    else lua_pushnil(L);
    ++n;
}
inline void PushArg(lua_State* L, const OptionalTable& t, int& n)
{
    if (!t.table.valid()) return;
    t.table.PushValid(L);
    ++n;
}
inline void PushArg(lua_State* L, const lua::TableRef& t, int& n)
{
    if (t.valid()) t.PushValid(L);
    else lua_pushnil(L);
    ++n;
}
inline void PushArg(lua_State* L, const lua::FunctionRef& f, int& n)
{
    if (f.valid()) f.PushValid(L);
    else lua_pushnil(L);
    ++n;
}
template <class T>
void PushArg(lua_State* L, T* object, int& n)
    requires std::is_base_of_v<engine::Object, T>
{
    lua::PushObject(L, object);
    ++n;
}
template <class T>
void PushArg(lua_State* L, const T& value, int& n)
    requires(!std::is_pointer_v<T>)
{
    lua::Stack<T>::push(L, value);
    ++n;
}

} // namespace detail

// Calls fn with the arguments; false when it was not called or raised.
template <class... A>
bool CallScript(const lua::FunctionRef& fn, const A&... args)
{
    if (!fn.valid()) return false;
    lua_State* L = lua::detail::g_state;
    if (!lua_checkstack(L, static_cast<int>(sizeof...(A)) + 3)) return false;
    const int handler = lua::Env::PushErrorHandler(L);
    fn.PushValid(L);
    int n = 0;
    (detail::PushArg(L, args, n), ...);
    return lua::Env::PCallWithHandler(L, n, 0, handler);
}

// The function t[name] (empty when t has none or it is not a function).
lua::FunctionRef FunctionOf(const lua::TableRef& table, const std::string& name);

} // namespace toolkit

namespace lua {

template <>
struct IsValueClass<toolkit::ScriptValue> : std::false_type {};

// Any value, nil included.
template <>
struct Stack<toolkit::ScriptValue> {
    static bool is(lua_State*, int) { return true; }
    static std::string name() { return "any"; }
    static toolkit::ScriptValue get(lua_State* L, int i) { return {lua::Handle::FromStack(L, i)}; }
    static void push(lua_State* L, const toolkit::ScriptValue& v)
    {
        if (v.handle.valid()) v.handle.PushValid(L);
        else lua_pushnil(L);
    }
};

} // namespace lua
