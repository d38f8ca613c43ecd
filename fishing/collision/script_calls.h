#pragma once
// Calls of a script function held by a body, under a protected call with a traceback (a script error
// is logged and goes no further). Nothing happens when the function is missing or its environment
// has closed.
#include "platform/lua/refs.h"

namespace FishingGame::ScriptCall {

void Call(const lua::FunctionRef& fn, const lua::TableRef& a, const lua::TableRef& b);
void Call(const lua::FunctionRef& fn, const lua::TableRef& a, float value);

} // namespace FishingGame::ScriptCall
