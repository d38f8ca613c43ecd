#pragma once
// Exposing C++ classes to Lua under the global table `CS`, by namespace path:
//
//   lua::Class<Common::Util::ULog>("Common.Util.ULog")
//       .Static("Log", static_cast<void (*)(int, std::string)>(&ULog::Log))
//       .StaticField("m_bWritLog", &ULog::m_bWritLog)
//       .ReadOnlyStaticField("_NOTE", &ULog::_NOTE);
//   lua::Class<engine::Transform>("Engine.Transform").Base<engine::Component>()
//       .Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
//       .Method("SetParent", &Transform::SetParent);
//
// Scene objects and components travel as one userdata per live object (the same userdata every time),
// which reads as destroyed once the object is gone. Other class types are value types: every push is a
// new userdata holding a copy. Enums travel as integers. Several functions under one name are overloads,
// chosen by argument count and then by the Lua types of the arguments, in the order they were added; a
// Lua number goes to a number overload before a string one (a string parameter takes a number only when
// no overload takes it as it is). A function returning std::tuple gives several results (the way to
// express out parameters); a last parameter lua::Rest<T> takes the remaining arguments.
//
// Parameter rules: a character parameter (char, char16_t, char32_t) takes a one-character string or a
// character code; a byte array (lua::Bytes) takes a string and refuses nil (std::optional<Bytes> takes
// nil); an object passed by reference refuses nil.
#include "platform/engine/object.h"
#include "platform/lua/refs.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace lua {

// ---------------- registry of classes ----------------

// Lua-facing types of a callable's parameters and results, for messages and the scripting reference.
struct Signature {
    std::vector<std::string> params;  // self included for instance members
    std::vector<std::string> results; // empty: none
    bool variadic = false;            // the last parameter repeats ("..." after it)
};

struct Callable {
    int arity = 0;         // Lua arguments, self included for instance members (the minimum when variadic)
    bool variadic = false; // takes any number of further arguments
    bool self = false;     // the first argument is the instance
    std::function<bool(lua_State*, int first)> accepts;
    // The same test without Lua's number-to-string coercion; empty when there is no difference.
    std::function<bool(lua_State*, int first)> exact;
    std::function<int(lua_State*, int first)> invoke; // returns the number of results pushed
    Signature (*signature)() = nullptr;               // null: unknown (shown as "...")
    bool fits(int n) const { return variadic ? n >= arity : n == arity; }
};

struct Overloads {
    std::vector<Callable> list;
};

struct PropertyInfo {
    std::optional<Callable> get; // takes self (instance) or nothing (static)
    std::optional<Callable> set; // takes self and the value, or the value
};

struct ClassInfo {
    std::string fullName; // "Common.Util.ULog"
    std::string name;     // "ULog"
    const ClassInfo* parent = nullptr;
    bool isObject = false; // a engine::Object: travels by identity
    bool isEnum = false;
    std::type_index type = typeid(void);
    // Object classes: the object as this class, or null.
    void* (*cast)(engine::Object*) = nullptr;
    // Value classes: size and copy/destroy of the held value.
    size_t size = 0;
    void (*copyConstruct)(void* dst, const void* src) = nullptr;
    void (*destroy)(void* p) = nullptr;

    std::map<std::string, Overloads, std::less<>> methods;
    std::map<std::string, Overloads, std::less<>> statics;
    std::map<std::string, PropertyInfo, std::less<>> properties;
    std::map<std::string, PropertyInfo, std::less<>> staticProperties;
    std::map<std::string, Overloads, std::less<>> metas; // "__add", "__eq", ...
    Overloads constructors;
    std::vector<std::pair<std::string, int64_t>> enumValues;
    // Indexing by a non-string key (`list[0]`, `map[key]`): takes self and the key; the setter also the value.
    std::optional<Callable> indexGet;
    std::optional<Callable> indexSet;

    int depth() const { return parent ? parent->depth() + 1 : 0; }
};

