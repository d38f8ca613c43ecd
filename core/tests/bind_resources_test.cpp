// The resource classes as scripts use them: assets loaded by path from a packed module, the loader's
// tables and checks, package records and their listeners, and the engine asset types they hand out.
#include "resources_fixture.h"

#include "core/lua/bind_core.h"
#include "platform/engine/resources/resource_package.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

using namespace restest;

namespace {

// Packs two folders as packages, with ui depending on common. The loader's tables show these names
// in lower case under the module, as startup/ui.pkg and startup/common.pkg. The Atlas and Sound
// folders have no entry here.
const char* kConfig = R"({"packages":[{"name":"common","folders":["Common"]},
                                     {"name":"ui","folders":["UI"],"dependencies":["common"]}]})";

// Two MPEG-1 layer III frame headers with silent bodies.
std::string mp3()
{
    // The frame length has to match the header, or the second header isn't where a decoder looks
    // for it: 128 kbit/s at 44100 Hz without padding gives 144 * 128000 / 44100 = 417.9, cut to
    // 417.
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    return frame + frame;
}

// Packs one module holding a text, a prefab, raw bytes, an atlas image and a sound, then loads
// them from Lua. Synchronous behaviour is asserted inside the scripts. For asynchronous loads a
// script stores its handles and results in globals, and the C++ side steps the engine until
// luaTrue sees them. This is why those variables are never declared local.
class BindResourcesTest : public ResourcesTest {
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        // Paths here leave out the module name, which the scripts put in front, as in
        // StartUp/UI/title. The bytes entry gives its length explicitly, because a plain literal
        // would end at its zero byte.
        Pack("StartUp",
             {
                 {"Common/base.txt", "base text"},
                 {"UI/title.txt", "title text"},
                 {"UI/Root.prefab", R"({"name":"Root","children":[{"name":"Panel"},{"name":"Bar"}]})"},
                 {"UI/script.bytes", std::string("\x01\x00\x02", 3)},
                 {"Atlas/Common.spriteatlas/btn.png", Png(2, 4, {1, 2, 3, 255})},
                 {"Sound/shot.mp3", mp3()},
             },
             kConfig);
        lua::BindCore();
        ASSERT_NE(lua::Env::Open(), nullptr);
        // A and U are globals, used by every script in this file. The assert makes a failed module
        // load show up here instead of as a puzzling miss later.
        run("U = CS.Common.Util; A = U.AssetUtilU5\n"
            "A.AddBundleDirKey('StartUp')\n"
            "assert(U.ABResources.GetInstance():LoadModule('StartUp'))");
    }
    void TearDown() override
    {
        lua::Env::Close();
        ResourcesTest::TearDown();
    }
    void run(const std::string& code)
    {
        std::string error;
        EXPECT_TRUE(lua::Env::DoString(code, "=test", 0, &error)) << error;
    }
    bool luaTrue(const std::string& expr)
    {
        std::string error;
        // An expression that raises counts as false and also records a failure, so inside a
        // StepUntil condition a broken expression is reported on each poll.
        if (!lua::Env::DoString("return " + expr, "=test", 1, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        // Follows Lua's notion of truth: nil and false are false, anything else is true, including
        // 0.
        const bool v = lua_toboolean(lua::Env::State(), -1) != 0;
        // Removes the single result asked for above, so repeated polling doesn't grow the Lua
        // stack.
        lua_pop(lua::Env::State(), 1);
        return v;
    }
};

} // namespace

