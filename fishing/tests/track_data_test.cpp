// The track asset: unpacking into the track table, packing from it, its stored form and loading by path.
#include "fishing_fixture.h"

#include "fishing/data/data_assets.h"
#include "fishing/track/fish_track_data.h"
#include "fishing/track/fish_track_util.h"

#include <random>

namespace fishtest {
namespace {

using FishingGame::FishTrackUtil;
using FishingGame::TrackPointDef;
using FishingGame::TrackTable;
using FishingGame::VectorTrackInfo;
using FishingGame::TollGate::Data::FG_FishTrackData;

// Points numbered by their index: x = index, the other lists derived from it.
void fillPoints(FG_FishTrackData& d, int count)
{
    // For i = 2 this stores x 20000, y -20000, z 5000, show 2 and aniSpeed 102, which unpack to
    // position (2, -2, 0.5) and position2 (-2, 2, 0). A wrong offset into the lists therefore
    // shows up in the checked values.
    for (int i = 0; i < count; ++i) {
        d.m_lisX.Add(i * 10000);
        d.m_lisY.Add(-i * 10000);
        d.m_lisZ.Add(5000);
        d.m_lisX2.Add(-i * 10000);
        d.m_lisY2.Add(i * 10000);
        d.m_lisZ2.Add(0);
        d.m_lisShow.Add(static_cast<uint8_t>(i));
        d.m_lisAniSpeed.Add(static_cast<uint16_t>(100 + i));
    }
}

// Builds a straight track along x with points at x0, x0 + 1 and so on. Only position is set, so
// position2, show and aniSpeed keep the defaults of TrackPointDef.
std::shared_ptr<VectorTrackInfo> track(int points, int degree = 3, float x0 = 0.0f)
{
    auto t = std::make_shared<VectorTrackInfo>();
    t->iTrackDegree = degree;
    for (int i = 0; i < points; ++i) {
        TrackPointDef p;
        p.position = {x0 + static_cast<float>(i), 0.0f, 0.0f};
        t->vTrackPoint.Add(p);
    }
    return t;
}

class TrackData : public FishingTest {};

// The lists give track 5 points 0..1, the second 5 points 2..4 and track 7 point 5. Skipping an id
// must still step over its three points, or track 7 would start at point 2.
TEST_F(TrackData, DuplicateIdsAreSkippedWithTheirPoints)
{
    FG_FishTrackData d;
    for (uint16_t id : {5, 5, 7}) d.m_lisTrackIds.Add(id);
    for (uint16_t n : {2, 3, 1}) d.m_lisTrackSizes.Add(n);
    for (uint16_t g : {3, 4, 5}) d.m_lisTrackDegree.Add(g);
    fillPoints(d, 6);
    TrackTable table;
    // A duplicate is logged but does not count as a refusal, so the result stays true.
    EXPECT_TRUE(d.Decompression(table));
    EXPECT_TRUE(logged("Error: FG_FishTrackData Decompression has key 5"));
    ASSERT_EQ(table.Keys(), (std::vector<int>{5, 7}));
    const auto& five = table.Get(5)->vTrackPoint.items();
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[1].position, (engine::Vector3{1, -1, 0.5f}));
    EXPECT_EQ(five[1].position2, (engine::Vector3{-1, 1, 0}));
    EXPECT_EQ(five[1].show, 1);
    EXPECT_EQ(five[1].aniSpeed, 101);
    EXPECT_EQ(table.Get(5)->iTrackDegree, 3);
    const auto& seven = table.Get(7)->vTrackPoint.items();
    ASSERT_EQ(seven.size(), 1u);
    // Show 5 proves that the single point of track 7 was read from index 5, behind the skipped
    // block.
    EXPECT_EQ(seven[0].show, 5);
    EXPECT_EQ(table.Get(7)->iTrackDegree, 5);

