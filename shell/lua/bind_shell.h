#pragma once
// Registers the shell's script classes: CS.XluaTool.LuaBehaviour, LuaAPI, LuaTableEx, the animation-event
// and keyboard bridges under CS.Common.Util. Idempotent.
namespace lua {
void BindShell();
}
