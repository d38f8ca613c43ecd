/*
 * Checks the binding layer between C++ and Lua by registering small classes, then running Lua
 * snippets through the fixture's eval and comparing the text of their results. A raised Lua error
 * comes back from eval as text too, so successes and failures are checked alike. Registration is
 * done once for the process, while each environment can be closed and opened again; tests that do
 * so must store the new state in L. Other tests hold tables, functions and engine objects across
 * the border and check what remains of them after a close or a destroy.
 */
#include "lua_fixture.h"

#include "platform/engine/application.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

using namespace engine;
using namespace enginetest;

namespace bindtest {

// Bound as a value with float fields, so whole results show up in Lua with a decimal part, as in
// 25.0.
struct Point {
    float x = 0, y = 0;
    Point() = default;
    Point(float a, float b)
        : x(a), y(b)
    {
    }
    float Length2() const { return x * x + y * y; }
    void Scale(float k)
    {
        x *= k;
        y *= k;
    }
};

// The gap before Auto shows that the value 7 is carried over and not the position in the list.
enum class Mode { Off = 0, On = 1, Auto = 7 };

struct Tools {
    // Lives as long as the process, so a value set from Lua in one test is still there in the
    // next.
    static inline int counter = 0;
    static inline const int LIMIT = 10;
    static int Add(int a, int b) { return a + b; }
    static std::string Add(std::string a, std::string b) { return a + b; }
    static int Add(int a) { return a + 1; }
    // The tuple reaches Lua as two separate results, a success flag and then the value. Text that
    // is no number and a number too large for int both make stoi throw and end in {false, 0}.
    static std::tuple<bool, int> TryParse(const std::string& s)
    {
        try {
            return {true, std::stoi(s)};
        } catch (...) {
            return {false, 0};
        }
    }
    // Returns the bytes unchanged, so the length seen in Lua shows whether zero bytes survive in
    // both directions.
    static lua::Bytes Echo(const lua::Bytes& b) { return b; }
    static int Fail(int) { throw std::invalid_argument("bad input to Fail"); }
    static int Twice(Mode m) { return static_cast<int>(m) * 2; }
    // The -1 marks an empty function and so differs from the 0 that a failing Lua function gives.
    static int Call(std::function<int(int)> f) { return f ? f(20) : -1; }
};

// Overloads registered string first: a number still reaches the number forms.
struct Pick {
    static std::string Text(const std::string& s) { return "string " + s; }
    static std::string Whole(int v) { return "integer " + std::to_string(v); }
    // to_string writes 2.5 as 2.500000; the first three characters are enough to compare.
    static std::string Real(double v) { return "number " + std::to_string(v).substr(0, 3); }
    static std::string OnlyText(const std::string& s) { return s; }
    static int Code(char16_t c) { return c; }
    static int Ascii(char c) { return c; }
    // Keeps a missing argument apart from an empty byte string, which would give 0.
    static std::string Maybe(std::optional<lua::Bytes> b) { return b ? std::to_string(b->size()) : "none"; }
    // Takes any number of trailing integers, none included. The separator goes before each but the
    // first, so '-' with 1, 2, 3 gives 1-2-3.
    static std::string Join(const std::string& sep, lua::Rest<int> parts)
    {
        std::string out;
        for (size_t i = 0; i < parts.values.size(); ++i) out += (i ? sep : "") + std::to_string(parts.values[i]);
        return out;
    }
};

class Base : public ScriptBehaviour {
public:
    int hits = 0;
    std::string Who() const { return "base"; }
    void Hit() { ++hits; }
};

// Adds one method of its own, so calling Who and Hit on it shows that bound members are found
// through the base class.
class Derived : public Base {
public:
    std::string Who2() const { return "derived"; }
};

void Register()
{
    static bool done = false;
    // A repeated call returns at once, so overloads such as the three Add forms are not added a
    // second time.
    if (done) return;
    done = true;
    lua::Class<Point>("Test.Point")
        .Constructor<>()
        .Constructor<float, float>()
        .Field("x", &Point::x)
        .Field("y", &Point::y)
        .Method("Length2", &Point::Length2)
        .Method("Scale", &Point::Scale)
        .Meta("__add", [](const Point& a, const Point& b) { return Point(a.x + b.x, a.y + b.y); })
        .Meta("__eq", [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; });
    lua::Enum<Mode>("Test.Mode", {{"Off", Mode::Off}, {"On", Mode::On}, {"Auto", Mode::Auto}});
    // The casts pick one C++ overload each, as the address of Add alone is ambiguous. Entries
    // under the same name form one overload set, from which a call chooses by its arguments.
    lua::Class<Tools>("Test.Tools")
        .Static("Add", static_cast<int (*)(int, int)>(&Tools::Add))
        .Static("Add", static_cast<std::string (*)(std::string, std::string)>(&Tools::Add))
        .Static("Add", static_cast<int (*)(int)>(&Tools::Add))
        .Static("TryParse", &Tools::TryParse)
        .Static("Echo", &Tools::Echo)
        .Static("Fail", &Tools::Fail)
        .Static("Twice", &Tools::Twice)
        .Static("Call", &Tools::Call)
        .StaticField("counter", &Tools::counter)
        .ReadOnlyStaticField("LIMIT", &Tools::LIMIT);
    lua::Class<Pick>("Test.Pick")
        .Static("Any", &Pick::Text)
        .Static("Any", &Pick::Whole)
        .Static("Any", &Pick::Real)
        .Static("OnlyText", &Pick::OnlyText)
        .Static("Code", &Pick::Code)
        .Static("Ascii", &Pick::Ascii)
        .Static("Maybe", &Pick::Maybe)
        .Static("Join", &Pick::Join);
    // The engine's own classes come before Test.Base, which names ScriptBehaviour as its base.
    // Through it a Derived in Lua also has members such as name and gameObject.
    lua::BindEngine();
    lua::Class<Base>("Test.Base").Base<ScriptBehaviour>().Method("Who", &Base::Who).Method("Hit", &Base::Hit).ReadOnlyField("hits", &Base::hits);
    lua::Class<Derived>("Test.Derived").Base<Base>().Method("Who2", &Derived::Who2);
}

} // namespace bindtest

