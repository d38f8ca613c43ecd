/*
 * Packs scripted groups of fish into parallel lists for a data asset and unpacks them into one
 * static table keyed by script id. Compression writes one index word per script and one element
 * per entry in each of the other lists; Decompression reverses this. LoadScriptsData fetches an
 * asset once per path and passes it through SetFishScriptData to Decompression. GetScriptInfoByID
 * reads the table, which AddTmpScript can also fill directly, and Clear empties it along with the
 * record of loaded paths.
 */
#include "fishing/route/script_data.h"

#include "core/resources/asset_util_u5.h"
#include "fishing/data/asset_lists.h"
#include "platform/engine/log.h"

namespace FishingGame {
namespace TollGate::Data {
namespace {
// ToFile, FromFile and OnAfterDeserialize pick these names by index. The first three belong to
// integer lists and the last three to float lists, so a name moved across that border would also
// need another kind in FromFile.
constexpr const char* kFields[] = {"m_lisIndex", "m_lisBigFishActFrameIndex", "m_iTrackIDFishType", "m_iX", "m_iY", "m_iZ"};
}

bool FG_FishScriptData::Decompression(ScriptTable& table) const
{
    const auto& words = m_lisIndex.items();
    const auto& frames = m_lisBigFishActFrameIndex.items();
    const auto& tracks = m_iTrackIDFishType.items();
    const auto& xs = m_iX.items();
    const auto& ys = m_iY.items();
    const auto& zs = m_iZ.items();
    // CommonLength and UnpackWords both receive this flag, so the one result covers uneven lists
    // as well as refused scripts.
    bool complete = true;
    const size_t entryCount = AssetLists::CommonLength("FG_FishScriptData.Decompression entries",
                                                       {frames.size(), tracks.size(), xs.size(), ys.size(), zs.size()}, complete);
    AssetLists::UnpackWords(words, entryCount, table, "FG_FishScriptData.Decompression Has Same ScriptId:",
                            "FG_FishScriptData.Decompression", complete, [&](int id, size_t first, size_t count) {
                                auto info = std::make_shared<ScriptInfo>();
                                info->iScriptId = id;
                                for (size_t i = first; i < first + count; ++i) {
                                    auto e = std::make_shared<ScriptFrameDef>();
                                    e->bBigFish = (frames[i] >> 16) == 1; // bit 16 set, bits 17-31 clear
                                    e->iActFrameIndex = static_cast<uint16_t>(frames[i] & 0xFFFF);
                                    // The cast undoes the sign that the shift carries down. Track
                                    // 40000 sets bit 31 of the word, the shift gives -25536, and
                                    // the cast to 16 bits gives 40000 again.
                                    e->iTrackID = static_cast<uint16_t>(tracks[i] >> 16);
                                    e->iFishType = static_cast<uint16_t>(tracks[i] & 0xFFFF);
                                    e->iX = xs[i];
                                    e->iY = ys[i];
                                    e->iZ = zs[i];
                                    info->frames.Add(std::move(e));
                                }
                                return info;
                            });
    return complete;
}

bool FG_FishScriptData::Compression(const ScriptSource& scripts)
{
    // The integer and float lists need separate loops because a braced list of pointers must have
    // a single element type. Clearing first lets the same object be packed again without keeping
    // old entries.
    for (auto* list : {&m_lisIndex, &m_lisBigFishActFrameIndex, &m_iTrackIDFishType}) list->Clear();
    for (auto* list : {&m_iX, &m_iY, &m_iZ}) list->Clear();
    // Entries carry no script id of their own; only their position assigns them to a script. After
    // a script of 4 entries, the next one starts at index 4 in each entry list.
    for (const auto& [id, entries] : scripts.entries()) {
        // Ids below -32768 would read back as another id.
        if (id >= 65536 || id < -32768 || entries.Count() >= 65536) {
            engine::Debug::LogError("4Number Too Big key:" + std::to_string(id) + " count:" + std::to_string(entries.Count()));
            // Returning here leaves the scripts packed so far in the lists, so a false result
            // means a partial set.
            return false;
        }
        m_lisIndex.Add(AssetLists::PackWord(id, entries.Count()));
        for (const ScriptFrameDefPtr& p : entries.items()) {
            // A null entry becomes a default one with zero values, which keeps the entry lists in
            // step with the count already written to the index word.
            const ScriptFrameDef empty;
            const ScriptFrameDef& e = p ? *p : empty;
            // Frame 120 of a big fish is stored as 65536 + 120 = 65656; unpacking shifts out 1 for
            // the flag and masks out 120 for the frame.
            m_lisBigFishActFrameIndex.Add(e.iActFrameIndex | (e.bBigFish ? 0x10000 : 0));
            // Track 7 with fish type 12 gives 7 * 65536 + 12 = 458764. Both fields are 16 bits
            // wide, so neither can run into the other.
            m_iTrackIDFishType.Add(AssetLists::PackWord(e.iTrackID, e.iFishType));
            m_iX.Add(e.iX);
            m_iY.Add(e.iY);
            m_iZ.Add(e.iZ);
        }
    }
    return true;
}

DataFile::File FG_FishScriptData::ToFile() const
{
    DataFile::File f;
    f.type = kTypeName;
    AssetLists::Put(f, kFields[0], m_lisIndex);
    AssetLists::Put(f, kFields[1], m_lisBigFishActFrameIndex);
    AssetLists::Put(f, kFields[2], m_iTrackIDFishType);
    AssetLists::Put(f, kFields[3], m_iX);
    AssetLists::Put(f, kFields[4], m_iY);
    AssetLists::Put(f, kFields[5], m_iZ);
    return f;
}

bool FG_FishScriptData::FromFile(const DataFile::File& file, FG_FishScriptData& data, std::string& error)
{
    using DataFile::Kind;
    // Positions are declared as F32 because they are stored as plain floats, without packing. On
    // failure the function returns before any list of data is touched.
    if (!DataFile::CheckFields(file,
                               {{kFields[0], Kind::I32}, {kFields[1], Kind::I32}, {kFields[2], Kind::I32}, {kFields[3], Kind::F32},
                                {kFields[4], Kind::F32}, {kFields[5], Kind::F32}},
                               error))
        return false;
    AssetLists::Take(file, kFields[0], data.m_lisIndex);
    AssetLists::Take(file, kFields[1], data.m_lisBigFishActFrameIndex);
    AssetLists::Take(file, kFields[2], data.m_iTrackIDFishType);
    AssetLists::Take(file, kFields[3], data.m_iX);
    AssetLists::Take(file, kFields[4], data.m_iY);
    AssetLists::Take(file, kFields[5], data.m_iZ);
    return true;
}

void FG_FishScriptData::OnAfterDeserialize()
{
    m_lisIndex.items() = data().GetInts(kFields[0]);
    m_lisBigFishActFrameIndex.items() = data().GetInts(kFields[1]);
    m_iTrackIDFishType.items() = data().GetInts(kFields[2]);
    m_iX.items() = data().GetFloats(kFields[3]);
    m_iY.items() = data().GetFloats(kFields[4]);
    m_iZ.items() = data().GetFloats(kFields[5]);
}

} // namespace TollGate::Data

void FishScriptUtil::LoadScriptsData(const std::string& assetPath)
{
    // Only the path is checked, not the table, so assets from several paths can add their scripts
    // to the same table.
    if (m_dicScriptLoaded.count(assetPath)) return;
    // Marking the path before the load means that a failure is logged once and not retried until
    // Clear.
    m_dicScriptLoaded[assetPath] = true;
    engine::Object* asset = Common::Util::AssetUtilU5::GetAsset(assetPath, ".asset", true, true);
    if (auto* data = dynamic_cast<TollGate::Data::FG_FishScriptData*>(asset)) SetFishScriptData(data);
    else engine::Debug::LogError("LoadScriptsData Failed! assetPath = " + assetPath);
}

void FishScriptUtil::SetFishScriptData(const TollGate::Data::FG_FishScriptData* data)
{
    if (data) data->Decompression(m_mapVcScriptFrame);
}

ScriptInfoPtr FishScriptUtil::GetScriptInfoByID(int iScriptID)
{
    // A missing id gives null. A found script is returned as a shared pointer, so it outlives a
    // later Clear for as long as the caller holds it.
    const ScriptInfoPtr* found = m_mapVcScriptFrame.Find(iScriptID);
    return found ? *found : nullptr;
}

void FishScriptUtil::AddTmpScript(int iScripId, ScriptFrames frames)
{
    auto info = std::make_shared<ScriptInfo>();
    info->frames = std::move(frames);
    info->iScriptId = iScripId;
    m_mapVcScriptFrame.Set(iScripId, std::move(info));
}

void FishScriptUtil::Clear()
{
    // The paths go with the scripts; if they stayed, LoadScriptsData would return early and the
    // table would remain empty.
    m_mapVcScriptFrame.Clear();
    m_dicScriptLoaded.clear();
}

} // namespace FishingGame
