#pragma once
// Handles to Lua tables and functions held by C++. Each handle owns its own registry reference: a copy
// takes another one, Dispose is idempotent, and a handle from an environment that has been closed is inert
// (using it logs and does nothing; disposing it does nothing).
#include "platform/lua/env.h"

#include <lua.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace lua {

class Handle {
public:
    Handle() = default;
    Handle(const Handle& other);
    Handle(Handle&& other) noexcept;
    Handle& operator=(const Handle& other);
    Handle& operator=(Handle&& other) noexcept;
    ~Handle();

    // Takes a reference to the value at `index` of the current environment's stack (nil gives none).
    static Handle FromStack(lua_State* L, int index);

    // True while it refers to a value of the open environment it came from.
    bool valid() const { return m_ref > 0 && detail::g_state && m_generation == detail::g_generation; }
    bool empty() const { return m_ref <= 0; }
    void Dispose();
    // Pushes the value (nil when not valid) and returns the state, or null when the environment is gone.
    lua_State* Push() const
    {
        if (!valid()) return nullptr;
        lua_rawgeti(detail::g_state, LUA_REGISTRYINDEX, m_ref);
        return detail::g_state;
    }
    // Push for a handle just checked valid(), onto the open environment's stack.
    void PushValid(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref); }
    // Two handles to the same Lua value.
    bool SameAs(const Handle& other) const;

protected:
    int m_ref = 0;
    uint64_t m_generation = 0;
};

class TableRef : public Handle {
public:
    TableRef() = default;
    explicit TableRef(Handle h)
        : Handle(std::move(h))
    {
    }
    static TableRef FromStack(lua_State* L, int index) { return TableRef(Handle::FromStack(L, index)); }
    // A new empty table in the current environment.
    static TableRef New();

    // Pushes t[key] (raw when `raw`); returns the state or null when not valid (nothing pushed).
    lua_State* PushField(std::string_view key, bool raw = false) const;
    // Pops the value on top of the stack into t[key].
    void SetFieldFromTop(std::string_view key, bool raw = false) const;
    bool HasField(std::string_view key, bool raw = false) const;
    // t[key] as a function handle (empty when it is not a function).
    class FunctionRef GetFunction(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
};

class FunctionRef : public Handle {
public:
    FunctionRef() = default;
    explicit FunctionRef(Handle h)
        : Handle(std::move(h))
    {
    }
    static FunctionRef FromStack(lua_State* L, int index) { return FunctionRef(Handle::FromStack(L, index)); }
};

} // namespace lua
