#pragma once
// Internal: the scene-file factories of the engine's own components, added to the component factories
// when they are first used.
#include "platform/engine/scene_file.h"

#include <map>
#include <string>

namespace engine::detail {

void AddEngineComponentFactories(std::map<std::string, ComponentFactory::Factory, std::less<>>& factories);

} // namespace engine::detail
