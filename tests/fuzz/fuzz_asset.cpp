// One asset kind's loader (FUZZ_ASSET_KIND: prefab, scene, manifest, atlas, texture, audio, mat, shader,
// anim, asset) given the bytes of a stored asset: an engine object or a refusal; templates and scenes that
// load are built too.
#include "fuzz.h"

#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/scene_file.h"

#include <string>

#ifndef FUZZ_ASSET_KIND
#error "FUZZ_ASSET_KIND names the asset kind"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Engine::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    engine::Object* asset = engine::AssetKinds::Load(FUZZ_ASSET_KIND, "fuzz", std::span<const uint8_t>(data, size), error);
    if (asset) {
        if (auto* prefab = dynamic_cast<engine::Prefab*>(asset)) prefab->Instantiate();
        if (auto* scene = dynamic_cast<engine::PackagedScene*>(asset)) engine::SceneFile::Build(scene->description());
    }
    engine::Engine::Reset();
    return 0;
}
