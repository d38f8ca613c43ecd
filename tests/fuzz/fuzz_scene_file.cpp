// A scene file of a content folder: refused with a reason, or checked and built.
#include "fuzz.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_file.h"

#include <nlohmann/json.hpp>

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Engine::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json scene = nlohmann::json::parse(data, data + size, nullptr, false);
    if (scene.is_discarded()) return 0;
    std::string error;
    if (!engine::SceneFile::Validate(scene, error)) return 0;
    engine::SceneFile::Build(scene);
    engine::Engine::Reset();
    return 0;
}
