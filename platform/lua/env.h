#pragma once
// The one Lua environment of the host: creation, generation, protected calls and script loading.
#include <lua.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lua {

// A searcher of `require`: given a module name, fills `chunk` (the script text) and `chunkName` and
// returns true; returns false when it does not have the module (with a line for the error message in
// `missing`). It may raise a Lua error (luaL_error) when the module exists but must not load.
using Searcher = std::function<bool(lua_State* L, const std::string& module, std::string& chunk, std::string& chunkName,
                                    std::string& missing)>;

namespace detail {
// The open environment and its generation (read inline on the hot paths of handles and calls).
inline lua_State* g_state = nullptr;
inline uint64_t g_generation = 0;
// The message handler of protected calls: the message with a traceback.
int Traceback(lua_State* L);
// A failed call of CallAboveTraceback: logs the message on top and drops it and the handler below it.
bool ReportCallError(lua_State* L);
} // namespace detail

class Env {
public:
    // Opens a new environment (closing the previous one). The standard libraries are opened without
    // os.execute, os.setlocale, io.popen, package.loadlib and the debug library's internals (only
    // traceback and getinfo stay); the default path and C-module searchers are removed; `load`,
    // `loadfile` and `dofile` accept text chunks only; `print` writes its line to the engine log; the
    // classes registered with lua::Bindings are reachable under the global `CS`.
    static lua_State* Open();
    // Closes the environment; every handle taken from it becomes inert.
    static void Close();
    static bool IsOpen() { return detail::g_state != nullptr; }
    static lua_State* State() { return detail::g_state; } // null when closed
    // Counts environments opened by this process; a handle remembers the one it came from.
    static uint64_t Generation() { return detail::g_generation; }

    // `require` searchers after the preload searcher, in order: the host's own loader first, then the
    // built-in resources ("<resources>/<a/b>.lua") and the packaged root ("<streaming>/<a/b>.lua").
    static void AddSearcher(Searcher searcher);

    // Compiles a text chunk and runs it under a protected call; results are left on the stack (nresults,
    // LUA_MULTRET for all). False with the message and traceback logged (and in `error`) on failure.
    static bool DoString(std::string_view code, std::string_view chunkName, int nresults = 0, std::string* error = nullptr);
    // Calls the function below its `nargs` arguments on the stack under a protected call with a traceback;
    // on failure logs "LuaException: <message>" with the traceback and leaves nothing.
    static bool PCall(lua_State* L, int nargs, int nresults, std::string* error = nullptr);
    // The same with the traceback handler pushed by the caller before the function (PushErrorHandler
    // returns its index); the handler is popped afterwards. Saves moving it under the arguments.
    static int PushErrorHandler(lua_State* L);
    static bool PCallWithHandler(lua_State* L, int nargs, int nresults, int handler);
    // The per-frame form: PushTraceback, then the function and its `nargs` arguments, then
    // CallAboveTraceback, which drops the results and the handler (logging a failure as PCall does).
    static void PushTraceback(lua_State* L) { lua_pushcfunction(L, detail::Traceback); }
    static bool CallAboveTraceback(lua_State* L, int nargs)
    {
        if (lua_pcall(L, nargs, 0, -(nargs + 2)) != LUA_OK) return detail::ReportCallError(L);
        lua_pop(L, 1);
        return true;
    }

    // The garbage collector's periodic step (the host calls it once a second).
    static void Tick();
};

// Loads a chunk in text mode; a binary chunk is refused. Pushes the function, or returns the error.
int LoadText(lua_State* L, std::string_view code, std::string_view chunkName);

} // namespace lua
