/*
 * Runs a single Lua environment for the host: it opens a state, narrows the standard libraries,
 * replaces the module searchers, installs the bindings and executes script text in it. The open
 * state sits in g_state, and opening a new one first closes the old one. A require goes through
 * preloaded modules, then the host's own loaders, then the resources folder, then the streaming
 * assets folder, and script source is compiled in text mode only. The call helpers run functions
 * under a traceback handler, log a failure and put the stack back to where it was below the called
 * function.
 */
#include "platform/lua/env.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/lua/bindings.h"
#include "platform/sys/paths.h"

#include <lauxlib.h>
#include <lualib.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace lua {
namespace {
void logScriptError(const std::string& text);
}

// Message handler that runs at the point of the error, while the failed call's stack still exists.
// An error object whose __tostring yields a string is returned as that string, with no traceback;
// other non-string values get a placeholder text. Level 1 leaves this handler out of the trace.
int detail::Traceback(lua_State* L)
{
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) return 1;
        msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, msg, 1);
    return 1;
}

// Expects the message on top with one more slot beneath it, and pops both. The text is copied
// first because Lua may collect the string once it is off the stack. The constant false lets a
// caller return this result directly.
bool detail::ReportCallError(lua_State* L)
{
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 2);
    logScriptError(text);
    return false;
}

