/*
 * Converts fish formations between flat int lists in an asset and a table of shared records, and
 * answers lookups on that table. Loading runs from LoadFishLineupData through SetLineupData to
 * Decompression, which fills the static table that GetLineUp and JudgeIfHaveFish read. Compression
 * and ToFile go the other way, while FromFile and OnAfterDeserialize fill the lists, which must be
 * done before Decompression. The table and the marks of loaded paths are static and shared by all
 * callers, with no locking here.
 */
#include "fishing/route/lineup.h"

#include "core/resources/asset_util_u5.h"
#include "fishing/data/asset_lists.h"
#include "platform/engine/log.h"

#include <algorithm>

namespace FishingGame {

void FishInLineupDef::Copy(const FishInLineupDef& other)
{
    iScriptID = other.iScriptID;
    iActFrame = other.iActFrame;
    iMainID = other.iMainID;
}

namespace TollGate::Data {
namespace {
// ToFile, FromFile and OnAfterDeserialize all pick names by position, so the order here must match
// all three. The strings are also the stored keys, and changing one stops existing data from being
// found.
constexpr const char* kFields[] = {"m_lisIndex", "m_lisLineupNum", "m_lisStarFrame", "m_lisEndFrame", "m_lisFishInLineupNum",
                                   "m_lisFishInLineupContent"};
}

bool FG_FishLineUpData::Decompression(LineupTable& table) const
{
    const auto& ids = m_lisIndex.items();
    const auto& groupCounts = m_lisLineupNum.items();
    const auto& starts = m_lisStarFrame.items();
    const auto& ends = m_lisEndFrame.items();
    const auto& fishCounts = m_lisFishInLineupNum.items();
    const auto& content = m_lisFishInLineupContent.items();
    bool complete = true;
    const size_t lineupCount = AssetLists::CommonLength("FG_FishLineUpData.Decompression lineups", {ids.size(), groupCounts.size()}, complete);
    const size_t groupCount = AssetLists::CommonLength("FG_FishLineUpData.Decompression groups", {starts.size(), ends.size(), fishCounts.size()}, complete);

    // Nothing in the lists says where a lineup begins, so two running positions track it: the next
    // group and the next int of fish content. With group counts 2, 1 and fish counts 1, 2, 1, the
    // second lineup starts at group 2 and at int 9.
    size_t group = 0, cursor = 0;
    for (size_t k = 0; k < lineupCount; ++k) {
        const int id = ids[k];
        // A negative count is taken as 0, because casting it straight to size_t would give a huge
        // number. Such a lineup is added without groups.
        const size_t n = static_cast<size_t>(std::max(groupCounts[k], 0));
        // The extent of the lineup in the lists; what lies beyond them is refused.
        bool fits = group + n <= groupCount;
        size_t fish = 0;
        // The sum stops at groupCount, so a lineup that claims too many groups does not read past
        // the fish counts.
        for (size_t g = group; g < std::min(group + n, groupCount); ++g) fish += static_cast<size_t>(std::max(fishCounts[g], 0));
        fits = fits && cursor + 3 * fish <= content.size();
        // The duplicate test comes first, so a known id is logged and keeps its old entry but does
        // not make the result false.
        if (table.ContainsKey(id)) {
            engine::Debug::LogError("FG_FishLineUpData.Decompression Has Same Lineup: " + std::to_string(id));
        } else if (!fits) {
            // After a refusal the positions still move on, past the end of a list, so each later
            // lineup with a new id is refused too instead of reading shifted data.
            complete = false;
            engine::Debug::LogError("FG_FishLineUpData.Decompression refused lineup " + std::to_string(id) + ": its " + std::to_string(n) +
                                    " groups or their fish run past the lists");
        } else {
            auto info = std::make_shared<VectorLineupInfo>();
            info->iLineupId = id;
            for (size_t g = group; g < group + n; ++g) {
                auto def = std::make_shared<LineupInfoDef>();
                def->iStartFrame = starts[g];
                def->iEndFrame = ends[g];
                for (int f = 0; f < fishCounts[g]; ++f) {
                    auto one = std::make_shared<FishInLineupDef>();
                    // Each fish takes three ints. With cursor 9, fish 1 of the group reads ints
                    // 12, 13 and 14.
                    const size_t at = cursor + 3 * static_cast<size_t>(f);
                    one->iScriptID = content[at];
                    one->iActFrame = content[at + 1];
                    one->iMainID = content[at + 2];
                    def->vcFishLineup.Add(std::move(one));
                }
                // The cursor moves group by group here, so the continue below must skip the shared
                // advance at the end of the loop, or this lineup would be counted twice.
                cursor += 3 * static_cast<size_t>(std::max(fishCounts[g], 0));
                info->lineups.Add(std::move(def));
            }
            group += n;
            table.Add(id, std::move(info));
            continue;
        }
        group += n;
        cursor += 3 * fish;
    }
    // Even when this is false, the lineups that did fit are in the table.
    return complete;
}

bool FG_FishLineUpData::Compression(const LineupSource& lineups)
{
    // Calling this twice on one asset stores each id twice, and Decompression then reports the
    // second set as duplicates.
    for (const auto& [id, groups] : lineups.entries()) {
        m_lisIndex.Add(id);
        m_lisLineupNum.Add(groups.Count());
        for (const LineupInfoDefPtr& g : groups.items()) {
            // The group count written above includes null groups, so one is stored as zeros to
            // keep the lists aligned. It is unpacked as an empty group, not as null.
            if (!g) {
                m_lisStarFrame.Add(0);
                m_lisEndFrame.Add(0);
                m_lisFishInLineupNum.Add(0);
                continue;
            }
            m_lisStarFrame.Add(g->iStartFrame);
            m_lisEndFrame.Add(g->iEndFrame);
            m_lisFishInLineupNum.Add(g->Count());
            for (const FishInLineupDefPtr& f : g->vcFishLineup.items()) {
                // A null fish is likewise counted, so it must still fill its three ints; it comes
                // back as a fish with all zeros.
                const FishInLineupDef empty;
                const FishInLineupDef& fish = f ? *f : empty;
                m_lisFishInLineupContent.Add(fish.iScriptID);
                m_lisFishInLineupContent.Add(fish.iActFrame);
                m_lisFishInLineupContent.Add(fish.iMainID);
            }
        }
    }
    return true;
}

DataFile::File FG_FishLineUpData::ToFile() const
{
    DataFile::File f;
    f.type = kTypeName;
    AssetLists::Put(f, kFields[0], m_lisIndex);
    AssetLists::Put(f, kFields[1], m_lisLineupNum);
    AssetLists::Put(f, kFields[2], m_lisStarFrame);
    AssetLists::Put(f, kFields[3], m_lisEndFrame);
    AssetLists::Put(f, kFields[4], m_lisFishInLineupNum);
    AssetLists::Put(f, kFields[5], m_lisFishInLineupContent);
    return f;
}

bool FG_FishLineUpData::FromFile(const DataFile::File& file, FG_FishLineUpData& data, std::string& error)
{
    using DataFile::Kind;
    // The check runs before the first Take, so a file that fails it leaves data unchanged.
    if (!DataFile::CheckFields(file,
                               {{kFields[0], Kind::I32}, {kFields[1], Kind::I32}, {kFields[2], Kind::I32}, {kFields[3], Kind::I32},
                                {kFields[4], Kind::I32}, {kFields[5], Kind::I32}},
                               error))
        return false;
    AssetLists::Take(file, kFields[0], data.m_lisIndex);
    AssetLists::Take(file, kFields[1], data.m_lisLineupNum);
    AssetLists::Take(file, kFields[2], data.m_lisStarFrame);
    AssetLists::Take(file, kFields[3], data.m_lisEndFrame);
    AssetLists::Take(file, kFields[4], data.m_lisFishInLineupNum);
    AssetLists::Take(file, kFields[5], data.m_lisFishInLineupContent);
    return true;
}

void FG_FishLineUpData::OnAfterDeserialize()
{
    // Each list is replaced as a whole, so values it held before are lost.
    m_lisIndex.items() = data().GetInts(kFields[0]);
    m_lisLineupNum.items() = data().GetInts(kFields[1]);
    m_lisStarFrame.items() = data().GetInts(kFields[2]);
    m_lisEndFrame.items() = data().GetInts(kFields[3]);
    m_lisFishInLineupNum.items() = data().GetInts(kFields[4]);
    m_lisFishInLineupContent.items() = data().GetInts(kFields[5]);
}

} // namespace TollGate::Data

void FishLineupUtil::LoadFishLineupData(const std::string& assetPath)
{
    if (assetPath.empty()) {
        engine::Debug::LogError("LoadFishLineupData Path Is Null");
        return;
    }
    if (m_dicLineupLoaded.count(assetPath)) return;
    // The path is marked before the load, so a failed load is not tried again until
    // ClearAllFishLieupData.
    m_dicLineupLoaded[assetPath] = true;
    engine::Object* asset = Common::Util::AssetUtilU5::GetAsset(assetPath, ".asset", true, true);
    // The cast gives null both for a missing asset and for one of another type, so both end in the
    // same error.
    if (auto* data = dynamic_cast<TollGate::Data::FG_FishLineUpData*>(asset)) SetLineupData(data);
    else engine::Debug::LogError("LoadFishLineupData " + assetPath + " Failed!");
}

void FishLineupUtil::SetLineupData(const TollGate::Data::FG_FishLineUpData* data)
{
    // The result is dropped, so refused lineups show up only in the log.
    if (data) data->Decompression(m_mapVCFishInLineup);
}

VectorLineupInfoPtr FishLineupUtil::GetLineUp(int lineUpId)
{
    // The caller gets the table's own record, so changes to it are seen by later lookups.
    const VectorLineupInfoPtr* found = m_mapVCFishInLineup.Find(lineUpId);
    return found ? *found : nullptr;
}

FishInLineupDefPtr FishLineupUtil::JudgeIfHaveFish(int iLineupID, int iFishMainID)
{
    const VectorLineupInfoPtr lineup = GetLineUp(iLineupID);
    if (!lineup) return nullptr;
    for (const LineupInfoDefPtr& group : lineup->lineups.items()) {
        if (!group) continue;
        for (const FishInLineupDefPtr& fish : group->vcFishLineup.items())
            if (fish && fish->iMainID == iFishMainID) return fish;
    }
    return nullptr;
}

void FishLineupUtil::AddTmpLineup(int lineupId, LineupGroups lineups)
{
    auto info = std::make_shared<VectorLineupInfo>();
    info->lineups = std::move(lineups);
    info->iLineupId = lineupId;
    // Set replaces an earlier entry, so the same temporary id can be reused. A lineup loaded later
    // under that id is skipped as a duplicate.
    m_mapVCFishInLineup.Set(lineupId, std::move(info));
}

void FishLineupUtil::ClearAllFishLieupData()
{
    // Both must be cleared together, since a mark left behind would keep its path from refilling
    // the empty table. Handles that callers still hold stay valid.
    m_mapVCFishInLineup.Clear();
    m_dicLineupLoaded.clear();
}

} // namespace FishingGame