TEST_F(BindResourcesTest, ScriptLoadsATextAssetAndAPrefabFromThePackedModule)
{
    // The cache key is the path without its extension, while the loader is asked for the full
    // name. Loading the title twice must give the same userdata, not merely equal text. The script
    // asset has a zero byte in the middle, so its length of 3 shows that nothing was cut. GetChild
    // counts from 0, which makes child 1 the "Bar" of the prefab text.
    run(R"(
        local t = A.LoadText("StartUp/UI/title", true, true)
        assert(t.text == "title text" and t.bytes == "title text" and t.name ~= nil)
        assert(A.LoadText("StartUp/UI/title", true, true) == t, "one userdata per cached asset")
        assert(A.m_dicAssetCache["StartUp/UI/title"] == t)
        local b = A.LoadTextByte("StartUp/UI/script", false)
        assert(b.bytes == "\1\0\2" and #b.bytes == 3)

        local p = A.LoadPrefab("StartUp/UI/Root", true)
        local go = p:Instantiate()
        assert(go.transform.childCount == 2 and go.transform:GetChild(1).gameObject.name == "Bar")
        local parent = CS.Engine.GameObject("parent")
        local child = p:Instantiate(parent.transform)
        assert(child.transform.parent == parent.transform)

        -- a miss: nil, logged, and with the cache flag off nothing stored
        assert(A.LoadText("StartUp/UI/none", false, true) == nil)
        assert(A.m_dicAssetCache["StartUp/UI/none"] == nil)
        assert(A.CheckBundleDir("x/StartUp/y") and not A.CheckResourceDir("StartUp"))
        assert(A.m_listBundleDirKey[1] == "StartUp/")
        A.CleanAssert("StartUp/UI/title")
        assert(A.m_dicAssetCache["StartUp/UI/title"] == nil)
    )");
    // The message shows the extension that LoadText added to the path.
    EXPECT_TRUE(logged("LoadAsset error:StartUp/UI/none.txt"));
}

// The cache key carries no extension, so the request for a sound finds the cached text under the
// same path. Methods taken with a dot and passed to pcall need their object as an explicit first
// argument.
TEST_F(BindResourcesTest, ATypeMismatchIsALuaError)
{
    // A text cached under the path, then asked for as a sound: the type error reaches the script.
    run(R"(
        assert(A.GetAsset("StartUp/UI/title", ".txt", true, true) ~= nil)
        local ok, err = pcall(A.LoadSound, "StartUp/UI/title", true)
        assert(not ok and type(err) == "string", tostring(err))
        local ok2, err2 = pcall(U.ABResources.GetInstance().Load, U.ABResources.GetInstance(), "")
        assert(ok2 and err2 == nil, "an empty name logs and gives nil")
    )");
}

TEST_F(BindResourcesTest, LoaderTablesAndPackageRecords)
{
    // Packages load on demand: ui.pkg is absent until the first Load of an asset in it, and Unload
    // removes it again. m_listListener reads as a count, or nil when there are none. The listener
    // f is held once and adds 1, the anonymous function adds 10, so one completion gives 11; it
    // also empties the list, so listeners are called for one completion only.
    run(R"(
        local R = U.ABResources.GetInstance()
        assert(U.ABResources.g_abResources == R and R.gameObject.name == "[ABResources]")
        assert(R.m_dicAssetMap["StartUp/UI/title.txt"] == "startup/ui.pkg")
        assert(R.m_dicManifest["startup/startup.pkg"]["startup/ui.pkg"][1] == "startup/common.pkg")
        assert(R:IsExistAssetMap("StartUp/UI/Root.prefab") and R:IsExistManifest("startup/startup.pkg"))
        local deps = R:GetAbUnLoadDependencies("startup/ui.pkg")
        local seen = {}
        for _, d in ipairs(deps) do seen[d] = true end
        assert(seen["startup/common.pkg"], table.concat(deps, ","))
        assert(not R:IsExistAssetBundle("startup/ui.pkg"))

        local t = R:Load("StartUp/UI/title.txt", nil)
        assert(t.text == "title text" and R:IsExistAssetBundle("startup/ui.pkg"))
        local info = R.m_dicAbAsset["startup/ui.pkg"]
        assert(info.path == "startup/ui.pkg" and info.assetBundle:Contains("StartUp/UI/title.txt"))
        local names = table.concat(info:GetAllAssetNames(), ",")
        assert(names:find("StartUp/UI/Root.prefab", 1, true), names)
        assert(info:LoadAsset("StartUp/UI/title.txt") == t)
        assert(U.ABResources.GetAssetName("a/b/c.txt") == "c.txt" and U.ABResources.GetAssetName("c") == "c")

        -- listeners: one function added twice is held once and called once
        local rec = U.ABAssetInfo("p", nil)
        assert(rec.m_listListener == nil)
        local calls = 0
        local function f(obj) calls = calls + 1; assert(obj == t) end
        rec:AddListener(f)
        rec:AddListener(f)
        rec:AddListener(function() calls = calls + 10 end)
        assert(rec.m_listListener == 2)
        rec:OnLoadComplete(t)
        assert(calls == 11 and rec.m_listListener == nil)

        R:Unload("startup/ui.pkg")
        assert(not R:IsExistAssetBundle("startup/ui.pkg"))
        R:CleanAll()
        assert(next(R.m_dicAssetMap) == nil)
    )");
}

TEST_F(BindResourcesTest, DecodingSettingsAndBytes)
{
    std::vector<uint8_t> plain = {'p', 'a', 'c', 'k', 'a', 'g', 'e', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    std::vector<uint8_t> coded = plain;
    // Encoding works in place, so it is applied to a copy and plain stays as the expected result.
    engine::nativelib::EncodeData(coded.data(), coded.size());
    // If encoding changed nothing, the comparison after decoding would prove nothing, so the test
    // stops here.
    ASSERT_NE(coded, plain);
    lua_State* L = lua::Env::State();
    // The explicit length keeps the zero bytes, at which lua_pushstring would stop. lua_setglobal
    // then pops the string.
    lua_pushlstring(L, reinterpret_cast<const char*>(coded.data()), coded.size());
    lua_setglobal(L, "coded");
    lua_pushlstring(L, reinterpret_cast<const char*>(plain.data()), plain.size());
    lua_setglobal(L, "plain");
    // The two kinds of missing input differ: the LoadFromMemory functions return nil for nil,
    // while DecodeBundle raises. The gap is a setting of the class, not of one record, so the
    // script puts 20 back after showing that it can be changed.
    run(R"(
        local I = U.ABAssetInfo
        assert(I.g_iEncryBundleGap == 20 and #I.g_bEncryBundleKey == 56)
        local decoded = I.DecodeBundle(coded)
        assert(decoded == plain and #decoded == #plain)
        assert(I.LoadFromMemory("not a package") == nil)
        assert(I.LoadFromMemory(nil) == nil and I.LoadFromMemoryAsync(nil) == nil, "no bytes give no package")
        assert(not pcall(I.DecodeBundle, nil), "a missing byte array is an argument error")
        I.g_iEncryBundleGap = 21
        assert(I.g_iEncryBundleGap == 21)
        I.g_iEncryBundleGap = 20
    )");
}

TEST_F(BindResourcesTest, AsyncLoadsCallTheScript)
{
    // StartLoadAsync takes the full asset name, while LoadAssetAsync takes the path and the
    // extension apart. Both callbacks only store the object, and the contents are checked after
    // the wait.
    run(R"(
        got, gotByPath = nil, nil
        U.ABResources.GetInstance():StartLoadAsync("StartUp/UI/title.txt", function(o) got = o end)
        A.LoadAssetAsync("StartUp/Common/base", ".txt", function(o) gotByPath = o end)
    )");
    // Waits for both results, since nothing here fixes which of the two loads ends first.
    ASSERT_TRUE(StepUntil([&] { return luaTrue("got ~= nil and gotByPath ~= nil"); }));
    EXPECT_TRUE(luaTrue("got.text == 'title text' and gotByPath.text == 'base text'"));
}

TEST_F(BindResourcesTest, LoadRoutinesRunOnAComponentOfTheScriptsChoice)
{
    // Checks first that neither package is loaded, so their presence at the end is the work of
    // these routines. The prefab lies in ui.pkg, which depends on common.pkg, so the second
    // routine needs the package that the first one is loading.
    run(R"(
        local R = U.ABResources.GetInstance()
        assert(not R:IsExistAssetBundle("startup/common.pkg") and not R:IsExistAssetBundle("startup/ui.pkg"))
        bundles = R:StartCoroutine(R:LoadAssetBundlesAsync({"startup/common.pkg"}))
        routine = R:StartCoroutine(R:LoadAsync("StartUp/UI/Root.prefab", function(o) byRoutine = o end))
        assert(bundles ~= nil and routine ~= nil)
    )");
    // The callback alone isn't enough: both handles must also have stopped running before the
    // packages are checked.
    ASSERT_TRUE(StepUntil([&] { return luaTrue("byRoutine ~= nil and not bundles.isRunning and not routine.isRunning"); }));
    EXPECT_TRUE(luaTrue("byRoutine.name == 'Root'"));
    EXPECT_TRUE(luaTrue("U.ABResources.GetInstance():IsExistAssetBundle('startup/common.pkg')"));
    EXPECT_TRUE(luaTrue("U.ABResources.GetInstance():IsExistAssetBundle('startup/ui.pkg')"));
    // StartCoroutine raises when given nil. pcall then returns false and a message, and luaTrue
    // takes only the first value.
    EXPECT_FALSE(luaTrue("pcall(U.ABResources.GetInstance().StartCoroutine, U.ABResources.GetInstance(), nil)"));
}

TEST_F(BindResourcesTest, PackageRecordRequestsFromScripts)
{
    // The synchronous Load comes first because it creates the package record that the requests are
    // made on. Bad input is handled in three ways: a nil name raises, empty bytes give no request
    // at all, and bytes that are no package give a request that ends with an error.
    run(R"(
        local R = U.ABResources.GetInstance()
        assert(R:Load("StartUp/UI/title.txt", nil) ~= nil)
        req = R.m_dicAbAsset["startup/ui.pkg"]:LoadAssetAsync("StartUp/UI/title.txt")
        assert(req ~= nil and req.progress >= 0)
        local ok = pcall(R.m_dicAbAsset["startup/ui.pkg"].LoadAssetAsync, R.m_dicAbAsset["startup/ui.pkg"], nil)
        assert(not ok, "a nil name is an argument error")
        assert(U.ABAssetInfo.LoadFromMemoryAsync("") == nil)
        bad = U.ABAssetInfo.LoadFromMemoryAsync("not a package at all")
        assert(bad ~= nil)
    )");
    // Both requests must be done before their asset, package and error fields are read.
    ASSERT_TRUE(StepUntil([&] { return luaTrue("req.isDone and bad.isDone"); }));
    EXPECT_TRUE(luaTrue("req.asset.text == 'title text'"));
    EXPECT_TRUE(luaTrue("bad.assetBundle == nil and bad.error:find('no package signature', 1, true) ~= nil"));
}

TEST_F(BindResourcesTest, SpriteAtlasesSpritesAndSounds)
{
    // The sprite's rect matches the packed 2 by 4 image, while the texture is only required to be
    // at least 2 wide, since it belongs to the whole atlas. The sound has two frames of 1152
    // samples each, and its length is that count divided by the frequency, compared with a
    // tolerance because both are floating point.
    run(R"(
        local atlas = A.LoadSpriteAtlas("StartUp/Atlas/Common", true, true)
        assert(atlas.spriteCount == 1 and atlas.tag == "Common")
        local s = atlas:GetSprite("btn")
        assert(s.rect.width == 2 and s.rect.height == 4, tostring(s.rect))
        assert(s.texture == atlas.texture and s.texture.width >= 2, tostring(s.texture))
        assert(atlas:CanBindTo(s) and atlas:GetSprites()[1] == s)
        assert(atlas:GetSprite("none") == nil)
        local tex = CS.Engine.Texture2D(4, 4)
        local own = CS.Engine.Sprite.Create(tex, CS.Engine.Rect(0, 0, 4, 4))
        assert(own.texture == tex and own.pivot.x == 0.5)
        assert(A.HasSpriteAtlas("StartUp/Atlas/none") == false)

        local clip = A.LoadSound("StartUp/Sound/shot", false)
        assert(clip.samples == 2 * 1152 and clip.channels >= 1 and clip.frequency > 0)
        assert(math.abs(clip.length - clip.samples / clip.frequency) < 1e-6)
    )");
}

TEST_F(BindResourcesTest, LoadsAskingForAClassGivenByTheScript)
{
    // A class may be given as its table or by name. A valid asset type that doesn't fit gives nil,
    // but Vector3, which is no asset type, raises. A base class such as Object matches too.
    run(R"(
        local R = U.ABResources.GetInstance()
        local E = CS.Engine
        local t = R:Load("StartUp/UI/title.txt", nil, E.TextAsset, nil)
        assert(t ~= nil and t.text == "title text")
        assert(R:Load("StartUp/UI/title.txt", nil, "Engine.TextAsset", nil) == t, "a class name works too")
        assert(R:Load("StartUp/UI/title.txt", nil, E.Prefab, nil) == nil, "no asset of that type")
        local ok, err = pcall(R.Load, R, "StartUp/UI/title.txt", nil, E.Vector3, nil)
        assert(not ok and err:find("not an asset type", 1, true), tostring(err))

        local info = R.m_dicAbAsset["startup/ui.pkg"]
        assert(info:LoadAsset("StartUp/UI/Root.prefab", E.Prefab) ~= nil)
        assert(info:LoadAsset("StartUp/UI/title.txt", E.Object) == t, "a base class matches")
        local pkg = info.assetBundle
        assert(pkg:LoadAsset("StartUp/UI/title.txt", E.TextAsset) == t)
        assert(pkg:LoadAsset("StartUp/UI/title.txt", E.Prefab) == nil, "another type is not found")
        req = info:LoadAssetAsync("StartUp/UI/Root.prefab", E.TextAsset)
        assert(req ~= nil)
    )");
    ASSERT_TRUE(StepUntil([&] { return luaTrue("req.isDone"); }));
    // The asynchronous form treats a wrong type as a miss as well: the request exists and
    // finishes, with no asset.
    EXPECT_TRUE(luaTrue("req.asset == nil"));
}
