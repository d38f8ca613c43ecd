/*
 * Answers world bounds and raycasts for box, sphere and mesh colliders, working from the object's
 * current transform on each call. Colliders sit in a shared registry from construction to
 * destruction, disabled ones included. The Raycast methods do not look at isActive or isTrigger,
 * so that choice is left to the caller. They write to hit only when they find something within
 * maxDistance, and their distances rely on ray.direction having unit length.
 */
#include "platform/engine/physics/collider.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h" // TransformBounds
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Collider*>& registry()
{
    static std::vector<Collider*> all;
    return all;
}

Matrix4x4 placement(const Component& c)
{
    // A collider without a transform is placed at the world origin, unscaled.
    const Transform* t = c.transform();
    return t ? t->localToWorldMatrix() : Matrix4x4::identity();
}

// A world hit from a hit in the collider's space: point, distance along the world ray, world normal.
bool finish(const Ray& ray, const Matrix4x4& toWorld, const Matrix4x4& toLocal, const Vector3& localPoint,
            const Vector3& localNormal, float maxDistance, RaycastHit& hit)
{
    const Vector3 point = toWorld.MultiplyPoint3x4(localPoint);
    const float distance = Vector3::Dot(point - ray.origin, ray.direction);
    // The negated test also refuses a NaN distance, which a matrix without a proper inverse can
    // produce.
    if (!(distance >= 0.0f) || distance > maxDistance) return false;
    // Normals go through the inverse transpose.
    const Vector3 n = toLocal.transpose().MultiplyVector(localNormal).normalized();
    hit.point = point;
    hit.normal = n;
    hit.distance = distance;
    return true;
}
} // namespace

Transform* RaycastHit::transform() const
{
    const Collider* c = collider();
    return c ? c->transform() : nullptr;
}

Collider::Collider() { registry().push_back(this); }
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), m_enabled(other.m_enabled)
{
    // The copy needs its own entry, because the registry is keyed by address.
    registry().push_back(this);
}
Collider::~Collider() { std::erase(registry(), this); }

const std::vector<Collider*>& Collider::All() { return registry(); }

bool Collider::isActive() const
{
    const GameObject* go = gameObject();
    return m_enabled && go && go->activeInHierarchy() && control()->object;
}

// ---------------- box ----------------

