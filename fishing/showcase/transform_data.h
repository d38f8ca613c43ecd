#pragma once
// Named poses (scale, position, rotation in Euler degrees) that the scripts look up to place models,
// stored as four parallel lists and read through a map built on first use.
#include "fishing/data/asset_file.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/content/data_asset.h"
#include "platform/lua/live.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace FishingGame {

class TransformData {
public:
    std::string name;
    engine::Vector3 localScale;
    engine::Vector3 localPosition;
    engine::Vector3 localRotate;
};
using TransformDataPtr = std::shared_ptr<TransformData>;

class FG_TransformData : public engine::DataAsset {
public:
    static constexpr const char* kTypeName = "FishingGame.FG_TransformData";
    explicit FG_TransformData(std::string name = "FG_TransformData") { setName(std::move(name)); }

    lua::List<std::string> listNames;
    lua::List<engine::Vector3> listScales;
    lua::List<engine::Vector3> listPositions;
    lua::List<engine::Vector3> listRotate;

    // A new name is added to the map and the lists; a known one replaces its record and overwrites
    // every list entry of that name.
    void AddTransformData(const TransformDataPtr& data);
    // The record and true, or the empty record and false.
    std::tuple<bool, TransformDataPtr> TryGetTransformData(const std::string& name);
    // A new engine-owned asset with copies of the lists.
    FG_TransformData* Copy() const;

    DataFile::File ToFile() const;
    static bool FromFile(const DataFile::File& file, FG_TransformData& data, std::string& error);
    void OnAfterDeserialize() override;

protected:
    // Builds the map from the lists when it is empty; a repeated name keeps its first entry (logged).
    void InitDictionary();
    std::map<std::string, TransformDataPtr> dicDatas;
    TransformDataPtr zero = std::make_shared<TransformData>();
};

} // namespace FishingGame
