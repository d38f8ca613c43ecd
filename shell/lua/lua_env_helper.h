#pragma once
// The one Lua environment of the application (created on first use, reset at start-up and restart), the
// process-wide identities of script tables, and the helpers the scripts call as CS.XluaTool.LuaAPI.
#include "platform/lua/refs.h"

#include <lua.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AnimationState;
class GameObject;
class Transform;
struct Vector3;
} // namespace engine

namespace XluaTool {

class LuaEnvHelper {
public:
    // The environment, created (with every binding, the one-second tick and the script source) on the
    // first read after start or after a reset.
    static lua_State* XLuaEnv();
    // Runs the top-level script once and returns the table it returned (a handle of the caller's own);
    // later calls with the same name return the cached table. Empty when the script returned no table.
    static lua::TableRef DoLuaFile(const std::string& strLuaFile);
    // Disposes the cached tables and the environment and cancels the tick; handles held elsewhere go inert.
    static void ResetLuaEvn();

    // Packaged scripts are stored scrambled with the 56-byte script key.
    static inline bool m_bScripEncry = false;

    // For diagnostics and tests.
    static bool HasEnv() { return g_luaEnv != 0; }
    static int TickEventID() { return g_iLuaTickEventID; }
    static size_t CachedTableCount() { return m_dictLuaTable.size(); }
    // The module name DoLuaFile requires for a script name (cut at the first ".lua").
    static std::string ModuleName(const std::string& strLuaFile);
    // Whether this environment reads signed scripts from persistent storage.
    static bool UsesPersistentScripts() { return g_bPersistent; }

private:
    static inline uint64_t g_luaEnv = 0; // generation of the environment made here; 0: none
    static inline int g_iLuaTickEventID = 0;
    static inline std::map<std::string, lua::TableRef> m_dictLuaTable;
    static inline std::string signature_public_key;
    static inline std::vector<uint8_t> g_bEncrySriptKey;
    static inline bool g_bPersistent = false;
};

class LuaTableEx {
public:
    static inline int g_iLuaTableGID = 0; // the last identity handed out; never reset
    // The table's own "m_iLuaTableGID" (raw), given the next identity when it has none. 0 for no table.
    static int GetGID(const lua::TableRef& tb);
    static int GetGID(lua_State* L, int index);
};

class LuaAPI {
public:
    static engine::GameObject* Instantiate(engine::GameObject* go, engine::Transform* parent, const engine::Vector3& pos,
                                           const engine::Vector3& scl);
    static engine::GameObject* Instantiate(engine::GameObject* go, engine::Transform* parent);
    static engine::GameObject* Instantiate(engine::GameObject* go, engine::GameObject* goParent);
    static engine::GameObject* Instantiate(engine::GameObject* go);
    static engine::AnimationState* GetAnimationState(engine::Animation* anim, const std::string& strName);
    static int GetLuaTableGID(const lua::TableRef& tb) { return LuaTableEx::GetGID(tb); }
    static void TestDIN();
};

} // namespace XluaTool
