#pragma once
// Canvas drawing through the software rasteriser. Overlay canvases (and camera canvases without a camera)
// draw onto the screen after every camera, in screen pixels; camera canvases draw inside their camera's
// render, world-space canvases inside the render of every camera that sees their layer, both through the
// camera. Within that, canvases draw in the draw order (see draw_order.h). Each graphic's mesh is drawn with
// its material (an unknown shader draws as texture x vertex colour), its canvas renderer's colour and the
// alpha of the canvas groups above multiplied in, scissored to its rect mask's clip rectangle and to the
// rectangles of the stencil masks above it (a mask whose graphic is not shown is not drawn itself).
// Culled graphics are not drawn. When no camera drew the screen in a frame, the overlay starts on black.
#include "platform/engine/ui/draw_order.h"

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

namespace engine::ui {

class CanvasDrawing {
public:
    // Registers the drawing with the camera pass (once per process; the drawers stay across resets).
    static void EnsureInstalled();
    // Draws one batch into the target, in screen pixels (camera null) or through the camera.
    static void DrawBatch(const CanvasBatch& batch, RenderTexture& target, Camera* camera);
    // Graphics drawn in the current frame so far.
    static int drawnThisFrame();
};

} // namespace engine::ui
