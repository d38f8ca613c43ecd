// An object template with UI parts: refused by the check the module builder runs, or built and woken for
// a frame.
#include "fuzz.h"

#include "platform/engine/engine.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/ui/template.h"

#include <nlohmann/json.hpp>

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Engine::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    if (!engine::Prefab::Validate(doc, error) || !engine::ValidateTemplate(doc, error)) return 0;
    engine::Prefab prefab("Fuzzed", doc);
    prefab.Instantiate();
    engine::Engine::Step();
    engine::Engine::Reset();
    return 0;
}
