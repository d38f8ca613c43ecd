#pragma once
// Internal: drawing one renderer slot through the rasteriser, running command buffers, and the steps the
// frame's pass runs before the cameras. Only the render module's sources include this header.
#include "platform/engine/math/math.h"
#include "platform/engine/render/raster.h"

#include <functional>

namespace engine {

class Camera;
class CommandBuffer;
class Material;
class MaterialPropertyBlock;
class Renderer;
class RenderTexture;
class Shader;

namespace detail {

// Draws the renderer's geometry for material slot `slot` (the submesh of that slot; slots beyond the
// submeshes draw the last one again) into `target`. Returns the pixels written, or -1 when the slot has
// nothing to draw.
int DrawRendererGeometry(const Renderer& renderer, const Material* material, const MaterialPropertyBlock* block,
                         const Shader* replacement, int slot, const Camera& camera, const Matrix4x4& viewProjection,
                         raster::Target target, const Rect& viewport);

// Runs a buffer's commands: `camera` draws (null: the main camera, else no view), `event` is recorded
// (-1: run at once), `cameraTarget` is what CameraTarget means (null: the active target).
void ExecuteCommands(CommandBuffer& buffer, Camera* camera, int event, RenderTexture* cameraTarget);

// Work run at the start of every frame's pass, before the cameras (particle systems step). Registered
// once; survives engine resets.
void AddPreCameraStep(std::function<void()> step);
void RunPreCameraSteps();

} // namespace detail
} // namespace engine
