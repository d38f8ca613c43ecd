// The readable source form of the data assets: every kind converts into an asset the engine reads back,
// bad values are refused with their place in the source, and packing checks the asset files.
#include "fishing_fixture.h"

#include "fishing/data/source_form.h"
#include "fishing/look/dead_ani_data.h"
#include "fishing/showcase/transform_data.h"
#include "platform/engine/content/data_asset.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/engine/resources/resources.h"

namespace fishtest {
namespace {

using namespace FishingGame;
using namespace FishingGame::TollGate::Data;

// Runs the whole path from source text to packed bytes to engine object, so the tests check what
// the engine reads back and not the byte layout. Null means that one of the two stages failed,
// with the reason in error. The caller owns the object.
std::unique_ptr<engine::Object> convert(const std::string& source, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!SourceForm::Convert(source, bytes, error)) return nullptr;
    return DataAssets::Read(bytes, error);
}

// Gives null both for a failed conversion and for an object of another class, so one ASSERT_TRUE
// covers the two cases. The pointer is borrowed and lives only as long as the unique_ptr.
template <class T>
T* as(const std::unique_ptr<engine::Object>& o)
{
    return dynamic_cast<T*>(o.get());
}

// Adds nothing to the fixture; it only gives the tests of both halves below a common suite.
class Source : public FishingTest {};

// One block per kind. Optional values are left out on purpose in several places, so the defaults
// are tested along with the conversion.
TEST_F(Source, EveryKindConverts)
{
    std::string error;
    // The type is written with its full namespace here and in its short form in the other blocks;
    // both are accepted. The first point omits position2, the second omits show and aniSpeed, and
    // track 102 has no points at all.
    auto tracks = convert(R"({"type": "FishingGame.TollGate.Data.FG_FishTrackData", "tracks": [
        {"id": 101, "degree": 3, "points": [{"position": [1.5, -2, 0.25], "show": 18, "aniSpeed": 7}, {"position": [2, 0, 0], "position2": [-2, 0, 0]}]},
        {"id": 102, "degree": 1, "points": []}]})", error);
    ASSERT_TRUE(as<FG_FishTrackData>(tracks)) << error;
    TrackTable table;
    // Decompression rebuilds one entry per track from the asset's flat lists. The track without
    // points must keep its key.
    as<FG_FishTrackData>(tracks)->Decompression(table);
    EXPECT_EQ(table.Keys(), (std::vector<int>{101, 102}));
    const auto& p = table.Get(101)->vTrackPoint.items();
    EXPECT_EQ(p[0].position, (engine::Vector3{1.5f, -2, 0.25f}));
    // A point without position2 takes its position for both, so it is not mirrored on its own.
    EXPECT_EQ(p[0].position2, p[0].position);
    EXPECT_EQ(p[0].show, 18);
    EXPECT_EQ(p[1].position2.x, -2.0f);

    auto lineups = convert(R"({"type": "FG_FishLineUpData", "lineups": [{"id": 3, "groups": [{"start": 0, "end": 40, "fish": [[1, 2, 3], [4, 5, 6]]}]}]})", error);
    ASSERT_TRUE(as<FG_FishLineUpData>(lineups)) << error;
    // The groups' fish are stored flat, three numbers each in the order scriptId, actFrame,
    // mainId. Two fish therefore give six numbers.
    EXPECT_EQ(as<FG_FishLineUpData>(lineups)->m_lisFishInLineupContent.items(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    auto batches = convert(R"({"type": "FG_FishRandSwatchData", "batches": [{"id": 40000, "fish": [{"mainId": 1, "fishType": 2, "actFrame": 30, "trackOrScriptId": 101}]}]})", error);
    ASSERT_TRUE(as<FG_FishRandSwatchData>(batches)) << error;
    SwatchTable swatches;
    as<FG_FishRandSwatchData>(batches)->Decompression(swatches);
    // The id is kept in 16 signed bits, so 40000 comes back as 40000 - 65536 = -25536. Code that
    // looks a batch up in this table has to use the wrapped key.
    EXPECT_EQ(swatches.Keys(), std::vector<int>{-25536});

    auto scripts = convert(R"({"type": "FG_FishScriptData", "scripts": [{"id": 9, "entries": [{"bigFish": true, "actFrame": 42, "trackId": 101, "fishType": 2, "position": [1, 2, 3]}]}]})", error);
    ASSERT_TRUE(as<FG_FishScriptData>(scripts)) << error;
    // The big-fish flag and the frame share one number: the flag is bit 16 and the frame sits
    // below it. For a big fish at frame 42 that is 65536 + 42 = 65578.
    EXPECT_EQ(as<FG_FishScriptData>(scripts)->m_lisBigFishActFrameIndex.items(), std::vector<int>{(1 << 16) + 42});

    auto poses = convert(R"({"type": "FG_TransformData", "transforms": [{"name": "boss", "rotation": [0, 180, 0]}, {"name": "1001", "scale": [2, 2, 2]}]})", error);
    ASSERT_TRUE(as<FG_TransformData>(poses)) << error;
    auto [found, boss] = as<FG_TransformData>(poses)->TryGetTransformData("boss");
    EXPECT_TRUE(found);
    // "boss" gives no scale, and the default has to be 1 on each axis; a default of 0 would make
    // the object vanish.
    EXPECT_EQ(boss->localScale, (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(boss->localRotate.y, 180.0f);

    // A key may have two numbers or four, and both forms stand side by side here. curveRotate is
    // left out, which must give a curve without keys and not an error.
    auto dead = convert(R"({"type": "FG_DeadAniData", "duration": 1.25, "zAngle": 90,
        "curveScale": {"keys": [[0, 1], [1, 0, -1, -1]], "postWrapMode": 2}})", error);
    ASSERT_TRUE(as<FG_DeadAniData>(dead)) << error;
    EXPECT_EQ(as<FG_DeadAniData>(dead)->fDuration, 1.25f);
    EXPECT_EQ(as<FG_DeadAniData>(dead)->iZAngle, 90);
    EXPECT_EQ(as<FG_DeadAniData>(dead)->curveScale.length(), 2);
    // The wrap mode is written as a number in the source, and 2 has to arrive as Loop.
    EXPECT_EQ(as<FG_DeadAniData>(dead)->curveScale.postWrapMode, engine::WrapMode::Loop);
    EXPECT_FLOAT_EQ(as<FG_DeadAniData>(dead)->curveScale.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(as<FG_DeadAniData>(dead)->curveRotate.length(), 0);
}

// An error has to lead to the faulty value, so messages carry a path such as tracks[1].id, with
// indexes counted from 0. Each case has one fault, so it is clear which check answered.
TEST_F(Source, BadValuesNameTheirPlace)
{
    struct Case {
        const char* source;
        // Only a part of the message, searched for anywhere in it. Rewording the rest of a message
        // does not break the case.
        const char* error;
    };
    for (const Case& c : {
             // The first three fail before a kind is chosen: no JSON, no type, unknown type. The
             // others fail inside their kind. The limits follow the stored widths: a track id of
             // 70000 exceeds 16 bits and a show of 256 exceeds one byte. Batch ids run from -32768
             // to 65535, which takes in signed and unsigned 16-bit values; so 40000 converts in
             // the test above, while -40000 is refused here.
             Case{"not json", "not valid JSON"},
             Case{R"({"tracks": []})", "the source: \"type\" is missing"},
             Case{R"({"type": "FG_Other"})", "\"FG_Other\" is not a data asset class"},
             Case{R"({"type": "FG_FishTrackData", "tracks": [{"id": 70000, "degree": 3, "points": []}]})", "tracks[0].id: 70000 is outside 0..65535"},
             Case{R"({"type": "FG_FishTrackData", "tracks": [{"id": 1, "degree": 3, "points": []}, {"id": 1, "degree": 3, "points": []}]})",
                  "tracks[1].id: the id 1 appears twice"},
             Case{R"({"type": "FG_FishTrackData", "tracks": [{"id": 1, "degree": 3, "points": [{"position": [1, 2]}]}]})",
                  "tracks[0].points[0].position: expected three numbers"},
             Case{R"({"type": "FG_FishTrackData", "tracks": [{"id": 1, "degree": 3, "points": [{"position": [300000, 0, 0]}]}]})",
                  "tracks[0].points[0].position[0]"},
             Case{R"({"type": "FG_FishTrackData", "tracks": [{"id": 1, "degree": 3, "points": [{"position": [0, 0, 0], "show": 256}]}]})",
                  "show: 256 is outside 0..255"},
             Case{R"({"type": "FG_FishLineUpData", "lineups": [{"id": 1, "groups": [{"start": 0, "end": 1, "fish": [[1, 2]]}]}]})",
                  "lineups[0].groups[0].fish[0]: expected [scriptId, actFrame, mainId]"},
             Case{R"({"type": "FG_FishRandSwatchData", "batches": [{"id": -40000, "fish": []}]})", "batches[0].id: -40000 is outside -32768..65535"},
             Case{R"({"type": "FG_FishScriptData", "scripts": [{"id": 1, "entries": [{"actFrame": 1.5, "trackId": 1, "fishType": 1, "position": [0, 0, 0]}]}]})",
                  "scripts[0].entries[0].actFrame: expected a whole number"},
             Case{R"({"type": "FG_TransformData", "transforms": [{"name": "a"}, {"name": "a"}]})", "the name \"a\" appears twice"},
             Case{R"({"type": "FG_DeadAniData", "duration": 1, "curveScale": {"keys": [[0]]}})", "curveScale.keys[0]: expected [time, value]"},
             Case{R"({"type": "FG_DeadAniData", "duration": 1, "curveScale": {"keys": [], "preWrapMode": 3}})", "a wrap mode is 0, 1, 2, 4 or 8"},
         }) {
        std::vector<uint8_t> bytes;
        // A fresh string for each case, so a message from the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(SourceForm::Convert(c.source, bytes, error)) << c.source;
        // On a mismatch both the source and the actual message are printed, since the loop alone
        // would not show which case failed.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.source << "\n gave: " << error;
    }
}

// Builds the same folder twice, first with a good asset alone and then with a cut one beside it.
// Because the first build has to succeed, the failure of the second can only come from the added
// file.
TEST_F(Source, PackingChecksAssetFiles)
{
    namespace fs = std::filesystem;
    // The last folder name is part of what is tested: the error names the file as
    // "Battle/Track/torn.asset", starting at the packed folder and not at the sandbox.
    const fs::path src = sandbox.folder / "src" / "Battle";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SourceForm::Convert(R"({"type": "FG_FishTrackData", "tracks": [{"id": 1, "degree": 3, "points": []}]})", bytes, error));
    // The string is built from a range and so keeps zero bytes. Building it from a char pointer
    // would end the file at the first zero.
    engine::testing::WriteFile(src / "Track" / "good.asset", std::string(bytes.begin(), bytes.end()));
    engine::ModuleBuildReport report;
    ASSERT_TRUE(engine::ModuleBuilder::Build(src.string(), (sandbox.folder / "out").string(), {}, report, error)) << error;
    // Keeps only the first nine bytes. The good file must be longer than that, or the copy would
    // not be torn.
    engine::testing::WriteFile(src / "Track" / "torn.asset", std::string(bytes.begin(), bytes.begin() + 9));
    // Goes to a folder of its own, so the output of the successful build cannot be mistaken for a
    // result of this one.
    EXPECT_FALSE(engine::ModuleBuilder::Build(src.string(), (sandbox.folder / "out2").string(), {}, report, error));
    EXPECT_NE(error.find("Battle/Track/torn.asset"), std::string::npos) << error;
}

} // namespace
} // namespace fishtest

