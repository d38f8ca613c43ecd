#pragma once
// Death-animation settings of a fish kind, read by the scripts: a duration, a scale and a rotation
// curve, and three angles.
#include "fishing/data/asset_file.h"
#include "platform/engine/math/curve.h"
#include "platform/engine/content/data_asset.h"

#include <string>

namespace FishingGame {

class FG_DeadAniData : public engine::DataAsset {
public:
    static constexpr const char* kTypeName = "FishingGame.FG_DeadAniData";
    explicit FG_DeadAniData(std::string name = "FG_DeadAniData") { setName(std::move(name)); }

    float fDuration = 0.0f; // seconds
    engine::AnimationCurve curveScale;
    engine::AnimationCurve curveRotate;
    int iXAngle = 0, iYAngle = 0, iZAngle = 0; // degrees

    DataFile::File ToFile() const;
    static bool FromFile(const DataFile::File& file, FG_DeadAniData& data, std::string& error);
    void OnAfterDeserialize() override;
};

} // namespace FishingGame
