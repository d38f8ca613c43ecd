/*
 * Turns class descriptions gathered in C++ into Lua tables, metatables and closures, and carries
 * objects and values across the border. Bindings::Add fills process-wide registries; Install then
 * builds `CS` and the instance metatables in one state, so a class has to be registered before
 * Install to be usable there. Closures hold raw pointers into the ClassInfo records, which
 * therefore must not move. A method call runs through its closure into dispatch, which picks an
 * overload and invokes it; bound objects and values go back through PushObject and PushValue.
 * Failures leave through RaiseError.
 */
#include "platform/lua/bindings.h"

#include "platform/engine/log.h"
#include "platform/lua/env.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace lua {
namespace {

// Registry keys (addresses used as light userdata).
char kClassKey;    // metatable field: the ClassInfo of the userdata
char kObjectsKey;  // registry: instance id -> userdata (weak values)

// Payload of an object userdata. It holds no class pointer, unlike ValueBox, so the class must be
// read from the metatable and isObject checked before a userdata is cast to either box.
struct ObjectBox {
    engine::Ref<engine::Object> ref;
};
// A 12-byte value gets a 28-byte userdata: the class pointer at 0 and the value at 16 to 27.
// PushValue, ToValue and valueGc must agree on this offset.
constexpr size_t kValueOffset = 16; // value storage after the class pointer, aligned for any value type
struct ValueBox {
    const ClassInfo* cls;
};

// Holds the records through unique_ptr so that each ClassInfo keeps its address when the vector
// grows; ordered(), byType(), parent links and Lua upvalues all point at them.
std::vector<std::unique_ptr<ClassInfo>>& owned()
{
    static std::vector<std::unique_ptr<ClassInfo>> v;
    return v;
}
std::vector<ClassInfo*>& ordered()
{
    static std::vector<ClassInfo*> v;
    return v;
}
std::unordered_map<std::type_index, ClassInfo*>& byType()
{
    static std::unordered_map<std::type_index, ClassInfo*> m;
    return m;
}
// ClassOfObject's answers by dynamic type, null answers included. Add clears it, because a newly
// registered class may be a closer match.
std::unordered_map<std::type_index, const ClassInfo*>& objectClassCache()
{
    static std::unordered_map<std::type_index, const ClassInfo*> m;
    return m;
}
// Instance metatables of the current environment, by class.
std::unordered_map<const ClassInfo*, int>& metatables()
{
    // The numbers are registry slots from luaL_ref, meaningful only in the state last given to
    // Install and in its coroutines, which share that registry.
    static std::unordered_map<const ClassInfo*, int> m;
    return m;
}

// Finds the class through the metatable with raw access, so no metamethod runs. Gives null for
// anything but a full userdata, and for one whose metatable lacks the key, since lua_touserdata
// turns the nil found there into null. The stack is left as it was.
const ClassInfo* boxClass(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgetp(L, -1, &kClassKey);
    auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return cls;
}

bool derivesFrom(const ClassInfo* cls, const ClassInfo* base)
{
    for (; cls; cls = cls->parent)
        if (cls == base) return true;
    return false;
}

// ---- calls ----

// "Ns.Class.Member" as a script writes a call: "Ns.Class:Member" for an instance member.
std::string callName(const std::string& name, const Callable& c)
{
    if (!c.self) return name;
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot) + ":" + name.substr(dot + 1);
}

// The member's name (for messages) is the closure's second upvalue, read only when a call fails.
[[noreturn]] void raiseNoOverload(lua_State* L, const Overloads& ov, int n)
{
    const std::string name = lua_tostring(L, lua_upvalueindex(2));
    std::string msg = "invalid arguments to " + name + " (" + std::to_string(n) + " given";
    // If some overload takes n arguments, the count was right and the types are blamed; otherwise
    // the message blames the count alone. n includes self for an instance member.
    bool arityFits = false;
    for (const Callable& c : ov.list) arityFits |= c.fits(n);
    msg += arityFits ? ", of the wrong types)" : ")";
    if (!ov.list.empty()) {
        msg += "; accepted:";
        for (const Callable& c : ov.list) msg += "\n  " + DescribeCall(callName(name, c), c);
    }
    RaiseError(L, msg);
}