class LuaTest : public LuaEngineTest {
protected:
    void RegisterBindings() override { bindtest::Register(); }
};

TEST_F(LuaTest, StaticMembersOverloadsAndFields)
{
    EXPECT_EQ(eval("return CS.Test.Tools.Add(2, 3)"), "5");
    EXPECT_EQ(eval("return CS.Test.Tools.Add('a', 'b')"), "ab");
    EXPECT_EQ(eval("return CS.Test.Tools.Add(41)"), "42");
    // Lua keeps integers and floats apart, and an int result must arrive as an integer.
    EXPECT_EQ(eval("return math.type(CS.Test.Tools.Add(2, 3))"), "integer");
    // Three arguments fit none of the Add forms, so the message gives the count. In the next call
    // the count fits and the types do not, which is reported differently.
    EXPECT_NE(eval("return CS.Test.Tools.Add(1, 2, 3)").find("invalid arguments to Test.Tools.Add (3 given)"), std::string::npos);
    EXPECT_NE(eval("return CS.Test.Tools.Add({}, 1)").find("of the wrong types"), std::string::npos);
    EXPECT_EQ(eval("CS.Test.Tools.counter = 9; return CS.Test.Tools.counter"), "9");
    // The assignment in Lua went to the C++ variable itself, not to a copy held in the Lua table.
    EXPECT_EQ(bindtest::Tools::counter, 9);
    EXPECT_EQ(eval("return CS.Test.Tools.LIMIT"), "10");
    EXPECT_NE(eval("CS.Test.Tools.LIMIT = 3").find("Test.Tools.LIMIT is read-only"), std::string::npos);
    EXPECT_NE(eval("return CS.Test.Tools.Nope").find("has no static member named 'Nope'"), std::string::npos);
}

