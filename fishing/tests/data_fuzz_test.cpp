// Seeded mutations of a valid file of every data-asset kind: the reader gives an error or an object, and
// an accepted object unpacks without reading past its lists (run under the sanitizers in the sanitizer
// build).
#include "fishing_fixture.h"

#include "fishing/data/source_form.h"
#include "fishing/look/dead_ani_data.h"
#include "fishing/showcase/transform_data.h"

#include <random>

namespace fishtest {
namespace {

using namespace FishingGame;
using namespace FishingGame::TollGate::Data;

// Runs the reading side of whichever kind the object is and drops the results. What counts is that
// lists of damaged lengths are walked without a bad read.
void use(engine::Object* o)
{
    if (auto* d = dynamic_cast<FG_FishTrackData*>(o)) {
        TrackTable t;
        d->Decompression(t);
    } else if (auto* l = dynamic_cast<FG_FishLineUpData*>(o)) {
        LineupTable t;
        l->Decompression(t);
    } else if (auto* b = dynamic_cast<FG_FishRandSwatchData*>(o)) {
        SwatchTable t;
        b->Decompression(t);
    } else if (auto* s = dynamic_cast<FG_FishScriptData*>(o)) {
        ScriptTable t;
        s->Decompression(t);
    } else if (auto* p = dynamic_cast<FG_TransformData*>(o)) {
        // The name need not survive the damage: the lookup builds the whole map first, and that is
        // what indexes all four lists.
        p->TryGetTransformData("boss");
    } else if (auto* a = dynamic_cast<FG_DeadAniData*>(o)) {
        // In the undamaged sample 0.5 falls between the first two scale keys, while 2.0 lies past
        // the single rotation key.
        a->curveScale.Evaluate(0.5f);
        a->curveRotate.Evaluate(2.0f);
    }
}

class DataFuzz : public FishingTest {};

// Two passes for each sample: every shortened copy must be refused, then randomly edited copies
// may be refused or accepted, but an accepted one must unpack.
TEST_F(DataFuzz, MutatedFilesOfEveryKindAreRefusedOrUnpackSafely)
{
    // Filled records stand beside empty ones (lineup 4 has no groups, script 10 no entries), so
    // the edits also land around lists of length zero.
    const char* sources[] = {
        R"({"type": "FG_FishTrackData", "tracks": [{"id": 1, "degree": 3, "points": [{"position": [1, 2, 3]}, {"position": [4, 5, 6]}]},
            {"id": 2, "degree": 2, "points": [{"position": [0, 0, 0], "show": 17}]}]})",
        R"({"type": "FG_FishLineUpData", "lineups": [{"id": 3, "groups": [{"start": 0, "end": 9, "fish": [[1, 2, 3], [4, 5, 6]]},
            {"start": 9, "end": 20, "fish": [[7, 8, 9]]}]}, {"id": 4, "groups": []}]})",
        R"({"type": "FG_FishRandSwatchData", "batches": [{"id": 7, "fish": [{"mainId": 1, "fishType": 2, "actFrame": 3, "trackOrScriptId": 4},
            {"mainId": 5, "fishType": 6, "actFrame": 7, "trackOrScriptId": 8}]}]})",
        R"({"type": "FG_FishScriptData", "scripts": [{"id": 9, "entries": [{"bigFish": true, "actFrame": 42, "trackId": 1, "fishType": 2,
            "position": [1, 2, 3]}]}, {"id": 10, "entries": []}]})",
        R"({"type": "FG_TransformData", "transforms": [{"name": "boss"}, {"name": "1001", "scale": [2, 2, 2]}]})",
        R"({"type": "FG_DeadAniData", "duration": 1, "curveScale": {"keys": [[0, 1], [1, 0, -1, -1], [2, 3]]}, "curveRotate": {"keys": [[0, 0]]}})",
    };
    // The fixed seed repeats the same edits on each run, so a failure can be replayed. One
    // generator serves all samples, so adding or moving a sample changes the edits of those after
    // it.
    std::mt19937 rng(20240611);
    for (const char* source : sources) {
        std::vector<uint8_t> valid;
        std::string error;
        ASSERT_TRUE(SourceForm::Convert(source, valid, error)) << error;
        int accepted = 0;
        // Starts at the empty file and stops one byte short of the whole one.
        for (size_t cut = 0; cut < valid.size(); ++cut) {
            std::vector<uint8_t> torn(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(DataAssets::Read(torn, error)) << source << " cut at " << cut;
        }
        for (int round = 0; round < 3000; ++round) {
            // Each round starts from the valid bytes, so damage does not pile up and stays at 1 to
            // 6 edits.
            std::vector<uint8_t> bytes = valid;
            const int edits = 1 + static_cast<int>(rng() % 6);
            // Erasing can use up the bytes, and the modulo below must not divide by zero.
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                const size_t at = rng() % bytes.size();
                // Overwrite, insert, erase or flip one bit. Inserting and erasing also shift all
                // later bytes, which puts counts and offsets out of place.
                switch (rng() % 4) {
                case 0: bytes[at] = static_cast<uint8_t>(rng()); break;
                case 1: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng())); break;
                case 2: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
                default: bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
                }
            }
            if (auto object = DataAssets::Read(bytes, error)) {
                ++accepted;
                use(object.get());
            }
        }
        // Without this a reader that refused everything would pass.
        EXPECT_GT(accepted, 0) << source; // changed values keep the layout, and those objects unpack
    }
}

} // namespace
} // namespace fishtest
