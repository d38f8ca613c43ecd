/*
 * Answers ray queries by walking the list of live colliders in creation order. A query first
 * rejects an unusable ray, then settles whether triggers count, then lets each collider that
 * passes the activity, trigger and layer tests intersect the ray itself. The single-hit form
 * narrows its range as it goes, while the list form collects hits and sorts them. The shared state
 * is one global trigger setting.
 */
#include "platform/engine/physics/physics.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/render/render_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Returns a reference so that the setter can write through it. The hook puts the value back to
// true at a render state start, so renderState() runs first, lest a start it triggers undo a value
// the caller then sets.
bool& hitTriggers()
{
    static bool value = true;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        detail::AddRenderStateStart([](detail::RenderState&) { value = true; });
    }
    detail::renderState();
    return value;
}

// The mask is shifted as unsigned, so -1 selects all 32 layers. With the default mask, ~4, bit 2
// is 0 and layer 2 is left out.
bool searched(const Collider& c, int layerMask, bool triggers)
{
    if (!c.isActive()) return false;
    if (c.isTrigger && !triggers) return false;
    const int layer = c.gameObject()->layer();
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
}

// A NaN distance fails the >= test and is refused; infinity and zero pass.
bool usable(const Ray& ray, float maxDistance)
{
    const Vector3& o = ray.origin;
    const Vector3& d = ray.direction;
    return std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) && std::isfinite(d.x) && std::isfinite(d.y) &&
           std::isfinite(d.z) && d.sqrMagnitude() > 0.0f && maxDistance >= 0.0f;
}

bool triggersFor(QueryTriggerInteraction q)
{
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    return hitTriggers();
}

} // namespace

bool Physics::queriesHitTriggers() { return hitTriggers(); }
void Physics::setQueriesHitTriggers(bool value) { hitTriggers() = value; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    if (!usable(ray, maxDistance)) return false;
    const bool triggers = triggersFor(q);
    bool found = false;
    float best = maxDistance;
    RaycastHit h;
    // Passing best on shrinks the range: with a limit of 10 and hits at 7, 4 and 4, best goes 10,
    // 7, 4, and the strict test keeps the earlier of the equal hits.
    for (const Collider* c : Collider::All()) {
        if (!searched(*c, layerMask, triggers)) continue;
        if (!c->Raycast(ray, h, best)) continue;
        if (found && !(h.distance < best)) continue;
        best = h.distance;
        hit = h;
        found = true;
    }
    return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q)
{
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, q);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                        QueryTriggerInteraction q)
{
    results.clear();
    if (!usable(ray, maxDistance)) return 0;
    const bool triggers = triggersFor(q);
    RaycastHit h;
    for (const Collider* c : Collider::All()) {
        if (!searched(*c, layerMask, triggers)) continue;
        if (c->Raycast(ray, h, maxDistance)) results.push_back(h);
    }
    // Nearest first; equal distances keep the colliders' order.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(results.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q)
{
    std::vector<RaycastHit> out;
    RaycastAll(ray, out, maxDistance, layerMask, q);
    return out;
}

} // namespace engine
