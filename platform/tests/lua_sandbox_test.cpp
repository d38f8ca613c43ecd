// What a script can and cannot reach: no programs, no native code, no precompiled chunks, no VM internals;
// the libraries a game script uses stay.
#include "lua_fixture.h"

#include "platform/engine/application.h"

#include <filesystem>

using namespace enginetest;

namespace {

class LuaSandboxTest : public LuaEngineTest {};

struct Escape {
    const char* what;
    const char* code;
    const char* error; // part of the Lua error the script gets
};

// A removed function shows as Lua's complaint about calling a nil field, which names that field.
// The loading cases go through assert because load returns nil and a message instead of raising.
// string.dump itself still works; it is the loading of its result that is refused, even when the
// script asks for binary mode or supplies the dump through a reader function. The damaged dump
// must give the same message as the intact ones, so it is refused for being binary and not for its
// contents.
const Escape kEscapes[] = {
    {"run a command", "os.execute('true')", "field 'execute'"},
    {"open a pipe", "io.popen('ls')", "field 'popen'"},
    {"load native code", "package.loadlib('libc.so.6', 'system')", "field 'loadlib'"},
    {"the library table package.loaded holds", "package.loaded.os.execute('true')", "field 'execute'"},
    {"the debug library through require", "require('debug').getregistry()", "field 'getregistry'"},
    {"a loader kept as an upvalue", "debug.getupvalue(load, 1)", "field 'getupvalue'"},
    {"replace an upvalue of a host function", "debug.setupvalue(print, 1, 0)", "field 'setupvalue'"},
    {"hook the VM", "debug.sethook(print, 'l')", "field 'sethook'"},
    {"join upvalues", "debug.upvaluejoin(print, 1, print, 1)", "field 'upvaluejoin'"},
    {"change the process locale", "os.setlocale('de_DE')", "field 'setlocale'"},
    {"load a dumped function", "assert(load(string.dump(function() return 1 end)))", "attempt to load a binary chunk"},
    {"ask for binary mode", "assert(load(string.dump(function() end), 'x', 'b'))", "attempt to load a binary chunk"},
    {"feed a dump through a reader",
     "local d, done = string.dump(function() end), false\n"
     "assert(load(function() if done then return nil end done = true return d end))",
     "attempt to load a binary chunk"},
    {"damaged bytecode", "assert(load('\\27LuaT\\0\\25\\147\\r\\n\\26\\n\\4\\8\\8xV\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0(w@\\1\\255\\255'))",
     "attempt to load a binary chunk"},
};

TEST_F(LuaSandboxTest, EveryEscapeIsRefusedWithALuaError)
{
    for (const Escape& e : kEscapes) expectError(e.code, e.error);
}

TEST_F(LuaSandboxTest, PrecompiledFilesAndModulesAreRefusedBeforeTheyRun)
{
    // The dumped function raises 'ran' when executed. If a loader let it through, that text would
    // replace the expected message and the check would fail.
    const std::string dump = "return string.dump(function() error('ran') end)";
    std::string error;
    ASSERT_TRUE(lua::Env::DoString(dump, "=dump", 1, &error)) << error;
    size_t n = 0;
    // A dump contains zero bytes, so its length is needed. The bytes belong to Lua and must be
    // copied before the pop.
    const char* bytes = lua_tolstring(L, -1, &n);
    const std::string binary(bytes, n);
    lua_pop(L, 1);
    const auto file = sandbox.folder / "chunk.luac";
    engine::testing::WriteFile(file, binary);
    // Placing the module in the resources folder lets require find it by its bare name.
    engine::testing::WriteFile(std::filesystem::path(engine::Application::resourcesPath()) / "evil.lua", binary);

    // loadfile returns its error and needs assert to raise it, while dofile and require raise by
    // themselves.
    expectError("assert(loadfile('" + file.string() + "'))", "attempt to load a binary chunk");
    expectError("dofile('" + file.string() + "')", "attempt to load a binary chunk");
    expectError("require('evil')", "attempt to load a binary chunk");
}

TEST_F(LuaSandboxTest, TheLibrariesOfGameScriptsStay)
{
    const std::string path = (sandbox.folder / "note.txt").string();
    // The file holds "a1". Reading it whole and then adding its only line after a bar gives
    // "a1|a1".
    EXPECT_EQ(eval("local f = assert(io.open('" + path + "', 'w')) f:write('a', 1) f:close()\n"
                   "local r = assert(io.open('" + path + "')) local t = r:read('a') r:close()\n"
                   "for line in io.lines('" + path + "') do t = t .. '|' .. line end\n"
                   "assert(os.rename('" + path + "', '" + path + ".old')) assert(os.remove('" + path + ".old'))\n"
                   "return t"),
              "a1|a1");
    // The expected text is split in two because the hex escape \xad would otherwise swallow the
    // "1" after it. The tail is "1,2" followed by the 2 from math.floor.
    EXPECT_EQ(eval("return string.format('%d-%s', 3, utf8.char(0x4e2d)) .. table.concat({1, 2}, ',') .. math.floor(2.5)"),
              "3-\xe4\xb8\xad" "1,22");
    EXPECT_EQ(eval("return coroutine.wrap(function() coroutine.yield(7) end)()"), "7");
    EXPECT_EQ(eval("return type(os.time()) .. type(os.date('%Y')) .. type(os.clock()) .. type(os.getenv('PATH')) .. "
                   "type(os.difftime(2, 1))"),
              "numberstringnumberstringnumber");
    EXPECT_EQ(eval("return debug.traceback('x'):match('^x\\nstack traceback:') ~= nil and debug.getinfo(1, 'S').what"),
              "main");
    EXPECT_EQ(eval("return load('return a', 'c', 't', {a = 5})()"), "5");
    // The reader hands over 'return ' and then 'a'; the third call gives nil, which ends the
    // chunk. Mode 'bt' still accepts text.
    EXPECT_EQ(eval("local parts, i = {'return ', 'a'}, 0\n"
                   "return load(function() i = i + 1 return parts[i] end, '=r', 'bt', {a = 6})()"),
              "6");
    // load returns nil and the message for a syntax error, so select(2, ...) picks out the
    // message.
    EXPECT_EQ(eval("return select(2, load('syntax error here'))"), "[string \"syntax error here\"]:1: syntax error near 'error'");
}

} // namespace
