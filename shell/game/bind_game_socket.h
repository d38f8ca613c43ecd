#pragma once
// Registers the game-socket hub for scripts: CS.GameBase.GameSocket, LuaGameSocketListener,
// GameGetIpType and the four head codecs. Idempotent; call before the environment opens.
namespace lua {
void BindGameSocket();
}
