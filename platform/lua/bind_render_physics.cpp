// Colliders and ray queries under CS.Engine. Raycasts give (found, hit), the hit as an out result.
#include "platform/engine/physics/physics.h"
#include "platform/engine/render/mesh.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

#include <tuple>

namespace lua::renderbind {

using namespace engine;

namespace {
using Q = QueryTriggerInteraction;
// The distance given by the Raycast overloads that take none.
constexpr float kInf = Physics::kInfinity;

// Shared by the Physics.Raycast overloads below: they fill in defaults, and this turns the
// engine's out parameter into a second result. The hit is returned on a miss too, so a script must
// test the first result before it reads the second.
std::tuple<bool, RaycastHit> cast(const Ray& r, float d, int mask, Q q)
{
    RaycastHit h;
    const bool found = Physics::Raycast(r, h, d, mask, q);
    return {found, h};
}
} // namespace

void RegisterPhysics()
{
    // Taken by the longest ray forms of Raycast and RaycastAll. The shorter Raycast forms pass
    // UseGlobal themselves.
    lua::Enum<Q>("Engine.QueryTriggerInteraction", {{"UseGlobal", Q::UseGlobal}, {"Ignore", Q::Ignore}, {"Collide", Q::Collide}});
    // Scripts can create a hit and write its first four fields; the other members are bound
    // without a setter.
    lua::Class<RaycastHit>("Engine.RaycastHit")
        .Constructor<>()
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance)
        .Field("barycentricCoordinate", &RaycastHit::barycentricCoordinate)
        .ReadOnlyField("textureCoord", &RaycastHit::textureCoord)
        .ReadOnlyField("triangleIndex", &RaycastHit::triangleIndex)
        .Property("collider", &RaycastHit::collider)
        .Property("transform", &RaycastHit::transform);

    // Holds what the three shapes below share; they reach it through Base<Collider>. It gets no
    // factory here, only the concrete shapes do.
    lua::Class<Collider>("Engine.Collider")
        .Base<Component>()
        .Property("enabled", &Collider::enabled, &Collider::setEnabled)
        .Field("isTrigger", &Collider::isTrigger)
        .Property("bounds", &Collider::bounds)
        .Method("ClosestPointOnBounds", &Collider::ClosestPointOnBounds)
        .Method("Raycast", [](Collider& c, const Ray& r, float d) {
            // Gives the same (found, hit) pair as Physics.Raycast but asks this one collider, so
            // there is no layer mask or trigger argument.
            RaycastHit h;
            const bool found = c.Raycast(r, h, d);
            return std::tuple<bool, RaycastHit>{found, h};
        });
    lua::Class<BoxCollider>("Engine.BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    lua::Class<SphereCollider>("Engine.SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    lua::Class<MeshCollider>("Engine.MeshCollider")
        .Base<Collider>()
        .Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::setSharedMesh)
        .Field("convex", &MeshCollider::convex);
    RegisterComponentFactory<BoxCollider>();
    RegisterComponentFactory<SphereCollider>();
    RegisterComponentFactory<MeshCollider>();

    // Argument count alone does not pick an overload: (ray, distance) and (origin, direction) both
    // have two, so the argument types matter. As an example, Raycast(o, dir, 5) becomes
    // cast(Ray(o, dir), 5, DefaultRaycastLayers, UseGlobal).
    lua::Class<Physics>("Engine.Physics")
        .Constant("IgnoreRaycastLayer", Physics::IgnoreRaycastLayer)
        .Constant("DefaultRaycastLayers", Physics::DefaultRaycastLayers)
        .Constant("AllLayers", Physics::AllLayers)
        .StaticProperty("queriesHitTriggers", &Physics::queriesHitTriggers, &Physics::setQueriesHitTriggers)
        .Static("Raycast", [](const Ray& r) { return cast(r, kInf, Physics::DefaultRaycastLayers, Q::UseGlobal); })
        .Static("Raycast", [](const Ray& r, float d) { return cast(r, d, Physics::DefaultRaycastLayers, Q::UseGlobal); })
        .Static("Raycast", [](const Ray& r, float d, int mask) { return cast(r, d, mask, Q::UseGlobal); })
        .Static("Raycast", [](const Ray& r, float d, int mask, Q q) { return cast(r, d, mask, q); })
        .Static("Raycast", [](const Vector3& o, const Vector3& dir) {
            // The origin and direction forms stop at the mask; a script that must choose the
            // trigger interaction has to pass a Ray.
            return cast(Ray(o, dir), kInf, Physics::DefaultRaycastLayers, Q::UseGlobal);
        })
        .Static("Raycast", [](const Vector3& o, const Vector3& dir, float d) {
            return cast(Ray(o, dir), d, Physics::DefaultRaycastLayers, Q::UseGlobal);
        })
        .Static("Raycast", [](const Vector3& o, const Vector3& dir, float d, int mask) { return cast(Ray(o, dir), d, mask, Q::UseGlobal); })
        .Static("RaycastAll", [](const Ray& r) { return Physics::RaycastAll(r); })
        .Static("RaycastAll", [](const Ray& r, float d) { return Physics::RaycastAll(r, d); })
        .Static("RaycastAll", [](const Ray& r, float d, int mask) { return Physics::RaycastAll(r, d, mask); })
        .Static("RaycastAll", [](const Ray& r, float d, int mask, Q q) { return Physics::RaycastAll(r, d, mask, q); })
        .Static("RaycastAll", [](const Vector3& o, const Vector3& dir, float d, int mask) {
            // The only origin and direction form of RaycastAll, so distance and mask are both
            // required here. Shorter calls need a Ray. The engine's result is passed back as it
            // is, without a found flag.
            return Physics::RaycastAll(Ray(o, dir), d, mask);
        });
}

} // namespace lua::renderbind