class Bindings {
public:
    // Every registered class, in registration order (a class's base registers before it).
    static const std::vector<ClassInfo*>& Classes();
    static ClassInfo& Add(std::string fullName, std::type_index type);
    static const ClassInfo* Find(std::type_index type);
    static const ClassInfo* FindByName(std::string_view fullName);
    // The registered class that fits the object best (its own class, or the nearest registered base).
    static const ClassInfo* ClassOfObject(const engine::Object* object);
    // Builds `CS` in the given state (Env::Open does this).
    static void Install(lua_State* L);
};

template <class T>
struct ClassTag {
    static inline ClassInfo* info = nullptr;
};

// ---------------- userdata of objects and values ----------------

void PushObject(lua_State* L, engine::Object* object);
// The object of the userdata at `index` (null for nil, a destroyed object or anything else).
engine::Object* ToObject(lua_State* L, int index);
// Whether the value at `index` is an object userdata (alive or destroyed) or nil.
bool IsObjectOrNil(lua_State* L, int index);
// Pushes a new userdata holding a copy of `value`, of the registered value class `cls`.
void PushValue(lua_State* L, const ClassInfo* cls, const void* value);
// The value held by the userdata at `index` when it is of class `cls` (or derived), else null.
void* ToValue(lua_State* L, int index, const ClassInfo* cls);

[[noreturn]] void RaiseError(lua_State* L, const std::string& message);

// How a call of `c` reads, under the name a script writes ("Ns.Class.F(integer, string) -> boolean"; the
// self of an instance member is left out).
std::string DescribeCall(const std::string& name, const Callable& c);

// A Lua byte string: byte arrays cross as strings of the exact length.
using Bytes = std::vector<uint8_t>;

// ---------------- conversions ----------------

template <class T, class = void>
struct Stack;

template <>
struct Stack<bool> {
    static bool is(lua_State* L, int i) { return lua_isboolean(L, i); }
    static bool get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
    static void push(lua_State* L, bool v) { lua_pushboolean(L, v); }
};

// The character types: text characters, not numbers (uint8_t and int8_t stay numbers).
template <class T>
inline constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, char8_t> ||
                                     std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <class T>
struct Stack<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsCharacter<T>>> {
    static bool is(lua_State* L, int i)
    {
        if (lua_isinteger(L, i)) return true;
        if (lua_type(L, i) != LUA_TNUMBER) return false;
        // A float counts when it holds a whole number in range (2.0, not 2.5).
        const lua_Number d = lua_tonumber(L, i);
        lua_Integer n;
        return lua_numbertointeger(d, &n) && static_cast<lua_Number>(n) == d;
    }
    static T get(lua_State* L, int i)
    {
        int ok = 0;
        lua_Integer v = lua_tointegerx(L, i, &ok);
        if (!ok) v = static_cast<lua_Integer>(lua_tonumber(L, i));
        return static_cast<T>(v);
    }
    static void push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool is(lua_State* L, int i) { return Stack<int64_t>::is(L, i); }
    static T get(lua_State* L, int i) { return static_cast<T>(Stack<int64_t>::get(L, i)); }
    static void push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T get(lua_State* L, int i) { return static_cast<T>(lua_tonumber(L, i)); }
    static void push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

// The code of a character argument: a string of exactly one UTF-8 character, or an integer code, at most
// `max`. False for anything else (two characters, an empty string, a negative or too large code).
bool ReadCharacter(lua_State* L, int i, char32_t max, char32_t& out);

template <class T>
struct Stack<T, std::enable_if_t<kIsCharacter<T>>> {
    static constexpr char32_t kMax = sizeof(T) == 1 ? 0x7F : sizeof(T) == 2 ? 0xFFFF : 0x10FFFF;
    static bool is(lua_State* L, int i)
    {
        char32_t c = 0;
        return ReadCharacter(L, i, kMax, c);
    }
    static T get(lua_State* L, int i)
    {
        char32_t c = 0;
        ReadCharacter(L, i, kMax, c);
        return static_cast<T>(c);
    }
    // Characters given to scripts are their codes.
    static void push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
    static std::string name() { return "character"; }
};

template <>
struct Stack<std::string> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER; }
    // Without Lua's number-to-string coercion: an overload taking a number is preferred for a number.
    static bool exact(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static std::string get(lua_State* L, int i)
    {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return s ? std::string(s, n) : std::string();
    }
    static void push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Stack<std::string_view> {
    static void push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Stack<const char*> {
    static void push(lua_State* L, const char* v)
    {
        if (v) lua_pushstring(L, v);
        else lua_pushnil(L);
    }
};

// A byte array is a string; nil is refused (a missing array is an argument error), std::optional<Bytes>
// takes it.
template <>
struct Stack<Bytes> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static std::string name() { return "bytes"; }
    static Bytes get(lua_State* L, int i)
    {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return s ? Bytes(reinterpret_cast<const uint8_t*>(s), reinterpret_cast<const uint8_t*>(s) + n) : Bytes();
    }
    static void push(lua_State* L, const Bytes& v) { lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size()); }
};

