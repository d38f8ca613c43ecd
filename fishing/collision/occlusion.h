#pragma once
// The occlusion ray of the collision container: from the camera towards a point, unlimited length,
// against every layer; the nearest hit.
#include "platform/engine/math/vector.h"

namespace FishingGame::Occlusion {

// True with the hit point when the ray from origin towards target hits a collider.
bool Raycast(const engine::Vector3& origin, const engine::Vector3& target, engine::Vector3& hitPoint);

} // namespace FishingGame::Occlusion
