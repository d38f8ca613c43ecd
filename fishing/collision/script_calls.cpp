/*
 * Both overloads call a script function with two arguments: begin puts the traceback handler and
 * the function on the stack, the arguments go above them, and CallAboveTraceback runs the call.
 */
#include "fishing/collision/script_calls.h"

#include "platform/lua/env.h"

namespace FishingGame::ScriptCall {
namespace {

// Pushes the handler and the function; false (nothing pushed) when the call cannot be made.
bool begin(lua_State*& L, const lua::FunctionRef& fn)
{
    if (!fn.valid()) return false;
    L = lua::Env::State();
    // Four slots: the handler, the function and two arguments.
    if (!lua_checkstack(L, 4)) return false;
    lua::Env::PushTraceback(L);
    fn.PushValid(L);
    return true;
}

void push(lua_State* L, const lua::TableRef& t)
{
    // An invalid table still fills its slot with nil, keeping the argument count at two.
    if (t.valid()) t.PushValid(L);
    else lua_pushnil(L);
}

} // namespace

void Call(const lua::FunctionRef& fn, const lua::TableRef& a, const lua::TableRef& b)
{
    lua_State* L = nullptr;
    if (!begin(L, fn)) return;
    push(L, a);
    push(L, b);
    lua::Env::CallAboveTraceback(L, 2);
}

void Call(const lua::FunctionRef& fn, const lua::TableRef& a, float value)
{
    lua_State* L = nullptr;
    if (!begin(L, fn)) return;
    push(L, a);
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua::Env::CallAboveTraceback(L, 2);
}

} // namespace FishingGame::ScriptCall
