/*
 * Keeps a list of the cameras that exist and answers which are active, in what order, and which is
 * the main one. For its geometry a camera stores no derived values: projection() gathers the
 * transform, the lens settings and the target size into a CameraProjection on each call, and the
 * size, matrix and point functions ask that object. Matrices set by hand replace only the results
 * of the matrix getters. Command buffers are held in one list per camera event, and drawing is
 * handed to RenderPipeline.
 */
#include "platform/engine/camera.h"

#include "platform/engine/application.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace engine {
namespace {
// Every camera in creation order; entries leave when the camera is destroyed.
std::vector<Camera*>& registry()
{
    // Non-owning pointers: both constructors add the camera and the destructor removes it, so a
    // new constructor must register too.
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::Camera()
{
    registry().push_back(this);
    RenderPipeline::EnsureInstalled();
}
// Members are copied by hand, so a field added to the class must be added here as well, or clones
// silently get its default.
Camera::Camera(const Camera& other)
    : Behaviour(other), orthographic(other.orthographic), fieldOfView(other.fieldOfView),
      orthographicSize(other.orthographicSize), nearClipPlane(other.nearClipPlane), farClipPlane(other.farClipPlane),
      rect(other.rect), depth(other.depth), cullingMask(other.cullingMask), clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor), depthTextureMode(other.depthTextureMode),
      renderingPath(other.renderingPath), allowHDR(other.allowHDR), allowMSAA(other.allowMSAA),
      useOcclusionCulling(other.useOcclusionCulling), m_target(other.m_target), m_replacement(other.m_replacement),
      m_replacementTag(other.m_replacementTag), m_buffers(other.m_buffers), m_aspect(other.m_aspect),
      m_worldToCamera(other.m_worldToCamera), m_projection(other.m_projection)
{
    registry().push_back(this);
    RenderPipeline::EnsureInstalled();
}
Camera::~Camera() { std::erase(registry(), this); }

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> out;
    GetAllCameras(out);
    return out;
}

