/*
 * Holds Lua values for C++ through integer references in the Lua registry, stamped with the
 * generation of the environment that issued them. Push turns a reference back into a stack value,
 * and the table helpers build on it: push, work at the top of the stack, then restore the height.
 * A null state from Push means nothing was pushed, so the early returns need no pop for that step.
 */
#include "platform/lua/refs.h"

#include "platform/lua/env.h"

#include <lauxlib.h>

#include <utility>

namespace lua {

Handle::Handle(const Handle& other)
{
    if (lua_State* L = other.Push()) {
        m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
        m_generation = Env::Generation();
    }
}

Handle::Handle(Handle&& other) noexcept
    : m_ref(std::exchange(other.m_ref, 0)), m_generation(std::exchange(other.m_generation, 0))
{
}

Handle& Handle::operator=(const Handle& other)
{
    if (this != &other) {
        Handle copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Handle& Handle::operator=(Handle&& other) noexcept
{
    if (this != &other) {
        // Released first, since overwriting m_ref would leave the old registry slot taken.
        Dispose();
        m_ref = std::exchange(other.m_ref, 0);
        m_generation = std::exchange(other.m_generation, 0);
    }
    return *this;
}

Handle::~Handle() { Dispose(); }

Handle Handle::FromStack(lua_State* L, int index)
{
    Handle h;
    lua_pushvalue(L, index);
    h.m_ref = luaL_ref(L, LUA_REGISTRYINDEX); // nil gives LUA_REFNIL: an empty handle
    h.m_generation = Env::Generation();
    return h;
}

void Handle::Dispose()
{
    // After a close and reopen the same number may belong to another value, so a stale handle
    // frees nothing and is just cleared.
    if (valid()) luaL_unref(Env::State(), LUA_REGISTRYINDEX, m_ref);
    m_ref = 0;
}

bool Handle::SameAs(const Handle& other) const
{
    lua_State* L = Push();
    if (!L) return false;
    // Our own value is already on the stack here and has to come off.
    if (!other.Push()) {
        lua_pop(L, 1);
        return false;
    }
    const bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

TableRef TableRef::New()
{
    lua_State* L = Env::State();
    if (!L) return {};
    lua_newtable(L);
    TableRef t = FromStack(L, -1);
    lua_pop(L, 1);
    return t;
}

lua_State* TableRef::PushField(std::string_view key, bool raw) const
{
    lua_State* L = Push();
    if (!L) return nullptr;
    lua_pushlstring(L, key.data(), key.size());
    if (raw) lua_rawget(L, -2);
    else lua_gettable(L, -2);
    lua_remove(L, -2);
    return L;
}

void TableRef::SetFieldFromTop(std::string_view key, bool raw) const
{
    lua_State* L = Env::State();
    if (!L) return;
    // The caller's value is consumed even when this handle refers to nothing, keeping the stack
    // balanced.
    if (!Push()) {
        lua_pop(L, 1);
        return;
    }
    lua_insert(L, -2); // table, value
    lua_pushlstring(L, key.data(), key.size());
    lua_insert(L, -2); // table, key, value
    if (raw) lua_rawset(L, -3);
    else lua_settable(L, -3);
    lua_pop(L, 1);
}

bool TableRef::HasField(std::string_view key, bool raw) const
{
    lua_State* L = PushField(key, raw);
    if (!L) return false;
    const bool has = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return has;
}

FunctionRef TableRef::GetFunction(std::string_view key) const
{
    lua_State* L = PushField(key);
    if (!L) return {};
    FunctionRef f = lua_isfunction(L, -1) ? FunctionRef::FromStack(L, -1) : FunctionRef();
    lua_pop(L, 1);
    return f;
}

std::string TableRef::GetString(std::string_view key, std::string_view def) const
{
    lua_State* L = PushField(key);
    if (!L) return std::string(def);
    // Tests the exact type: lua_isstring would accept the number 5 too, while here it yields def.
    std::string out = lua_type(L, -1) == LUA_TSTRING ? std::string(lua_tostring(L, -1)) : std::string(def);
    lua_pop(L, 1);
    return out;
}

} // namespace lua