namespace {

using detail::g_generation;
using detail::g_state;
std::vector<Searcher> g_searchers; // the host's own loaders of this environment

void logScriptError(const std::string& text)
{
    // Splits at the traceback heading, so "a.lua:3: bad\nstack traceback:..." is logged as the
    // message plus a separate trace. Text without that heading, such as a compile error, goes out
    // whole.
    const size_t nl = text.find("\nstack traceback:");
    if (nl == std::string::npos) engine::Debug::Write(engine::LogType::Error, "LuaException: " + text);
    else engine::Debug::Write(engine::LogType::Error, "LuaException: " + text.substr(0, nl), text.substr(nl + 1));
}

int luaPrint(lua_State* L)
{
    const int n = lua_gettop(L);
    std::string line;
    for (int i = 1; i <= n; ++i) {
        size_t len = 0;
        // Honours __tostring and pushes the converted string, which must be popped after its bytes
        // are copied. Appending by length keeps embedded zero bytes.
        const char* s = luaL_tolstring(L, i, &len);
        if (i > 1) line += '\t';
        line.append(s, len);
        lua_pop(L, 1);
    }
    engine::Debug::Log(line);
    return 0;
}

// The results of load and loadfile: the function (its first upvalue set to `env` when given), or fail
// and the message.
int loadResult(lua_State* L, int status, int env)
{
    if (status != LUA_OK) {
        luaL_pushfail(L);
        lua_insert(L, -2);
        return 2;
    }
    if (env) {
        lua_pushvalue(L, env);
        // When the function has no upvalue, lua_setupvalue leaves the value on the stack, so it is
        // popped here to keep the function on top.
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

// Slots 1 to 4 hold the arguments of load, so 5 is the first free one.
constexpr int kReaderSlot = 5; // keeps the reader's last piece alive while the parser reads it

// The parser calls this repeatedly, and each call runs the script's reader function from slot 1. A
// nil result ends the chunk, as does an empty string, since lua_load takes size zero as the end.
const char* readPieces(lua_State* L, void*, size_t* size)
{
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, kReaderSlot);
    return lua_tolstring(L, kReaderSlot, size);
}

// load(chunk [, chunkname [, mode [, env]]]): the chunk is text whatever `mode` asks; a precompiled one
// is refused before it reaches the VM.
int luaLoad(lua_State* L)
{
    size_t len = 0;
    const char* text = lua_tolstring(L, 1, &len);
    // Must be read before lua_settop below, which would turn a missing fourth argument into nil.
    // An explicit nil counts as given and becomes the chunk's environment.
    const int env = lua_isnone(L, 4) ? 0 : 4;
    int status;
    if (text) {
        const char* name = luaL_optstring(L, 2, text);
        status = luaL_loadbufferx(L, text, len, name, "t");
    } else {
        const char* name = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, kReaderSlot);
        status = lua_load(L, readPieces, nullptr, name, "t");
    }
    return loadResult(L, status, env);
}

// Arguments are (name, mode, env); the mode is not consulted. Without a name the chunk is read
// from standard input.
int luaLoadFile(lua_State* L)
{
    const char* name = luaL_optstring(L, 1, nullptr);
    const int env = lua_isnone(L, 3) ? 0 : 3;
    return loadResult(L, luaL_loadfilex(L, name, "t"), env);
}

int luaDoFile(lua_State* L)
{
    const char* name = luaL_optstring(L, 1, nullptr);
    // Leaves exactly one slot below the results, so a file that returns three values ends with a
    // top of 4 and 4 - 1 = 3 are passed on.
    lua_settop(L, 1);
    if (luaL_loadfilex(L, name, "t") != LUA_OK) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// os.exit(code): the application ends after the current frame with that status.
int luaExit(lua_State* L)
{
    int code = 0;
    // true gives status 0 and false gives 1; a missing argument gives 0.
    if (lua_isboolean(L, 1)) code = lua_toboolean(L, 1) ? 0 : 1;
    else code = static_cast<int>(luaL_optinteger(L, 1, 0));
    engine::Application::Quit(code);
    return 0;
}

// Adapts a Searcher to what require expects: a loader function and its file name when found, or a
// string saying why not. The upvalue is a bare pointer, so the Searcher has to outlive the
// closure's use.
int runSearcher(lua_State* L)
{
    auto* s = static_cast<Searcher*>(lua_touserdata(L, lua_upvalueindex(1)));
    const std::string module = luaL_checkstring(L, 1);
    if (sys::HasControlCharacter(module))
        return luaL_error(L, "refused the module name \"%s\" (it holds a control character)", sys::Printable(module).c_str());
    std::string chunk, chunkName, missing;
    if (!(*s)(L, module, chunk, chunkName, missing)) {
        lua_pushstring(L, ("\n\t" + missing).c_str());
        return 1;
    }
    // The "@" marks the chunk name as a file name, so messages read "path:line:". A module that is
    // found but does not compile raises an error, which ends the search instead of trying the next
    // searcher.
    if (LoadText(L, chunk, "@" + chunkName) != LUA_OK) return lua_error(L);
    lua_pushstring(L, chunkName.c_str());
    return 2;
}

// The host's loaders, in the order they were added.
int hostSearchers(lua_State* L)
{
    // Reads g_searchers on every require, so a loader added after the environment was opened takes
    // part without touching package.searchers.
    std::string notes;
    for (size_t i = 0; i < g_searchers.size(); ++i) {
        lua_pushlightuserdata(L, &g_searchers[i]);
        lua_pushcclosure(L, runSearcher, 1);
        lua_pushvalue(L, 1);
        // Asking for two results pads a lone "not found" string with nil, so the first result is
        // at -2 in both cases.
        lua_call(L, 1, 2);
        if (lua_isfunction(L, -2)) return 2;
        if (lua_isstring(L, -2)) notes += lua_tostring(L, -2);
        lua_pop(L, 2);
    }
    lua_pushstring(L, notes.c_str());
    return 1;
}

// Leaves `out` untouched and returns false when the file cannot be opened; an empty file counts as
// read.
bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Turns "ui.menu" into "ui/menu.lua".
std::string modulePath(const std::string& module)
{
    std::string p = module;
    for (char& c : p)
        if (c == '.') c = '/';
    return p + ".lua";
}

Searcher folderSearcher(bool resources)
{
    return [resources](lua_State* L, const std::string& module, std::string& chunk, std::string& name, std::string& missing) {
        const std::string& root = resources ? engine::Application::resourcesPath() : engine::Application::streamingAssetsPath();
        const std::string path = root + "/" + modulePath(module);
        // Tested before the file is opened, because a module name may itself contain path
        // separators.
        if (!sys::IsInside(root, path)) RaiseError(L, "refused the script file '" + path + "' (it leads outside its folder)");
        if (!readFile(path, chunk)) {
            missing = "no file '" + path + "'";
            return false;
        }
        name = path;
        return true;
    };
}

void installSearchers(lua_State* L)
{
    lua_getglobal(L, "package");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "path");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    lua_getfield(L, -1, "searchers");
    // Only this entry is carried over from the old list; Lua's own searchers for script files and
    // native libraries are left behind with it.
    lua_rawgeti(L, -1, 1); // the preload searcher
    lua_newtable(L);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, hostSearchers);
    lua_rawseti(L, -2, 2);
    // Static because the closures hold only their addresses, which must stay valid for every
    // environment opened during the run.
    static Searcher resources = folderSearcher(true);
    static Searcher streaming = folderSearcher(false);
    lua_pushlightuserdata(L, &resources);
    lua_pushcclosure(L, runSearcher, 1);
    lua_rawseti(L, -2, 3);
    lua_pushlightuserdata(L, &streaming);
    lua_pushcclosure(L, runSearcher, 1);
    lua_rawseti(L, -2, 4);
    lua_setfield(L, -3, "searchers");
    lua_pop(L, 2);
}

// Keeps only the listed fields of the library table `name` (the same table package.loaded holds).
void keepOnly(lua_State* L, const char* name, std::initializer_list<std::string_view> keep)
{
    lua_getglobal(L, name);
    std::vector<std::string> drop;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pop(L, 1);
        // The type is tested before lua_tostring, which would convert a numeric key in place and
        // confuse the following lua_next.
        if (lua_type(L, -1) != LUA_TSTRING) continue;
        const std::string_view key = lua_tostring(L, -1);
        if (std::find(keep.begin(), keep.end(), key) == keep.end()) drop.emplace_back(key);
    }
    for (const std::string& key : drop) {
        lua_pushnil(L);
        lua_setfield(L, -2, key.c_str());
    }
    lua_pop(L, 1);
}