// An overload that takes the arguments as they are wins; only then may a number stand for a string.
int dispatchFrom(lua_State* L, const Overloads& ov, int first)
{
    // For a constructor call the stack is class table, a, b: top 3 and first 2 give n = 2.
    const int n = lua_gettop(L) - first + 1;
    bool coercible = false;
    for (const Callable& c : ov.list) {
        if (!c.fits(n)) continue;
        // Given F(string) added before F(integer) and the argument 5, the string overload fails
        // its exact test and only sets coercible, then the integer one is invoked. Among overloads
        // that match as they are, the first added wins.
        if (c.exact) {
            if (c.exact(L, first)) return c.invoke(L, first);
            coercible = true;
        } else if (c.accepts(L, first)) {
            return c.invoke(L, first);
        }
    }
    // Second pass, for calls nothing took as they were: with F(string) alone, 5 now gets in as
    // "5". Overloads without an exact test already had their full test above, so they are not
    // tried again.
    if (coercible)
        for (const Callable& c : ov.list)
            if (c.exact && c.fits(n) && c.accepts(L, first)) return c.invoke(L, first);
    raiseNoOverload(L, ov, n);
}

int dispatch(lua_State* L)
{
    auto* ov = static_cast<const Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
    return dispatchFrom(L, *ov, 1);
}

// Constructors: the class table comes first and is dropped.
int construct(lua_State* L)
{
    auto* ov = static_cast<const Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (ov->list.empty()) RaiseError(L, std::string(lua_tostring(L, lua_upvalueindex(2))) + " has no constructor");
    // Lua passes the called table as argument 1 of __call, so the constructor's own arguments
    // start at 2.
    return dispatchFrom(L, *ov, 2);
}

// Upvalue 1 is a raw pointer to the Overloads inside a ClassInfo map, so that entry must not be
// erased while a state holds the closure. The list is read at each call, so overloads appended
// later take effect at once.
void pushDispatcher(lua_State* L, const Overloads* ov, const std::string& name, lua_CFunction fn = dispatch)
{
    lua_pushlightuserdata(L, const_cast<Overloads*>(ov));
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, fn, 2);
}

// The counterpart of dispatch for property getters and setters. With a single candidate there is
// nothing to prefer, so the exact test is not used and a string property accepts a number.
int callSingle(lua_State* L)
{
    auto* c = static_cast<const Callable*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int n = lua_gettop(L);
    if (!c->fits(n) || !c->accepts(L, 1)) {
        std::string msg = std::string("invalid value for ") + lua_tostring(L, lua_upvalueindex(2));
        // A setter takes (self,) value: name the value's type.
        if (c->signature) {
            const Signature s = c->signature();
            if (!s.params.empty()) msg += " (takes " + s.params.back() + ")";
        }
        RaiseError(L, msg);
    }
    return c->invoke(L, 1);
}

void pushSingle(lua_State* L, const Callable* c, const std::string& name)
{
    lua_pushlightuserdata(L, const_cast<Callable*>(c));
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, callSingle, 2);
}

// ---- instance metatables ----
// upvalues of __index: 1 methods, 2 getters, 3 class name, 4 class; of __newindex: 1 setters, 2 getters, 3 name, 4 class.

// The class's indexer (its own or a base's), from upvalue 4.
const Callable* indexerOf(lua_State* L, bool get)
{
    // Indexers are not flattened into the metatable as methods are, so each miss walks the parent
    // chain, nearest class first.
    for (auto* c = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(4))); c; c = c->parent) {
        const auto& ix = get ? c->indexGet : c->indexSet;
        if (ix) return &*ix;
    }
    return nullptr;
}

