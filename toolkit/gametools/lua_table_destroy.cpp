/*
 * Collects script tables and functions in a component on a scene object and disposes them when
 * that component is destroyed. The static calls find or create the component and pass the handle
 * to its lists, which take no script value twice.
 */
#include "toolkit/gametools/lua_table_destroy.h"

#include "platform/engine/gameobject.h"

namespace Common::GameTools {

namespace {

// An existing component is reused, so handles registered from different places end up in the same
// two lists.
LuaTableDestroy* HolderOf(engine::GameObject* obj)
{
    if (!obj) return nullptr;
    if (auto* holder = obj->GetComponent<LuaTableDestroy>()) return holder;
    return obj->AddComponent<LuaTableDestroy>();
}

template <class H>
void AddUnique(std::vector<H>& list, const H& handle)
{
    for (const H& h : list)
        if (h.SameAs(handle)) return;
    list.push_back(handle);
}

} // namespace

void LuaTableDestroy::AddLuaTableToDestroy(engine::GameObject* obj, const lua::TableRef& luaTable)
{
    if (!luaTable.valid()) return;
    if (LuaTableDestroy* holder = HolderOf(obj)) holder->AddLuaTable(luaTable);
}

void LuaTableDestroy::AddLuaTableFuncDestroy(engine::GameObject* obj, const lua::FunctionRef& luaFunc)
{
    if (!luaFunc.valid()) return;
    if (LuaTableDestroy* holder = HolderOf(obj)) holder->AddLuaFunc(luaFunc);
}

void LuaTableDestroy::AddLuaTable(const lua::TableRef& luaTable)
{
    if (luaTable.valid()) AddUnique(m_listLuaTales, luaTable);
}

void LuaTableDestroy::AddLuaFunc(const lua::FunctionRef& luaFunc)
{
    if (luaFunc.valid()) AddUnique(m_listLuaFunc, luaFunc);
}

void LuaTableDestroy::OnDestroy()
{
    for (lua::TableRef& t : m_listLuaTales) t.Dispose();
    // Clearing after the disposal keeps tables() and functions() from handing out disposed
    // handles.
    m_listLuaTales.clear();
    for (lua::FunctionRef& f : m_listLuaFunc) f.Dispose();
    m_listLuaFunc.clear();
}

} // namespace Common::GameTools