template <class T>
struct Stack<std::optional<T>> {
    static bool is(lua_State* L, int i) { return lua_isnil(L, i) || Stack<T>::is(L, i); }
    static bool exact(lua_State* L, int i)
        requires requires { Stack<T>::exact(L, i); }
    {
        return lua_isnil(L, i) || Stack<T>::exact(L, i);
    }
    static std::optional<T> get(lua_State* L, int i)
    {
        if (lua_isnil(L, i)) return std::nullopt;
        return Stack<T>::get(L, i);
    }
    static void push(lua_State* L, const std::optional<T>& v)
    {
        if (v) Stack<T>::push(L, *v);
        else lua_pushnil(L);
    }
};

template <>
struct Stack<TableRef> {
    static bool is(lua_State* L, int i) { return lua_istable(L, i) || lua_isnil(L, i); }
    static std::string name() { return "table|nil"; }
    static TableRef get(lua_State* L, int i) { return lua_istable(L, i) ? TableRef::FromStack(L, i) : TableRef(); }
    static void push(lua_State* L, const TableRef& v)
    {
        if (!v.Push()) lua_pushnil(L);
    }
};

template <>
struct Stack<FunctionRef> {
    static bool is(lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnil(L, i); }
    static std::string name() { return "function|nil"; }
    static FunctionRef get(lua_State* L, int i) { return lua_isfunction(L, i) ? FunctionRef::FromStack(L, i) : FunctionRef(); }
    static void push(lua_State* L, const FunctionRef& v)
    {
        if (!v.Push()) lua_pushnil(L);
    }
};

// Scene objects, components and other engine objects: by identity.
template <class T>
struct Stack<T*, std::enable_if_t<std::is_base_of_v<engine::Object, T>>> {
    static bool is(lua_State* L, int i)
    {
        if (!IsObjectOrNil(L, i)) return false;
        engine::Object* o = ToObject(L, i);
        return !o || dynamic_cast<T*>(o) != nullptr;
    }
    static T* get(lua_State* L, int i) { return dynamic_cast<T*>(ToObject(L, i)); }
    static void push(lua_State* L, T* v) { PushObject(L, v); }
};

template <class T>
const ClassInfo* RequireClass(lua_State* L)
{
    const ClassInfo* cls = ClassTag<T>::info;
    if (!cls) RaiseError(L, std::string("a value of an unbound type crossed to Lua: ") + typeid(T).name());
    return cls;
}

// Every other class type is a value type, which must be registered with lua::Class.
template <class T>
struct IsValueClass : std::bool_constant<std::is_class_v<T> && !std::is_base_of_v<engine::Object, T>> {};
template <class T>
struct IsValueClass<std::vector<T>> : std::false_type {};
template <class T>
struct IsValueClass<std::optional<T>> : std::false_type {};
template <class F>
struct IsValueClass<std::function<F>> : std::false_type {};
template <>
struct IsValueClass<std::string> : std::false_type {};
template <>
struct IsValueClass<std::string_view> : std::false_type {};
template <>
struct IsValueClass<TableRef> : std::false_type {};
template <>
struct IsValueClass<FunctionRef> : std::false_type {};