TEST_F(LuaTest, OutParametersBytesEnumsAndErrors)
{
    EXPECT_EQ(eval("local ok, v = CS.Test.Tools.TryParse('12'); return tostring(ok) .. v"), "true12");
    EXPECT_EQ(eval("local ok, v = CS.Test.Tools.TryParse('x'); return tostring(ok) .. v"), "false0");
    // The Lua string is a, zero, b, zero. Passing it as a C string would stop after the first
    // byte; the length 4 shows that it was not.
    EXPECT_EQ(eval("return #CS.Test.Tools.Echo('a\\0b\\0')"), "4");
    EXPECT_EQ(eval("return CS.Test.Mode.Auto"), "7");
    // Enum values are plain integers in Lua and are accepted where C++ takes the enum: 7 * 2 = 14.
    EXPECT_EQ(eval("return CS.Test.Tools.Twice(CS.Test.Mode.Auto)"), "14");
    // The C++ exception becomes a Lua error that pcall can catch, and its message is the
    // exception's text with nothing added.
    EXPECT_EQ(eval("local ok, e = pcall(CS.Test.Tools.Fail, 1); return e"), "bad input to Fail");
}

TEST_F(LuaTest, ArgumentRulesForOverloadsCharactersBytesAndRestArguments)
{
    struct Case {
        const char* call;
        const char* result; // starting with "error: " for a raised error holding the rest
    };
    // 5.0 has an exact integer value and takes the integer form, while 2.5 does not and goes to
    // the number form. Code takes a string holding one UTF-16 unit: U+4E2D gives 20013, but
    // U+1F600 needs two units and a lone byte E4 is not valid UTF-8. '5' is read as the character
    // 53, not as the number 5. Ascii refuses U+FF0C because it does not fit one char.
    const Case cases[] = {
        // A number picks the number forms, whatever the order they were added in.
        {"Any(5)", "integer 5"},
        {"Any(5.0)", "integer 5"},
        {"Any(2.5)", "number 2.5"},
        {"Any('5')", "string 5"},
        // A number still reads as a string where nothing else takes it.
        {"OnlyText(5)", "5"},
        {"OnlyText(1.5)", "1.5"},
        // Characters: a one-character string or a code.
        {"Code('A')", "65"},
        {"Code(65)", "65"},
        {"Code('\\u{4E2D}')", "20013"},
        {"Code('5')", "53"},
        {"Code('AB')", "error: invalid arguments to Test.Pick.Code"},
        {"Code('')", "error: invalid arguments to Test.Pick.Code"},
        {"Code(-1)", "error: invalid arguments to Test.Pick.Code"},
        {"Code('\\u{1F600}')", "error: invalid arguments to Test.Pick.Code"},
        {"Code('\xE4')", "error: invalid arguments to Test.Pick.Code"},
        {"Ascii(',')", "44"},
        {"Ascii('\\u{FF0C}')", "error: accepted:\n  Test.Pick.Ascii(character) -> integer"},
        // Byte arrays: nil is an argument error unless the parameter is optional.
        {"Maybe(nil)", "none"},
        {"Maybe('ab\\0')", "3"},
        {"Maybe(3)", "error: invalid arguments to Test.Pick.Maybe"},
        // The remaining arguments.
        {"Join('-')", ""},
        {"Join('-', 1, 2, 3)", "1-2-3"},
        {"Join('-', 1, 'x')", "error: Test.Pick.Join(string, integer, ...) -> string"},
        // Errors list what is accepted.
        {"Any({})", "error: invalid arguments to Test.Pick.Any (1 given, of the wrong types); accepted:\n"
                    "  Test.Pick.Any(string) -> string\n  Test.Pick.Any(integer) -> string\n"
                    "  Test.Pick.Any(number) -> string"},
    };
    for (const Case& c : cases) {
        const std::string got = eval(std::string("return CS.Test.Pick.") + c.call);
        const std::string want = c.result;
        // A search backwards from position 0 tests for a prefix. substr(7) then drops "error: ",
        // and the rest may stand anywhere in the message.
        if (want.rfind("error: ", 0) == 0)
            EXPECT_TRUE(got.rfind("error: ", 0) == 0 && got.find(want.substr(7)) != std::string::npos)
                << c.call << " gave: " << got;
        else
            EXPECT_EQ(got, want) << c.call;
    }
    // The parameter is not optional here, so nil is refused, unlike in Maybe.
    expectError("CS.Test.Tools.Echo(nil)", "invalid arguments to Test.Tools.Echo");
    // Instance methods are listed with a colon and static ones with a dot, the way a script has to
    // write the call.
    expectError("CS.Test.Point(1, 2):Scale('x')", "accepted:\n  Test.Point:Scale(number)");
    expectError("local p = CS.Test.Point(); p.x = {}", "invalid value for Test.Point.x (takes number)");
}

