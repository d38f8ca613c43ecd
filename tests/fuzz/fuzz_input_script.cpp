// A scripted-input file: refused with a reason, or parsed and fed to a few frames.
#include "fuzz.h"

#include "platform/engine/engine.h"
#include "platform/engine/input_script.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Engine::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    auto script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script) return 0;
    script->Start();
    engine::Engine::Run(4);
    script.reset();
    engine::Engine::Reset();
    return 0;
}