// The remaining arguments of a call, each a T: the last parameter of a function taking any number of them
// (`FormatStr(format, ...)`).
template <class T>
struct Rest {
    std::vector<T> values;
};
template <class T>
struct IsValueClass<Rest<T>> : std::false_type {};

template <class T>
struct Stack<T, std::enable_if_t<IsValueClass<T>::value>> {
    static bool is(lua_State* L, int i) { return ClassTag<T>::info && ToValue(L, i, ClassTag<T>::info) != nullptr; }
    static T get(lua_State* L, int i)
    {
        void* p = ToValue(L, i, RequireClass<T>(L));
        if (!p) RaiseError(L, "expected a " + ClassTag<T>::info->fullName);
        return *static_cast<T*>(p);
    }
    static void push(lua_State* L, const T& v) { PushValue(L, RequireClass<T>(L), &v); }
};

template <class T>
struct Stack<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static bool is(lua_State* L, int i) { return lua_istable(L, i); }
    static std::vector<T> get(lua_State* L, int i)
    {
        std::vector<T> out;
        const lua_Integer n = luaL_len(L, i);
        const int abs = lua_absindex(L, i);
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_geti(L, abs, k);
            if (!Stack<T>::is(L, -1)) RaiseError(L, "a list element has the wrong type");
            out.push_back(Stack<T>::get(L, -1));
            lua_pop(L, 1);
        }
        return out;
    }
    static void push(lua_State* L, const std::vector<T>& v)
    {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        for (size_t k = 0; k < v.size(); ++k) {
            Stack<T>::push(L, v[k]);
            lua_seti(L, -2, static_cast<lua_Integer>(k + 1));
        }
    }
};

// A script function as a C++ callable (a delegate). Calling it after the environment closed does nothing.
// Results: an integer result takes a number (truncated), anything else gives 0; a bool result is the
// truth of the value; a text result takes a string, anything else gives the empty text.
void LogInertCall();
template <class R>
R ResultOf(lua_State* L, int index)
{
    if constexpr (std::is_same_v<R, bool>) return lua_toboolean(L, index) != 0;
    else if constexpr (std::is_integral_v<R>) return lua_type(L, index) == LUA_TNUMBER ? Stack<R>::get(L, index) : R{};
    else if constexpr (std::is_floating_point_v<R>) return lua_type(L, index) == LUA_TNUMBER ? Stack<R>::get(L, index) : R{};
    else if constexpr (std::is_same_v<R, std::string>) return lua_type(L, index) == LUA_TSTRING ? Stack<R>::get(L, index) : R{};
    else return Stack<R>::is(L, index) ? Stack<R>::get(L, index) : R{};
}
bool CallProtected(lua_State* L, int nargs, int nresults);

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    static bool is(lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnil(L, i); }
    static std::string name() { return "function|nil"; }
    static std::function<R(A...)> get(lua_State* L, int i)
    {
        if (!lua_isfunction(L, i)) return {};
        FunctionRef fn = FunctionRef::FromStack(L, i);
        return [fn](A... args) -> R {
            lua_State* S = fn.Push();
            if (!S) {
                LogInertCall();
                if constexpr (!std::is_void_v<R>) return R{};
                else return;
            }
            (Stack<std::decay_t<A>>::push(S, args), ...);
            const bool ok = CallProtected(S, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
            if constexpr (std::is_void_v<R>) {
                (void)ok;
            } else {
                if (!ok) return R{};
                R r = ResultOf<R>(S, -1);
                lua_pop(S, 1);
                return r;
            }
        };
    }
};

