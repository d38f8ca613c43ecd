// Lineups, random batches and scripted groups: unpacking, packing, loading by path and lookups.
#include "fishing_fixture.h"

#include "fishing/data/data_assets.h"

namespace fishtest {
namespace {

using namespace FishingGame;
using namespace FishingGame::TollGate::Data;

// Appends rather than replaces, which the loops that fill one list in several calls rely on. T is
// deduced from both arguments, so the literals must match the element type exactly: a float list
// needs 1.5f, not 1.5.
template <class T>
void fill(lua::List<T>& list, std::initializer_list<T> values)
{
    for (T v : values) list.Add(v);
}

class RouteData : public FishingTest {};

// The lists are read with running positions, so a skipped duplicate must still move them on.
// Lineup 3 takes group 0 with fish 0 and 1; the second 3 passes over groups 1 and 2 with fish 2
// and 3; lineup 4 then gets group 3 with fish 4 and 5. Without the skipping, 4 would start at
// frame 20 instead of 40.
TEST_F(RouteData, LineupDuplicatesSkipTheirGroupsAndFish)
{
    FG_FishLineUpData d;
    fill(d.m_lisIndex, {3, 3, 4});
    fill(d.m_lisLineupNum, {1, 2, 1});
    fill(d.m_lisStarFrame, {10, 20, 30, 40});
    fill(d.m_lisEndFrame, {11, 21, 31, 41});
    fill(d.m_lisFishInLineupNum, {2, 1, 1, 2});
    // Three numbers per fish, in the order script id, act frame, main id: fish 4 is 104, 204, 304.
    for (int i = 0; i < 6; ++i) fill(d.m_lisFishInLineupContent, {100 + i, 200 + i, 300 + i});
    LineupTable table;
    EXPECT_TRUE(d.Decompression(table));
    EXPECT_TRUE(logged("Error: FG_FishLineUpData.Decompression Has Same Lineup: 3"));
    const auto three = table.Get(3), four = table.Get(4);
    ASSERT_EQ(three->Count(), 1);
    EXPECT_EQ(three->iLineupId, 3);
    EXPECT_EQ(three->GetFrameByIndex(0)->iStartFrame, 10);
    ASSERT_EQ(three->GetFrameByIndex(0)->Count(), 2);
    EXPECT_EQ(three->GetFrameByIndex(0)->GetFishInLineupByIndex(1)->iMainID, 301);
    ASSERT_EQ(four->Count(), 1);
    EXPECT_EQ(four->GetFrameByIndex(0)->iEndFrame, 41);
    EXPECT_EQ(four->GetFrameByIndex(0)->GetFishInLineupByIndex(0)->iScriptID, 104);
    EXPECT_EQ(four->GetFrameByIndex(0)->GetFishInLineupByIndex(1)->iActFrame, 205);
    EXPECT_THROW(four->GetFrameByIndex(1), std::out_of_range);
}

TEST_F(RouteData, LineupReaderChecksBoundsAndCountsBelowOneGiveNothing)
{
    FG_FishLineUpData d;
    fill(d.m_lisIndex, {1, 2, 3, 4});
    // The -2 counts as no groups and does not move the position back, so lineup 2 still reads
    // group 0, whose -1 fish likewise give an empty group.
    fill(d.m_lisLineupNum, {-2, 1, 1, 5}); // lineup 4 claims more groups than there are
    fill(d.m_lisStarFrame, {0, 0});
    fill(d.m_lisEndFrame, {0, 0});
    // Lineup 3 reads group 1: four fish need 12 numbers and the content has 3, so the whole lineup
    // is refused.
    fill(d.m_lisFishInLineupNum, {-1, 4}); // group 1 claims more fish than the content holds
    fill(d.m_lisFishInLineupContent, {1, 2, 3});
    LineupTable table;
    // A false result does not mean an empty table: lineups 1 and 2 were stored and stay there.
    EXPECT_FALSE(d.Decompression(table));
    EXPECT_EQ(table.Keys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(table.Get(1)->Count(), 0);
    EXPECT_EQ(table.Get(2)->GetFrameByIndex(0)->Count(), 0);
    EXPECT_TRUE(logged("refused lineup 3"));
    EXPECT_TRUE(logged("refused lineup 4"));
}

TEST_F(RouteData, LineupWriterAppendsAndRoundTrips)
{
    LineupSource source;
    LineupGroups groups;
    auto g = std::make_shared<LineupInfoDef>();
    g->iStartFrame = 5;
    g->iEndFrame = 9;
    auto f = std::make_shared<FishInLineupDef>();
    f->iScriptID = 7;
    f->iActFrame = 8;
    f->iMainID = 9;
    g->vcFishLineup.Add(f);
    groups.Add(g);
    source.Add(12, groups);
    FG_FishLineUpData d;
    EXPECT_TRUE(d.Compression(source));
    // Unlike the batch writer, this one does not clear its lists first, so a second call doubles
    // the content.
    EXPECT_TRUE(d.Compression(source)); // appended, not replaced
    EXPECT_EQ(d.m_lisIndex.items(), (std::vector<int>{12, 12}));
    EXPECT_EQ(d.m_lisFishInLineupContent.items(), (std::vector<int>{7, 8, 9, 7, 8, 9}));

    std::string error;
    // The reader works out the asset kind from the encoded bytes and returns it through a base
    // pointer, hence the cast. On failure the reason is in the error text.
    auto back = DataAssets::Read(DataFile::Encode(d.ToFile()), error);
    auto* data = dynamic_cast<FG_FishLineUpData*>(back.get());
    ASSERT_TRUE(data) << error;
    LineupTable table;
    // The data holds lineup 12 twice because of the two packing calls; the second is skipped as a
    // duplicate, and the first is the one checked.
    data->Decompression(table);
    EXPECT_EQ(table.Get(12)->GetFrameByIndex(0)->GetFishInLineupByIndex(0)->iMainID, 9);
    FishInLineupDef copy;
    copy.Copy(*f);
    EXPECT_EQ(copy.iActFrame, 8);
}

TEST_F(RouteData, BatchWordsCarryASignedIdAndACount)
{
    FG_FishRandSwatchData d;
    // The first word is batch 7 with entries 0 to 2, the second takes entry 3, and the repeated 7
    // passes over entry 4. The shift of 40000 is done unsigned because the result does not fit in
    // a signed int.
    fill(d.m_lisIndexAndSize, {(7 << 16) | 3, static_cast<int>((40000u << 16) | 1u), (7 << 16) | 1});
    // Only the low 16 bits of an entry are kept: 70000 reads as 4464, and 65536 + 14 further down
    // as 14.
    fill(d.m_lisMainID, {1, 2, 70000, 4, 5});
    fill(d.m_lisActFrame, {10, 20, 30, 40, 50});
    fill(d.m_lisFishType, {6, 7, 8, 9, 10});
    fill(d.m_listTrackOrSrciptId, {11, 12, 13, 65536 + 14, 15});
    SwatchTable table;
    EXPECT_TRUE(d.Decompression(table));
    // Keys come back in the order in which the batches were read, not sorted: 7 stands before
    // -25536.
    ASSERT_EQ(table.Keys(), (std::vector<int>{7, -25536}));
    const auto seven = table.Get(7);
    ASSERT_EQ(seven->Count(), 3);
    EXPECT_EQ(seven->iRandSwatchId, 7);
    EXPECT_EQ(seven->GetFishInSwatchByIndex(2)->iMainID, 70000 & 0xFFFF);
    EXPECT_EQ(seven->GetFishInSwatchByIndex(2)->iExistFramesOrTrack, 0);
    const auto other = table.Get(-25536);
    ASSERT_EQ(other->Count(), 1);
    EXPECT_EQ(other->GetFishInSwatchByIndex(0)->iTrackOrScriptID, 14);
    EXPECT_EQ(other->GetFishInSwatchByIndex(0)->iActFrame, 40);
    EXPECT_TRUE(logged("Error: FG_FishRandSwatchData.Decompression Has Same RandSwatch: 7"));

    // The lists are parallel, so the shortest limits them all. One act frame for two fish refuses
    // the whole record, and no partial batch is stored.
    FG_FishRandSwatchData torn;
    fill(torn.m_lisIndexAndSize, {(1 << 16) | 2});
    fill(torn.m_lisMainID, {1, 2});
    fill(torn.m_lisActFrame, {1});
    fill(torn.m_lisFishType, {1, 2});
    fill(torn.m_listTrackOrSrciptId, {1, 2});
    SwatchTable none;
    EXPECT_FALSE(torn.Decompression(none));
    EXPECT_EQ(none.Count(), 0);
    EXPECT_TRUE(logged("FG_FishRandSwatchData.Decompression refused record 1: its entries 0..2 run past the 1 entries"));
}

TEST_F(RouteData, BatchWriterRefusesIdsAndCountsOutsideSixteenBits)
{
    auto fish = [](int n) {
        SwatchFish list;
        for (int i = 0; i < n; ++i) {
            auto f = std::make_shared<FishInSwatchDef>();
            f->iMainID = static_cast<uint16_t>(i);
            list.Add(f);
        }
        return list;
    };
    SwatchSource ok;
    ok.Add(FishRandSwatchUtil::TMP_RANDSWATCH_ID, fish(2));
    // The writer accepts 40000 because it fits in 16 bits, but the reader takes the id as signed
    // and returns -25536. Ids above 32767 therefore do not survive a round trip, while the
    // temporary id -9999 does.
    ok.Add(40000, fish(1));
    FG_FishRandSwatchData d;
    ASSERT_TRUE(d.Compression(ok));
    SwatchTable table;
    d.Decompression(table);
    EXPECT_EQ(table.Keys(), (std::vector<int>{-9999, -25536}));
    struct Case {
        int id, count;
        std::string line;
    };
    // One more than 16 bits can hold, first as id and then as count, and last an id below the
    // signed 16-bit minimum of -32768.
    for (const Case& c : {Case{65536, 1, "Error: 5Number Too Big key:65536 count:1"}, Case{3, 65536, "Error: 5Number Too Big key:3 count:65536"},
                          Case{-40000, 1, "Error: 5Number Too Big key:-40000 count:1"}}) {
        // The valid record goes in first to show that a refusal stops the packing midway: the
        // lists keep what was written before it, so their content must not be used after a false
        // result.
        SwatchSource bad;
        bad.Add(1, fish(1));
        bad.Add(c.id, fish(c.count));
        EXPECT_FALSE(d.Compression(bad));
        EXPECT_TRUE(logged(c.line)) << c.line;
        EXPECT_EQ(d.m_lisIndexAndSize.Count(), 1); // cleared, then the first record
    }
}

TEST_F(RouteData, ScriptEntriesUnpackTheirBits)
{
    FG_FishScriptData d;
    fill(d.m_lisIndex, {(9 << 16) | 2});
    // The high half marks a big fish only when it is 1; the 2 of the second entry gives an
    // ordinary fish. The low half is the frame index, 42 in both.
    fill(d.m_lisBigFishActFrameIndex, {(1 << 16) + 42, (2 << 16) + 42});
    // The track id is read unsigned, unlike a batch id: 65000 stays 65000 and does not turn into
    // -536.
    fill(d.m_iTrackIDFishType, {static_cast<int>((65000u << 16) | 12u), (3 << 16) | 4});
    fill(d.m_iX, {1.5f, 2.5f});
    fill(d.m_iY, {-1.0f, -2.0f});
    fill(d.m_iZ, {0.25f, 0.5f});
    ScriptTable table;
    EXPECT_TRUE(d.Decompression(table));
    const auto info = table.Get(9);
    ASSERT_EQ(info->Count(), 2);
    EXPECT_TRUE(info->GetFrameByIndex(0)->bBigFish);
    EXPECT_EQ(info->GetFrameByIndex(0)->iActFrameIndex, 42);
    EXPECT_EQ(info->GetFrameByIndex(0)->iTrackID, 65000);
    EXPECT_EQ(info->GetFrameByIndex(0)->iFishType, 12);
    EXPECT_FALSE(info->GetFrameByIndex(1)->bBigFish);
    EXPECT_EQ(info->GetFrameByIndex(1)->iActFrameIndex, 42);
    EXPECT_EQ(info->GetFrameByIndex(1)->iZ, 0.5f);

    ScriptSource source;
    source.Add(9, info->frames);
    FG_FishScriptData packed;
    ASSERT_TRUE(packed.Compression(source));
    // Packing writes 1 or 0 for the flag, so the second entry, which came in with 2 in its high
    // half, goes out as plain 42.
    EXPECT_EQ(packed.m_lisBigFishActFrameIndex.items(), (std::vector<int>{(1 << 16) + 42, 42}));
    EXPECT_EQ(packed.m_iTrackIDFishType.items(), d.m_iTrackIDFishType.items());
    ScriptSource bad;
    // The list is empty, so the id alone causes the refusal.
    bad.Add(70000, ScriptFrames());
    EXPECT_FALSE(packed.Compression(bad));
    EXPECT_TRUE(logged("Error: 4Number Too Big key:70000 count:0"));
}

TEST_F(RouteData, LoadingByPathAndTheTemporaryRecords)
{
    Common::Util::AssetUtilU5::AddResourceDirKey("Battle");
    FG_FishLineUpData lineups;
    fill(lineups.m_lisIndex, {1});
    fill(lineups.m_lisLineupNum, {2});
    fill(lineups.m_lisStarFrame, {0, 5});
    fill(lineups.m_lisEndFrame, {4, 9});
    fill(lineups.m_lisFishInLineupNum, {1, 1});
    // Both groups hold a fish with main id 77, with script ids 1 and 3, so the search result tells
    // which group was looked at first.
    fill(lineups.m_lisFishInLineupContent, {1, 2, 77, 3, 4, 77});
    writeResource("Battle/Lineup/l.asset", DataFile::Encode(lineups.ToFile()));
    // The path is given without the .asset ending that the file has on disk.
    FishLineupUtil::LoadFishLineupData("Battle/Lineup/l");
    ASSERT_TRUE(FishLineupUtil::GetLineUp(1));
    EXPECT_EQ(FishLineupUtil::JudgeIfHaveFish(1, 77)->iScriptID, 1); // first match in group order
    EXPECT_FALSE(FishLineupUtil::JudgeIfHaveFish(1, 78));
    // An unknown lineup gives a null result, just as an unknown fish does, so callers can't tell
    // the two apart.
    EXPECT_FALSE(FishLineupUtil::JudgeIfHaveFish(2, 77));

    FishLineupUtil::LoadFishLineupData("");
    EXPECT_TRUE(logged("Error: LoadFishLineupData Path Is Null"));
    // The empty path is not recorded as loaded.
    EXPECT_EQ(FishLineupUtil::m_dicLineupLoaded.count(""), 0u);
    FishLineupUtil::LoadFishLineupData("Battle/Lineup/none");
    EXPECT_TRUE(logged("Error: LoadFishLineupData Battle/Lineup/none Failed!"));
    FishScriptUtil::LoadScriptsData("Battle/Script/none");
    EXPECT_TRUE(logged("Error: LoadScriptsData Failed! assetPath = Battle/Script/none"));

    // Even a batch without fish makes the table non-empty, and that alone stops the loader. After
    // the clearing, the same call does try the path and logs the failure.
    FishRandSwatchUtil::AddTmpRandSwatch(FishRandSwatchUtil::TMP_RANDSWATCH_ID, SwatchFish());
    FishRandSwatchUtil::LoadRandSwatchData("Battle/Swatch/any");
    EXPECT_FALSE(logged("LoadRandSwatchData Failed!")); // the table holds a batch: nothing is loaded
    FishRandSwatchUtil::ClearAllRandSwatchData();
    FishRandSwatchUtil::LoadRandSwatchData("Battle/Swatch/any");
    EXPECT_TRUE(logged("Error: LoadRandSwatchData Failed! assetPath=Battle/Swatch/any"));

    ScriptFrames frames;
    FishScriptUtil::AddTmpScript(FishScriptUtil::TRACK_EDITOR_TMP_SCRIPT_ID, frames);
    frames.Add(std::make_shared<ScriptFrameDef>()); // the list itself is kept, not a copy
    EXPECT_EQ(FishScriptUtil::GetScriptInfoByID(-9999)->Count(), 1);
    LineupGroups groups;
    FishLineupUtil::AddTmpLineup(FishLineupUtil::TRACK_EDITOR_TMP_LINEUP_ID, groups);
    // Adding under the same id replaces the earlier lineup. The count of 2 is this temporary one
    // plus lineup 1, loaded at the start of the test.
    FishLineupUtil::AddTmpLineup(FishLineupUtil::TRACK_EDITOR_TMP_LINEUP_ID, groups);
    EXPECT_EQ(FishLineupUtil::m_mapVCFishInLineup.Count(), 2);
}

} // namespace
} // namespace fishtest
