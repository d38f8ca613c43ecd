#pragma once
// Camera projection maths: world <-> camera <-> clip <-> viewport <-> screen.
// The camera looks along its local +z; camera space follows the OpenGL convention (-z forward),
// so worldToCameraMatrix = Scale(1, 1, -1) * inverse(TRS(position, rotation, 1)).
// Viewport coordinates are 0..1 over rect, screen coordinates are pixels from the bottom-left,
// and the z of both is the distance in front of the camera along its forward axis.
#include "platform/engine/math/geometry.h"
#include "platform/engine/math/matrix.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/rect.h"
#include "platform/engine/math/vector.h"

#include <array>
#include <span>

namespace engine {

struct CameraProjection {
    Vector3 position;
    Quaternion rotation;
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport, fractions of the screen
    int pixelWidth = 1920;             // screen size
    int pixelHeight = 1080;
    float aspectOverride = 0.0f;       // > 0: the aspect to use instead of the pixel rect's

    Vector3 forward() const { return rotation * Vector3::forward(); }
    // rect in screen pixels.
    Rect pixelRect() const;
    // aspectOverride when set, else pixelRect width / height; 1 when the pixel rect has no height.
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Rays start on the near plane; z of the input is ignored.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Left, right, bottom, top, near, far; normals point into the frustum.
    std::array<Plane, 6> GetFrustumPlanes() const;
    // Planes of the frustum of a world-to-clip matrix (projection * worldToCamera).
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
};

// False when the box lies entirely on the negative side of some plane. Conservative: a box near a
// frustum corner may pass while lying outside.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);

} // namespace engine
