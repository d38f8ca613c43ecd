// A seeded mutation run over the content asset kinds (materials, shaders, clips, data assets): truncated,
// bit-flipped and spliced JSON must be refused with a reason or loaded, never crash or hang.
#include "engine_fixture.h"

#include "platform/engine/content/data_asset.h"
#include "platform/engine/resources/asset_kinds.h"

#include <random>

using namespace engine;
using namespace enginetest;

namespace {

const std::pair<const char*, const char*> kCorpus[] = {
    {"mat", R"({ "shader": "Unlit/Color", "renderQueue": 2000, "keywords": ["A"], "floats": { "_A": 1 },
                 "ints": { "_I": 2 }, "colors": { "_Color": [1, 0, 0, 1] }, "vectors": { "_V": [1, 2] },
                 "textures": { "_MainTex": { "offset": [0, 0], "scale": [1, 1] } } })"},
    {"shader", R"({ "name": "F/S", "blend": "Alpha", "cull": "Off", "zWrite": false, "passCount": 2,
                    "tags": { "RenderType": "Opaque" },
                    "properties": [ { "name": "_C", "type": "Color", "default": [1, 1, 1, 1] },
                                    { "name": "_R", "type": "Range", "default": 0.5, "range": [0, 1] } ] })"},
    {"anim", R"({ "length": 2, "loop": true, "frameRate": 24,
                  "events": [ { "time": 1, "functionName": "F", "stringParameter": "s", "intParameter": 3 } ] })"},
    {"asset", R"({ "type": "T", "fields": { "a": { "type": "int[]", "value": [1, 2] },
                   "c": { "type": "curve", "value": { "keys": [ { "time": 0, "value": 0 } ], "postWrapMode": "Loop" } },
                   "r": { "type": "record[]", "value": [ { "x": { "type": "Vector3", "value": [1, 2, 3] } } ] } } })"},
};

} // namespace

TEST_F(EngineTest, MutatedContentAssetsAreRefusedOrLoadedNeverCrash)
{
    std::mt19937 rng(20240611);
    int refused = 0, loaded = 0;
    const std::string splice = "{}[]\",:0-1e99truefalsenull\\u0000";
    for (const auto& [kind, text] : kCorpus) {
        const std::string base(text);
        for (int i = 0; i < 600; ++i) {
            std::string s = base;
            switch (i % 4) {
            case 0: s.resize(rng() % (s.size() + 1)); break;
            case 1:
                for (int k = 0; k < 4; ++k) s[rng() % s.size()] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 2: s.insert(rng() % s.size(), 1, splice[rng() % splice.size()]); break;
            default: s.replace(rng() % s.size(), 1, std::string(1 + rng() % 3, splice[rng() % splice.size()])); break;
            }
            std::string error;
            const std::vector<uint8_t> bytes(s.begin(), s.end());
            Object* o = AssetKinds::Load(kind, "fuzzed", bytes, error);
            if (o) ++loaded;
            else {
                ++refused;
                EXPECT_FALSE(error.empty()) << kind << ": " << s;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
