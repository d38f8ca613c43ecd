// Data assets and debug lines under CS.Engine. A data asset's field reads as a Lua value: a number, text,
// boolean, vector, colour or curve, a table of fields for a record, and a list (table) for a list field.
#include "platform/engine/content/data_asset.h"
#include "platform/engine/log.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

namespace lua::renderbind {

using namespace engine;

namespace {

// Declared ahead because the converters call one another: pushRecord hands each field to
// pushField, pushField hands each value to pushElement, and pushElement returns to pushRecord for
// a nested record.
void pushRecord(lua_State* L, const DataRecord& r);

void pushElement(lua_State* L, const DataField& f, size_t i)
{
    // Each case must push exactly one value, as the callers store or return just the top of the
    // stack. Vectors and colours share f.vectors, so a Vector2 takes only x and y from its entry.
    // The caller keeps i below f.size().
    switch (f.kind) {
    case DataKind::Bool: lua_pushboolean(L, f.bools[i]); break;
    case DataKind::Int: lua_pushinteger(L, f.ints[i]); break;
    case DataKind::Float: lua_pushnumber(L, f.floats[i]); break;
    case DataKind::String: Stack<std::string>::push(L, f.strings[i]); break;
    case DataKind::Vector2: Stack<Vector2>::push(L, Vector2{f.vectors[i].x, f.vectors[i].y}); break;
    case DataKind::Vector3: Stack<Vector3>::push(L, Vector3{f.vectors[i].x, f.vectors[i].y, f.vectors[i].z}); break;
    case DataKind::Vector4: Stack<Vector4>::push(L, f.vectors[i]); break;
    case DataKind::Color: Stack<Color>::push(L, Color::FromVector4(f.vectors[i])); break;
    case DataKind::Curve: Stack<AnimationCurve>::push(L, f.curves[i]); break;
    case DataKind::Record: pushRecord(L, f.records[i]); break;
    }
}

void pushField(lua_State* L, const DataField& f)
{
    // An empty single field gives nil, while an empty list field gives an empty table.
    if (!f.list) {
        if (f.size() == 0) lua_pushnil(L);
        else pushElement(L, f, 0);
        return;
    }
    lua_createtable(L, static_cast<int>(f.size()), 0);
    for (size_t i = 0; i < f.size(); ++i) {
        pushElement(L, f, i);
        // Lua lists start at 1, so element 0 goes to slot 1. lua_seti pops the value, which leaves
        // the table on top for the next round.
        lua_seti(L, -2, static_cast<lua_Integer>(i + 1));
    }
}

void pushRecord(lua_State* L, const DataRecord& r)
{
    // Nested records recurse with their parent tables still on the stack, so each level reserves
    // its own slots and raises a Lua error if the stack can't grow.
    luaL_checkstack(L, 8, "data record too deep");
    lua_createtable(L, 0, static_cast<int>(r.fields.size()));
    for (const DataField& f : r.fields) {
        pushField(L, f);
        // Storing nil leaves no key, so an empty single field is absent from the table. If two
        // fields share a name, the later one wins.
        lua_setfield(L, -2, f.name.c_str());
    }
}

} // namespace

void RegisterContent()
{
    lua::Class<DataAsset> asset("Engine.DataAsset");
    asset.Base<Object>()
        .Property("typeName", &DataAsset::typeName)
        .Method("HasField", [](DataAsset& a, const std::string& n) { return a.data().Has(n); })
        .Method("GetFieldNames", [](DataAsset& a) {
            std::vector<std::string> out;
            for (const auto& f : a.data().fields) out.push_back(f.name);
            return out;
        })
        .Method("ToJson", &DataAsset::ToJson)
        .Method("Copy", &DataAsset::Copy);
    ClassInfo& cls = *ClassTag<DataAsset>::info;
    // Bound by hand because the type of the result depends on the field's kind. The lua_type test
    // accepts real strings only, whereas lua_isstring would also let numbers through.
    cls.methods["GetField"].list.push_back(enginebind::Raw(
        2, [](lua_State* L, int first) { return Stack<DataAsset*>::is(L, first) && lua_type(L, first + 1) == LUA_TSTRING; },
        [](lua_State* L, int first) {
            DataAsset* a = Stack<DataAsset*>::get(L, first);
            if (!a) RaiseError(L, "the object has been destroyed");
            const DataField* f = a->data().Find(Stack<std::string>::get(L, first + 1));
            // A missing field and an empty single field both read as nil.
            if (!f) lua_pushnil(L);
            else pushField(L, *f);
            return 1;
        }));
    cls.methods["GetData"].list.push_back(enginebind::Raw(
        1, [](lua_State* L, int first) { return Stack<DataAsset*>::is(L, first); },
        [](lua_State* L, int first) {
            DataAsset* a = Stack<DataAsset*>::get(L, first);
            if (!a) RaiseError(L, "the object has been destroyed");
            // Builds new tables on every call, so a script's changes to them don't reach the
            // asset.
            pushRecord(L, a->data());
            return 1;
        }));

    lua::Class<DebugLine>("Engine.DebugLine")
        .ReadOnlyField("start", &DebugLine::start)
        .ReadOnlyField("end", &DebugLine::end)
        .ReadOnlyField("color", &DebugLine::color)
        .ReadOnlyField("duration", &DebugLine::duration)
        .ReadOnlyField("depthTest", &DebugLine::depthTest)
        .ReadOnlyField("frame", &DebugLine::frame);
    // One overload for each argument count, so that the C++ side supplies whatever the script
    // leaves out.
    lua::Class<Debug>("Engine.Debug")
        .Static("DrawLine", [](const Vector3& a, const Vector3& b) { Debug::DrawLine(a, b); })
        .Static("DrawLine", [](const Vector3& a, const Vector3& b, const Color& c) { Debug::DrawLine(a, b, c); })
        .Static("DrawLine", [](const Vector3& a, const Vector3& b, const Color& c, float d) { Debug::DrawLine(a, b, c, d); })
        .Static("DrawLine", [](const Vector3& a, const Vector3& b, const Color& c, float d, bool z) { Debug::DrawLine(a, b, c, d, z); })
        .Static("DrawRay", [](const Vector3& a, const Vector3& dir) { Debug::DrawRay(a, dir); })
        .Static("DrawRay", [](const Vector3& a, const Vector3& dir, const Color& c) { Debug::DrawRay(a, dir, c); })
        .Static("DrawRay", [](const Vector3& a, const Vector3& dir, const Color& c, float d) { Debug::DrawRay(a, dir, c, d); })
        .Static("DrawnLines", &Debug::DrawnLines);
}

} // namespace lua::renderbind