TEST_F(LuaTest, ValueTypesAreCopiesWithFieldsMethodsAndOperators)
{
    EXPECT_EQ(eval("local p = CS.Test.Point(3, 4); return p:Length2()"), "25.0");
    // Scale works on the object Lua holds and not on a copy: (1, 2) becomes (2, 4), and adding 1
    // to y gives 5.
    EXPECT_EQ(eval("local p = CS.Test.Point(1, 2); p:Scale(2); p.y = p.y + 1; return p.x .. ',' .. p.y"), "2.0,5.0");
    // The sum is a new value, so a.x is still 1.0 afterwards.
    EXPECT_EQ(eval("local a = CS.Test.Point(1, 2); local b = a + CS.Test.Point(1, 1); return b.x .. ',' .. a.x"), "2.0,1.0");
    // These are two separate objects; they compare equal through the registered __eq.
    EXPECT_EQ(eval("return CS.Test.Point(1, 2) == CS.Test.Point(1, 2)"), "true");
    EXPECT_NE(eval("local p = CS.Test.Point(); return p.z").find("Test.Point has no member named 'z'"), std::string::npos);
    EXPECT_NE(eval("return CS.Test.Point('x')").find("invalid arguments to Test.Point"), std::string::npos);
}

TEST_F(LuaTest, ObjectsKeepIdentityAndReadAsDestroyed)
{
    GameObject* go = GameObject::Create("hero");
    auto* d = go->AddComponent<bindtest::Derived>();
    lua::PushObject(L, d);
    lua_setglobal(L, "comp");
    // The same object is pushed a second time and must give the same Lua value, so that it
    // compares equal even without metamethods.
    lua::PushObject(L, d);
    lua_setglobal(L, "comp2");
    EXPECT_EQ(eval("return rawequal(comp, comp2)"), "true");
    EXPECT_EQ(eval("return comp:Who() .. comp:Who2() .. comp.name"), "basederivedhero");
    EXPECT_EQ(eval("comp:Hit(); comp:Hit(); return comp.hits"), "2");
    // The message names the object's own class, although hits was registered on Test.Base.
    EXPECT_NE(eval("comp.hits = 5").find("Test.Derived.hits is read-only"), std::string::npos) << eval("comp.hits = 5");
    EXPECT_EQ(eval("return rawequal(comp.gameObject, CS.Engine.GameObject('x')) "), "false");
    EXPECT_EQ(eval("comp.gameObject:SetActive(false); return comp.gameObject.activeSelf"), "false");
    EXPECT_FALSE(go->activeSelf());
    // The component goes with its object, so d must not be used from C++ after this. The Lua
    // values stay and have to notice it.
    Object::DestroyImmediate(go);
    EXPECT_EQ(eval("return comp:IsNull()"), "true");
    EXPECT_EQ(eval("return tostring(comp)"), "null");
    // IsNull and tostring still answer for a destroyed object, but a bound method raises an error
    // before it can reach the freed component.
    EXPECT_NE(eval("return comp:Who()").find("the object has been destroyed"), std::string::npos);
}

