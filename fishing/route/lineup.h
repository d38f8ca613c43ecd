#pragma once
// Lineups: formations, each a list of groups with a start and an end frame and the fish of the group,
// packed in a data asset of flat int lists and unpacked once per path into a table by lineup id.
#include "fishing/common/id_table.h"
#include "fishing/data/asset_file.h"
#include "platform/engine/content/data_asset.h"
#include "platform/lua/live.h"

#include <map>
#include <memory>
#include <string>

namespace FishingGame {

class FishInLineupDef {
public:
    int iScriptID = 0;
    int iActFrame = 0;
    int iMainID = 0;
    FishInLineupDef() = default;
    void Copy(const FishInLineupDef& pInCopyInfo);
};
using FishInLineupDefPtr = std::shared_ptr<FishInLineupDef>;

class LineupInfoDef {
public:
    int iStartFrame = 0;
    int iEndFrame = 0;
    lua::List<FishInLineupDefPtr> vcFishLineup;
    int Count() const { return vcFishLineup.Count(); }
    // The index must be within 0..Count-1 (std::out_of_range otherwise).
    FishInLineupDefPtr GetFishInLineupByIndex(int iIndex) const { return vcFishLineup.Get(iIndex); }
};
using LineupInfoDefPtr = std::shared_ptr<LineupInfoDef>;
using LineupGroups = lua::List<LineupInfoDefPtr>;

class VectorLineupInfo {
public:
    LineupGroups lineups;
    int iLineupId = 0;
    int Count() const { return lineups.Count(); }
    LineupInfoDefPtr GetFrameByIndex(int iIndex) const { return lineups.Get(iIndex); }
};
using VectorLineupInfoPtr = std::shared_ptr<VectorLineupInfo>;
using LineupTable = IdTable<VectorLineupInfoPtr>;
using LineupSource = IdTable<LineupGroups>;

namespace TollGate::Data {

class FG_FishLineUpData : public engine::DataAsset {
public:
    static constexpr const char* kTypeName = "FishingGame.TollGate.Data.FG_FishLineUpData";
    explicit FG_FishLineUpData(std::string name = "FG_FishLineUpData") { setName(std::move(name)); }

    lua::List<int> m_lisIndex;               // per lineup: its id
    lua::List<int> m_lisLineupNum;           // per lineup: its group count
    lua::List<int> m_lisStarFrame;           // per group
    lua::List<int> m_lisEndFrame;            // per group
    lua::List<int> m_lisFishInLineupNum;     // per group: its fish count
    lua::List<int> m_lisFishInLineupContent; // per fish: script id, activation frame, main id

    // Adds the lineups whose ids the table does not hold. A lineup whose groups or fish the lists do
    // not hold is refused and logged; false when anything was refused that way.
    bool Decompression(LineupTable& table) const;
    // Appends the table's lineups to the lists (nothing is cleared or range-checked).
    bool Compression(const LineupSource& lineups);

    DataFile::File ToFile() const;
    static bool FromFile(const DataFile::File& file, FG_FishLineUpData& data, std::string& error);
    void OnAfterDeserialize() override;
};

} // namespace TollGate::Data

class FishLineupUtil {
public:
    static inline LineupTable m_mapVCFishInLineup;
    static inline std::map<std::string, bool> m_dicLineupLoaded;
    static constexpr int TRACK_EDITOR_TMP_LINEUP_ID = -9999;

    static void LoadFishLineupData(const std::string& assetPath);
    static void SetLineupData(const TollGate::Data::FG_FishLineUpData* data);
    static VectorLineupInfoPtr GetLineUp(int lineUpId);
    // The first fish of the lineup, in group order, with the main id; null when none.
    static FishInLineupDefPtr JudgeIfHaveFish(int iLineupID, int iFishMainID);
    // Puts the list itself (not a copy) under the id.
    static void AddTmpLineup(int lineupId, LineupGroups lineups);
    static void ClearAllFishLieupData();
};

} // namespace FishingGame