Bounds BoxCollider::bounds() const
{
    // Extents are half the size, made positive so that a negative size covers the same box.
    return TransformBounds(placement(*this), {center, Vector3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f});
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    const Matrix4x4 toWorld = placement(*this);
    // The world box first: most rays miss it, and it needs no inverse.
    float boxDistance = 0.0f;
    const Vector3 half = Vector3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f;
    if (!TransformBounds(toWorld, {center, half}).IntersectRay(ray, boxDistance) || boxDistance > maxDistance) return false;
    const Matrix4x4 toLocal = toWorld.inverse();
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    // Left at its transformed length on purpose: t then means the same along the local and the
    // world ray, whatever the scale.
    const Vector3 d = toLocal.MultiplyVector(ray.direction);
    const Vector3 lo = center - half, hi = center + half;
    float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
    int axis = -1;
    float sign = 0.0f;
    // Slab test: the ray is inside the box between the last entry and the first exit over the
    // three axes. For a box of half size 1 at the origin and a ray from (-3,0,0) along +x, x gives
    // 2 and 4 while y and z only check the origin, so it hits at 2 on the low x face.
    for (int a = 0; a < 3; ++a) {
        const float oa = o[a], da = d[a];
        // A ray parallel to this pair of faces never crosses them, so it must start between them;
        // this also avoids dividing by zero.
        if (da == 0.0f) {
            if (oa < lo[a] || oa > hi[a]) return false;
            continue;
        }
        float t0 = (lo[a] - oa) / da, t1 = (hi[a] - oa) / da;
        float s = -1.0f; // entering through the low face
        // Moving towards negative values, the ray meets the high face first, so the normal points
        // the positive way.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // The latest entry decides which face is hit; on a tie the earlier axis keeps it.
        if (t0 > tNear) {
            tNear = t0;
            axis = a;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    // Starting inside (or a degenerate box) finds nothing.
    if (axis < 0 || !(tNear > 0.0f) || !std::isfinite(tNear)) return false;
    Vector3 n;
    n[axis] = sign;
    if (!finish(ray, toWorld, toLocal, o + d * tNear, n, maxDistance, hit)) return false;
    hit.colliderRef = Ref<Collider>(const_cast<BoxCollider*>(this));
    hit.triangleIndex = -1;
    return true;
}

// ---------------- sphere ----------------

namespace {
float worldRadius(const SphereCollider& s)
{
    const Transform* t = s.transform();
    const Vector3 scale = t ? t->lossyScale() : Vector3::one();
    // The shape stays a sphere under uneven scale by using the largest axis: radius 0.5 at scale
    // (1,3,2) gives 1.5.
    return std::fabs(s.radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}
} // namespace

Bounds SphereCollider::bounds() const
{
    const float r = worldRadius(*this);
    return {placement(*this).MultiplyPoint3x4(center), {r, r, r}};
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    const Vector3 c = placement(*this).MultiplyPoint3x4(center);
    const float r = worldRadius(*this);
    const Vector3 oc = ray.origin - c;
    // Solves t*t + 2*b*t + cc = 0 for points on the sphere. From 5 units before the centre with
    // radius 1, b is -5, cc is 24 and disc is 1, so the ray enters at 4.
    const float b = Vector3::Dot(oc, ray.direction);
    const float cc = Vector3::Dot(oc, oc) - r * r;
    if (cc <= 0.0f) return false; // starts inside
    const float disc = b * b - cc;
    // A negative disc means the line misses. The origin is outside by now, so a positive b puts
    // the whole sphere behind it.
    if (disc < 0.0f || b > 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (!(t >= 0.0f) || t > maxDistance) return false;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c).normalized();
    hit.distance = t;
    hit.triangleIndex = -1;
    hit.colliderRef = Ref<Collider>(const_cast<SphereCollider*>(this));
    return true;
}

// ---------------- mesh ----------------

MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), convex(other.convex), m_mesh(other.m_mesh)
{
}

void MeshCollider::setSharedMesh(Mesh* mesh) { m_mesh = Ref<Mesh>(mesh); }

Bounds MeshCollider::bounds() const
{
    const Mesh* m = m_mesh.get();
    // Without a live mesh, the box is an empty one at the object's position.
    if (!m) return {placement(*this).MultiplyPoint3x4({}), {}};
    return TransformBounds(placement(*this), m->bounds());
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    const Mesh* m = m_mesh.get();
    if (!m || m->vertexCount() == 0) return false;
    const Matrix4x4 toWorld = placement(*this);
    float boxDistance = 0.0f;
    // One box test spares most missing rays the loop over all triangles.
    if (!TransformBounds(toWorld, m->bounds()).IntersectRay(ray, boxDistance) || boxDistance > maxDistance) return false;
    const auto& v = m->vertices();
    const auto& uv = m->uv();
    // Shrinks with every hit, so the nearest triangle wins whatever the order.
    float best = maxDistance;
    bool found = false;
    int triangleBase = 0;
    for (int sub = 0; sub < m->subMeshCount(); ++sub) {
        const auto& tri = m->GetTriangles(sub);
        for (size_t t = 0; t + 2 < tri.size(); t += 3) {
            // Vertices go to world space, so distance and normal need no conversion back.
            const Vector3 a = toWorld.MultiplyPoint3x4(v[static_cast<size_t>(tri[t])]);
            const Vector3 b = toWorld.MultiplyPoint3x4(v[static_cast<size_t>(tri[t + 1])]);
            const Vector3 c = toWorld.MultiplyPoint3x4(v[static_cast<size_t>(tri[t + 2])]);
            const Vector3 e1 = b - a, e2 = c - a;
            const Vector3 face = Vector3::Cross(e1, e2); // towards the side the triangle faces
            // Skips triangles seen from behind or edge-on, and those with no area, whose face
            // vector is zero.
            if (!(Vector3::Dot(face, ray.direction) < 0.0f)) continue;
            // Moller-Trumbore.
            const Vector3 p = Vector3::Cross(ray.direction, e2);
            const float det = Vector3::Dot(e1, p);
            // det is the negated dot product tested above, so it is positive here; tiny values
            // would blow up in the division.
            if (std::fabs(det) < 1e-12f) continue;
            const float inv = 1.0f / det;
            const Vector3 s = ray.origin - a;
            // u is the weight of b and w that of c, leaving 1 - u - w for a: 0.25 and 0.25 leave
            // 0.5. A point outside the triangle makes one of the three negative.
            const float u = Vector3::Dot(s, p) * inv;
            if (u < 0.0f || u > 1.0f) continue;
            const Vector3 q = Vector3::Cross(s, e1);
            const float w = Vector3::Dot(ray.direction, q) * inv;
            if (w < 0.0f || u + w > 1.0f) continue;
            const float dist = Vector3::Dot(e2, q) * inv;
            if (!(dist > 0.0f) || dist > best) continue;
            best = dist;
            found = true;
            hit.point = ray.GetPoint(dist);
            hit.normal = face.normalized();
            hit.distance = dist;
            hit.barycentricCoordinate = {1.0f - u - w, u, w};
            // Counts across submeshes: after a first submesh of 10 triangles, t = 6 in the second
            // gives 12.
            hit.triangleIndex = triangleBase + static_cast<int>(t / 3);
            // Coordinates are blended only when there is one per vertex; otherwise the indices
            // could run past the end of uv.
            if (uv.size() == v.size()) {
                const Vector2 ta = uv[static_cast<size_t>(tri[t])], tb = uv[static_cast<size_t>(tri[t + 1])],
                              tc = uv[static_cast<size_t>(tri[t + 2])];
                hit.textureCoord = ta * (1.0f - u - w) + tb * u + tc * w;
            } else {
                hit.textureCoord = {};
            }
        }
        triangleBase += static_cast<int>(tri.size() / 3);
    }
    if (found) hit.colliderRef = Ref<Collider>(const_cast<MeshCollider*>(this));
    return found;
}

} // namespace engine
