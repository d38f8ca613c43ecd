#pragma once
// Ties script tables and functions that native code keeps to a scene object: they are disposed when the
// object is destroyed.
#include "platform/engine/behaviour.h"
#include "platform/lua/refs.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace Common::GameTools {

class LuaTableDestroy : public engine::ScriptBehaviour {
public:
    // Registers on obj, adding the component when it has none. Nothing happens for an empty handle or a
    // missing or destroyed object.
    static void AddLuaTableToDestroy(engine::GameObject* obj, const lua::TableRef& luaTable);
    static void AddLuaTableFuncDestroy(engine::GameObject* obj, const lua::FunctionRef& luaFunc);

    // Appends unless an entry refers to the same script value.
    void AddLuaTable(const lua::TableRef& luaTable);
    void AddLuaFunc(const lua::FunctionRef& luaFunc);

    const std::vector<lua::TableRef>& tables() const { return m_listLuaTales; }
    const std::vector<lua::FunctionRef>& functions() const { return m_listLuaFunc; }

    void OnDestroy() override;

private:
    std::vector<lua::TableRef> m_listLuaTales;
    std::vector<lua::FunctionRef> m_listLuaFunc;
};

} // namespace Common::GameTools