// The order of lookups sets the priority: methods, then getters, then the indexer, so a key that
// names a member never reaches the indexer. A method is returned as a function, while a getter is
// called with self and its result returned.
int instanceIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    lua_pop(L, 1);
    if (const Callable* ix = indexerOf(L, true)) {
        if (!ix->accepts(L, 1)) RaiseError(L, std::string("invalid index to ") + lua_tostring(L, lua_upvalueindex(3)));
        return ix->invoke(L, 1);
    }
    // Only a string key is quoted in the message: lua_tostring gives null for a table or boolean
    // key, and null must not be appended to a std::string.
    if (lua_type(L, 2) != LUA_TSTRING) RaiseError(L, std::string(lua_tostring(L, lua_upvalueindex(3))) + " has no such member");
    RaiseError(L, std::string(lua_tostring(L, lua_upvalueindex(3))) + " has no member named '" + lua_tostring(L, 2) + "'");
}

int instanceNewIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    lua_pop(L, 1);
    const std::string cls = lua_tostring(L, lua_upvalueindex(3));
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?";
    lua_pushvalue(L, 2);
    // A name with a getter but no setter is reported as read-only. This comes before the indexer,
    // so that assigning to such a property is not taken for storing under a key.
    const bool readable = lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL;
    lua_pop(L, 1);
    if (readable) RaiseError(L, cls + "." + key + " is read-only");
    if (const Callable* ix = indexerOf(L, false)) {
        if (!ix->accepts(L, 1)) RaiseError(L, "invalid index or value for " + cls);
        ix->invoke(L, 1);
        return 0;
    }
    RaiseError(L, cls + " has no member named '" + key + "'");
}

// Lua frees the userdata's memory but knows nothing of the Ref that PushObject placed in it, so
// the destructor is called by hand.
int objectGc(lua_State* L)
{
    static_cast<ObjectBox*>(lua_touserdata(L, 1))->~ObjectBox();
    return 0;
}

int valueGc(lua_State* L)
{
    auto* box = static_cast<ValueBox*>(lua_touserdata(L, 1));
    // The class comes from the box itself and is the one the value was copied as, so the matching
    // destructor runs even when scripts used the value as a base class.
    box->cls->destroy(reinterpret_cast<char*>(box) + kValueOffset);
    return 0;
}

int objectToString(lua_State* L)
{
    engine::Object* o = ToObject(L, 1);
    const auto* cls = boxClass(L, 1);
    // A live object named Door of class Transform prints as "Door (Transform)"; a destroyed one
    // prints as "null".
    if (!o) lua_pushstring(L, "null");
    else lua_pushfstring(L, "%s (%s)", o->name().c_str(), cls ? cls->name.c_str() : "Object");
    return 1;
}

int valueToString(lua_State* L)
{
    const auto* cls = boxClass(L, 1);
    lua_pushstring(L, cls ? cls->fullName.c_str() : "value");
    return 1;
}

int isNull(lua_State* L)
{
    lua_pushboolean(L, ToObject(L, 1) == nullptr);
    return 1;
}