TEST_F(LuaTest, HandlesOwnTheirReferencesAndGoInertWithTheEnvironment)
{
    ASSERT_TRUE(lua::Env::DoString("return { v = 7 }", "=t", 1));
    // FromStack leaves the table on the stack, so it is popped separately; from then on the
    // handle's reference keeps it alive.
    lua::TableRef a = lua::TableRef::FromStack(L, -1);
    lua_pop(L, 1);
    // The copy holds a reference of its own, which is why disposing a below does not affect it.
    lua::TableRef b = a;
    EXPECT_TRUE(a.SameAs(b));
    a.Dispose();
    // A second Dispose has no effect; releasing the reference twice could free one that something
    // else has taken over.
    a.Dispose();
    EXPECT_FALSE(a.valid());
    ASSERT_TRUE(b.valid()) << "disposing one copy leaves the other";
    // The field holds the number 7, and GetString does not turn it into text.
    EXPECT_EQ(b.GetString("v"), "");
    // Leaves the value on top of the stack, where the caller has to pop it.
    b.PushField("v");
    EXPECT_EQ(lua_tointeger(L, -1), 7);
    lua_pop(L, 1);

    ASSERT_TRUE(lua::Env::DoString("return function(x) return x + 1 end", "=f", 1));
    auto fn = lua::Stack<std::function<int(int)>>::get(L, -1);
    lua_pop(L, 1);
    EXPECT_EQ(fn(1), 2);
    // b and fn are still alive in C++ while the state they point into is gone, so each use has to
    // check for that first.
    lua::Env::Close();
    EXPECT_FALSE(b.valid());
    EXPECT_EQ(fn(1), 0) << "a delegate of a closed environment does nothing";
    EXPECT_TRUE(logged("a call through a handle of a closed environment was ignored"));
    // Disposing must be harmless here, because handles are often destroyed later than the
    // environment.
    b.Dispose();
    // The fixture's L pointed to the closed state and has to be replaced before anything else uses
    // it.
    L = lua::Env::Open();
    EXPECT_FALSE(b.valid()) << "a new environment does not revive old handles";
}

