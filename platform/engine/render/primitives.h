#pragma once
// Scene objects made of a primitive mesh, as the engine's "create primitive" makes them: a mesh filter
// with the shared primitive mesh, a mesh renderer with the default material and a matching collider.
#include "platform/engine/render/mesh.h"

namespace engine {

class GameObject;

// An object named "Cube", "Quad", "Plane" or "Sphere"; throws std::invalid_argument for a type the
// engine has no mesh for (Capsule, Cylinder).
GameObject* CreatePrimitive(PrimitiveType type);

} // namespace engine
