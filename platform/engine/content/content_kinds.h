#pragma once
// The content asset kinds, stored as JSON (see docs/packages.md):
//   "mat"    (".mat")    a material: its shader by name, render queue, keywords and property values;
//   "shader" (".shader") a shader description (ShaderDescription::Parse);
//   "anim"   (".anim")   an animation clip: length, looping, frame rate and events;
//   "asset"  (".asset")  a data asset (DataAsset).
// Each kind checks its bytes when prepared, so packing refuses a malformed one.
#include "platform/engine/resources/asset_kinds.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace engine::detail {

struct ContentLoader {
    std::string kind;
    AssetKinds::Prepare prepare;
    AssetKinds::Create create;
};

// Added to the asset kinds when they are first used.
std::vector<ContentLoader> ContentAssetLoaders();

// A material from the JSON form of a material asset (also written inline in templates); null with a
// reason when malformed.
Material* MaterialFromJson(const nlohmann::json& description, const std::string& name, std::string& error);

} // namespace engine::detail
