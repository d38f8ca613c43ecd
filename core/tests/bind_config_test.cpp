// The configuration parsers and caches as scripts use them: files read from a packed module through the
// caches, parsers made and written by scripts, and bad input surfacing as Lua errors.
#include "resources_fixture.h"

#include "core/lua/bind_core.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

using namespace restest;

namespace {

// Drives the parsers and caches from Lua text against a small packed module and lets the scripts
// do most of the checking. A failed Lua assert becomes the error string that run reports, so the
// script text itself is the test. SetUp packs the files, registers the bindings, opens the
// environment and loads the module, in that order. The scripts share the global U, which lives as
// long as the environment.
class BindConfigTest : public ResourcesTest {
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        Pack("StartUp", {
                            {"Conf/net.txt", "[release]\nhttp_url=http://a/b\nport=8080\nratio=1.5\n"},
                            {"Conf/fish.txt", "id\tname\tpos\n5\tfoo\t2,3\n6\tbar\n"},
                        });
        lua::BindCore();
        // A fatal failure here leaves SetUp, and gtest then skips the test body but still calls
        // TearDown.
        ASSERT_NE(lua::Env::Open(), nullptr);
        // U is assigned without local, so later scripts in the same test can use it. The module
        // has to be loaded before a path such as StartUp/Conf/net can be found.
        run("U = CS.Common.Util\n"
            "U.AssetUtilU5.AddBundleDirKey('StartUp')\n"
            "assert(U.ABResources.GetInstance():LoadModule('StartUp'))");
    }
    void TearDown() override
    {
        // Closes Lua before the base fixture is torn down, the reverse of SetUp.
        lua::Env::Close();
        ResourcesTest::TearDown();
    }
    void run(const std::string& code)
    {
        std::string error;
        // The 0 asks for no results. A script error is recorded without ending the test, so the
        // C++ checks that follow still run.
        EXPECT_TRUE(lua::Env::DoString(code, "=test", 0, &error)) << error;
    }
    // The error text of code that must raise.
    std::string raises(const std::string& code)
    {
        std::string error;
        // Here success is the failure: the script text is printed, because there is no error
        // message to show.
        EXPECT_FALSE(lua::Env::DoString(code, "=test", 0, &error)) << code;
        return error;
    }
};

} // namespace

TEST_F(BindConfigTest, ScriptReadsAConfigFileThroughTheCache)
{
    // The getters take key, path without extension, section and default. math.type is needed for
    // the port because Lua's == treats 8080 and 8080.0 as equal. The key extra exists only in the
    // cached parser, so it vanishes once CleanCache drops the entry and the next lookup parses the
    // packed text again.
    run(R"(
        local C = U.GCConf
        assert(C.GetValueStr("http_url", "StartUp/Conf/net", "release", "d") == "http://a/b")
        local port = C.GetValueInt("port", "StartUp/Conf/net", "release", 0)
        assert(port == 8080 and math.type(port) == "integer")
        assert(C.GetValueFloat("ratio", "StartUp/Conf/net", "release", 0) == 1.5)
        assert(C.GetValueStr("nokey", "StartUp/Conf/net", "release", "d") == "d")
        assert(C.GetConfStr("StartUp/Conf/net"):find("port=8080", 1, true))

        -- the cached parser is shared: a change made through one handle is seen by the cache
        local p = C.GetConfPare("StartUp/Conf/net", true, true)
        p:SetString("release", "extra", "y")
        assert(C.GetValueStr("extra", "StartUp/Conf/net", "release", "d") == "y")
        assert(C.m_ConfPareCache["StartUp/Conf/net"]:GetString("release", "extra", "") == "y")
        -- cleaning the cache reloads the file as packed
        C.CleanCache("StartUp/Conf/net")
        assert(C.m_ConfPareCache["StartUp/Conf/net"] == nil)
        assert(C.GetValueStr("extra", "StartUp/Conf/net", "release", "d") == "d")

        -- a missing file gives defaults and is cached as a miss
        assert(C.GetValueInt("k", "StartUp/Conf/none", "s", 3) == 3)
        assert(C.m_ConfPareCache["StartUp/Conf/none"] ~= nil)
        C.CleanCacheAll()
        assert(next(C.m_ConfPareCache) == nil)
    )");
    // The logged text is null, which fits the lookup in StartUp/Conf/none; net.txt has no such
    // line.
    EXPECT_TRUE(logged("conf in bad format: null"));
}

