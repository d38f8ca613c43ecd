#pragma once
// The camera pass, run at the frame's render stage: particle systems step, then every enabled camera on
// an active object renders in depth order, then the overlay drawers draw onto the screen, then the
// renderers' visibility is settled (became-visible / became-invisible, once per change).
//
// One camera's render: clear its pixel rect by its clear flags; select the renderers whose object is
// active, that are enabled, whose layer is in the culling mask and whose bounds lie in the frustum; run
// the command buffers attached at each camera event in the path's order; draw the selected renderers
// (opaque front to back, then transparent back to front, by render queue, sorting layer and order)
// through the software rasteriser, depth-tested; run the camera drawers (canvases of that camera); then
// the image effects of the camera's object (components implementing ImageEffect, in component order,
// each from the previous one's destination). Everything done is kept in the frame's record.
//
// Later drawing plugs in by order: camera drawers run inside each camera's render after its renderers,
// overlay drawers after all cameras, both by ascending order, then in the order added. Both kinds stay
// registered across engine resets until removed.
#include "platform/engine/math/math.h"
#include "platform/engine/render/command_buffer.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

class Camera;
class Material;
class Renderer;
class RenderTexture;
class Shader;

// A component of a camera's object that works on the camera's finished image: it gets the image as
// `source` and writes `destination` (null: the camera's target, the screen when it has none).
class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

// A component told when its object's renderer became visible to some camera, and invisible to all.
class VisibilityListener {
public:
    virtual ~VisibilityListener() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
};

// What the frame's rendering did, for tests and tools. Ids are instance ids (0: none / the screen).
struct RenderRecord {
    struct Draw {
        int cameraId;
        int rendererId;
        int submesh;
        int materialId;  // the material drawn with (the replacement shader's material slot keeps the id)
        int pixels;      // pixels written
        int particles;   // particle renderers: the particles held (drawn as none)
        Bounds bounds;   // the renderer's world bounds
    };
    struct Command {
        int cameraId;    // 0: run at once outside a camera
        int bufferId;
        int event;       // CameraEvent, -1 for Graphics::ExecuteCommandBuffer
        CommandKind kind;
        int rendererId;  // DrawRenderer
        int materialId;  // DrawRenderer, Blit
    };
    struct Blit {
        int cameraId;    // the camera being rendered, 0 outside one
        int sourceId;
        int destinationId;
        int materialId;  // 0: a plain copy
        int pass;
        size_t firstFloat, floatCount; // the material's float values then, in `floats`
    };
    struct CameraRender {
        int cameraId;
        int targetId;
        int replacementShaderId;
        bool onDemand;   // Camera::Render, outside the frame's pass
        int imageEffects;
        size_t firstDraw, drawCount;
    };

    int frame = -1;
    std::vector<CameraRender> cameras;
    std::vector<Draw> draws;
    std::vector<Command> commands;
    std::vector<Blit> blits;
    std::vector<std::pair<int, float>> floats; // (property id, value)

    std::span<const Draw> DrawsOf(const CameraRender& c) const { return {draws.data() + c.firstDraw, c.drawCount}; }
    std::span<const std::pair<int, float>> FloatsOf(const Blit& b) const { return {floats.data() + b.firstFloat, b.floatCount}; }
    // The renderers a camera drew this frame, in order (the last render of that camera).
    std::vector<int> DrawnBy(int cameraId) const;
    void Clear();
};

class RenderPipeline {
public:
    using CameraDrawer = std::function<void(Camera& camera, RenderTexture& target)>;
    using OverlayDrawer = std::function<void(RenderTexture& screen)>;

    static int AddCameraDrawer(int order, CameraDrawer drawer);
    static int AddOverlayDrawer(int order, OverlayDrawer drawer);
    static void RemoveDrawer(int token);

    // The current frame's record (empty when nothing rendered this frame yet).
    static const RenderRecord& frameRecord();

    // One camera's render now (Camera::Render).
    static void RenderCamera(Camera& camera);
    // The camera being rendered, or null.
    static Camera* currentCamera();

    // The pass the render stage runs. It is installed as a render-stage hook when the render module is
    // first used after an engine reset (a camera, a renderer, a drawer, a render); a service that draws
    // through the drawers without either calls EnsureInstalled when it starts its work.
    static void RunFramePass();
    static void EnsureInstalled();

    // Used by blits and command buffers to add to the record.
    static RenderRecord& mutableRecord();
    static void RecordBlit(const RenderTexture* source, const RenderTexture* destination, const Material* material, int pass);
};

} // namespace engine
