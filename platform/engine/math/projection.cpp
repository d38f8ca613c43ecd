/*
 * Maps points between world, viewport and screen space for one camera and builds its frustum
 * planes. A world point passes through the view matrix, the projection and the divide by w, and
 * pixelRect then turns the viewport fraction into pixels; the way back undoes these steps from the
 * projection's diagonal terms. Nothing is cached, so each call rebuilds its matrices from the
 * current fields.
 */
#include "platform/engine/math/projection.h"

namespace engine {

Rect CameraProjection::pixelRect() const
{
    float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float CameraProjection::aspect() const
{
    if (aspectOverride > 0.0f) return aspectOverride;
    Rect r = pixelRect();
    // Guards the division below, and with it the projection, against a viewport of no height.
    if (r.height == 0.0f) return 1.0f;
    return r.width / r.height;
}

Matrix4x4 CameraProjection::worldToCameraMatrix() const
{
    // inverse(TRS(p, q, 1)) = R^-1 * T(-p), then flip z.
    Quaternion inv = Quaternion::Inverse(rotation);
    // TRS translates last, so the offset -position must itself be rotated by inv first. With
    // position (0, 0, -10) and no rotation, the world origin lands at z = 10 and the flip makes it
    // -10, in front of the camera.
    Matrix4x4 view = Matrix4x4::TRS(inv * -position, inv, Vector3::one());
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * view;
}

Matrix4x4 CameraProjection::cameraToWorldMatrix() const
{
    // The flip is its own inverse and is applied first here, undoing the view matrix's last step.
    return Matrix4x4::TRS(position, rotation, Vector3::one()) * Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

Matrix4x4 CameraProjection::projectionMatrix() const
{
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * a;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 CameraProjection::WorldToViewportPoint(const Vector3& world) const
{
    Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4{cam.x, cam.y, cam.z, 1.0f};
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    // The depth comes from camera space, not clip.z, so it stays linear and ViewportToWorldPoint
    // can take it back. It is negative behind the camera.
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, -cam.z};
}

Vector3 CameraProjection::ViewportToWorldPoint(const Vector3& viewport) const
{
    // Inverse of the symmetric projections above: clip.x = m00 * x (ortho) or m00 * x / depth.
    Matrix4x4 proj = projectionMatrix();
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    float depth = viewport.z;
    Vector3 local;
    if (orthographic)
        local = {nx / proj.m00, ny / proj.m11, depth};
    else
        local = {nx * depth / proj.m00, ny * depth / proj.m11, depth};
    // local already has +z forward, so no z flip is needed here.
    return position + rotation * local;
}

Vector3 CameraProjection::ViewportToScreenPoint(const Vector3& v) const
{
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 CameraProjection::ScreenToViewportPoint(const Vector3& s) const
{
    Rect r = pixelRect();
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 CameraProjection::WorldToScreenPoint(const Vector3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 CameraProjection::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray CameraProjection::ViewportPointToRay(const Vector3& viewport) const
{
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, forward());
    // Perspective rays fan out from position, while the orthographic rays above all run parallel
    // to forward().
    return Ray(onNear, onNear - position);
}

Ray CameraProjection::ScreenPointToRay(const Vector3& screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

std::array<Plane, 6> CameraProjection::GetFrustumPlanes() const
{
    return CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix());
}

std::array<Plane, 6> CameraProjection::CalculateFrustumPlanes(const Matrix4x4& m)
{
    // Clip-space inequalities -w <= x, y, z <= w turned into world planes (row combinations).
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // Dividing normal and distance by the same length leaves the plane where it is. A zero normal
    // is kept undivided.
    auto make = [](const Vector4& c) {
        Vector3 n{c.x, c.y, c.z};
        float len = n.magnitude();
        Plane p;
        if (len > 0.0f) {
            p.normal = n / len;
            p.distance = c.w / len;
        } else {
            p.normal = n;
            p.distance = c.w;
        }
        return p;
    };
    // For example, -w <= x means (r3 + r0) dot p >= 0, which is the left plane.
    return {make(r3 + r0), make(r3 - r0), make(r3 + r1), make(r3 - r1), make(r3 + r2), make(r3 - r2)};
}

bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds)
{
    for (const Plane& p : planes) {
        float d = p.GetDistanceToPoint(bounds.center);
        // r is the box's reach along the normal. Extents (1, 2, 3) and normal (0, 1, 0) give r =
        // 2, so a centre at d = -1.5 passes and one at -2.5 fails.
        float r = bounds.extents.x * Mathf::Abs(p.normal.x) + bounds.extents.y * Mathf::Abs(p.normal.y) +
                  bounds.extents.z * Mathf::Abs(p.normal.z);
        if (d + r < 0.0f) return false;
    }
    return true;
}

} // namespace engine
