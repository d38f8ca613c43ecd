#pragma once
// Scripted groups: lists of entries with a big-fish flag, an activation frame, a track id, a fish type
// and a position, packed in a data asset and unpacked into a table by script id.
#include "fishing/common/id_table.h"
#include "fishing/data/asset_file.h"
#include "platform/engine/content/data_asset.h"
#include "platform/lua/live.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace FishingGame {

class ScriptFrameDef {
public:
    bool bBigFish = false;
    uint16_t iActFrameIndex = 0;
    uint16_t iTrackID = 0;
    uint16_t iFishType = 0;
    float iX = 0.0f;
    float iY = 0.0f;
    float iZ = 0.0f;
};
using ScriptFrameDefPtr = std::shared_ptr<ScriptFrameDef>;
using ScriptFrames = lua::List<ScriptFrameDefPtr>;

class ScriptInfo {
public:
    ScriptFrames frames;
    int iScriptId = 0;
    ScriptFrameDefPtr GetFrameByIndex(int iIndex) const { return frames.Get(iIndex); }
    int Count() const { return frames.Count(); }
};
using ScriptInfoPtr = std::shared_ptr<ScriptInfo>;
using ScriptTable = IdTable<ScriptInfoPtr>;
using ScriptSource = IdTable<ScriptFrames>;

namespace TollGate::Data {

class FG_FishScriptData : public engine::DataAsset {
public:
    static constexpr const char* kTypeName = "FishingGame.TollGate.Data.FG_FishScriptData";
    explicit FG_FishScriptData(std::string name = "FG_FishScriptData") { setName(std::move(name)); }

    lua::List<int> m_lisIndex;                // per script: (id << 16) | entry count
    lua::List<int> m_lisBigFishActFrameIndex; // activation frame in bits 0-15, bit 16 for a big fish
    lua::List<int> m_iTrackIDFishType;        // track id in bits 16-31, fish type in bits 0-15
    lua::List<float> m_iX, m_iY, m_iZ;

    bool Decompression(ScriptTable& table) const;
    bool Compression(const ScriptSource& scripts);

    DataFile::File ToFile() const;
    static bool FromFile(const DataFile::File& file, FG_FishScriptData& data, std::string& error);
    void OnAfterDeserialize() override;
};

} // namespace TollGate::Data

class FishScriptUtil {
public:
    static inline ScriptTable m_mapVcScriptFrame;
    static inline std::map<std::string, bool> m_dicScriptLoaded;
    static constexpr int TRACK_EDITOR_TMP_SCRIPT_ID = -9999;

    static void LoadScriptsData(const std::string& assetPath);
    static void SetFishScriptData(const TollGate::Data::FG_FishScriptData* data);
    static ScriptInfoPtr GetScriptInfoByID(int iScriptID);
    static void AddTmpScript(int iScripId, ScriptFrames frames);
    static void Clear();
};

} // namespace FishingGame