    // An id already in the table from an earlier asset wins too.
    FG_FishTrackData again;
    // The size of 0 keeps this asset valid without point lists. Degree 9 differs from the stored
    // 5, so an overwrite would be seen in the last check.
    again.m_lisTrackIds.Add(7);
    again.m_lisTrackSizes.Add(0);
    again.m_lisTrackDegree.Add(9);
    EXPECT_TRUE(again.Decompression(table));
    EXPECT_EQ(table.Get(7)->iTrackDegree, 5);
}

// Packing cuts the scaled value toward zero instead of rounding: 1.23456 becomes 12345.6 and is
// stored as 12345, and -0.00009 becomes -0.9 and is stored as 0. A track without points must keep
// its place in the track lists and come back as an empty track.
TEST_F(TrackData, CoordinatesKeepFourDecimalsAndZeroPointTracksUnpack)
{
    TrackTable in;
    auto t = std::make_shared<VectorTrackInfo>();
    TrackPointDef p;
    p.position = {1.23456f, -0.00009f, -2.5f};
    p.show = 0x31;
    // The largest value the 16-bit speed list can hold, next to a show value that uses both of its
    // half bytes.
    p.aniSpeed = 65535;
    t->vTrackPoint.Add(p);
    in.Add(3, t);
    in.Add(4, std::make_shared<VectorTrackInfo>());
    FG_FishTrackData d;
    ASSERT_TRUE(d.Compression(in));
    EXPECT_EQ(d.m_lisX.items(), std::vector<int>{12345});
    EXPECT_EQ(d.m_lisY.items(), std::vector<int>{0});
    EXPECT_EQ(d.m_lisZ.items(), std::vector<int>{-25000});
    // The empty track still writes a size of 0, which keeps the ids, sizes and degrees aligned by
    // index.
    EXPECT_EQ(d.m_lisTrackSizes.items(), (std::vector<uint16_t>{1, 0}));
    TrackTable out;
    ASSERT_TRUE(d.Decompression(out));
    EXPECT_FLOAT_EQ(out.Get(3)->vTrackPoint.items()[0].position.x, 1.2345f);
    EXPECT_EQ(out.Get(3)->vTrackPoint.items()[0].show, 0x31);
    EXPECT_EQ(out.Get(4)->Count(), 0);
}

// Each case puts one bad track between two good ones. Compression walks the table in the order of
// insertion, so exactly track 1 is written before the failure, even when the bad key is -9999 and
// would sort first.
TEST_F(TrackData, CompressionStopsAtTheFirstValueOutsideSixteenBits)
{
    struct Case {
        int id, points, degree;
        std::string line;
    };
    // The limits are hit one past the end: 65536 points or degree 65536 against a maximum of
    // 65535. Id and count are tested before the degree, so the two degree cases need a valid id
    // and count to reach their own message.
    for (const Case& c : {Case{9, 65536, 3, "Error: 1Number Too Big key:9 count:65536"}, Case{70000, 1, 3, "Error: 1Number Too Big key:70000 count:1"},
                          Case{FishTrackUtil::TMP_TRACK_ID, 1, 3, "Error: 1Number Too Big key:-9999 count:1"},
                          Case{9, 1, 65536, "Error: track degree error! 65536"}, Case{9, 1, -1, "Error: track degree error! -1"}}) {
        capture.clear();
        TrackTable in;
        in.Add(1, track(2));
        in.Add(c.id, track(c.points, c.degree));
        in.Add(2, track(1));
        FG_FishTrackData d;
        // A leftover id from earlier use must vanish; otherwise the check for the single id 1
        // below would fail.
        d.m_lisTrackIds.Add(77); // cleared first
        EXPECT_FALSE(d.Compression(in)) << c.line;
        EXPECT_TRUE(logged(c.line)) << c.line;
        // The record before the bad one stays in the lists.
        EXPECT_EQ(d.m_lisTrackIds.items(), std::vector<uint16_t>{1});
        // Track 1 has two points and the bad track adds none, because its limits are tested before
        // anything of it is written.
        EXPECT_EQ(d.m_lisX.Count(), 2);
    }
}

// Three kinds of mismatch in one asset: an id without size and degree, point lists of unequal
// length, and a track that claims more points than there are. Track 1, with points 0..1, is still
// unpacked although the result is false.
TEST_F(TrackData, DecompressionRefusesTracksTheListsDoNotHold)
{
    FG_FishTrackData d;
    for (uint16_t id : {1, 2, 3, 4}) d.m_lisTrackIds.Add(id);
    for (uint16_t n : {2, 5, 1}) d.m_lisTrackSizes.Add(n); // no size for track 4
    for (uint16_t g : {3, 3, 3}) d.m_lisTrackDegree.Add(g);
    fillPoints(d, 4);
    d.m_lisShow.Add(9); // one list longer than the others
    TrackTable table;
    EXPECT_FALSE(d.Decompression(table));
    EXPECT_TRUE(logged("refused 1 track(s) from index 3"));
    EXPECT_TRUE(logged("the point lists differ in length (4 to 5)"));
    // Track 2 starts at cursor 2 and claims 5 points, so it would end at 7 while the shortest list
    // has 4. The cursor still moves to 7, which is why track 3 is refused too.
    EXPECT_TRUE(logged("refused track 2: its points 2..7 run past the 4 points"));
    // Track 3 follows the refused one's points and runs past the data as well.
    EXPECT_TRUE(logged("refused track 3"));
    EXPECT_EQ(table.Keys(), std::vector<int>{1});
}

// The valid form goes through encoding and reading first; then one thing at a time is broken, and
// the error text is checked so that a refusal for another reason does not pass.
TEST_F(TrackData, StoredFormRoundTripsAndUnknownFieldsAreRefused)
{
    TrackTable in;
    in.Add(11, track(3, 2, 0.5f));
    in.Add(12, track(2, 4, -3.0f));
    FG_FishTrackData d;
    ASSERT_TRUE(d.Compression(in));
    std::string error;
    auto object = FishingGame::DataAssets::Read(FishingGame::DataFile::Encode(d.ToFile()), error);
    // The cast gives null both when reading failed and when an object of another class came back,
    // so the assertion covers both.
    auto* back = dynamic_cast<FG_FishTrackData*>(object.get());
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->m_lisTrackIds.items(), d.m_lisTrackIds.items());
    EXPECT_EQ(back->m_lisX.items(), d.m_lisX.items());
    EXPECT_EQ(back->m_lisAniSpeed.items(), d.m_lisAniSpeed.items());

