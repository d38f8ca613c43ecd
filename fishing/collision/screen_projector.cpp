/*
 * Copies one camera's matrices and pixel rectangle in Reset and projects points with those copies,
 * so a camera that changes afterwards needs another Reset.
 */
#include "fishing/collision/screen_projector.h"

namespace FishingGame {

void ScreenProjector::Reset(const engine::Camera* camera)
{
    m_camera = camera;
    if (!camera) return;
    m_worldToCamera = camera->worldToCameraMatrix();
    m_projection = camera->projectionMatrix();
    m_pixelRect = camera->pixelRect();
}

engine::Vector3 ScreenProjector::Project(const engine::Vector3& world) const
{
    const engine::Vector3 cam = m_worldToCamera.MultiplyPoint3x4(world);
    const engine::Vector4 clip = m_projection * engine::Vector4{cam.x, cam.y, cam.z, 1.0f};
    const float nx = clip.x / clip.w, ny = clip.y / clip.w;
    const float vx = (nx + 1.0f) * 0.5f, vy = (ny + 1.0f) * 0.5f;
    // The camera looks down its negative z axis, so the sign flip makes depth positive in front.
    return {m_pixelRect.x + vx * m_pixelRect.width, m_pixelRect.y + vy * m_pixelRect.height, -cam.z};
}

} // namespace FishingGame
