#include "shell/web/qv_http_listener.h"

#include "platform/engine/log.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"
#include "shell/lua/lua_env_helper.h"
#include "shell/web/qv_http_logic_layer.h"

#include <lua.h>

namespace GameBase::QVHttpMsg {

namespace {

// Calls fn(table, args...) under the traceback handler; its integer result, 0 when the call failed
// (logged) or the environment is gone.
template <class PushArgs>
int callInt(const lua::FunctionRef& fn, const lua::TableRef& table, int nargs, PushArgs pushArgs)
{
    if (!fn.valid()) {
        if (!fn.empty()) lua::LogInertCall();
        return 0;
    }
    lua_State* L = lua::Env::State();
    const int handler = lua::Env::PushErrorHandler(L);
    fn.PushValid(L);
    if (!table.Push()) lua_pushnil(L);
    pushArgs(L);
    if (!lua::Env::PCallWithHandler(L, nargs + 1, 1, handler)) return 0;
    const int r = lua::ResultOf<int>(L, -1);
    lua_pop(L, 1);
    return r;
}

} // namespace

std::shared_ptr<LuaIQVHttpListener> LuaIQVHttpListener::BindLuaTable(const lua::TableRef& theLuaTable, int iPriority)
{
    QVHttpLogicLayer* layer = QVHttpLogicLayer::GetInstance();
    if (!layer) return nullptr;
    const int gid = XluaTool::LuaTableEx::GetGID(theLuaTable);
    if (gid == 0) {
        engine::Debug::LogError("LuaIQVHttpListener.BindLuaTable: no table");
        return nullptr;
    }
    if (auto it = g_dicAllListener.find(gid); it != g_dicAllListener.end()) return it->second;
    auto listener = std::make_shared<LuaIQVHttpListener>();
    listener->Init(theLuaTable, iPriority);
    layer->RegistListener(listener);
    g_dicAllListener[gid] = listener;
    return listener;
}

void LuaIQVHttpListener::UnBindLuaTable(const lua::TableRef& theLuaTable)
{
    QVHttpLogicLayer* layer = QVHttpLogicLayer::GetInstance();
    if (!layer) return;
    auto it = g_dicAllListener.find(XluaTool::LuaTableEx::GetGID(theLuaTable));
    if (it == g_dicAllListener.end()) return;
    // Held here until the layer has let go: the listener may be the one whose handler is running.
    const std::shared_ptr<LuaIQVHttpListener> listener = it->second;
    listener->Dispose();
    g_dicAllListener.erase(it);
    if (!QVHttpLogicLayer::g_bHasDestroy) layer->RemoveListener(listener);
}

void LuaIQVHttpListener::Dispose()
{
    luaTable.Dispose();
    luaHandleHttpError.Dispose();
    luaHandleHttpMsg.Dispose();
}

void LuaIQVHttpListener::Init(const lua::TableRef& theLuaTable, int iPriority)
{
    Dispose();
    luaTable = theLuaTable;
    m_iPriority = iPriority;
    luaHandleHttpError = luaTable.GetFunction("HandleHttpError");
    luaHandleHttpMsg = luaTable.GetFunction("HandleHttpMsg");
}

bool LuaIQVHttpListener::HandleHttpError(int iMsgType, const std::string& strError)
{
    if (luaHandleHttpError.empty()) return false;
    return callInt(luaHandleHttpError, luaTable, 2, [&](lua_State* L) {
               lua_pushinteger(L, iMsgType);
               lua_pushlstring(L, strError.data(), strError.size());
           }) != 0;
}

bool LuaIQVHttpListener::HandleHttpMsg(int iMsgType, const Bytes& pMsg, int iLen)
{
    if (luaHandleHttpMsg.empty()) return false;
    return callInt(luaHandleHttpMsg, luaTable, 4, [&](lua_State* L) {
               lua_pushinteger(L, iMsgType);
               lua_pushlstring(L, reinterpret_cast<const char*>(pMsg.data()), pMsg.size());
               lua_pushinteger(L, iLen);
               lua_pushliteral(L, "");
           }) != 0;
}

} // namespace GameBase::QVHttpMsg
