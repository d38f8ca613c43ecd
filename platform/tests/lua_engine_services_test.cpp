// Scripts using the engine's services: time, preferences, the log, application and screen settings,
// layers, enums and the yield instructions of routines.
#include "lua_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/prefs.h"
#include "platform/engine/routine.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

#include <filesystem>

using namespace engine;

namespace {

class LuaServicesTest : public enginetest::LuaEngineTest {
protected:
};

TEST_F(LuaServicesTest, TimeFollowsTheFrameLoop)
{
    Engine::SetFrameTime(0.02f);
    EXPECT_EQ(eval("return E.Time.frameCount"), "0");
    // Three frames of 0.02 s bring both the scaled and the unscaled clock to 0.06, because the
    // scale is still 1 here.
    Engine::Run(3);
    EXPECT_EQ(eval("return E.Time.frameCount"), "3");
    EXPECT_EQ(eval("return string.format('%.4f %.4f %.4f', E.Time.time, E.Time.deltaTime, E.Time.unscaledTime)"),
              "0.0600 0.0200 0.0600");
    run("E.Time.timeScale = 0.5");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // One frame at half scale adds 0.02 * 0.5 = 0.01 to the scaled time, giving 0.07, while the
    // unscaled delta stays 0.02. The real time read below is four full frames, 4 * 0.02 = 0.08.
    Engine::Step();
    EXPECT_EQ(eval("return string.format('%.4f %.4f %.4f', E.Time.time, E.Time.deltaTime, E.Time.unscaledDeltaTime)"),
              "0.0700 0.0100 0.0200");
    EXPECT_EQ(eval("return string.format('%.4f', E.Time.realtimeSinceStartup)"), "0.0800");
    // An out-of-range scale does not raise a Lua error, since run() would then fail the test. The
    // refusal shows only in the kept value of 0.5 and in the log line.
    run("E.Time.timeScale = -1");
    EXPECT_EQ(eval("return E.Time.timeScale"), "0.5") << "a negative scale is refused";
    EXPECT_TRUE(logged("Time.timeScale is out of range"));
    run("E.Time.fixedDeltaTime = 0.05");
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f);
    // Writing a read-only property does raise, unlike a bad value given to a writable one.
    expectError("E.Time.frameCount = 1", "Engine.Time.frameCount is read-only");
    // The Lua subtype matters to scripts: a frame count passed as a float would print as "3.0"
    // when joined to text.
    EXPECT_EQ(eval("return math.type(E.Time.frameCount) .. ' ' .. math.type(E.Time.time)"), "integer float");
}

TEST_F(LuaServicesTest, PlayerPrefsRoundTripThroughTheStoreAndItsFile)
{
    run(R"(
        local P = E.PlayerPrefs
        P.SetInt('score', 42)
        P.SetFloat('volume', 0.25)
        P.SetString('nick', 'fin')
        P.SetString('gone', 'x')
        P.DeleteKey('gone')
        P.Save()
    )");
    // These reads see the store as the script left it; the ones after the reset depend on the
    // script's P.Save().
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("nick"), "fin");
    EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath()));
    PlayerPrefs::ResetForTests(); // read back from the file
    EXPECT_EQ(
        eval("local P = E.PlayerPrefs; return P.GetInt('score') .. ' ' .. P.GetFloat('volume') .. ' ' .. P.GetString('nick')"),
        "42 0.25 fin");
    // The key 'gone' was set and deleted before the save, so it must not come back from the file.
    EXPECT_EQ(eval("local P = E.PlayerPrefs; return tostring(P.HasKey('score')) .. tostring(P.HasKey('gone'))"), "truefalse");
    // The key 'nick' holds the string "fin", so asking for it as an int gives the caller's -1
    // rather than an error or a conversion.
    EXPECT_EQ(eval("local P = E.PlayerPrefs; return P.GetInt('missing', 7) .. ' ' .. P.GetString('missing', 'dflt') .. ' ' .."
                   "P.GetFloat('missing', 1.5) .. ' ' .. P.GetInt('nick', -1)"),
              "7 dflt 1.5 -1")
        << "a missing key or one of another type gives the default";
    run("E.PlayerPrefs.DeleteAll()");
    EXPECT_FALSE(PlayerPrefs::HasKey("score"));
    // A float with a fractional part matches no integer parameter, so the call raises instead of
    // cutting 1.5 down to 1.
    expectError("E.PlayerPrefs.SetInt('k', 1.5)", "invalid arguments to Engine.PlayerPrefs.SetInt");
}

