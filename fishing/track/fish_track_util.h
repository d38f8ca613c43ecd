#pragma once
// The shared track table: track assets loaded once per path and unpacked by id, read by the track
// controllers and the scripts.
#include "fishing/track/fish_track_data.h"
#include "fishing/track/track_types.h"

#include <map>
#include <string>

namespace FishingGame {

class FishTrackUtil {
public:
    static inline TrackTable m_mapVcTrackPoint;
    static inline std::map<std::string, bool> m_dicTrackLoaded;
    static constexpr int TMP_TRACK_ID = -9999; // the scripts' track editor

    // Loads and unpacks the asset at the path, once per path (a failed load is not tried again until
    // ClearAllTrackData).
    static void LoadTrackData(const std::string& assetPath);
    static void SetFishTrackData(const TollGate::Data::FG_FishTrackData* trackData);
    static VectorTrackInfoPtr GetTrack(int iTrackId);
    // The position of point iFrameIndex (a point index); zero when the track or the point is absent.
    static engine::Vector3 GetTrackPoint(int iTrackId, int iFrameIndex);
    static lua::List<int> GetTrackIds();
    static int AddTmpTrack(int iTrackId, VectorTrackInfoPtr vti);
    static void ClearAllTrackData();
};

} // namespace FishingGame
