// The tab-separated table and the two configuration caches.
#include "core/config/excel_file_parse.h"
#include "core/config/gc_conf.h"
#include "core/resources/asset_util_u5.h"
#include "core/resources/exceptions.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

using Common::Util::AssetUtilU5;
using Common::Util::ExcelFileParse;
using Common::Util::GCConf;
using Common::Util::GCExcelConf;

TEST(ExcelTest, ReadsTitlesAndRows)
{
    ExcelFileParse t;
    // The comment line and the blank line before the titles are skipped, so " id \t name" becomes
    // the title row, and the lines starting with 5, 6 and 7 become rows 0 to 2.
    t.LoadStr(std::string("# comment\n\n id \t name\r\n5\tfoo\tbar\n6\t baz \n7\n"));
    EXPECT_EQ(t.GetColIndex("id"), 0);
    EXPECT_EQ(t.GetColIndex("name"), 1); // titles are trimmed
    EXPECT_EQ(t.GetColIndex("bar"), -1);
    ASSERT_EQ(t.m_listLine.size(), 3u);
    EXPECT_EQ(t.GetString(0, "name", "dflt"), "foo");
    EXPECT_EQ(t.GetString(1, "name", "dflt"), " baz "); // cells are not
    EXPECT_EQ(t.GetString(2, "name", "dflt"), "dflt");  // a short row
    EXPECT_EQ(t.GetString(3, "name", "dflt"), "dflt");  // no such row
    EXPECT_EQ(t.GetString(0, "nope", "dflt"), "dflt");
    EXPECT_EQ(t.GetRowIndex("id", "5"), 0);
    EXPECT_EQ(t.GetRowIndex("name", "foo"), 0);
    // The same -1 stands for a value that no row holds and for a title that does not exist, so the
    // caller cannot tell the two apart.
    EXPECT_EQ(t.GetRowIndex("name", "x"), -1);
    EXPECT_EQ(t.GetRowIndex("nope", "5"), -1);
    // Row 0 has three cells under two titles. The check goes by the cells the row really holds, so
    // column 2 exists here, while row 2, holding just "7", has no column 1.
    EXPECT_TRUE(t.RowHasColIndex(0, 2));
    EXPECT_FALSE(t.RowHasColIndex(2, 1));
    EXPECT_FALSE(t.RowHasColIndex(9, 0));
    EXPECT_EQ(t.GetInt(0, "id", -1), 5);
    // "foo" is not a number, so the default comes back instead of an exception.
    EXPECT_EQ(t.GetInt(0, "name", -1), -1);
}

TEST(ExcelTest, NegativeRowsAreArgumentErrors)
{
    ExcelFileParse t;
    t.LoadStr(std::string("a\n1\n"));
    // HasRowIndex compares only with the row count, so a true result does not make a negative
    // index usable. The getters below reject it by throwing, whereas a row past the end just gives
    // the default.
    EXPECT_TRUE(t.HasRowIndex(-1)); // below the row count, as defined
    EXPECT_THROW(t.GetString(-1, "a", ""), Common::Util::ArgumentOutOfRangeException);
    EXPECT_THROW(t.GetInt(-1, "a", 0), Common::Util::ArgumentOutOfRangeException);
    EXPECT_THROW(t.RowHasColIndex(-1, 0), Common::Util::ArgumentOutOfRangeException);
}

TEST(ExcelTest, ARepeatedTitleFailsTheLoad)
{
    ExcelFileParse t;
    t.LoadStr(std::string("old\n1\n"));
    // Titles are compared after trimming, so " a " collides with "a". The load stops at that third
    // title: a and b are already registered as 0 and 1, c is never reached, and the earlier table
    // is gone.
    EXPECT_THROW(t.LoadStr(std::string("a\tb\t a \tc\n1\t2\t3\t4\n")), Common::Util::ArgumentException);
    EXPECT_EQ(t.GetColIndex("a"), 0);
    EXPECT_EQ(t.GetColIndex("b"), 1);
    EXPECT_EQ(t.GetColIndex("c"), -1);
    EXPECT_EQ(t.GetColIndex("old"), -1);
    EXPECT_TRUE(t.m_listLine.empty());
    // The cast picks the overload for C strings. A null pointer is an argument error, not an empty
    // table.
    EXPECT_THROW(t.LoadStr(static_cast<const char*>(nullptr)), Common::Util::ArgumentException);
}

