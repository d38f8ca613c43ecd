#pragma once
// Colliders: boxes, spheres and meshes on scene objects, placed by their transform and found by rays.
// A collider takes part while it is enabled on an active object; its object's layer decides which masks
// find it.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;
class Mesh;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;
    int triangleIndex = -1; // mesh colliders: the triangle hit
    Ref<Collider> colliderRef;

    Collider* collider() const { return colliderRef.get(); }
    Transform* transform() const;
};

class Collider : public Component {
public:
    ~Collider() override;

    // Every live collider, in creation order.
    static const std::vector<Collider*>& All();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool value) { m_enabled = value; }
    bool isTrigger = false;
    // Enabled on an active object.
    bool isActive() const;

    // World-space box around the collider.
    virtual Bounds bounds() const = 0;
    // A ray from outside that meets the collider within `maxDistance` (a ray starting inside finds
    // nothing), whatever the layers.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    // The nearest point of the world bounds.
    Vector3 ClosestPointOnBounds(const Vector3& point) const { return bounds().ClosestPoint(point); }

protected:
    Collider();
    Collider(const Collider& other);
    bool m_enabled = true;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

    Vector3 center;
    Vector3 size{1, 1, 1};

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

// Its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SphereCollider>(*this); }

    Vector3 center;
    float radius = 0.5f;

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

// The triangles of its mesh; rays find front faces only (clockwise seen from the ray's side).
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshCollider>(*this); }

    Mesh* sharedMesh() const { return m_mesh.get(); }
    void setSharedMesh(Mesh* mesh);
    bool convex = false;

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    Ref<Mesh> m_mesh;
};

} // namespace engine