template <class T>
struct Stack<Rest<T>> {
    static bool is(lua_State* L, int i)
    {
        for (int k = i, top = lua_gettop(L); k <= top; ++k)
            if (!Stack<T>::is(L, k)) return false;
        return true;
    }
    static bool exact(lua_State* L, int i)
        requires requires { Stack<T>::exact(L, i); }
    {
        for (int k = i, top = lua_gettop(L); k <= top; ++k)
            if (!Stack<T>::exact(L, k)) return false;
        return true;
    }
    static Rest<T> get(lua_State* L, int i)
    {
        Rest<T> r;
        for (int k = i, top = lua_gettop(L); k <= top; ++k) r.values.push_back(Stack<T>::get(L, k));
        return r;
    }
};

// ---------------- names of Lua-facing types ----------------

// The full name of the class registered for `type`, or `fallback`.
std::string RegisteredName(std::type_index type, const char* fallback);

namespace detail {
template <class T>
struct TypeTraits {
    static constexpr bool optional = false, vector = false, rest = false, tuple = false;
};
template <class T>
struct TypeTraits<std::optional<T>> : TypeTraits<void> {
    static constexpr bool optional = true;
    using Inner = T;
};
template <class T, class A>
struct TypeTraits<std::vector<T, A>> : TypeTraits<void> {
    static constexpr bool vector = true;
    using Inner = T;
};
template <class T>
struct TypeTraits<Rest<T>> : TypeTraits<void> {
    static constexpr bool rest = true;
    using Inner = T;
};
template <class... T>
struct TypeTraits<std::tuple<T...>> : TypeTraits<void> {
    static constexpr bool tuple = true;
};
} // namespace detail

// How a type reads in messages and the scripting reference ("integer", "string", "Engine.Transform|nil").
// A conversion of its own can name its type with `static std::string name()`.
template <class T>
std::string TypeName()
{
    using D = std::remove_cvref_t<T>;
    using Tr = detail::TypeTraits<D>;
    if constexpr (requires { Stack<D>::name(); }) return Stack<D>::name();
    else if constexpr (std::is_void_v<D>) return "nil";
    else if constexpr (std::is_same_v<D, bool>) return "boolean";
    else if constexpr (std::is_enum_v<D>) return RegisteredName(typeid(D), "integer");
    else if constexpr (std::is_integral_v<D>) return "integer";
    else if constexpr (std::is_floating_point_v<D>) return "number";
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                       std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return "string";
    else if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_cv_t<std::remove_pointer_t<D>>;
        if constexpr (std::is_base_of_v<engine::Object, P>) return RegisteredName(typeid(P), "Engine.Object") + "|nil";
        else return "value";
    } else if constexpr (Tr::optional) return TypeName<typename Tr::Inner>() + "|nil";
    else if constexpr (Tr::vector) return "{" + TypeName<typename Tr::Inner>() + "}";
    else if constexpr (Tr::rest) return TypeName<typename Tr::Inner>();
    else if constexpr (std::is_class_v<D>) return RegisteredName(typeid(D), "value");
    else return "value";
}

// ---------------- wrapping C++ callables ----------------

