#pragma once
// World to screen projection of one camera with its matrices taken once: the same arithmetic as the
// camera's WorldToScreenPoint, without rebuilding the matrices for every point.
#include "platform/engine/camera.h"

namespace FishingGame {

class ScreenProjector {
public:
    ScreenProjector() = default;
    explicit ScreenProjector(const engine::Camera* camera) { Reset(camera); }
    // Takes the camera's current matrices; a null camera makes the projector invalid.
    void Reset(const engine::Camera* camera);
    bool valid() const { return m_camera != nullptr; }
    const engine::Camera* camera() const { return m_camera; }
    // Screen pixels from the bottom left; z is the depth along the view.
    engine::Vector3 Project(const engine::Vector3& world) const;

private:
    const engine::Camera* m_camera = nullptr;
    engine::Matrix4x4 m_worldToCamera;
    engine::Matrix4x4 m_projection;
    engine::Rect m_pixelRect;
};

} // namespace FishingGame
