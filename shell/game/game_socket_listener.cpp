/*
 * Connects a script table to the game-socket hub through one listener object per table identity.
 * Binding looks up the table's three handler functions and wraps each in a closure, then registers
 * the listener; the hub's calls later run those closures with the stored table as first argument.
 * Every closure follows the same path: begin pushes handler, function and table, the closure
 * pushes its arguments, finish runs the call, and the single result is read and popped.
 * g_dicAllListener maps the identity to the listener, so unbinding needs only the table.
 */
#include "shell/game/game_socket_listener.h"

#include "core/util/ulog.h"
#include "platform/engine/log.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"
#include "shell/game/game_socket.h"
#include "shell/lua/lua_env_helper.h"

#include <lua.h>

namespace GameBase {

using Common::Util::ULog;

namespace {

// Pushes the error handler, the function and the table; the state, or null when the environment the
// function came from is gone (nothing pushed).
lua_State* begin(const lua::FunctionRef& fn, const lua::TableRef& table, int& handler)
{
    // Checked before anything is pushed, so a caller that gets null can return at once with the
    // stack as it was. The closures then answer 0 or an empty string.
    if (!fn.valid()) {
        lua::LogInertCall();
        return nullptr;
    }
    lua_State* L = lua::Env::State();
    handler = lua::Env::PushErrorHandler(L);
    fn.Push();
    // A nil takes the table's place when it cannot be pushed, because finish counts one argument
    // for it in any case.
    if (!table.Push()) lua_pushnil(L);
    return L;
}

// Runs the call under the handler; the script's error is logged with its traceback and raised as a
// ListenerFailure. Leaves the one result on the stack.
void finish(lua_State* L, int nargs, int handler, const char* name)
{
    // The extra argument is the table begin pushed: HandleNetMsg passes 4, so the script function
    // receives 5.
    if (!lua::Env::PCallWithHandler(L, nargs + 1, 1, handler))
        throw ListenerFailure(std::string("LuaGameSocketListener.") + name + " failed");
}

int intResult(lua_State* L)
{
    const int r = lua::ResultOf<int>(L, -1);
    lua_pop(L, 1);
    return r;
}

void pushText(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

} // namespace

std::shared_ptr<LuaGameSocketListener> LuaGameSocketListener::BindLuaTable(const lua::TableRef& theLuaTable,
                                                                           int iPriority)
{
    const int gid = XluaTool::LuaTableEx::GetGID(theLuaTable);
    if (gid == 0) {
        engine::Debug::LogError("LuaGameSocketListener.BindLuaTable: no table");
        return nullptr;
    }
    // Binding the same table again ignores the new iPriority and does not look its functions up
    // again. To pick up changed functions, unbind first.
    if (auto it = g_dicAllListener.find(gid); it != g_dicAllListener.end()) return it->second;
    ULog::Log(ULog::_DEBUG, "LuaGameSocketListener.BindLuaTable--", "00FF00");
    auto listener = std::make_shared<LuaGameSocketListener>();
    // Init comes before registration, so the hub cannot call a listener whose functions are not
    // yet fetched.
    listener->Init(theLuaTable, iPriority);
    GameSocket::RegistListener(listener);
    // Recorded only after registration has returned, so an exception there leaves no entry that a
    // later bind would take for a registered listener.
    g_dicAllListener[gid] = listener;
    return listener;
}

void LuaGameSocketListener::UnBindLuaTable(const lua::TableRef& theLuaTable)
{
    const int gid = XluaTool::LuaTableEx::GetGID(theLuaTable);
    ULog::Log(ULog::_DEBUG, "LuaGameSocketListener.UnBindLuaTable--11", "00FF00");
    auto it = g_dicAllListener.find(gid);
    // A call without a table also ends here, since BindLuaTable never stores identity 0.
    if (it == g_dicAllListener.end()) return;
    ULog::Log(ULog::_DEBUG, "LuaGameSocketListener.UnBindLuaTable--22", "00FF00");
    // Held here until the hub has let go: the listener may be the one whose handler is running.
    const std::shared_ptr<LuaGameSocketListener> listener = it->second;
    g_dicAllListener.erase(it);
    if (GameSocket::g_bHasInit) GameSocket::RemoveListener(listener);
}

void LuaGameSocketListener::Init(const lua::TableRef& theLuaTable, int iPriority)
{
    luaTable = theLuaTable;
    m_iPriority = iPriority;

    // Each function is emptied before its lookup, so a second Init with a table that lacks the
    // function does not keep the one of the earlier table.
    luaHandleNetStatus = {};
    if (lua::FunctionRef fn = luaTable.GetFunction("HandleNetStatus"); !fn.empty()) {
        luaHandleNetStatus = [fn](const lua::TableRef& t, int type, const std::string& status, const std::string& info,
                                  const std::string& key) -> int {
            int handler = 0;
            lua_State* L = begin(fn, t, handler);
            if (!L) return 0;
            lua_pushinteger(L, type);
            pushText(L, status);
            pushText(L, info);
            pushText(L, key);
            finish(L, 4, handler, "HandleNetStatus");
            return intResult(L);
        };
    }
    luaHandleNetMsg = {};
    if (lua::FunctionRef fn = luaTable.GetFunction("HandleNetMsg"); !fn.empty()) {
        luaHandleNetMsg = [fn](const lua::TableRef& t, int type, const Bytes& msg, int len, const std::string& key) -> int {
            int handler = 0;
            lua_State* L = begin(fn, t, handler);
            if (!L) return 0;
            lua_pushinteger(L, type);
            // The push is by byte count, so zero bytes inside the message survive. With a buffer
            // of 1000 bytes and a message of 10, the script gets a string of 1000 and a length of
            // 10, and has to cut the string itself.
            lua_pushlstring(L, reinterpret_cast<const char*>(msg.data()), msg.size());
            lua_pushinteger(L, len);
            pushText(L, key);
            finish(L, 4, handler, "HandleNetMsg");
            return intResult(L);
        };
    }
    luaAcceptSocketKey = {};
    if (lua::FunctionRef fn = luaTable.GetFunction("AcceptSocketKey"); !fn.empty()) {
        luaAcceptSocketKey = [fn](const lua::TableRef& t) -> std::string {
            int handler = 0;
            lua_State* L = begin(fn, t, handler);
            if (!L) return {};
            finish(L, 0, handler, "AcceptSocketKey");
            // Copied out before the pop, after which Lua may collect the string.
            std::string key = lua::ResultOf<std::string>(L, -1);
            lua_pop(L, 1);
            return key;
        };
    }
}

bool LuaGameSocketListener::HandleNetMsg(int iMsgType, const Bytes& pMsg, int iLen, const std::string& strSocketKey)
{
    if (!luaHandleNetMsg) return false;
    return luaHandleNetMsg(luaTable, iMsgType, pMsg, iLen, strSocketKey) != 0;
}

bool LuaGameSocketListener::HandleNetStatus(int iMsgType, const std::string& strStatusType, const std::string& strInfo,
                                            const std::string& strSocketKey)
{
    if (!luaHandleNetStatus) return false;
    return luaHandleNetStatus(luaTable, iMsgType, strStatusType, strInfo, strSocketKey) != 0;
}

std::string LuaGameSocketListener::AcceptSocketKey()
{
    if (!luaAcceptSocketKey) return {};
    return luaAcceptSocketKey(luaTable);
}

} // namespace GameBase