    FishingGame::DataFile::File f = d.ToFile();
    f.Add("m_lisExtra", std::vector<int>{1});
    EXPECT_FALSE(FishingGame::DataAssets::Read(FishingGame::DataFile::Encode(f), error));
    EXPECT_NE(error.find("has no field \"m_lisExtra\""), std::string::npos) << error;
    f = d.ToFile();
    // The values equal the original ids and only the element type changes, from 16-bit to int, so
    // the refusal can come from nothing but the kind of the list.
    f.fields[0].value = std::vector<int>{11, 12};
    EXPECT_FALSE(FishingGame::DataAssets::Read(FishingGame::DataFile::Encode(f), error));
    EXPECT_NE(error.find("must be a ushort list, not a int list"), std::string::npos) << error;
    // The ids field is still of the wrong kind here, yet the class name is reported, so the type
    // has to be looked up before the fields are checked.
    f.type = "FishingGame.Nothing";
    EXPECT_FALSE(FishingGame::DataAssets::Read(FishingGame::DataFile::Encode(f), error));
    EXPECT_NE(error.find("no data asset class named"), std::string::npos);
}

// Every cut of a valid file and random byte changes give an error or an object, never a read past the data
// (the other kinds: data_fuzz_test.cpp).
TEST_F(TrackData, ReaderSurvivesTornAndMutatedFiles)
{
    TrackTable in;
    // Track 0 has no points and track 5 has 15, which gives 45 points in all and covers an empty
    // track as well.
    for (int id = 0; id < 6; ++id) in.Add(id, track(id * 3, 1 + id));
    FG_FishTrackData d;
    ASSERT_TRUE(d.Compression(in));
    const std::vector<uint8_t> valid = FishingGame::DataFile::Encode(d.ToFile());
    std::string error;
    // The cuts run from an empty file to one that lacks just its last byte, and each must be
    // refused.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        std::vector<uint8_t> torn(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(FishingGame::DataAssets::Read(torn, error)) << cut;
    }
    // With a fixed seed the engine yields the same numbers on each run, so a failing round can be
    // repeated. Plain remainders are used because the results of the standard distributions may
    // differ between libraries.
    std::mt19937 rng(20240611);
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = valid;
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % bytes.size();
            switch (rng() % 3) {
            case 0: bytes[at] = static_cast<uint8_t>(rng()); break;
            case 1: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng())); break;
            default: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
            }
        }
        auto object = FishingGame::DataAssets::Read(bytes, error);
        if (auto* data = dynamic_cast<FG_FishTrackData*>(object.get())) {
            ++accepted;
            TrackTable table;
            // The result is ignored on purpose: a changed size may give true or false, and the
            // point is that unpacking stays inside the lists.
            data->Decompression(table); // mismatched lists are refused, not read past
        }
    }
    EXPECT_GT(accepted, 0); // some mutations keep the layout (changed values), and those still unpack
}

