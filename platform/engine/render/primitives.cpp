/*
 * Wraps one shared primitive mesh in a new scene object, choosing the collider by shape; no mesh
 * data is copied here.
 */
#include "platform/engine/render/primitives.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/renderer.h"

#include <stdexcept>

namespace engine {

GameObject* CreatePrimitive(PrimitiveType type)
{
    Mesh* mesh = PrimitiveMesh(type);
    // Thrown before GameObject::Create, so a refused type leaves no half-built object behind.
    if (!mesh) throw std::invalid_argument("CreatePrimitive: no mesh for primitive type " + std::to_string(static_cast<int>(type)));
    GameObject* go = GameObject::Create(mesh->name());
    go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(DefaultMaterial());
    switch (type) {
    case PrimitiveType::Cube: go->AddComponent<BoxCollider>(); break;
    case PrimitiveType::Sphere: go->AddComponent<SphereCollider>(); break;
    // Quad and Plane end here and collide with the mesh they draw.
    default: go->AddComponent<MeshCollider>()->setSharedMesh(mesh); break;
    }
    return go;
}

} // namespace engine
