#pragma once
// The readable source form of the fishing data assets (JSON), which fishpack turns into ".asset" files.
// The packing goes through each asset's own writer, so its range rules apply; every value is checked
// first and an error names the place in the source.
//
//   { "type": "FG_FishTrackData",
//     "tracks": [ { "id": 101, "degree": 3,
//                   "points": [ { "position": [x, y, z], "position2": [x, y, z], "show": 0, "aniSpeed": 0 } ] } ] }
//   { "type": "FG_FishLineUpData",
//     "lineups": [ { "id": 3, "groups": [ { "start": 0, "end": 40, "fish": [ [scriptId, actFrame, mainId] ] } ] } ] }
//   { "type": "FG_FishRandSwatchData",
//     "batches": [ { "id": 7, "fish": [ { "mainId": 1, "fishType": 2, "actFrame": 30, "trackOrScriptId": 101 } ] } ] }
//   { "type": "FG_FishScriptData",
//     "scripts": [ { "id": 9, "entries": [ { "bigFish": true, "actFrame": 42, "trackId": 101, "fishType": 2,
//                                            "position": [x, y, z] } ] } ] }
//   { "type": "FG_TransformData",
//     "transforms": [ { "name": "boss", "scale": [1, 1, 1], "position": [0, 0, 0], "rotation": [0, 180, 0] } ] }
//   { "type": "FG_DeadAniData", "duration": 1.2, "xAngle": 0, "yAngle": 0, "zAngle": 90,
//     "curveScale": { "keys": [ [time, value, inTangent, outTangent] ], "preWrapMode": 1, "postWrapMode": 1 },
//     "curveRotate": { "keys": [ ... ] } }
//
// "type" takes the class name with or without its namespace. Optional keys: position2 (the position),
// show and aniSpeed (0), bigFish (false), the wrap modes (1, clamp).
#include <cstdint>
#include <string>
#include <vector>

namespace FishingGame::SourceForm {

// The asset file of a source text; false with a reason.
bool Convert(const std::string& sourceText, std::vector<uint8_t>& asset, std::string& error);

} // namespace FishingGame::SourceForm