// Removing track 21 from the table by hand makes a second unpacking visible: if the path were
// loaded again, the track would come back.
TEST_F(TrackData, LoadsOncePerPathUntilCleared)
{
    TrackTable in;
    in.Add(21, track(4));
    FG_FishTrackData d;
    ASSERT_TRUE(d.Compression(in));
    // The stored name carries the extension, while the loads below pass the path without it and
    // LoadTrackData supplies ".asset".
    writeResource("Battle/Track/stage1.asset", FishingGame::DataFile::Encode(d.ToFile()));
    Common::Util::AssetUtilU5::AddResourceDirKey("Battle");

    FishTrackUtil::LoadTrackData("Battle/Track/stage1");
    ASSERT_TRUE(FishTrackUtil::GetTrack(21));
    FishTrackUtil::m_mapVcTrackPoint.Remove(21);
    FishTrackUtil::LoadTrackData("Battle/Track/stage1"); // loaded already: not unpacked again
    EXPECT_FALSE(FishTrackUtil::GetTrack(21));
    FishTrackUtil::ClearAllTrackData();
    FishTrackUtil::LoadTrackData("Battle/Track/stage1");
    EXPECT_TRUE(FishTrackUtil::GetTrack(21));

    FishTrackUtil::LoadTrackData("Battle/Track/missing");
    EXPECT_TRUE(logged("Error: LoadTrackData Error! assetPath = Battle/Track/missing"));
    // The path is marked as loaded even though nothing was found.
    EXPECT_TRUE(FishTrackUtil::m_dicTrackLoaded.at("Battle/Track/missing"));
    // A file of another kind under the path is the same error.
    writeResource("Battle/Track/text.txt", std::string("hello"));
    capture.clear();
    FishTrackUtil::LoadTrackData("Battle/Track/text");
    EXPECT_TRUE(logged("Error: LoadTrackData Error! assetPath = Battle/Track/text"));
}

// Covers the edges of a three-point track: index 2 is the last valid one, while 3 and -1 give
// zero, as does an absent track.
TEST_F(TrackData, LookupsAndTemporaryTracks)
{
    FishTrackUtil::AddTmpTrack(4, track(3));
    EXPECT_EQ(FishTrackUtil::GetTrackPoint(4, 2), (engine::Vector3{2, 0, 0}));
    EXPECT_EQ(FishTrackUtil::GetTrackPoint(4, 3), engine::Vector3::zero());
    EXPECT_EQ(FishTrackUtil::GetTrackPoint(4, -1), engine::Vector3::zero());
    EXPECT_EQ(FishTrackUtil::GetTrackPoint(5, 0), engine::Vector3::zero());
    EXPECT_FALSE(FishTrackUtil::GetTrack(5));

    // Two separate objects, so the comparison below tells by pointer that the second replaced the
    // first under the same id.
    auto first = track(1), second = track(2);
    EXPECT_EQ(FishTrackUtil::AddTmpTrack(FishTrackUtil::TMP_TRACK_ID, first), -9999);
    FishTrackUtil::AddTmpTrack(FishTrackUtil::TMP_TRACK_ID, second);
    EXPECT_EQ(FishTrackUtil::GetTrack(-9999), second);
    EXPECT_EQ(FishTrackUtil::GetTrackIds().items(), (std::vector<int>{4, -9999}));
}

} // namespace
} // namespace fishtest