TEST(ExcelTest, NumbersAndVectors)
{
    ExcelFileParse t;
    t.LoadStr(std::string("v\tf\n2,3\t1,000.5\na,b,c\tx\n1,2,3,4\t\n 4 ,5,-6\t-2e1\n"));
    struct Case {
        int row;
        engine::Vector3 expected;
    };
    // Two parts leave z at 1, letters count as 0, four parts give (1, 1, 1), and spaces around a
    // number are ignored. The last case reads row 4, one past the end, and gets (0, 1, 1) rather
    // than an exception.
    const Case cases[] = {{0, {2, 3, 1}}, {1, {0, 0, 0}}, {2, {1, 1, 1}}, {3, {4, 5, -6}}, {4, {0, 1, 1}}};
    for (const auto& c : cases) {
        const engine::Vector3 v = t.GetVector3(c.row, "v");
        EXPECT_EQ(v.x, c.expected.x) << c.row;
        EXPECT_EQ(v.y, c.expected.y) << c.row;
        EXPECT_EQ(v.z, c.expected.z) << c.row;
        // The result also stays in TMP_VECTOR3, and the next GetVector3 call overwrites it.
        EXPECT_EQ(t.TMP_VECTOR3.x, c.expected.x);
    }
    EXPECT_EQ(t.GetFloat(0, "f", -1), 1000.5f); // ',' groups digits in tables
    EXPECT_EQ(t.GetFloat(1, "f", -1), -1.0f);
    EXPECT_EQ(t.GetFloat(2, "f", -1), -1.0f); // empty cell
    EXPECT_EQ(t.GetFloat(3, "f", -1), -20.0f);
}

namespace {
class ConfCacheTest : public ::testing::Test {
protected:
    // The caches are static and outlive a test, so they are emptied on both sides. Otherwise a
    // configuration cached by one test would be served to the next one using the same path.
    void SetUp() override
    {
        AssetUtilU5::ResetForTests();
        GCConf::CleanCacheAll();
        GCExcelConf::CleanCacheAll();
        AssetUtilU5::AddResourceDirKey("Conf");
    }
    void TearDown() override
    {
        AssetUtilU5::ResetForTests();
        GCConf::CleanCacheAll();
        GCExcelConf::CleanCacheAll();
    }
    // Files go below the sandbox's resources folder with their .txt extension, while the lookups
    // name the same path without it.
    void write(const std::string& rel, const std::string& text) { engine::testing::WriteFile(sandbox.folder / "resources" / rel, text); }
    engine::testing::Sandbox sandbox{"confcache_test"};
    engine::testing::LogCapture capture;
};
} // namespace

TEST_F(ConfCacheTest, AMissingFileIsCachedAsEmptyUntilCleaned)
{
    EXPECT_EQ(GCConf::GetValueInt("depth", "Conf/track_info", "layer", 3), 3);
    EXPECT_TRUE(capture.logged("conf in bad format: null"));
    EXPECT_TRUE(capture.logged("LoadAsset error:Conf/track_info"));
    write("Conf/track_info.txt", "[layer]\ndepth=8\nscale=0.5\nname=deep\n");
    EXPECT_EQ(GCConf::GetValueInt("depth", "Conf/track_info", "layer", 3), 3); // not looked up again
    // Dropping this one entry is enough: the next read loads the file, and depth changes from the
    // default 3 to 8.
    GCConf::CleanCache("Conf/track_info");
    EXPECT_EQ(GCConf::GetValueInt("depth", "Conf/track_info", "layer", 3), 8);
    EXPECT_EQ(GCConf::GetValueFloat("scale", "Conf/track_info", "layer", 1), 0.5f);
    EXPECT_EQ(GCConf::GetValueStr("name", "Conf/track_info", "layer", ""), "deep");
    // The second argument decides whether a newly made parser is stored. An entry already in the
    // cache is returned even when it is false, which is why both calls give the same object.
    EXPECT_EQ(GCConf::GetConfPare("Conf/track_info", true, true), GCConf::GetConfPare("Conf/track_info", false, true)); // shared
    EXPECT_EQ(GCConf::GetConfStr("Conf/track_info"), "[layer]\ndepth=8\nscale=0.5\nname=deep\n");
    EXPECT_EQ(GCConf::GetConfStr("Conf/none"), "");
}

TEST_F(ConfCacheTest, UncachedParsersAreMadeAfreshAndTablesAreCachedToo)
{
    write("Conf/net.txt", "\xEF\xBB\xBF[release]\nhttp_url=a\n");
    auto a = GCConf::GetConfPare("Conf/net", false, true);
    auto b = GCConf::GetConfPare("Conf/net", false, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetString("release", "http_url", ""), "a"); // the byte-order mark is not part of the text
    EXPECT_TRUE(GCConf::m_ConfPareCache.empty());

    write("Conf/localization_conf.txt", "key\tzh-CN\nUISTARTUP_START\t\xE5\x90\xAF\xE5\x8A\xA8\n");
    auto table = GCExcelConf::GetConfPare("Conf/localization_conf", true, true);
    // The key column selects the row and the language title selects the cell, whose UTF-8 bytes
    // come back unchanged.
    EXPECT_EQ(table->GetString(table->GetRowIndex("key", "UISTARTUP_START"), "zh-CN", ""), "\xE5\x90\xAF\xE5\x8A\xA8");
    EXPECT_EQ(GCExcelConf::GetConfPare("Conf/localization_conf", true, true), table);
    GCExcelConf::CleanCacheAll();
    EXPECT_NE(GCExcelConf::GetConfPare("Conf/localization_conf", true, true), table);

    write("Conf/dup.txt", "a\ta\n");
    EXPECT_THROW(GCExcelConf::GetConfPare("Conf/dup", true, true), Common::Util::ArgumentException);
    // The parse throws before anything is stored, so no half-loaded table is left for later
    // callers.
    EXPECT_EQ(GCExcelConf::m_ConfPareCache.count("Conf/dup"), 0u);
}