// Builds one class's metatable and files its registry slot in metatables(), where the push
// functions look it up. Members of the bases are copied in, not linked, so a name added to a class
// later appears only after another Install.
void buildMetatable(lua_State* L, const ClassInfo* cls)
{
    lua_newtable(L); // metatable
    const int mt = lua_gettop(L);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_rawsetp(L, mt, &kClassKey);

    // Flattened members: a class sees its bases' members unless it has its own of that name.
    std::vector<const ClassInfo*> chain;
    // Root first: for C derived from B derived from A the chain is A, B, C, and later writes
    // replace earlier ones. A method of the same name thus hides all the base's overloads of it;
    // the two lists are not merged.
    for (const ClassInfo* c = cls; c; c = c->parent) chain.insert(chain.begin(), c);
    lua_newtable(L); // methods
    const int methods = lua_gettop(L);
    lua_newtable(L); // getters
    const int getters = lua_gettop(L);
    lua_newtable(L); // setters
    const int setters = lua_gettop(L);
    // Added before the registered members, so a class that binds its own IsNull replaces this one.
    if (cls->isObject) {
        lua_pushcfunction(L, isNull);
        lua_setfield(L, methods, "IsNull");
    }
    for (const ClassInfo* c : chain) {
        for (auto& [name, ov] : c->methods) {
            pushDispatcher(L, &ov, c->fullName + "." + name);
            lua_setfield(L, methods, name.c_str());
        }
        for (auto& [name, p] : c->properties) {
            if (p.get) {
                pushSingle(L, &*p.get, c->fullName + "." + name);
                lua_setfield(L, getters, name.c_str());
            }
            if (p.set) {
                pushSingle(L, &*p.set, c->fullName + "." + name);
                lua_setfield(L, setters, name.c_str());
            }
        }
        for (auto& [name, ov] : c->metas) {
            pushDispatcher(L, &ov, c->fullName + "." + name);
            lua_setfield(L, mt, name.c_str());
        }
    }
    // The handlers below are stored after the registered metas and so override any meta named
    // __index, __newindex, __gc or __name. __tostring is different: the default goes in only when
    // no class of the chain has one.
    lua_pushvalue(L, methods);
    lua_pushvalue(L, getters);
    lua_pushstring(L, cls->fullName.c_str());
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_pushcclosure(L, instanceIndex, 4);
    lua_setfield(L, mt, "__index");
    lua_pushvalue(L, setters);
    lua_pushvalue(L, getters);
    lua_pushstring(L, cls->fullName.c_str());
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_pushcclosure(L, instanceNewIndex, 4);
    lua_setfield(L, mt, "__newindex");
    // __gc must be in the metatable before it is set on a userdata, since Lua marks an object for
    // finalization at that moment.
    lua_pushcfunction(L, cls->isObject ? objectGc : valueGc);
    lua_setfield(L, mt, "__gc");
    bool ownToString = false;
    for (const ClassInfo* c = cls; c; c = c->parent) ownToString |= c->metas.count("__tostring") > 0;
    if (!ownToString) {
        lua_pushcfunction(L, cls->isObject ? objectToString : valueToString);
        lua_setfield(L, mt, "__tostring");
    }
    lua_pushstring(L, cls->fullName.c_str());
    lua_setfield(L, mt, "__name");
    // The three tables live on as upvalues of the closures. Popping them leaves the metatable on
    // top, where luaL_ref takes it.
    lua_pop(L, 3); // methods, getters, setters
    metatables()[cls] = luaL_ref(L, LUA_REGISTRYINDEX);
}

// ---- class tables ----
// upvalues: 1 getters, 2 setters, 3 name

int staticIndex(lua_State* L)
{
    // Lua gets here only for names absent from the class table. Static functions and enum values
    // are plain fields there, so what remains is static properties, whose getters take no
    // arguments.
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) {
        lua_call(L, 0, 1);
        return 1;
    }
    lua_pop(L, 1);
    RaiseError(L, std::string(lua_tostring(L, lua_upvalueindex(3))) + " has no static member named '" +
                      (lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?") + "'");
}

int staticNewIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) {
        lua_pushvalue(L, 3);
        lua_call(L, 1, 0);
        return 0;
    }
    lua_pop(L, 1);
    const std::string cls = lua_tostring(L, lua_upvalueindex(3));
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?";
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) RaiseError(L, cls + "." + key + " is read-only");
    RaiseError(L, cls + " has no static member named '" + key + "'");
}

// Leaves the table at CS.<path> on the stack, creating the namespaces on the way.
void pushNamespace(lua_State* L, const std::string& path)
{
    // For "Common.Util" the stack holds CS, then Common, then Util: each step pushes the child and
    // removes its parent, so exactly one table is left. An empty path leaves CS itself.
    lua_getglobal(L, "CS");
    size_t start = 0;
    while (start < path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) dot = path.size();
        const std::string part = path.substr(start, dot - start);
        lua_pushstring(L, part.c_str());
        if (lua_rawget(L, -2) != LUA_TTABLE) { // raw: a class table raises errors for unknown names
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, part.c_str());
            lua_pushvalue(L, -2);
            // Index -4 is the parent: above it lie the new table, the key and the table's copy.
            // The last two are popped, leaving the new table on top.
            lua_rawset(L, -4);
        }
        lua_remove(L, -2);
        start = dot + 1;
    }
}

