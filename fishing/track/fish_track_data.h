#pragma once
// The track data asset: every track of one asset as eleven flat lists (three over tracks, eight over
// points), unpacked into a track table by Decompression and filled from one by Compression.
#include "fishing/data/asset_file.h"
#include "fishing/track/track_types.h"
#include "platform/engine/content/data_asset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FishingGame::TollGate::Data {

class FG_FishTrackData : public engine::DataAsset {
public:
    static constexpr const char* kTypeName = "FishingGame.TollGate.Data.FG_FishTrackData";

    explicit FG_FishTrackData(std::string name = "FG_FishTrackData") { setName(std::move(name)); }

    lua::List<uint16_t> m_lisTrackIds;
    lua::List<uint16_t> m_lisTrackSizes;
    lua::List<uint16_t> m_lisTrackDegree;
    lua::List<int> m_lisX, m_lisY, m_lisZ;
    lua::List<int> m_lisX2, m_lisY2, m_lisZ2;
    lua::List<uint8_t> m_lisShow;
    lua::List<uint16_t> m_lisAniSpeed;

    // Adds every track of the asset whose id the table does not hold yet. A track whose lists do not
    // hold all of it is refused and logged (nothing is read past the data); false when anything was
    // refused that way.
    bool Decompression(TrackTable& tracks) const;
    // Clears the lists and fills them from the table in its order; false (lists filled so far kept) at
    // the first id, point count or degree outside 0..65535.
    bool Compression(const TrackTable& tracks);

    // The stored form, and back (false with a reason for a malformed file).
    DataFile::File ToFile() const;
    static bool FromFile(const DataFile::File& file, FG_FishTrackData& data, std::string& error);
    // Stored as the engine's JSON data asset: the lists from its record.
    void OnAfterDeserialize() override;

private:
    // Little-endian 16-bit conversions kept for the authoring side.
    static std::vector<uint8_t> ConvertShortToByteArray(int16_t value);
    static std::vector<uint8_t> ConvertShortToByteArray(uint16_t value);
    static int16_t ConvertByteArrayToShort(const std::vector<uint8_t>& bytes);
    static uint16_t ConvertByteArrayToUShort(const std::vector<uint8_t>& bytes);
};

} // namespace FishingGame::TollGate::Data