// The standard libraries without a way to run a program, load native code or a precompiled chunk, or
// reach the VM's internals: no os.execute, io.popen, package.loadlib; load, loadfile and dofile read
// text only; of the debug library only traceback and getinfo stay.
void openLibraries(lua_State* L)
{
    luaL_openlibs(L);
    // These registrations must follow luaL_openlibs, which would otherwise put the stock versions
    // back.
    lua_register(L, "print", luaPrint);
    lua_register(L, "load", luaLoad);
    lua_register(L, "loadfile", luaLoadFile);
    lua_register(L, "dofile", luaDoFile);
    keepOnly(L, LUA_OSLIBNAME, {"clock", "date", "difftime", "exit", "getenv", "remove", "rename", "time", "tmpname"});
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_pushcfunction(L, luaExit);
    lua_setfield(L, -2, "exit");
    lua_pop(L, 1);
    keepOnly(L, LUA_IOLIBNAME, {"close", "flush", "input", "lines", "open", "output", "read", "stderr", "stdin",
                                "stdout", "tmpfile", "type", "write"});
    keepOnly(L, LUA_LOADLIBNAME, {"config", "loaded", "path", "cpath", "preload", "searchers", "searchpath"});
    keepOnly(L, LUA_DBLIBNAME, {"traceback", "getinfo"});
}

} // namespace

// The name is copied to get a terminating zero, which a string_view need not have; the code is
// passed with its length. On failure the error message is left on the stack.
int LoadText(lua_State* L, std::string_view code, std::string_view chunkName)
{
    const std::string name(chunkName);
    return luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), "t");
}

lua_State* Env::Open()
{
    Close();
    lua_State* L = luaL_newstate();
    if (!L) {
        engine::Debug::LogError("Lua: cannot create an environment (out of memory)");
        return nullptr;
    }
    g_state = L;
    ++g_generation;
    openLibraries(L);
    installSearchers(L);
    // Runs in a protected call because an error raised outside one would make Lua abort the
    // process. A failure is only logged, and the state is still returned.
    lua_pushcfunction(L, [](lua_State* S) {
        Bindings::Install(S);
        return 0;
    });
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        engine::Debug::LogError(std::string("Lua: the bindings could not be installed: ") + lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    return L;
}

// Does nothing when no environment is open, and then the host's loaders are kept as well.
void Env::Close()
{
    if (!g_state) return;
    lua_State* L = g_state;
    g_state = nullptr; // handles see the environment as gone while it closes
    g_searchers.clear();
    lua_close(L);
}


// Loaders belong to the open environment: closing it, or opening another over it, drops them, so
// they have to be added again.
void Env::AddSearcher(Searcher searcher) { g_searchers.push_back(std::move(searcher)); }

// Push this before the function and its arguments, then give the returned index to
// PCallWithHandler.
int Env::PushErrorHandler(lua_State* L)
{
    lua_pushcfunction(L, detail::Traceback);
    return lua_gettop(L);
}

// Consumes the handler either way. With the handler at 3 and the function at 4, a failure leaves
// the top at 2, while results on success start at 3.
bool Env::PCallWithHandler(lua_State* L, int nargs, int nresults, int handler)
{
    const int status = lua_pcall(L, nargs, nresults, handler);
    if (status == LUA_OK) {
        if (nresults == 0) lua_settop(L, handler - 1);
        else lua_remove(L, handler);
        return true;
    }
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_settop(L, handler - 1);
    logScriptError(text);
    return false;
}

bool Env::PCall(lua_State* L, int nargs, int nresults, std::string* error)
{
    // The function's index: with a top of 5 and two arguments it is 3. The handler is inserted
    // there, below the function, and removed after the call, so results begin at 3 again.
    const int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, detail::Traceback);
    lua_insert(L, base);
    const int status = lua_pcall(L, nargs, nresults, base);
    lua_remove(L, base);
    if (status == LUA_OK) return true;
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 1);
    logScriptError(text);
    if (error) *error = text;
    return false;
}

// On success the results stay on the environment's stack for the caller to pop. With no
// environment open it fails without logging, and only `error` tells why.
bool Env::DoString(std::string_view code, std::string_view chunkName, int nresults, std::string* error)
{
    lua_State* L = g_state;
    if (!L) {
        if (error) *error = "no Lua environment";
        return false;
    }
    if (LoadText(L, code, chunkName) != LUA_OK) {
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        logScriptError(text);
        if (error) *error = text;
        return false;
    }
    return PCall(L, 0, nresults, error);
}

void Env::Tick()
{
    // Performs one basic collector step, which spreads garbage collection over the calls.
    if (g_state) lua_gc(g_state, LUA_GCSTEP, 0);
}

} // namespace lua
