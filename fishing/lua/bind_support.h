#pragma once
// Pieces the fishing bindings share. Classes with reference semantics (tracks, controllers, records,
// containers) travel as shared handles: every userdata of one refers to the same object, a null handle
// is nil both ways, and `==` compares the objects. Include this header before any other binding use of
// those types in a source file.
#include "fishing/common/id_table.h"
#include "platform/lua/bindings.h"
#include "platform/lua/live.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace FishingGame {
class VectorTrackInfo;
class FG_TrackControler;
class FG_Bump;
class FG_CollisionContain;
class FishInLineupDef;
class LineupInfoDef;
class VectorLineupInfo;
class FishInSwatchDef;
class VectorSwatchInfo;
class ScriptFrameDef;
class ScriptInfo;
class TransformData;
class RenderInfo;

// Reference classes that cross as shared handles.
template <class T>
inline constexpr bool kScriptRef = std::is_same_v<T, VectorTrackInfo> || std::is_same_v<T, FG_TrackControler> ||
                                   std::is_same_v<T, FG_Bump> || std::is_same_v<T, FG_CollisionContain> ||
                                   std::is_same_v<T, FishInLineupDef> || std::is_same_v<T, LineupInfoDef> ||
                                   std::is_same_v<T, VectorLineupInfo> || std::is_same_v<T, FishInSwatchDef> ||
                                   std::is_same_v<T, VectorSwatchInfo> || std::is_same_v<T, ScriptFrameDef> ||
                                   std::is_same_v<T, ScriptInfo> || std::is_same_v<T, TransformData> || std::is_same_v<T, RenderInfo>;

// The object of a handle a member was called on; a nil handle is an error naming the class.
template <class T>
T& Self(const std::shared_ptr<T>& p)
{
    if (!p) throw std::invalid_argument("the object is nil");
    return *p;
}

} // namespace FishingGame

namespace lua {

template <class T>
    requires FishingGame::kScriptRef<T>
struct IsValueClass<std::shared_ptr<T>> : std::false_type {};

template <class T>
    requires FishingGame::kScriptRef<T>
struct Stack<std::shared_ptr<T>, void> {
    using P = std::shared_ptr<T>;
    static bool is(lua_State* L, int i) { return lua_isnil(L, i) || (ClassTag<P>::info && ToValue(L, i, ClassTag<P>::info)); }
    static P get(lua_State* L, int i)
    {
        if (lua_isnil(L, i)) return nullptr;
        void* v = ToValue(L, i, RequireClass<P>(L));
        if (!v) RaiseError(L, "expected a " + ClassTag<P>::info->fullName);
        return *static_cast<P*>(v);
    }
    static void push(lua_State* L, const P& v)
    {
        if (!v) lua_pushnil(L);
        else PushValue(L, RequireClass<P>(L), &v);
    }
};

template <>
struct IsValueClass<std::map<std::string, bool>> : std::false_type {};
template <>
struct Stack<std::map<std::string, bool>> {
    static void push(lua_State* L, const std::map<std::string, bool>& m)
    {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            lua_pushboolean(L, v);
            lua_setfield(L, -2, k.c_str());
        }
    }
};

} // namespace lua

namespace FishingGame::Binding {

// A shared-handle class: constructed by calling it, compared by object.
template <class T>
lua::Class<std::shared_ptr<T>> RefClass(const std::string& fullName)
{
    using P = std::shared_ptr<T>;
    lua::Class<P> c(fullName);
    c.Factory([] { return std::make_shared<T>(); });
    c.Meta("__eq", [](const P& a, const P& b) { return a == b; });
    return c;
}

// A live id table: Count, ContainsKey, TryGetValue (found, value), Get, Set (add or replace), Add,
// Remove, Clear, Keys (a list of the ids in order), `t[id]` (nil when absent) and `#t`.
template <class V>
void BindIdTable(const std::string& fullName)
{
    using M = IdTable<V>;
    lua::Class<M>(fullName)
        .Factory([] { return M(); })
        .Property("Count", &M::Count)
        .Method("ContainsKey", &M::ContainsKey)
        .Method("TryGetValue", &M::TryGetValue)
        .Method("Get", &M::Get)
        .Method("Set", &M::Set)
        .Method("Add", &M::Add)
        .Method("Remove", &M::Remove)
        .Method("Clear", &M::Clear)
        .Method("Keys", [](const M& m) {
            lua::List<int> ids;
            ids.items() = m.Keys();
            return ids;
        })
        .Meta("__len", [](const M& m, const M&) { return m.Count(); })
        .Meta("__eq", [](const M& a, const M& b) { return a.SameAs(b); })
        .Indexer([](const M& m, int id) { return std::get<1>(m.TryGetValue(id)); }, [](M& m, int id, V v) { m.Set(id, std::move(v)); });
}

} // namespace FishingGame::Binding

namespace FishingGame::Binding {

// Getter and setter of a field of a shared-handle class.
template <class T, class V>
auto Get(V T::*field)
{
    return [field](const std::shared_ptr<T>& p) -> V { return Self(p).*field; };
}
template <class T, class V>
auto Set(V T::*field)
{
    return [field](const std::shared_ptr<T>& p, V v) { Self(p).*field = std::move(v); };
}
template <class T, class V>
void Field(lua::Class<std::shared_ptr<T>>& c, const std::string& name, V T::*field)
{
    c.Property(name, Get(field), Set(field));
}

void BindTracks();
void BindCollision();
void BindRoutes();
void BindLook();
void BindShowcase();

} // namespace FishingGame::Binding