TEST_F(LuaServicesTest, DebugWritesAnyValueToTheEngineLog)
{
    struct Case {
        const char* call;
        const char* line;
    };
    // A nil message is written as "Null", a vector uses its two-decimal text form, and the context
    // object given as second argument adds nothing to the line.
    const Case cases[] = {
        {"E.Debug.Log('hello')", "Log: hello"},
        {"E.Debug.Log(12)", "Log: 12"},
        {"E.Debug.Log(nil)", "Log: Null"},
        {"E.Debug.Log(E.Vector3(1, 2, 3))", "Log: (1.00, 2.00, 3.00)"},
        {"E.Debug.Log('with context', E.GameObject('ctx'))", "Log: with context"},
        {"E.Debug.LogWarning('careful')", "Warning: careful"},
        {"E.Debug.LogError('broken')", "Error: broken"},
        {"E.Debug.LogException('thrown')", "Exception: thrown"},
        {"E.Debug.LogAssertion('asserted')", "Assert: asserted"},
    };
    for (const Case& c : cases) {
        // Clearing before each call lets the size check below prove that one call writes exactly
        // one line.
        capture.clear();
        run(c.call);
        // This has to be an ASSERT, because logs[0] is read next and would be out of range if
        // nothing had been logged.
        ASSERT_EQ(logs.size(), 1u) << c.call;
        EXPECT_EQ(logs[0], c.line) << c.call;
    }
}

TEST_F(LuaServicesTest, ApplicationAndScreenSettings)
{
    EXPECT_EQ(eval("return E.Application.persistentDataPath"), Application::persistentDataPath());
    EXPECT_EQ(eval("return E.Application.streamingAssetsPath"), Application::streamingAssetsPath());
    EXPECT_EQ(eval("return E.Application.platform == E.RuntimePlatform.Android"), "true");
    EXPECT_EQ(eval("return E.Application.version .. ' ' .. E.Application.identifier"),
              Application::version() + " " + Application::identifier());
    // The local network value is what a fresh engine reports. The host then changes it from C++,
    // as scripts can only read it.
    EXPECT_EQ(eval("return E.Application.internetReachability == E.NetworkReachability.ReachableViaLocalAreaNetwork"), "true");
    Application::setInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(eval("return E.Application.internetReachability"), "0");
    expectError("E.Application.internetReachability = 2", "Engine.Application.internetReachability is read-only");
    run("E.Application.targetFrameRate = 40");
    EXPECT_EQ(Application::targetFrameRate(), 40);

    EXPECT_EQ(eval("return E.Screen.width .. 'x' .. E.Screen.height"), "1920x1080");
    // Turning to portrait swaps the two sides, so 1920x1080 becomes 1080x1920 without any call to
    // SetResolution.
    run("E.Screen.orientation = E.ScreenOrientation.Portrait; E.Screen.sleepTimeout = E.SleepTimeout.NeverSleep");
    EXPECT_EQ(eval("return E.Screen.width .. 'x' .. E.Screen.height .. ' ' .. E.Screen.orientation"), "1080x1920 1");
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    run("E.Screen.SetResolution(800, 600, true)");
    EXPECT_EQ(Screen::width(), 800);

    // Quit records the request and the exit code and then returns, which is why the test can go on
    // to check both.
    run("E.Application.Quit(2)");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 2);
}

TEST_F(LuaServicesTest, LayersAndEnumsReadAsIntegers)
{
    EXPECT_EQ(eval("return E.LayerMask.NameToLayer('UI') .. ' ' .. E.LayerMask.LayerToName(4)"), "5 Water");
    // Each name sets the bit of its layer: UI is 5 and Water is 4, so the mask is 32 + 16 = 48.
    EXPECT_EQ(eval("return E.LayerMask.GetMask('UI', 'Water')"), "48");
    // A table of names works like separate arguments. Default is layer 0, which gives 1 + 32 = 33.
    EXPECT_EQ(eval("return E.LayerMask.GetMask({'Default', 'UI'})"), "33");
    // An unknown name adds no bit and raises nothing, leaving the 32 of UI.
    EXPECT_EQ(eval("return E.LayerMask.GetMask('UI', 'NoSuchLayer')"), "32");
    EXPECT_EQ(eval("local m = E.LayerMask(); m.value = 6; return m.value"), "6");
    struct Case {
        const char* name;
        int value;
    };
    // Enums reach scripts as plain integers, so renumbering one in C++ would change what scripts
    // read and compare. The numbers are written out here to catch that.
    const Case enums[] = {
        {"LogType.Error", 0},
        {"LogType.Exception", 4},
        {"ScreenOrientation.LandscapeLeft", 3},
        {"RuntimePlatform.Android", 2},
        {"NetworkReachability.ReachableViaCarrierDataNetwork", 1},
        {"Space.World", 0},
        {"Space.Self", 1},
        {"CameraClearFlags.SolidColor", 2},
        {"CameraClearFlags.Nothing", 4},
        {"FilterMode.Trilinear", 2},
        {"TextureWrapMode.Mirror", 2},
        {"TextureFormat.RGBA32", 4},
        {"TextureFormat.ARGB32", 5},
        {"SendMessageOptions.DontRequireReceiver", 1},
    };
    // The comparison is on text, so a value arriving as the float 4.0 would fail against "4".
    for (const Case& c : enums)
        EXPECT_EQ(eval(std::string("return E.") + c.name), std::to_string(c.value)) << c.name;
}

