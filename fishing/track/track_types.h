#pragma once
// Fish time and tracks: the constants of the fish timeline, a track point, a track and the table type
// that maps track ids to tracks.
#include "fishing/common/id_table.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/math/vector.h"
#include "platform/lua/live.h"

#include <cstdint>
#include <memory>

namespace FishingGame {

class FG_ConstData {
public:
    static constexpr int FRAME_TIME = 50;      // milliseconds per fish frame
    static constexpr int FAST_FRAME_TIME = 25; // fast mode, read by the scripts
    static constexpr int g_iMaxSwatchFishID = 50000;
};

// Seconds to a fish frame index: truncate(seconds * 1000 / 50), in single precision, saturating.
inline int FishFrameOf(float seconds) { return engine::Mathf::SaturateToInt(seconds * 1000.0f / 50.0f); }
// Frames to seconds: the product in 32-bit integers, the division in single precision.
inline float FishSecondsOf(int frames) { return static_cast<float>(engine::Mathf::WrapMul(frames, 50)) / 1000.0f; }

struct TrackPointDef {
    engine::Vector3 position;
    engine::Vector3 position2; // the mirrored path
    uint8_t show = 0;          // low nibble: show animation at this point; high nibble: lock axis of the segment
    uint16_t aniSpeed = 0;
    friend bool operator==(const TrackPointDef&, const TrackPointDef&) = default;
};

using TrackPoints = lua::List<TrackPointDef>;

class VectorTrackInfo {
public:
    // Shared storage: a controller bound to the track keeps the list alive.
    TrackPoints vTrackPoint;
    int iTrackDegree = 3; // fish frames from one point to the next
    int Count() const { return vTrackPoint.Count(); }
};

using VectorTrackInfoPtr = std::shared_ptr<VectorTrackInfo>;
using TrackTable = IdTable<VectorTrackInfoPtr>;

} // namespace FishingGame
