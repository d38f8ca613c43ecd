#pragma once
// Cameras: perspective or orthographic views of the scene, placed by their object's transform.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"
#include "platform/engine/texture.h"

#include <vector>

namespace engine {

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, ordered by depth (then by creation).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view height
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport, fractions of the screen
    float depth = 0.0f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};

    // Where the camera renders: a render texture, or the screen when null.
    RenderTexture* targetTexture() const { return m_target.get(); }
    void setTargetTexture(RenderTexture* target) { m_target = Ref<RenderTexture>(target); }
    // Renders one image into the target. The headless renderer draws no geometry: it applies the clear
    // flags (a solid colour or skybox clears to backgroundColor; depth and nothing keep the pixels).
    void Render();

    // The render target size: the target texture's, or the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Screen points are pixels from the bottom left; z is the distance along the view direction.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    std::array<Plane, 6> GetFrustumPlanes() const;

    // The projection as it stands now (position and rotation from the transform).
    CameraProjection projection() const;

private:
    Ref<RenderTexture> m_target;
};

} // namespace engine