void buildClassTable(lua_State* L, const ClassInfo* cls)
{
    // "Common.Util.ULog" goes into the namespace "Common.Util" under the name "ULog"; a name
    // without a dot sits directly in CS.
    const size_t dot = cls->fullName.rfind('.');
    const std::string ns = dot == std::string::npos ? std::string() : cls->fullName.substr(0, dot);
    pushNamespace(L, ns);
    // A namespace table of the same name may already exist (a nested class registered first): reuse it.
    lua_pushstring(L, cls->name.c_str());
    if (lua_rawget(L, -2) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, cls->name.c_str());
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    const int table = lua_gettop(L);
    // The class's full name, raw: how a class table given as a type argument is recognised.
    lua_pushstring(L, cls->fullName.c_str());
    lua_setfield(L, table, "__fullname");
    // Statics of the bases are reachable through the derived class too; its own ones come last and win.
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = cls; c; c = c->parent) chain.insert(chain.begin(), c);
    for (const ClassInfo* c : chain)
        for (auto& [name, ov] : c->statics) {
            pushDispatcher(L, &ov, c->fullName + "." + name);
            lua_setfield(L, table, name.c_str());
        }
    for (auto& [name, value] : cls->enumValues) {
        lua_pushinteger(L, value);
        lua_setfield(L, table, name.c_str());
    }
    lua_newtable(L); // metatable
    lua_newtable(L); // getters
    lua_newtable(L); // setters
    for (auto& [name, p] : cls->staticProperties) {
        if (p.get) {
            pushSingle(L, &*p.get, cls->fullName + "." + name);
            lua_setfield(L, -3, name.c_str());
        }
        if (p.set) {
            pushSingle(L, &*p.set, cls->fullName + "." + name);
            lua_setfield(L, -2, name.c_str());
        }
    }
    // Copies getters, then setters, for staticIndex: the first push shifts the stack, so the same
    // -2 then means setters. The originals stay below and become upvalues of staticNewIndex, which
    // is why both closures number them alike.
    lua_pushvalue(L, -2);
    lua_pushvalue(L, -2);
    lua_pushstring(L, cls->fullName.c_str());
    lua_pushcclosure(L, staticIndex, 3);
    lua_setfield(L, -4, "__index");
    lua_pushstring(L, cls->fullName.c_str());
    lua_pushcclosure(L, staticNewIndex, 3);
    lua_setfield(L, -2, "__newindex");
    // Set even for a class without constructors, so that calling it gives construct's own message.
    pushDispatcher(L, &cls->constructors, cls->fullName, construct);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, table);
    lua_pop(L, 2); // class table, namespace
}

} // namespace

// Callers put no return after this, so it must not come back. The text is copied onto the Lua
// stack before the jump.
[[noreturn]] void RaiseError(lua_State* L, const std::string& message)
{
    lua_pushlstring(L, message.data(), message.size());
    lua_error(L);
    std::abort(); // not reached: lua_error does not return
}

// Signatures are built when a message needs them, so a class registered after the function that
// mentions it is still shown by its name.
std::string RegisteredName(std::type_index type, const char* fallback)
{
    const ClassInfo* c = Bindings::Find(type);
    return c ? c->fullName : std::string(fallback);
}