namespace detail {

template <class T>
using Arg = std::remove_cvref_t<T>;

// Whether the conversion of D takes values it would not without coercion (a number as a string).
template <class D>
inline constexpr bool kCoerces = requires(lua_State* L) { Stack<D>::exact(L, 1); };

template <class T>
struct ArgConv {
    using D = Arg<T>;
    static constexpr bool coerces = kCoerces<D>;
    static bool is(lua_State* L, int i) { return Stack<D>::is(L, i); }
    static bool exact(lua_State* L, int i)
    {
        if constexpr (coerces) return Stack<D>::exact(L, i);
        else return is(L, i);
    }
    static decltype(auto) get(lua_State* L, int i) { return Stack<D>::get(L, i); }
    static std::string name() { return TypeName<D>(); }
};
// An object passed by reference must not be nil.
template <class T>
struct ArgConv<T&> {
    static constexpr bool isObjectRef = std::is_base_of_v<engine::Object, std::remove_cv_t<T>>;
    static constexpr bool coerces = !isObjectRef && kCoerces<Arg<T>>;
    static bool is(lua_State* L, int i)
    {
        if constexpr (isObjectRef) return Stack<std::remove_cv_t<T>*>::is(L, i) && !lua_isnil(L, i);
        else return Stack<Arg<T>>::is(L, i);
    }
    static bool exact(lua_State* L, int i)
    {
        if constexpr (coerces) return Stack<Arg<T>>::exact(L, i);
        else return is(L, i);
    }
    static std::string name()
    {
        if constexpr (isObjectRef) return RegisteredName(typeid(std::remove_cv_t<T>), "Engine.Object");
        else return TypeName<Arg<T>>();
    }
    static decltype(auto) get(lua_State* L, int i)
    {
        if constexpr (isObjectRef) {
            auto* p = Stack<std::remove_cv_t<T>*>::get(L, i);
            if (!p) RaiseError(L, "the object has been destroyed");
            return static_cast<T&>(*p);
        } else {
            return Stack<Arg<T>>::get(L, i);
        }
    }
};
// string_view and const char* parameters read Lua strings.
template <>
struct ArgConv<std::string_view> : ArgConv<std::string> {};
template <>
struct ArgConv<const char*> {
    static constexpr bool coerces = false;
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_isnil(L, i); }
    static bool exact(lua_State* L, int i) { return is(L, i); }
    static const char* get(lua_State* L, int i) { return lua_tostring(L, i); }
    static std::string name() { return "string|nil"; }
};

template <class R>
int pushResult(lua_State* L, R&& r)
{
    using D = std::remove_cvref_t<R>;
    if constexpr (requires { std::tuple_size<D>::value; }) {
        int n = 0;
        std::apply([L, &n](auto&&... v) { ((n += pushResult(L, v)), ...); }, std::forward<R>(r));
        return n;
    } else if constexpr (std::is_pointer_v<D> && !std::is_same_v<D, const char*>) {
        Stack<std::remove_cv_t<std::remove_pointer_t<D>>*>::push(L, const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(r));
        return 1;
    } else {
        Stack<D>::push(L, r);
        return 1;
    }
}

template <class... A, size_t... I>
bool acceptsAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>)
{
    return (ArgConv<A>::is(L, first + static_cast<int>(I)) && ...);
}
template <class... A, size_t... I>
bool acceptsAllExactly([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>)
{
    return (ArgConv<A>::exact(L, first + static_cast<int>(I)) && ...);
}

template <class R>
std::vector<std::string> resultNames()
{
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<D>) return {};
    else if constexpr (TypeTraits<D>::tuple)
        return []<class... T>(std::type_identity<std::tuple<T...>>) {
            std::vector<std::string> out;
            (out.push_back(TypeName<T>()), ...);
            return out;
        }(std::type_identity<D>{});
    else if constexpr (std::is_pointer_v<D> && !std::is_same_v<D, const char*>) {
        using P = std::remove_cv_t<std::remove_pointer_t<D>>;
        if constexpr (std::is_base_of_v<engine::Object, P>) return {RegisteredName(typeid(P), "Engine.Object")};
        else return {"value"};
    } else return {TypeName<D>()};
}

template <class R, class... A>
Signature signatureOf()
{
    Signature s;
    (s.params.push_back(ArgConv<A>::name()), ...);
    s.results = resultNames<R>();
    if constexpr (sizeof...(A) > 0)
        s.variadic = TypeTraits<Arg<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>>::rest;
    return s;
}

template <class F, class R, class... A, size_t... I>
int callWith(lua_State* L, int first, F& f, std::index_sequence<I...>)
{
    try {
        if constexpr (std::is_void_v<R>) {
            f(ArgConv<A>::get(L, first + static_cast<int>(I))...);
            return 0;
        } else {
            return pushResult(L, f(ArgConv<A>::get(L, first + static_cast<int>(I))...));
        }
    } catch (const std::exception& e) {
        RaiseError(L, e.what());
    }
}

