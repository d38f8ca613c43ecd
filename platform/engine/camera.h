#pragma once
// Cameras: perspective or orthographic views of the scene, placed by their object's transform.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"
#include "platform/engine/render/command_buffer.h"
#include "platform/engine/texture.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Shader;

enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
// Flags.
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
enum class RenderingPath : int { UsePlayerSettings = -1, VertexLit = 0, Forward = 1, DeferredLighting = 2, DeferredShading = 3 };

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
    // The same into a caller's list (no allocation once it has room).
    static void GetAllCameras(std::vector<Camera*>& out);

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
    // Renders one image into the target now, enabled or not: the camera pass for this camera alone
    // (clear, selection, drawing, command buffers, image effects, record; see RenderPipeline).
    void Render();

    int depthTextureMode = 0; // DepthTextureMode flags
    RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
    bool allowHDR = true;
    bool allowMSAA = true;
    bool useOcclusionCulling = true;

    // Draws every renderer with `shader` instead of its own; with a tag, only renderers whose shader has
    // the same value of that tag as `shader` (the others are left out).
    void SetReplacementShader(Shader* shader, std::string replacementTag);
    void ResetReplacementShader();
    Shader* replacementShader() const { return m_replacement.get(); }
    const std::string& replacementTag() const { return m_replacementTag; }

    // Buffers run at camera events, in the order attached.
    void AddCommandBuffer(CameraEvent event, CommandBuffer* buffer);
    void RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer);
    void RemoveCommandBuffers(CameraEvent event);
    void RemoveAllCommandBuffers();
    std::vector<CommandBuffer*> GetCommandBuffers(CameraEvent event) const;
    int commandBufferCount() const;
    // The live buffers of an event (the pass reads these).
    const std::vector<Ref<CommandBuffer>>& commandBuffersAt(CameraEvent event) const;

    // The render target size: the target texture's, or the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;
    // Fixes the aspect (until ResetAspect) instead of the pixel rect's.
    void setAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }

    // The matrices of the transform and settings, or the ones set (until reset). Rendering uses them;
    // the point conversions below follow the transform and settings.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    void setWorldToCameraMatrix(const Matrix4x4& m) { m_worldToCamera = m; }
    void ResetWorldToCameraMatrix() { m_worldToCamera.reset(); }
    void setProjectionMatrix(const Matrix4x4& m) { m_projection = m; }
    void ResetProjectionMatrix() { m_projection.reset(); }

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
    Ref<Shader> m_replacement;
    std::string m_replacementTag;
    std::array<std::vector<Ref<CommandBuffer>>, kCameraEventCount> m_buffers;
    float m_aspect = 0.0f;
    std::optional<Matrix4x4> m_worldToCamera;
    std::optional<Matrix4x4> m_projection;
};

} // namespace engine