namespace fishtest {
namespace {

// The ".asset" kind reads both forms: our binary files by their header, and the engine's JSON data
// assets, whose fishing types become the fishing classes.
TEST_F(Source, BothFormsOfAssetFilesLoad)
{
    using namespace FishingGame;
    std::vector<uint8_t> binary;
    std::string error;
    ASSERT_TRUE(SourceForm::Convert(R"({"type": "FG_TransformData", "transforms": [{"name": "bin"}]})", binary, error));
    writeResource("Show/bin.asset", binary);
    // This form names the asset's own lists and gives a type for each, unlike the source form with
    // its "transforms". The lists are parallel here too: index 0 of all four makes up the
    // transform "a".
    writeResource("Show/json.asset", std::string(R"({"type": "FG_TransformData", "fields": {
        "listNames": {"type": "string[]", "value": ["a"]}, "listScales": {"type": "Vector3[]", "value": [[2, 2, 2]]},
        "listPositions": {"type": "Vector3[]", "value": [[0, 0, 0]]}, "listRotate": {"type": "Vector3[]", "value": [[0, 90, 0]]}}})"));
    // A type that is not one of the fishing classes. It must still load, as a plain DataAsset
    // whose fields are read by name.
    writeResource("Show/other.asset", std::string(R"({"type": "SomethingElse", "fields": {"n": {"type": "int", "value": 3}}})"));
    // The lists are written as int[] but kept in 16 bits by the class, so each value is checked
    // for its range on loading. 70000 does not fit, while both degrees do.
    writeResource("Show/track.asset", std::string(R"({"type": "FG_FishTrackData", "fields": {
        "m_lisTrackIds": {"type": "int[]", "value": [1, 70000]}, "m_lisTrackSizes": {"type": "int[]", "value": [0, 0]},
        "m_lisTrackDegree": {"type": "int[]", "value": [3, 3]}}})"));
    auto* bin = dynamic_cast<FG_TransformData*>(engine::Resources::Load("Show/bin"));
    ASSERT_TRUE(bin);
    // Finding the name shows that the content was read as well; the cast alone would only prove
    // the class.
    EXPECT_TRUE(std::get<0>(bin->TryGetTransformData("bin")));
    auto* json = dynamic_cast<FG_TransformData*>(engine::Resources::Load("Show/json"));
    ASSERT_TRUE(json);
    auto [found, a] = json->TryGetTransformData("a");
    ASSERT_TRUE(found);
    EXPECT_EQ(a->localScale, (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(a->localRotate.y, 90.0f);
    auto* other = dynamic_cast<engine::DataAsset*>(engine::Resources::Load("Show/other"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->data().GetInt("n"), 3);
    EXPECT_FALSE(dynamic_cast<FG_TransformData*>(other));
    // One bad list does not reject the asset: the object is created, the fault is logged and the
    // remaining lists are filled.
    auto* track = dynamic_cast<TollGate::Data::FG_FishTrackData*>(engine::Resources::Load("Show/track"));
    ASSERT_TRUE(track);
    EXPECT_TRUE(logged("m_lisTrackIds holds 70000, outside 0..65535; the list is left empty"));
    // The whole list is dropped, including the 1 that would have fitted. A list with a gap would
    // shift the later ids against the sizes and degrees, which are matched by index.
    EXPECT_EQ(track->m_lisTrackIds.Count(), 0);
    EXPECT_EQ(track->m_lisTrackDegree.items(), (std::vector<uint16_t>{3, 3}));
}

} // namespace
} // namespace fishtest
