/*
 * Casts one unbounded physics ray through target, so the hit may lie beyond it; hitPoint is
 * written only on a hit.
 */
#include "fishing/collision/occlusion.h"

#include "platform/engine/physics/physics.h"

namespace FishingGame::Occlusion {

bool Raycast(const engine::Vector3& origin, const engine::Vector3& target, engine::Vector3& hitPoint)
{
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, target - origin, hit, engine::Physics::kInfinity, -1)) return false;
    hitPoint = hit.point;
    return true;
}

} // namespace FishingGame::Occlusion