template <class F, class R, class... A>
Callable makeCallable(F f)
{
    Callable c;
    c.arity = static_cast<int>(sizeof...(A));
    if constexpr (sizeof...(A) > 0) {
        if constexpr (TypeTraits<Arg<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>>::rest) {
            c.variadic = true;
            --c.arity;
        }
    }
    c.accepts = [](lua_State* L, int first) { return acceptsAll<A...>(L, first, std::index_sequence_for<A...>{}); };
    if constexpr ((ArgConv<A>::coerces || ...))
        c.exact = [](lua_State* L, int first) { return acceptsAllExactly<A...>(L, first, std::index_sequence_for<A...>{}); };
    c.signature = &signatureOf<R, A...>;
    c.invoke = [f](lua_State* L, int first) mutable {
        return callWith<F, R, A...>(L, first, f, std::index_sequence_for<A...>{});
    };
    return c;
}

// Signatures of plain functions and lambdas.
template <class F>
struct Sig : Sig<decltype(&F::operator())> {};
template <class R, class... A>
struct Sig<R (*)(A...)> {
    template <class F>
    static Callable make(F f) { return makeCallable<F, R, A...>(std::move(f)); }
};
template <class R, class C, class... A>
struct Sig<R (C::*)(A...) const> : Sig<R (*)(A...)> {};
template <class R, class C, class... A>
struct Sig<R (C::*)(A...)> : Sig<R (*)(A...)> {};

template <class F>
Callable wrapFunction(F f)
{
    if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>) return Sig<F>::make(f);
    else return Sig<F>::make(std::move(f));
}

// Member functions: self first.
template <class T, class R, class C, class... A>
Callable wrapMember(R (C::*m)(A...))
{
    auto f = [m](T& self, A... a) -> R { return (self.*m)(std::forward<A>(a)...); };
    return makeCallable<decltype(f), R, T&, A...>(f);
}
template <class T, class R, class C, class... A>
Callable wrapMember(R (C::*m)(A...) const)
{
    auto f = [m](T& self, A... a) -> R { return (self.*m)(std::forward<A>(a)...); };
    return makeCallable<decltype(f), R, T&, A...>(f);
}

} // namespace detail

