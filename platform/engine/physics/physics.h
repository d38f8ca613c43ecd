#pragma once
// Ray queries against the scene's colliders. A mask selects the layers searched; the default mask is every
// layer but "Ignore Raycast" (2), and -1 (every layer) includes it. Inactive objects and disabled
// colliders are never found. RaycastAll lists hits nearest first; hits at the same distance keep the
// colliders' creation order.
#include "platform/engine/physics/collider.h"

#include <limits>
#include <vector>

namespace engine {

enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Whether triggers answer queries that use the global setting (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);

    // The nearest hit, when there is one.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a caller's list (reused storage); returns the count.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                          int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
