#pragma once
// Depth layers of the fish layer and the catch depths, read from "<bundle>/Conf/track_info".
#include <string>

namespace FishingGame {

struct DepthInfo {
    int depth = 0;
    float scale = 1.0f;
    DepthInfo() = default;
    DepthInfo(int d, float s)
        : depth(d), scale(s)
    {
    }
};

class FG_TrackInfo {
public:
    // Local z of the fish layer: a larger z is farther from the camera.
    static inline int iCloseupZDepath = 0;
    static inline int iFarAwayZDepth = 0;
    static inline int iFarFarAwayZDepth = 0;
    static inline float fCloseupScale = 1.0f;
    static inline float fFarAwayScale = 1.0f;
    static inline float fFarFarAwayScale = 1.0f;
    static inline int iCloseupCatchZDepth = 0;
    static inline int iFarAwayCatchZDepth = 0;

    // Reads the file of the bundle; a missing file or key gives depth 0 and scale 1. The three layers
    // are stored sorted by depth, nearest first; the catch depths in ascending order.
    static void LoadConf(const std::string& abName);
};

} // namespace FishingGame
