#pragma once
// Internal: the render module's engine-wide state (shader registry, global shader values), started over
// when the engine is reset. Only the render module's sources include this header.
#include "platform/engine/object.h"
#include "platform/engine/math/math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Shader;
class Texture;

namespace detail {

struct RenderState {
    uint64_t generation = ~uint64_t{0}; // the engine reset this state belongs to

    // Content shaders by name (the latest registered wins), then the built-in ones, made on first use.
    std::map<std::string, Ref<Shader>, std::less<>> shaders;
    std::map<std::string, Ref<Shader>, std::less<>> builtIns;

    std::unordered_map<int, float> globalFloats;
    std::unordered_map<int, Vector4> globalVectors;
    std::unordered_map<int, Ref<Texture>> globalTextures;

    // Work the module runs when the state starts over (registered by the module's parts).
    std::vector<std::function<void(RenderState&)>> onStart;
};

// The state for the current engine run: after an engine reset it starts over (every part's start work
// runs again, such as installing the camera pass).
RenderState& renderState();

// Registers start work for every later (and the current) start of the state. Call once per part.
void AddRenderStateStart(std::function<void(RenderState&)> start);

} // namespace detail
} // namespace engine
