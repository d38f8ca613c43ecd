// Script bindings of the lineups, random batches and scripted groups: records, data assets and tables.
#include "fishing/lua/bind_support.h"

#include "fishing/route/lineup.h"
#include "fishing/route/rand_swatch.h"
#include "fishing/route/script_data.h"
#include "platform/engine/object_owner.h"

namespace FishingGame::Binding {
namespace {

using namespace TollGate::Data;

// Lets the AddTmp functions accept a plain collection of records where they otherwise take a list.
// Only the pointers move into the new list, so the records stay shared with the script: changing
// one afterwards changes the one in the list. An empty vector gives an empty list.
template <class T>
lua::List<std::shared_ptr<T>> listOf(std::vector<std::shared_ptr<T>> items)
{
    lua::List<std::shared_ptr<T>> list;
    list.items() = std::move(items);
    return list;
}

// Registers three nested levels: a lineup holds groups, and a group holds fish. The records are
// bound through shared pointers, so a script that reaches a fish through its lineup edits the
// stored record and not a copy.
void bindLineups()
{
    lua::BindList<FishInLineupDefPtr>("FishingGame.Lists.FishInLineupDef");
    lua::BindList<LineupInfoDefPtr>("FishingGame.Lists.LineupInfoDef");

    // The factory and Copy both duplicate a record, but the factory makes a new one that is
    // independent of its source, while Copy writes over an existing record and so is seen by
    // everyone who shares it.
    auto fish = RefClass<FishInLineupDef>("FishingGame.FishInLineupDef");
    Field(fish, "iScriptID", &FishInLineupDef::iScriptID);
    Field(fish, "iActFrame", &FishInLineupDef::iActFrame);
    Field(fish, "iMainID", &FishInLineupDef::iMainID);
    fish.Factory([](const FishInLineupDefPtr& other) { return std::make_shared<FishInLineupDef>(Self(other)); })
        .Method("Copy", [](const FishInLineupDefPtr& p, const FishInLineupDefPtr& other) { Self(p).Copy(Self(other)); });

    // Records are bound by their shared pointer, so their members go through the free Field
    // helper, and methods through Self, which turns the pointer into the record. The data assets
    // further down are bound as the class itself and use its own Field.
    auto group = RefClass<LineupInfoDef>("FishingGame.LineupInfoDef");
    Field(group, "iStartFrame", &LineupInfoDef::iStartFrame);
    Field(group, "iEndFrame", &LineupInfoDef::iEndFrame);
    Field(group, "vcFishLineup", &LineupInfoDef::vcFishLineup);
    group.Property("Count", [](const LineupInfoDefPtr& p) { return Self(p).Count(); })
        .Method("GetFishInLineupByIndex", [](const LineupInfoDefPtr& p, int i) { return Self(p).GetFishInLineupByIndex(i); });

    // Count is a property without a setter and is asked of the record at each read, so it follows
    // changes to the lineup.
    auto lineup = RefClass<VectorLineupInfo>("FishingGame.VectorLineupInfo");
    Field(lineup, "lineups", &VectorLineupInfo::lineups);
    Field(lineup, "iLineupId", &VectorLineupInfo::iLineupId);
    lineup.Property("Count", [](const VectorLineupInfoPtr& p) { return Self(p).Count(); })
        .Method("GetFrameByIndex", [](const VectorLineupInfoPtr& p, int i) { return Self(p).GetFrameByIndex(i); });

    // Two id tables for the two directions of the data asset: this one holds finished lineups, as
    // Decompression takes them, and the next holds bare groups, as Compression takes them.
    BindIdTable<VectorLineupInfoPtr>("FishingGame.LineupTable");
    BindIdTable<LineupGroups>("FishingGame.LineupSource");

    // The asset keeps a lineup table as flat lists instead of nested records. Since the lists are
    // bound as plain fields, a script that fills them by hand must keep them consistent with each
    // other; Compression and Decompression are the way to go from and to records.
    lua::Class<FG_FishLineUpData>("FishingGame.TollGate.Data.FG_FishLineUpData")
        .Base<engine::Object>()
        .Factory([] { return engine::CreateOwnedObject<FG_FishLineUpData>(); })
        .Field("m_lisIndex", &FG_FishLineUpData::m_lisIndex)
        .Field("m_lisLineupNum", &FG_FishLineUpData::m_lisLineupNum)
        .Field("m_lisStarFrame", &FG_FishLineUpData::m_lisStarFrame)
        .Field("m_lisEndFrame", &FG_FishLineUpData::m_lisEndFrame)
        .Field("m_lisFishInLineupNum", &FG_FishLineUpData::m_lisFishInLineupNum)
        .Field("m_lisFishInLineupContent", &FG_FishLineUpData::m_lisFishInLineupContent)
        .Method("Decompression", [](FG_FishLineUpData& d, LineupTable t) { return d.Decompression(t); })
        .Method("Compression", [](FG_FishLineUpData& d, const LineupSource& s) { return d.Compression(s); });

    // The loaded marks have a getter alone, so scripts can't replace them, and the lineup map is
    // read-only as a field. AddTmpLineup has two forms: one takes an existing list of groups, the
    // other a collection of group records that listOf first wraps into such a list.
    lua::Class<FishLineupUtil>("FishingGame.FishLineupUtil")
        .ReadOnlyStaticField("m_mapVCFishInLineup", &FishLineupUtil::m_mapVCFishInLineup)
        .StaticProperty("m_dicLineupLoaded", [] { return FishLineupUtil::m_dicLineupLoaded; })
        .Constant("TRACK_EDITOR_TMP_LINEUP_ID", FishLineupUtil::TRACK_EDITOR_TMP_LINEUP_ID)
        .Static("LoadFishLineupData", &FishLineupUtil::LoadFishLineupData)
        .Static("SetLineupData", [](FG_FishLineUpData* d) { FishLineupUtil::SetLineupData(d); })
        .Static("GetLineUp", &FishLineupUtil::GetLineUp)
        .Static("JudgeIfHaveFish", &FishLineupUtil::JudgeIfHaveFish)
        .Static("AddTmpLineup", [](int id, LineupGroups l) { FishLineupUtil::AddTmpLineup(id, std::move(l)); })
        .Static("AddTmpLineup", [](int id, std::vector<LineupInfoDefPtr> l) { FishLineupUtil::AddTmpLineup(id, listOf(std::move(l))); })
        .Static("ClearAllFishLieupData", &FishLineupUtil::ClearAllFishLieupData);
}

// Follows the order of the lineups but with one level less: a batch holds its fish directly,
// without groups in between.
void bindBatches()
{
    lua::BindList<FishInSwatchDefPtr>("FishingGame.Lists.FishInSwatchDef");

    // Unlike FishInLineupDef, this record gets no copying factory and no Copy here, so a script
    // that wants a duplicate has to set the five fields itself.
    auto fish = RefClass<FishInSwatchDef>("FishingGame.FishInSwatchDef");
    Field(fish, "iMainID", &FishInSwatchDef::iMainID);
    Field(fish, "iFishType", &FishInSwatchDef::iFishType);
    Field(fish, "iActFrame", &FishInSwatchDef::iActFrame);
    Field(fish, "iTrackOrScriptID", &FishInSwatchDef::iTrackOrScriptID);
    Field(fish, "iExistFramesOrTrack", &FishInSwatchDef::iExistFramesOrTrack);

    // As with a lineup, the id is a field of its own beside the fish, so changing it doesn't move
    // the batch to another key of a table.
    auto batch = RefClass<VectorSwatchInfo>("FishingGame.VectorSwatchInfo");
    Field(batch, "m_lisFishInSwatch", &VectorSwatchInfo::m_lisFishInSwatch);
    Field(batch, "iRandSwatchId", &VectorSwatchInfo::iRandSwatchId);
    batch.Property("Count", [](const VectorSwatchInfoPtr& p) { return Self(p).Count(); })
        .Method("GetFishInSwatchByIndex", [](const VectorSwatchInfoPtr& p, int i) { return Self(p).GetFishInSwatchByIndex(i); });

    // Again a pair: finished batches for Decompression, and bare fish lists by id for Compression.
    BindIdTable<VectorSwatchInfoPtr>("FishingGame.RandSwatchTable");
    BindIdTable<SwatchFish>("FishingGame.RandSwatchSource");

    // Created through CreateOwnedObject like the other data assets, because it is an
    // engine::Object and not a shared record.
    lua::Class<FG_FishRandSwatchData>("FishingGame.TollGate.Data.FG_FishRandSwatchData")
        .Base<engine::Object>()
        .Factory([] { return engine::CreateOwnedObject<FG_FishRandSwatchData>(); })
        .Field("m_lisIndexAndSize", &FG_FishRandSwatchData::m_lisIndexAndSize)
        .Field("m_lisMainID", &FG_FishRandSwatchData::m_lisMainID)
        .Field("m_lisActFrame", &FG_FishRandSwatchData::m_lisActFrame)
        .Field("m_lisFishType", &FG_FishRandSwatchData::m_lisFishType)
        .Field("m_listTrackOrSrciptId", &FG_FishRandSwatchData::m_listTrackOrSrciptId)
        .Method("Decompression", [](FG_FishRandSwatchData& d, SwatchTable t) { return d.Decompression(t); })
        .Method("Compression", [](FG_FishRandSwatchData& d, const SwatchSource& s) { return d.Compression(s); });

    // TMP_RANDSWATCH_ID is bound as a writable static field, whereas the matching ids of lineups
    // and scripts are constants, so a script shouldn't store its value and expect it to stay the
    // same. ClearAllRandSwatchData and Clear are separate functions and are bound under separate
    // names.
    lua::Class<FishRandSwatchUtil>("FishingGame.FishRandSwatchUtil")
        .ReadOnlyStaticField("m_mapVCFishInSwatch", &FishRandSwatchUtil::m_mapVCFishInSwatch)
        .StaticProperty("m_dicRandSwatchLoaded", [] { return FishRandSwatchUtil::m_dicRandSwatchLoaded; })
        .StaticField("TMP_RANDSWATCH_ID", &FishRandSwatchUtil::TMP_RANDSWATCH_ID)
        .Static("LoadRandSwatchData", &FishRandSwatchUtil::LoadRandSwatchData)
        .Static("SetRandSwatchData", [](FG_FishRandSwatchData* d) { FishRandSwatchUtil::SetRandSwatchData(d); })
        .Static("GetRandSwatch", &FishRandSwatchUtil::GetRandSwatch)
        .Static("JudgeIfHaveFish", &FishRandSwatchUtil::JudgeIfHaveFish)
        .Static("AddTmpRandSwatch", [](int id, SwatchFish l) { FishRandSwatchUtil::AddTmpRandSwatch(id, std::move(l)); })
        .Static("AddTmpRandSwatch", [](int id, std::vector<FishInSwatchDefPtr> l) { FishRandSwatchUtil::AddTmpRandSwatch(id, listOf(std::move(l))); })
        .Static("ClearAllRandSwatchData", &FishRandSwatchUtil::ClearAllRandSwatchData)
        .Static("Clear", &FishRandSwatchUtil::Clear);
}

// Two levels as with the batches: a scripted group holds its frames directly.
void bindScripts()
{
    lua::BindList<ScriptFrameDefPtr>("FishingGame.Lists.ScriptFrameDef");

    // The three coordinates are separate fields, so a script moves an entry by setting each of
    // them on the shared record.
    auto entry = RefClass<ScriptFrameDef>("FishingGame.ScriptFrameDef");
    Field(entry, "bBigFish", &ScriptFrameDef::bBigFish);
    Field(entry, "iActFrameIndex", &ScriptFrameDef::iActFrameIndex);
    Field(entry, "iTrackID", &ScriptFrameDef::iTrackID);
    Field(entry, "iFishType", &ScriptFrameDef::iFishType);
    Field(entry, "iX", &ScriptFrameDef::iX);
    Field(entry, "iY", &ScriptFrameDef::iY);
    Field(entry, "iZ", &ScriptFrameDef::iZ);

    // Both frames and GetFrameByIndex lead to the entries: the first gives the whole collection,
    // the second one entry through the record's own method.
    auto info = RefClass<ScriptInfo>("FishingGame.ScriptInfo");
    Field(info, "frames", &ScriptInfo::frames);
    Field(info, "iScriptId", &ScriptInfo::iScriptId);
    info.Property("Count", [](const ScriptInfoPtr& p) { return Self(p).Count(); })
        .Method("GetFrameByIndex", [](const ScriptInfoPtr& p, int i) { return Self(p).GetFrameByIndex(i); });

    // Finished groups by id for Decompression; the table after it holds the bare frame lists by id
    // that Compression reads.
    BindIdTable<ScriptInfoPtr>("FishingGame.ScriptTable");
    BindIdTable<ScriptFrames>("FishingGame.ScriptSource");

    // One of its lists covers track id and fish type together, while the coordinates have one list
    // each, so the lists don't match the fields of ScriptFrameDef one to one.
    lua::Class<FG_FishScriptData>("FishingGame.TollGate.Data.FG_FishScriptData")
        .Base<engine::Object>()
        .Factory([] { return engine::CreateOwnedObject<FG_FishScriptData>(); })
        .Field("m_lisIndex", &FG_FishScriptData::m_lisIndex)
        .Field("m_lisBigFishActFrameIndex", &FG_FishScriptData::m_lisBigFishActFrameIndex)
        .Field("m_iTrackIDFishType", &FG_FishScriptData::m_iTrackIDFishType)
        .Field("m_iX", &FG_FishScriptData::m_iX)
        .Field("m_iY", &FG_FishScriptData::m_iY)
        .Field("m_iZ", &FG_FishScriptData::m_iZ)
        .Method("Decompression", [](FG_FishScriptData& d, ScriptTable t) { return d.Decompression(t); })
        .Method("Compression", [](FG_FishScriptData& d, const ScriptSource& s) { return d.Compression(s); });

    // The temporary id is a constant here, and AddTmpScript has the same two forms as
    // AddTmpLineup: a ready list of frames, or a collection of frame records that goes through
    // listOf.
    lua::Class<FishScriptUtil>("FishingGame.FishScriptUtil")
        .ReadOnlyStaticField("m_mapVcScriptFrame", &FishScriptUtil::m_mapVcScriptFrame)
        .StaticProperty("m_dicScriptLoaded", [] { return FishScriptUtil::m_dicScriptLoaded; })
        .Constant("TRACK_EDITOR_TMP_SCRIPT_ID", FishScriptUtil::TRACK_EDITOR_TMP_SCRIPT_ID)
        .Static("LoadScriptsData", &FishScriptUtil::LoadScriptsData)
        .Static("SetFishScriptData", [](FG_FishScriptData* d) { FishScriptUtil::SetFishScriptData(d); })
        .Static("GetScriptInfoByID", &FishScriptUtil::GetScriptInfoByID)
        .Static("AddTmpScript", [](int id, ScriptFrames l) { FishScriptUtil::AddTmpScript(id, std::move(l)); })
        .Static("AddTmpScript", [](int id, std::vector<ScriptFrameDefPtr> l) { FishScriptUtil::AddTmpScript(id, listOf(std::move(l))); })
        .Static("Clear", &FishScriptUtil::Clear);
}

} // namespace

// The three parts share only the listOf helper and don't use each other's classes, so their order
// is free. Like the other binders, this runs from BindLua after lua::BindEngine, and once only
// thanks to the flag there.
void BindRoutes()
{
    bindLineups();
    bindBatches();
    bindScripts();
}

} // namespace FishingGame::Binding
