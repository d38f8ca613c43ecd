/*
 * Packs batches of fish into parallel integer lists for a data asset, unpacks them again, and
 * keeps the unpacked batches in one static table keyed by batch id. Compression fills the lists,
 * ToFile and FromFile carry them to and from a file object, and OnAfterDeserialize fills them from
 * the asset's stored fields. LoadRandSwatchData fetches an asset and passes it through
 * SetRandSwatchData to Decompression, which writes the table. GetRandSwatch and JudgeIfHaveFish
 * read that table, so a load or AddTmpRandSwatch has to come first.
 */
#include "fishing/route/rand_swatch.h"

#include "core/resources/asset_util_u5.h"
#include "fishing/data/asset_lists.h"
#include "platform/engine/log.h"

namespace FishingGame {
namespace TollGate::Data {
namespace {
// The index of a name ties it to one list in ToFile, FromFile and OnAfterDeserialize, so a new
// order here must be followed in all three. All these lists hold integers, so two swapped names
// would not show up as a wrong kind.
constexpr const char* kFields[] = {"m_lisIndexAndSize", "m_lisMainID", "m_lisActFrame", "m_lisFishType", "m_listTrackOrSrciptId"};
}

bool FG_FishRandSwatchData::Decompression(SwatchTable& table) const
{
    const auto& words = m_lisIndexAndSize.items();
    const auto& mainIds = m_lisMainID.items();
    const auto& frames = m_lisActFrame.items();
    const auto& types = m_lisFishType.items();
    const auto& targets = m_listTrackOrSrciptId.items();
    bool complete = true;
    // The lambda reads the four lists at the same index without a bounds check, so the ranges it
    // receives must lie inside all of them; fishCount carries that limit to UnpackWords.
    const size_t fishCount = AssetLists::CommonLength("FG_FishRandSwatchData.Decompression fish",
                                                      {mainIds.size(), frames.size(), types.size(), targets.size()}, complete);
    AssetLists::UnpackWords(words, fishCount, table, "FG_FishRandSwatchData.Decompression Has Same RandSwatch: ",
                            "FG_FishRandSwatchData.Decompression", complete, [&](int id, size_t first, size_t count) {
                                auto info = std::make_shared<VectorSwatchInfo>();
                                info->iRandSwatchId = id;
                                for (size_t i = first; i < first + count; ++i) {
                                    auto fish = std::make_shared<FishInSwatchDef>();
                                    // The casts keep the low 16 bits, so a stored 65537 would
                                    // become 1. The activation frame stays a full int.
                                    fish->iMainID = static_cast<uint16_t>(mainIds[i]);
                                    fish->iActFrame = frames[i];
                                    fish->iFishType = static_cast<uint16_t>(types[i]);
                                    fish->iTrackOrScriptID = static_cast<uint16_t>(targets[i]);
                                    info->m_lisFishInSwatch.Add(std::move(fish));
                                }
                                return info;
                            });
    return complete;
}

bool FG_FishRandSwatchData::Compression(const SwatchSource& batches)
{
    for (auto* list : {&m_lisIndexAndSize, &m_lisMainID, &m_lisActFrame, &m_lisFishType, &m_listTrackOrSrciptId}) list->Clear();
    // The word and the fish are appended in the same order, which is what lets a batch be found by
    // counts alone: batches of 3 and 2 fish occupy indices 0-2 and 3-4. A count must stay below
    // 65536 or it would spill into the id bits.
    for (const auto& [id, fish] : batches.entries()) {
        // Ids below -32768 would read back as another id.
        if (id >= 65536 || id < -32768 || fish.Count() >= 65536) {
            // One refused batch ends the packing; the batches before it stay in the lists and the
            // later ones are not packed.
            engine::Debug::LogError("5Number Too Big key:" + std::to_string(id) + " count:" + std::to_string(fish.Count()));
            return false;
        }
        // Id 5 with 3 fish gives 5 * 65536 + 3 = 327683.
        m_lisIndexAndSize.Add(AssetLists::PackWord(id, fish.Count()));
        for (const FishInSwatchDefPtr& f : fish.items()) {
            // A null entry is written as a fish of zeros, so the lists keep as many elements as
            // the count in the word says.
            const FishInSwatchDef empty;
            const FishInSwatchDef& one = f ? *f : empty;
            m_lisMainID.Add(one.iMainID);
            m_lisActFrame.Add(one.iActFrame);
            m_lisFishType.Add(one.iFishType);
            m_listTrackOrSrciptId.Add(one.iTrackOrScriptID);
        }
    }
    return true;
}

DataFile::File FG_FishRandSwatchData::ToFile() const
{
    DataFile::File f;
    f.type = kTypeName;
    AssetLists::Put(f, kFields[0], m_lisIndexAndSize);
    AssetLists::Put(f, kFields[1], m_lisMainID);
    AssetLists::Put(f, kFields[2], m_lisActFrame);
    AssetLists::Put(f, kFields[3], m_lisFishType);
    AssetLists::Put(f, kFields[4], m_listTrackOrSrciptId);
    return f;
}

bool FG_FishRandSwatchData::FromFile(const DataFile::File& file, FG_FishRandSwatchData& data, std::string& error)
{
    using DataFile::Kind;
    // The check runs before the first Take, so a refused file leaves data unchanged.
    if (!DataFile::CheckFields(file,
                               {{kFields[0], Kind::I32}, {kFields[1], Kind::I32}, {kFields[2], Kind::I32}, {kFields[3], Kind::I32},
                                {kFields[4], Kind::I32}},
                               error))
        return false;
    AssetLists::Take(file, kFields[0], data.m_lisIndexAndSize);
    AssetLists::Take(file, kFields[1], data.m_lisMainID);
    AssetLists::Take(file, kFields[2], data.m_lisActFrame);
    AssetLists::Take(file, kFields[3], data.m_lisFishType);
    AssetLists::Take(file, kFields[4], data.m_listTrackOrSrciptId);
    return true;
}

void FG_FishRandSwatchData::OnAfterDeserialize()
{
    m_lisIndexAndSize.items() = data().GetInts(kFields[0]);
    m_lisMainID.items() = data().GetInts(kFields[1]);
    m_lisActFrame.items() = data().GetInts(kFields[2]);
    m_lisFishType.items() = data().GetInts(kFields[3]);
    m_listTrackOrSrciptId.items() = data().GetInts(kFields[4]);
}

} // namespace TollGate::Data

void FishRandSwatchUtil::LoadRandSwatchData(const std::string& assetPath)
{
    if (m_mapVCFishInSwatch.Count() > 0 || m_dicRandSwatchLoaded.count(assetPath)) return;
    // The path is marked before the load, so a failed load is not tried again until
    // ClearAllRandSwatchData.
    m_dicRandSwatchLoaded[assetPath] = true;
    engine::Object* asset = Common::Util::AssetUtilU5::GetAsset(assetPath, ".asset", true, true);
    // The cast gives null both for a null asset and for one of another type, and both end in the
    // error log.
    if (auto* data = dynamic_cast<TollGate::Data::FG_FishRandSwatchData*>(asset)) SetRandSwatchData(data);
    else engine::Debug::LogError("LoadRandSwatchData Failed! assetPath=" + assetPath);
}

void FishRandSwatchUtil::SetRandSwatchData(const TollGate::Data::FG_FishRandSwatchData* data)
{
    if (data) data->Decompression(m_mapVCFishInSwatch);
}

VectorSwatchInfoPtr FishRandSwatchUtil::GetRandSwatch(int randSwitchId)
{
    const VectorSwatchInfoPtr* found = m_mapVCFishInSwatch.Find(randSwitchId);
    return found ? *found : nullptr;
}

FishInSwatchDefPtr FishRandSwatchUtil::JudgeIfHaveFish(int iSwatchID, int iFishMainID)
{
    // Holding the shared pointer keeps the batch alive during the search. The first fish with the
    // id wins, and an id outside 0-65535 cannot match the 16-bit field.
    const VectorSwatchInfoPtr batch = GetRandSwatch(iSwatchID);
    if (!batch) return nullptr;
    for (const FishInSwatchDefPtr& fish : batch->m_lisFishInSwatch.items())
        if (fish && fish->iMainID == iFishMainID) return fish;
    return nullptr;
}

void FishRandSwatchUtil::AddTmpRandSwatch(int randSwitchId, SwatchFish fish)
{
    auto info = std::make_shared<VectorSwatchInfo>();
    info->m_lisFishInSwatch = std::move(fish);
    info->iRandSwatchId = randSwitchId;
    m_mapVCFishInSwatch.Set(randSwitchId, std::move(info));
}

void FishRandSwatchUtil::ClearAllRandSwatchData()
{
    // Both must be emptied together: a path left marked would stop its asset from being loaded
    // again into the empty table.
    m_mapVCFishInSwatch.Clear();
    m_dicRandSwatchLoaded.clear();
}

} // namespace FishingGame