std::string DescribeCall(const std::string& name, const Callable& c)
{
    if (!c.signature) return name + "(...)";
    const Signature s = c.signature();
    std::string out = name + "(";
    // With self, the parameters {"Ns.C", "integer", "string"} and the result "boolean", the name
    // "Ns.C:F" becomes "Ns.C:F(integer, string) -> boolean". The comma test starts from the first
    // parameter shown, not from 0.
    for (size_t i = c.self ? 1 : 0; i < s.params.size(); ++i) {
        if (i > (c.self ? 1u : 0u)) out += ", ";
        out += s.params[i];
        if (s.variadic && i + 1 == s.params.size()) out += ", ...";
    }
    out += ")";
    for (size_t i = 0; i < s.results.size(); ++i) out += (i ? ", " : " -> ") + s.results[i];
    return out;
}

bool ReadCharacter(lua_State* L, int i, char32_t max, char32_t& out)
{
    const int type = lua_type(L, i);
    if (type == LUA_TNUMBER) {
        // 65.0 passes and 65.5 does not. The range is checked in 64 bits before narrowing, or
        // 4294967361 would wrap to 65.
        if (!Stack<int64_t>::is(L, i)) return false;
        const int64_t v = Stack<int64_t>::get(L, i);
        if (v < 0 || v > static_cast<int64_t>(max)) return false;
        out = static_cast<char32_t>(v);
        return true;
    }
    if (type != LUA_TSTRING) return false;
    size_t n = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(lua_tolstring(L, i, &n));
    if (n == 0) return false;
    // One UTF-8 sequence, shortest form, no surrogate halves.
    size_t len = 0;
    char32_t c = 0;
    if (s[0] < 0x80) len = 1, c = s[0];
    else if ((s[0] & 0xE0) == 0xC0) len = 2, c = s[0] & 0x1F;
    else if ((s[0] & 0xF0) == 0xE0) len = 3, c = s[0] & 0x0F;
    else if ((s[0] & 0xF8) == 0xF0) len = 4, c = s[0] & 0x07;
    else return false;
    // Refuses "ab", where one byte is expected and two are given, and also a truncated sequence,
    // which keeps the loop below inside the string.
    if (n != len) return false;
    for (size_t k = 1; k < len; ++k) {
        if ((s[k] & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 41 gives 233,
        // the code of é.
        c = (c << 6) | (s[k] & 0x3F);
    }
    // Smallest code that needs each length, indexed by length. C0 80 decodes to 0, below 0x80, and
    // is refused as an overlong form.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c > max) return false;
    out = c;
    return true;
}

void LogInertCall() { engine::Debug::LogWarning("Lua: a call through a handle of a closed environment was ignored"); }

bool CallProtected(lua_State* L, int nargs, int nresults) { return Env::PCall(L, nargs, nresults); }

const std::vector<ClassInfo*>& Bindings::Classes() { return ordered(); }

ClassInfo& Bindings::Add(std::string fullName, std::type_index type)
{
    // The type alone identifies a class: on a repeat the name passed in is ignored and the
    // existing record returned.
    if (auto it = byType().find(type); it != byType().end()) {
        // Registering a class again extends it (binding sets are idempotent when run twice).
        return *it->second;
    }
    auto info = std::make_unique<ClassInfo>();
    info->fullName = std::move(fullName);
    const size_t dot = info->fullName.rfind('.');
    info->name = dot == std::string::npos ? info->fullName : info->fullName.substr(dot + 1);
    info->type = type;
    // Taken before the move below, which leaves info empty.
    ClassInfo* raw = info.get();
    owned().push_back(std::move(info));
    ordered().push_back(raw);
    byType()[type] = raw;
    objectClassCache().clear();
    return *raw;
}

const ClassInfo* Bindings::Find(std::type_index type)
{
    auto it = byType().find(type);
    return it == byType().end() ? nullptr : it->second;
}

const ClassInfo* Bindings::FindByName(std::string_view fullName)
{
    for (const ClassInfo* c : ordered())
        if (c->fullName == fullName) return c;
    return nullptr;
}

const ClassInfo* Bindings::ClassOfObject(const engine::Object* object)
{
    if (!object) return nullptr;
    const std::type_index type(typeid(*object));
    auto& cache = objectClassCache();
    if (auto it = cache.find(type); it != cache.end()) return it->second;
    // The object's own class when it is registered; else the deepest registered base.
    const ClassInfo* best = Find(type);
    if (best && best->isObject) {
        cache[type] = best;
        return best;
    }
    best = nullptr;
    auto* o = const_cast<engine::Object*>(object);
    // With Component at depth 1 and Transform at depth 2 bound, an object of an unbound Transform
    // subclass casts to both and gets Transform. On equal depth the class registered first stays,
    // as the comparison is strict.
    for (const ClassInfo* c : ordered())
        if (c->isObject && c->cast(o) && (!best || c->depth() > best->depth())) best = c;
    cache[type] = best;
    return best;
}

void Bindings::Install(lua_State* L)
{
    for (auto& [cls, ref] : metatables()) (void)ref; // refs of a closed state are gone with it
    // Slot numbers from an earlier state would fetch unrelated values from this one's registry.
    metatables().clear();
    lua_newtable(L);
    lua_setglobal(L, "CS");
    // Identity of objects: one userdata per live object while Lua holds it.
    lua_newtable(L);
    // Weak values let the collector take a userdata that scripts have dropped; the next push of
    // that object makes a new one.
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kObjectsKey);
    for (const ClassInfo* cls : ordered()) {
        // Enum values cross as integers, so an enum needs a class table but no instance metatable.
        if (!cls->isEnum) buildMetatable(L, cls);
        buildClassTable(L, cls);
    }
}

void PushObject(lua_State* L, engine::Object* object)
{
    if (!object || !object->control()->object) {
        lua_pushnil(L);
        return;
    }
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectsKey);
    // A hit returns the existing userdata, so scripts can compare objects with == and use them as
    // table keys.
    if (lua_rawgeti(L, -1, object->GetInstanceID()) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    const ClassInfo* cls = Bindings::ClassOfObject(object);
    if (!cls) {
        lua_pop(L, 1);
        RaiseError(L, "an object of an unbound class crossed to Lua: " + object->TypeName());
    }
    auto* box = static_cast<ObjectBox*>(lua_newuserdatauv(L, sizeof(ObjectBox), 0));
    // The Ref is constructed before the metatable is attached, so objectGc can never run on raw
    // memory.
    new (box) ObjectBox{engine::Ref<engine::Object>(object)};
    lua_rawgeti(L, LUA_REGISTRYINDEX, metatables().at(cls));
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, object->GetInstanceID());
    lua_remove(L, -2);
}