TEST_F(LuaTest, DelegateResultsAndErrorsStayInLua)
{
    struct Case {
        const char* body;
        int expected;
    };
    // Call passes 20, so the first body gives 40. A result of 2.9 is cut to 2, and nil, text, no
    // result at all or an error gives 0.
    const Case cases[] = {{"return x * 2", 40}, {"return 2.9", 2}, {"return nil", 0}, {"return 'seven'", 0}, {"", 0},
                          {"error('boom')", 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(lua::Env::DoString(std::string("return function(x) ") + c.body + " end", "=d", 1));
        auto fn = lua::Stack<std::function<int(int)>>::get(L, -1);
        lua_pop(L, 1);
        EXPECT_EQ(bindtest::Tools::Call(fn), c.expected) << c.body;
    }
    // The error was logged and did not pass through the C++ caller. The prefix d:1 is the chunk
    // name given as "=d" and the line in that chunk.
    EXPECT_TRUE(logged("LuaException: d:1: boom"));
    EXPECT_EQ(eval("return CS.Test.Tools.Call(function(x) return x + 1 end)"), "21");
    // Delegate calls push a function, arguments and results; each must be taken off again on the
    // error path too, or the stack would grow with every call.
    EXPECT_EQ(lua_gettop(L), 0) << "nothing left on the stack";
}

TEST_F(LuaTest, LoadersAndTextOnlyChunks)
{
    // The same module exists under both roots with different text, so the result shows that
    // resources are searched before streaming assets.
    engine::testing::WriteFile(std::filesystem::path(Application::resourcesPath()) / "mods/res.lua", "return 'from resources'");
    engine::testing::WriteFile(std::filesystem::path(Application::streamingAssetsPath()) / "mods/res.lua", "return 'from streaming'");
    engine::testing::WriteFile(std::filesystem::path(Application::streamingAssetsPath()) / "mods/str.lua", "return 'streaming only'");
    // The environment is closed first, so the searcher added next belongs to the one opened after
    // it.
    lua::Env::Close();
    // A searcher either fills chunk and name and returns true, or returns false and explains
    // itself in missing, which becomes part of the error of require.
    lua::Env::AddSearcher([](lua_State*, const std::string& m, std::string& chunk, std::string& name, std::string& missing) {
        if (m != "mods.host") {
            missing = "no host module '" + m + "'";
            return false;
        }
        chunk = "return 'from host'";
        name = "host:" + m;
        return true;
    });
    L = lua::Env::Open();
    EXPECT_EQ(eval("return require 'mods.res'"), "from resources");
    EXPECT_EQ(eval("return require 'mods.str'"), "streaming only");
    EXPECT_EQ(eval("package.preload['mods.pre'] = function() return 'preloaded' end; return require 'mods.pre'"), "preloaded");
    EXPECT_EQ(eval("return #package.searchers"), "4");
    const std::string missing = eval("return require 'mods.none'");
    EXPECT_NE(missing.find("no host module 'mods.none'"), std::string::npos) << missing;
    // The dot in the module name turns into a directory separator for the file lookup, and the
    // paths tried are listed in the error.
    EXPECT_NE(missing.find("mods/none.lua"), std::string::npos);
    EXPECT_EQ(eval("return package.path .. package.cpath"), "");
    // string.dump produces a compiled chunk, which load must refuse. Position 0 means that the
    // result starts with this text: nil for the function, then the reason.
    EXPECT_EQ(eval("local f, e = load(string.dump(function() end)); return tostring(f) .. ' ' .. e")
                  .find("nil attempt to load a binary chunk"),
              0u);
    EXPECT_EQ(eval("return load('return 1 + 1')()"), "2");
    lua::Env::Close();
    // Opened without adding the searcher again, so the host module can no longer be found.
    L = lua::Env::Open();
    EXPECT_NE(eval("return require 'mods.host'").find("module 'mods.host' not found"), std::string::npos)
        << "the host's loaders belong to one environment";
}

// The functions in these three types return different numbers, so the joined digits in the results
// show which one was called.
struct Outer {
    static int Id() { return 1; }
};
struct Inner {
    static int Id() { return 2; }
};
struct Later : Outer {
    static int Own() { return 3; }
};

TEST_F(LuaTest, NestedClassesAndInheritedStatics)
{
    static bool once = false;
    // Registration lasts for the process, so the guard keeps a repeated run of this test from
    // adding the classes again.
    if (!once) {
        once = true;
        lua::Class<Outer>("Test.Outer").Static("Id", &Outer::Id);
        // Inner is nested only through its dotted Lua name. Adding it must not replace the
        // Test.Outer already there, which has to serve as a class and as a container.
        lua::Class<Inner>("Test.Outer.Inner").Static("Id", &Inner::Id); // registered after its outer class
        lua::Class<Later>("Test.Later").Base<Outer>().Static("Own", &Later::Own);
    }
    // Reopened so that the environment is built with the classes registered just above.
    lua::Env::Close();
    L = lua::Env::Open();
    EXPECT_EQ(eval("return CS.Test.Outer.Id() .. CS.Test.Outer.Inner.Id()"), "12");
    // Id is not registered on Test.Later and is found through its base, which gives 1; Own then
    // adds 3.
    EXPECT_EQ(eval("return CS.Test.Later.Id() .. CS.Test.Later.Own()"), "13");
}

TEST_F(LuaTest, PrintAndExitReachTheEngine)
{
    // print joins its arguments with tabs, writes nil as text and ends up in the engine's log.
    eval("print('hello', 1, nil); return 0");
    EXPECT_TRUE(logged("Log: hello\t1\tnil"));
    // os.exit does not end the process, which would take the test run with it. It records a quit
    // request and the exit code for the engine to act on.
    eval("os.exit(3); return 0");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
}