TEST_F(BindConfigTest, ScriptParsesAndWritesKeyValueText)
{
    // The raw literal hands \n and \xEF to Lua, which decodes them. In "l=1,x,,3" the bad and the
    // empty piece are skipped, leaving 1 and 3, and 44 is the code of the comma. Deleting the only
    // key of the unnamed section keeps the section, so the written text still opens with "[]".
    run(R"(
        local p = U.ConfFileParse()
        assert(p.m_mapLines == nil)
        p:LoadStr("a=1\n[s]\nb = 2 \nb=3\n#c=4\nl=1,x,,3\nbar=4|5\n")
        assert(p.m_mapLines[""].a == "1" and p.m_mapLines.s.b == "2" and p.m_mapLines.s["#c"] == nil)
        assert(p:HasKey("s", "b") and p:Contains("s", "b") and not p:HasKey("", "b"))
        assert(table.concat(p:GetAllKeys("s"), ",") == "b,l,bar")
        assert(p:GetAllKeys("none") == nil)
        local l = p:GetIntList("s", "l", ",")
        assert(#l == 2 and l[1] == 1 and l[2] == 3)
        assert(#p:GetIntList("s", "l", 44) == 2, "a separator given by its code")
        local fl = p:GetFloatList("s", "l", ",")
        assert(#fl == 2 and fl[2] == 3.0)
        -- ParesSection appends to the given list and hands it back
        local got = p:ParesSection({ 9 }, "s", "bar")
        assert(table.concat(got, ",") == "9,4,5", table.concat(got, ","))
        assert(#p:ParesSection("s", "missing") == 0)
        p:SetFloat("t", "f", 2)
        p:SetInt("t", "i", -4)
        p:Delete("", "a")
        assert(p:GetInt("t", "i", 0) == -4 and p:GetFloat("t", "f", 0) == 2)
        assert(p:GetSerialString() == "[]\n[s]\nb=2\nl=1,x,,3\nbar=4|5\n[t]\nf=2.000\ni=-4\n", p:GetSerialString())
        assert(p:GetSerialBytes() == p:GetSerialString())

        -- bytes with a byte-order mark
        local q = U.ConfFileParse()
        q:Load("\xEF\xBB\xBFk=v")
        assert(q:GetString("", "k", "") == "v")
        assert(U.ConfFileParse.GetBytesWithoutUTF8Bom("\xEF\xBB\xBFab") == "ab")
        assert(U.ConfFileParse.GetBytesWithoutUTF8Bom("\xEF\xBB\xBF") == "\xEF\xBB\xBF")
    )");
    // ParesSection raises on the piece x, unlike GetIntList, which skips pieces it can't read. The
    // doubled backslashes leave \n for Lua to decode.
    EXPECT_NE(raises("local p = U.ConfFileParse(); p:LoadStr('[s]\\nbar=1|x|2'); p:ParesSection({}, 's', 'bar')"), "");
    // Two characters can't be a single separator, so the call fails on its arguments, and the
    // message lists the accepted signature.
    EXPECT_NE(raises("U.ConfFileParse():GetIntList('s', 'k', ',;')").find("GetIntList(string, string, character)"),
              std::string::npos);
}

TEST_F(BindConfigTest, ScriptReadsATableThroughTheExcelCache)
{
    // Rows and columns passed to the methods count from 0 and the title line isn't a row, while
    // the exposed m_listLine counts from 1 as Lua lists do: row 0, column 1 is m_listLine[1][2].
    // Row 1 has no third cell, so pos falls back to the default there. The cell "2,3" gives x and
    // y, and z comes out as 1.
    run(R"(
        local t = U.GCExcelConf.GetConfPare("StartUp/Conf/fish", true, true)
        assert(t:GetString(0, "name", "d") == "foo" and t:GetString(1, "name", "d") == "bar")
        assert(t:GetString(2, "name", "d") == "d" and t:GetString(1, "pos", "d") == "d")
        assert(t:GetInt(0, "id", 0) == 5 and t:GetFloat(1, "id", 0) == 6)
        assert(t:GetRowIndex("id", "6") == 1 and t:GetRowIndex("nope", "6") == -1)
        assert(t:GetColIndex("pos") == 2 and t:HasRowIndex(1) and not t:HasRowIndex(2))
        assert(t:RowHasColIndex(1, 1) and not t:RowHasColIndex(1, 2))
        local v = t:GetVector3(0, "pos")
        assert(v.x == 2 and v.y == 3 and v.z == 1)
        assert(t.TMP_VECTOR3.x == 2)
        assert(t.m_mapTitleIndex.name == 1 and t.m_listLine[1][2] == "foo")
        assert(U.GCExcelConf.GetConfPare("StartUp/Conf/fish", true, true):GetRowIndex("id", "5") == 0)
        assert(U.GCExcelConf.m_ConfPareCache["StartUp/Conf/fish"] ~= nil)
        assert(U.GCExcelConf.GetConfStr("StartUp/Conf/fish"):sub(1, 2) == "id")

        local own = U.ExcelFileParse()
        own:LoadStr("a\tb\n1\t2\n")
        assert(own:GetInt(0, "b", 0) == 2)
    )");
    // A negative row raises, whereas row 2, just past the end, gives the default.
    EXPECT_NE(raises("U.GCExcelConf.GetConfPare('StartUp/Conf/fish', true, true):GetString(-1, 'id', '')"), "");
    // A repeated column title is rejected while loading.
    EXPECT_NE(raises("U.ExcelFileParse():LoadStr('a\\ta\\n1\\t2')"), "");
}