engine::Object* ToObject(lua_State* L, int index)
{
    const ClassInfo* cls = boxClass(L, index);
    if (!cls || !cls->isObject) return nullptr;
    return static_cast<ObjectBox*>(lua_touserdata(L, index))->ref.get();
}

bool IsObjectOrNil(lua_State* L, int index)
{
    if (lua_isnil(L, index)) return true;
    const ClassInfo* cls = boxClass(L, index);
    return cls && cls->isObject;
}

void PushValue(lua_State* L, const ClassInfo* cls, const void* value)
{
    auto* box = static_cast<ValueBox*>(lua_newuserdatauv(L, kValueOffset + cls->size, 0));
    box->cls = cls;
    // The copy comes before the metatable: if the copy constructor throws, the userdata has no
    // __gc yet and valueGc will not destroy a value that was never made.
    cls->copyConstruct(reinterpret_cast<char*>(box) + kValueOffset, value);
    lua_rawgeti(L, LUA_REGISTRYINDEX, metatables().at(cls));
    lua_setmetatable(L, -2);
}

void* ToValue(lua_State* L, int index, const ClassInfo* cls)
{
    const ClassInfo* boxCls = boxClass(L, index);
    // A value boxed as a derived class is accepted where its base is asked for, but not the
    // reverse. The pointer returned leads into the userdata itself, so writes change the script's
    // value, and it is valid only while Lua keeps that userdata.
    if (!boxCls || boxCls->isObject || !derivesFrom(boxCls, cls)) return nullptr;
    return static_cast<char*>(lua_touserdata(L, index)) + kValueOffset;
}

} // namespace lua
