#include "platform/engine/camera.h"

#include "platform/engine/application.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace engine {
namespace {
// Every camera in creation order; entries leave when the camera is destroyed.
std::vector<Camera*>& registry()
{
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::Camera() { registry().push_back(this); }
Camera::Camera(const Camera& other)
    : Behaviour(other), orthographic(other.orthographic), fieldOfView(other.fieldOfView),
      orthographicSize(other.orthographicSize), nearClipPlane(other.nearClipPlane), farClipPlane(other.farClipPlane),
      rect(other.rect), depth(other.depth), cullingMask(other.cullingMask), clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor), m_target(other.m_target)
{
    registry().push_back(this);
}
Camera::~Camera() { std::erase(registry(), this); }

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

Camera* Camera::main()
{
    for (Camera* c : registry())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height)); }

CameraProjection Camera::projection() const
{
    CameraProjection p;
    if (const Transform* t = transform()) {
        p.position = t->position();
        p.rotation = t->rotation();
    }
    p.orthographic = orthographic;
    p.fieldOfView = fieldOfView;
    p.orthographicSize = orthographicSize;
    p.nearClipPlane = nearClipPlane;
    p.farClipPlane = farClipPlane;
    p.rect = rect;
    const RenderTexture* target = m_target.get();
    p.pixelWidth = target ? target->width() : Screen::width();
    p.pixelHeight = target ? target->height() : Screen::height();
    return p;
}

void Camera::Render()
{
    if (clearFlags != CameraClearFlags::SolidColor && clearFlags != CameraClearFlags::Skybox) return;
    RenderTexture& target = m_target ? *m_target.get() : RenderTexture::screenBuffer();
    const Rect r = pixelRect();
    const Color32 c = Color32::FromColor(backgroundColor);
    for (int y = Mathf::FloorToInt(r.y); y < Mathf::FloorToInt(r.y + r.height); ++y)
        for (int x = Mathf::FloorToInt(r.x); x < Mathf::FloorToInt(r.x + r.width); ++x) target.SetPixel32(x, y, c);
}

Rect Camera::pixelRect() const { return projection().pixelRect(); }
float Camera::aspect() const { return projection().aspect(); }
Matrix4x4 Camera::worldToCameraMatrix() const { return projection().worldToCameraMatrix(); }
Matrix4x4 Camera::cameraToWorldMatrix() const { return projection().cameraToWorldMatrix(); }
Matrix4x4 Camera::projectionMatrix() const { return projection().projectionMatrix(); }
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return projection().WorldToScreenPoint(world); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return projection().ScreenToWorldPoint(screen); }
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return projection().WorldToViewportPoint(world); }
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const { return projection().ViewportToWorldPoint(viewport); }
Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const { return projection().ScreenToViewportPoint(screen); }
Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const { return projection().ViewportToScreenPoint(viewport); }
Ray Camera::ScreenPointToRay(const Vector3& screen) const { return projection().ScreenPointToRay(screen); }
Ray Camera::ViewportPointToRay(const Vector3& viewport) const { return projection().ViewportPointToRay(viewport); }
std::array<Plane, 6> Camera::GetFrustumPlanes() const { return projection().GetFrustumPlanes(); }

} // namespace engine
