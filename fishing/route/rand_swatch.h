#pragma once
// Random batches: lists of fish with a type, an activation frame and a track or script id, packed in a
// data asset and unpacked into a table by batch id (one asset at a time).
#include "fishing/common/id_table.h"
#include "fishing/data/asset_file.h"
#include "platform/engine/content/data_asset.h"
#include "platform/lua/live.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace FishingGame {

class FishInSwatchDef {
public:
    uint16_t iMainID = 0;
    uint16_t iFishType = 0;
    int iActFrame = 0;
    uint16_t iTrackOrScriptID = 0;
    uint16_t iExistFramesOrTrack = 0; // neither packed nor unpacked
};
using FishInSwatchDefPtr = std::shared_ptr<FishInSwatchDef>;
using SwatchFish = lua::List<FishInSwatchDefPtr>;

class VectorSwatchInfo {
public:
    SwatchFish m_lisFishInSwatch;
    int iRandSwatchId = 0;
    int Count() const { return m_lisFishInSwatch.Count(); }
    FishInSwatchDefPtr GetFishInSwatchByIndex(int iIndex) const { return m_lisFishInSwatch.Get(iIndex); }
};
using VectorSwatchInfoPtr = std::shared_ptr<VectorSwatchInfo>;
using SwatchTable = IdTable<VectorSwatchInfoPtr>;
using SwatchSource = IdTable<SwatchFish>;

namespace TollGate::Data {

class FG_FishRandSwatchData : public engine::DataAsset {
public:
    static constexpr const char* kTypeName = "FishingGame.TollGate.Data.FG_FishRandSwatchData";
    explicit FG_FishRandSwatchData(std::string name = "FG_FishRandSwatchData") { setName(std::move(name)); }

    lua::List<int> m_lisIndexAndSize; // per batch: (id << 16) | fish count
    lua::List<int> m_lisMainID;
    lua::List<int> m_lisActFrame;
    lua::List<int> m_lisFishType;
    lua::List<int> m_listTrackOrSrciptId;

    // Adds the batches whose ids the table does not hold; a batch whose fish the lists do not hold is
    // refused and logged (false when anything was refused).
    bool Decompression(SwatchTable& table) const;
    // Clears the lists and fills them; false at the first id or count that does not fit 16 bits.
    bool Compression(const SwatchSource& batches);

    DataFile::File ToFile() const;
    static bool FromFile(const DataFile::File& file, FG_FishRandSwatchData& data, std::string& error);
    void OnAfterDeserialize() override;
};

} // namespace TollGate::Data

class FishRandSwatchUtil {
public:
    static inline SwatchTable m_mapVCFishInSwatch;
    static inline std::map<std::string, bool> m_dicRandSwatchLoaded;
    static inline int TMP_RANDSWATCH_ID = -9999;

    // Does nothing while the table holds any batch or when the path is loaded.
    static void LoadRandSwatchData(const std::string& assetPath);
    static void SetRandSwatchData(const TollGate::Data::FG_FishRandSwatchData* data);
    static VectorSwatchInfoPtr GetRandSwatch(int randSwitchId);
    static FishInSwatchDefPtr JudgeIfHaveFish(int iSwatchID, int iFishMainID);
    static void AddTmpRandSwatch(int randSwitchId, SwatchFish fish);
    static void ClearAllRandSwatchData();
    static void Clear() { ClearAllRandSwatchData(); }
};

} // namespace FishingGame