TEST_F(LuaServicesTest, YieldInstructionsAreValuesTheHostCanRead)
{
    struct Case {
        const char* code;
        Yield::Kind kind;
        double seconds;
    };
    const Case cases[] = {
        {"E.WaitForSeconds(1.5)", Yield::Kind::Seconds, 1.5},
        {"E.WaitForSecondsRealtime(0.25)", Yield::Kind::SecondsRealtime, 0.25},
        {"E.WaitForEndOfFrame()", Yield::Kind::EndOfFrame, 0},
        {"E.WaitForFixedUpdate()", Yield::Kind::FixedUpdate, 0},
    };
    for (const Case& c : cases) {
        // The last argument asks for one result, which DoString leaves on top of the stack for the
        // host to read and pop.
        ASSERT_TRUE(lua::Env::DoString(std::string("return ") + c.code, "=y", 1)) << c.code;
        ASSERT_TRUE(lua::Stack<Yield>::is(L, -1)) << c.code;
        // Taking a copy lets the Lua value be popped, and possibly collected, before the fields
        // are checked.
        const Yield y = lua::Stack<Yield>::get(L, -1);
        lua_pop(L, 1);
        EXPECT_EQ(y.kind, c.kind) << c.code;
        EXPECT_DOUBLE_EQ(y.seconds, c.seconds) << c.code;
        EXPECT_EQ(eval(std::string("local y = ") + c.code + "; return y.kind"), std::to_string(static_cast<int>(c.kind)));
    }
    // The flag is a global rather than a local of this chunk, so that the later run() can change
    // what the function sees.
    ASSERT_TRUE(lua::Env::DoString("ready = false; return E.WaitUntil(function() return ready end)", "=y", 1));
    const Yield until = lua::Stack<Yield>::get(L, -1);
    lua_pop(L, 1);
    ASSERT_EQ(until.kind, Yield::Kind::Until);
    // The Lua function has already left the stack, so the copied instruction itself must keep it
    // callable. It is called afresh each time, and the same object answers true once the flag
    // changes.
    EXPECT_FALSE(until.predicate());
    run("ready = true");
    EXPECT_TRUE(until.predicate());
    // WaitWhile turns its condition round: the flag is still true, yet the predicate gives false.
    // For both instructions a true predicate therefore means that the wait is over.
    ASSERT_TRUE(lua::Env::DoString("return E.WaitWhile(function() return ready end)", "=y", 1));
    const Yield whileReady = lua::Stack<Yield>::get(L, -1);
    lua_pop(L, 1);
    EXPECT_FALSE(whileReady.predicate());
    expectError("return E.WaitUntil(nil)", "WaitUntil needs a function");
    expectError("return E.WaitForSeconds('soon')", "invalid arguments to Engine.WaitForSeconds");
}

TEST_F(LuaServicesTest, BindingTwiceChangesNothing)
{
    // SetUp has already bound the engine once, so the call below is the second. Constructors
    // appended again would show up as a longer overload list.
    const size_t classes = lua::Bindings::Classes().size();
    const size_t overloads = lua::Bindings::FindByName("Engine.Vector3")->constructors.list.size();
    lua::BindEngine();
    EXPECT_EQ(lua::Bindings::Classes().size(), classes);
    EXPECT_EQ(lua::Bindings::FindByName("Engine.Vector3")->constructors.list.size(), overloads);
    lua::Env::Close();
    // Closing ends the old state, so L must be replaced before eval() uses it. The new environment
    // has not run the fixture's prelude, hence CS.Engine in place of E.
    L = lua::Env::Open();
    EXPECT_EQ(eval("return tostring(CS.Engine.Vector3(1, 2, 3))"), "(1.00, 2.00, 3.00)");
}

} // namespace
