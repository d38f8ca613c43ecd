/*
 * Keeps one static table of tracks, filled from assets or by AddTmpTrack, and answers lookups on
 * it. LoadTrackData marks the path before it fetches the asset, then passes the asset on for
 * unpacking, which keeps ids already present, whereas AddTmpTrack replaces them. Tracks and path
 * marks must be cleared together, or a later load would return early and leave its tracks absent.
 */
#include "fishing/track/fish_track_util.h"

#include "core/resources/asset_util_u5.h"
#include "platform/engine/log.h"

namespace FishingGame {

using TollGate::Data::FG_FishTrackData;

void FishTrackUtil::LoadTrackData(const std::string& assetPath)
{
    if (m_dicTrackLoaded.count(assetPath)) return;
    m_dicTrackLoaded[assetPath] = true;
    engine::Object* asset = Common::Util::AssetUtilU5::GetAsset(assetPath, ".asset", true, true);
    if (auto* data = dynamic_cast<FG_FishTrackData*>(asset)) SetFishTrackData(data);
    else engine::Debug::LogError("LoadTrackData Error! assetPath = " + assetPath);
}

void FishTrackUtil::SetFishTrackData(const FG_FishTrackData* trackData)
{
    // The result is not passed on, so an asset with refused tracks still counts as loaded and its
    // good tracks stay.
    if (trackData) trackData->Decompression(m_mapVcTrackPoint);
}

VectorTrackInfoPtr FishTrackUtil::GetTrack(int iTrackId)
{
    const VectorTrackInfoPtr* found = m_mapVcTrackPoint.Find(iTrackId);
    return found ? *found : nullptr;
}

engine::Vector3 FishTrackUtil::GetTrackPoint(int iTrackId, int iFrameIndex)
{
    const VectorTrackInfoPtr track = GetTrack(iTrackId);
    if (!track || iFrameIndex < 0 || iFrameIndex >= track->Count()) return engine::Vector3::zero();
    return track->vTrackPoint.items()[static_cast<size_t>(iFrameIndex)].position;
}

lua::List<int> FishTrackUtil::GetTrackIds()
{
    lua::List<int> ids;
    ids.items() = m_mapVcTrackPoint.Keys();
    return ids;
}

int FishTrackUtil::AddTmpTrack(int iTrackId, VectorTrackInfoPtr vti)
{
    m_mapVcTrackPoint.Set(iTrackId, std::move(vti));
    return iTrackId;
}

void FishTrackUtil::ClearAllTrackData()
{
    m_mapVcTrackPoint.Clear();
    m_dicTrackLoaded.clear();
}

} // namespace FishingGame