template <class T>
class Class {
public:
    explicit Class(std::string fullName)
        : m_info(Bindings::Add(std::move(fullName), typeid(T)))
    {
        ClassTag<T>::info = &m_info;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            m_info.isObject = true;
            m_info.cast = [](engine::Object* o) -> void* { return dynamic_cast<T*>(o); };
        } else {
            m_info.size = sizeof(T);
            m_info.copyConstruct = [](void* dst, const void* src) { new (dst) T(*static_cast<const T*>(src)); };
            m_info.destroy = [](void* p) { static_cast<T*>(p)->~T(); };
        }
    }

    template <class P>
    Class& Base()
    {
        m_info.parent = ClassTag<P>::info;
        if (!m_info.parent) throw std::logic_error("lua::Class: register the base before " + m_info.fullName);
        return *this;
    }

    // An instance method: a member function, or a callable whose first parameter is T& (self).
    template <class F>
    Class& Method(const std::string& name, F f)
    {
        m_info.methods[name].list.push_back(member(std::move(f)));
        return *this;
    }
    // A static function: a plain function or a callable.
    template <class F>
    Class& Static(const std::string& name, F f)
    {
        m_info.statics[name].list.push_back(detail::wrapFunction(std::move(f)));
        return *this;
    }
    template <class... A>
    Class& Constructor()
    {
        m_info.constructors.list.push_back(detail::wrapFunction([](A... a) { return T(std::forward<A>(a)...); }));
        return *this;
    }
    // A constructor made by a function (returning T, or T* for objects).
    template <class F>
    Class& Factory(F f)
    {
        m_info.constructors.list.push_back(detail::wrapFunction(std::move(f)));
        return *this;
    }
    // Indexing by a key that is not a member name: get(T&, K) and set(T&, K, V).
    template <class G, class S>
    Class& Indexer(G get, S set)
    {
        m_info.indexGet = member(std::move(get));
        m_info.indexSet = member(std::move(set));
        return *this;
    }
    // A metamethod such as "__add", "__eq", "__tostring", "__unm".
    template <class F>
    Class& Meta(const std::string& name, F f)
    {
        m_info.metas[name].list.push_back(detail::wrapFunction(std::move(f)));
        return *this;
    }

    template <class V>
    Class& Field(const std::string& name, V T::*field)
    {
        auto& p = m_info.properties[name];
        p.get = member([field](T& self) -> V { return self.*field; });
        p.set = member([field](T& self, V v) { self.*field = std::move(v); });
        return *this;
    }
    template <class V>
    Class& ReadOnlyField(const std::string& name, V T::*field)
    {
        m_info.properties[name].get = member([field](T& self) -> V { return self.*field; });
        return *this;
    }
    template <class V>
    Class& StaticField(const std::string& name, V* field)
    {
        auto& p = m_info.staticProperties[name];
        p.get = detail::wrapFunction([field]() -> V { return *field; });
        p.set = detail::wrapFunction([field](V v) { *field = std::move(v); });
        return *this;
    }
    template <class V>
    Class& ReadOnlyStaticField(const std::string& name, const V* field)
    {
        m_info.staticProperties[name].get = detail::wrapFunction([field]() -> V { return *field; });
        return *this;
    }
    template <class V>
    Class& Constant(const std::string& name, V value)
    {
        m_info.staticProperties[name].get = detail::wrapFunction([value]() -> V { return value; });
        return *this;
    }

    // A property: a getter (member function or callable taking T&) and, unless read-only, a setter.
    template <class G>
    Class& Property(const std::string& name, G get)
    {
        m_info.properties[name].get = member(std::move(get));
        return *this;
    }
    template <class G, class S>
    Class& Property(const std::string& name, G get, S set)
    {
        auto& p = m_info.properties[name];
        p.get = member(std::move(get));
        p.set = member(std::move(set));
        return *this;
    }
    template <class G>
    Class& StaticProperty(const std::string& name, G get)
    {
        m_info.staticProperties[name].get = detail::wrapFunction(std::move(get));
        return *this;
    }
    template <class G, class S>
    Class& StaticProperty(const std::string& name, G get, S set)
    {
        auto& p = m_info.staticProperties[name];
        p.get = detail::wrapFunction(std::move(get));
        p.set = detail::wrapFunction(std::move(set));
        return *this;
    }

private:
    template <class F>
    static Callable member(F f)
    {
        Callable c;
        if constexpr (std::is_member_function_pointer_v<F>) c = detail::wrapMember<T>(f);
        else c = detail::wrapFunction(std::move(f));
        c.self = true;
        return c;
    }
    ClassInfo& m_info;
};

// An enum: its named values, readable as CS.<path>.<name>; enums cross as integers.
template <class E>
class Enum {
public:
    Enum(std::string fullName, std::initializer_list<std::pair<const char*, E>> values)
    {
        static_assert(std::is_enum_v<E>);
        ClassInfo& info = Bindings::Add(std::move(fullName), typeid(E));
        info.isEnum = true;
        info.enumValues.clear();
        for (auto& [n, v] : values) info.enumValues.emplace_back(n, static_cast<int64_t>(v));
    }
};

namespace detail {
// A value class taken by non-const reference (the self of its members): the userdata's own storage, so
// setters change the value in place.
template <class T>
    requires(IsValueClass<T>::value && !std::is_const_v<T>)
struct ArgConv<T&> {
    static constexpr bool coerces = false;
    static bool is(lua_State* L, int i) { return ClassTag<T>::info && ToValue(L, i, ClassTag<T>::info); }
    static bool exact(lua_State* L, int i) { return is(L, i); }
    static std::string name() { return TypeName<T>(); }
    static T& get(lua_State* L, int i)
    {
        void* p = ToValue(L, i, RequireClass<T>(L));
        if (!p) RaiseError(L, "expected a " + ClassTag<T>::info->fullName);
        return *static_cast<T*>(p);
    }
};
} // namespace detail

} // namespace lua
