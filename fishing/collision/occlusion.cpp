#include "fishing/collision/occlusion.h"

namespace FishingGame::Occlusion {

bool Raycast(const engine::Vector3&, const engine::Vector3&, engine::Vector3&)
{
    return false;
}

} // namespace FishingGame::Occlusion