// The strict comparison keeps equal depths in creation order: A, B, C with depths 1, 0, 0 become
// B, A, C and then B, C, A. Clearing keeps the list's capacity, so a caller that reuses its list
// avoids allocating. The result is a snapshot of raw pointers and must not be kept past a camera's
// destruction.
void Camera::GetAllCameras(std::vector<Camera*>& out)
{
    out.clear();
    for (Camera* c : registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // By depth, equal depths in creation order: an insertion sort, which needs no buffer (few cameras).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k]->depth < out[k - 1]->depth; --k) std::swap(out[k], out[k - 1]);
}

int Camera::allCamerasCount()
{
    int n = 0;
    // Counts directly from the registry, with no list to build or sort; the bool adds 0 or 1.
    for (Camera* c : registry()) n += c->isActiveAndEnabled();
    return n;
}

Camera* Camera::main()
{
    // Searches in creation order, so with several tagged cameras depth plays no part in the
    // choice.
    for (Camera* c : registry())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// The fraction is cut off, and the result is at least 1 even when the viewport rect is empty, so
// callers can divide by it.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height)); }

CameraProjection Camera::projection() const
{
    CameraProjection p;
    // Without a transform, the position and rotation stay at the defaults of CameraProjection.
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
    // A render texture's size takes precedence over the screen's, so aspect and pixel coordinates
    // follow the target. Since this is read on each call, a resized screen shows up at the next
    // query.
    p.pixelWidth = target ? target->width() : Screen::width();
    p.pixelHeight = target ? target->height() : Screen::height();
    // 0 means no fixed aspect, which is the initial value and what ResetAspect restores.
    p.aspectOverride = m_aspect;
    return p;
}

void Camera::Render() { RenderPipeline::RenderCamera(*this); }

void Camera::SetReplacementShader(Shader* shader, std::string replacementTag)
{
    m_replacement = Ref<Shader>(shader);
    m_replacementTag = std::move(replacementTag);
}

void Camera::ResetReplacementShader()
{
    // Shader and tag are cleared together, so an old tag cannot linger without its shader.
    m_replacement.reset();
    m_replacementTag.clear();
}

void Camera::AddCommandBuffer(CameraEvent event, CommandBuffer* buffer)
{
    if (!buffer) {
        Debug::LogError("Camera.AddCommandBuffer: the buffer is null");
        return;
    }
    const int e = static_cast<int>(event);
    // An enum class can hold any int through a cast, and the value indexes a fixed array below, so
    // it is range-checked first.
    if (e < 0 || e >= kCameraEventCount) {
        Debug::LogError("Camera.AddCommandBuffer: unknown camera event " + std::to_string(e));
        return;
    }
    // Duplicates are not filtered: a buffer attached twice is listed twice.
    m_buffers[static_cast<size_t>(e)].emplace_back(buffer);
}

void Camera::RemoveCommandBuffer(CameraEvent event, CommandBuffer* buffer)
{
    const int e = static_cast<int>(event);
    if (e < 0 || e >= kCameraEventCount) return;
    // Removes every entry for this buffer, so one call undoes repeated attachments, and sweeps out
    // empty references on the way. An unknown event is ignored here without a log entry, unlike in
    // AddCommandBuffer.
    std::erase_if(m_buffers[static_cast<size_t>(e)], [buffer](const Ref<CommandBuffer>& b) { return !b || b.get() == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent event)
{
    const int e = static_cast<int>(event);
    if (e >= 0 && e < kCameraEventCount) m_buffers[static_cast<size_t>(e)].clear();
}

void Camera::RemoveAllCommandBuffers()
{
    for (auto& list : m_buffers) list.clear();
}

std::vector<CommandBuffer*> Camera::GetCommandBuffers(CameraEvent event) const
{
    std::vector<CommandBuffer*> out;
    // Entries whose reference yields null are left out, so the result can be shorter than the
    // stored list.
    for (const auto& b : commandBuffersAt(event))
        if (CommandBuffer* p = b.get()) out.push_back(p);
    return out;
}

int Camera::commandBufferCount() const
{
    int n = 0;
    for (const auto& list : m_buffers)
        for (const auto& b : list) n += b.get() != nullptr;
    return n;
}

const std::vector<Ref<CommandBuffer>>& Camera::commandBuffersAt(CameraEvent event) const
{
    // A shared empty list gives an unknown event something valid to return by reference.
    static const std::vector<Ref<CommandBuffer>> none;
    const int e = static_cast<int>(event);
    if (e < 0 || e >= kCameraEventCount) return none;
    // This is the stored list itself, not a copy: attaching or removing buffers for the event
    // while looping over it invalidates the iterators, and entries can be null.
    return m_buffers[static_cast<size_t>(e)];
}

Rect Camera::pixelRect() const { return projection().pixelRect(); }
float Camera::aspect() const { return projection().aspect(); }
Matrix4x4 Camera::worldToCameraMatrix() const
{
    return m_worldToCamera ? *m_worldToCamera : projection().worldToCameraMatrix();
}
Matrix4x4 Camera::cameraToWorldMatrix() const
{
    // Inverting the matrix set by hand keeps this getter consistent with worldToCameraMatrix().
    return m_worldToCamera ? m_worldToCamera->inverse() : projection().cameraToWorldMatrix();
}
Matrix4x4 Camera::projectionMatrix() const { return m_projection ? *m_projection : projection().projectionMatrix(); }
// This and the conversions below build a new projection on each call and do not look at matrices
// set by hand, though a fixed aspect is passed along. To convert many points at once, take
// projection() once and use it for all of them.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return projection().WorldToScreenPoint(world); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return projection().ScreenToWorldPoint(screen); }
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return projection().WorldToViewportPoint(world); }
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const { return projection().ViewportToWorldPoint(viewport); }
Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const { return projection().ScreenToViewportPoint(screen); }
Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const { return projection().ViewportToScreenPoint(viewport); }
Ray Camera::ScreenPointToRay(const Vector3& screen) const { return projection().ScreenPointToRay(screen); }
Ray Camera::ViewportPointToRay(const Vector3& viewport) const { return projection().ViewportPointToRay(viewport); }
// The planes likewise come from the transform and settings, so they need not match a projection
// matrix set by hand.
std::array<Plane, 6> Camera::GetFrustumPlanes() const { return projection().GetFrustumPlanes(); }

} // namespace engine
