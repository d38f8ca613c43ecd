/*
 * Turns one renderer slot into clip-space triangles for the rasteriser, and replays command
 * buffers through that same path. All draws share one static scratch, so they must come one after
 * another on one thread. During a replay the current colour and depth targets are local state:
 * SetRenderTarget changes them, and later clears and draws use them. Each command is also noted in
 * the frame's record.
 */
#include "platform/engine/render/draw_geometry.h"

#include "platform/engine/camera.h"
#include "platform/engine/core.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/command_buffer.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/texture.h"

namespace engine::detail {

namespace {

// Kept between draws so that the vectors reuse their capacity; the contents hold only until the
// next DrawRendererGeometry.
struct Scratch {
    RenderGeometry geometry;
    std::vector<raster::ClipVertex> clip;
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

std::vector<std::function<void()>>& preCameraSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

} // namespace

void AddPreCameraStep(std::function<void()> step) { preCameraSteps().push_back(std::move(step)); }

void RunPreCameraSteps()
{
    // Runs in the order added. A step must not add another one, because growing the vector would
    // invalidate this loop's iterators.
    for (auto& step : preCameraSteps()) EngineCore::Safe(step);
}

int DrawRendererGeometry(const Renderer& renderer, const Material* material, const MaterialPropertyBlock* block,
                         const Shader* replacement, int slot, const Camera& camera, const Matrix4x4& viewProjection,
                         raster::Target target, const Rect& viewport)
{
    Scratch& s = scratch();
    RenderGeometry& g = s.geometry;
    if (!renderer.Geometry(camera, g)) return -1;
    // A mesh takes precedence over the loose arrays in the geometry, which count as a single
    // submesh. The references below point into the mesh or the scratch, so neither may change
    // before the draw is done.
    const Mesh* mesh = g.mesh;
    const std::vector<Vector3>& positions = mesh ? mesh->vertices() : g.positions;
    const std::vector<Color>& colors = mesh ? mesh->colors() : g.colors;
    const std::vector<Vector2>& uvs = mesh ? mesh->uv() : g.uvs;
    const int submeshes = mesh ? mesh->subMeshCount() : 1;
    const std::vector<int>& indices = mesh ? mesh->GetTriangles(std::min(slot, submeshes - 1)) : g.indices;
    if (positions.empty() || indices.empty()) return -1;

    // World-space geometry is already placed, so the renderer's own matrix would move it a second
    // time.
    const Matrix4x4 mvp = g.worldSpace ? viewProjection : viewProjection * renderer.localToWorldMatrix();
    s.clip.resize(positions.size());
    // Colours and uvs count only when there is exactly one per vertex. With 4 positions and 3
    // colours, all four vertices are drawn white; unmatched uvs become (0, 0).
    const bool hasColors = colors.size() == positions.size(), hasUvs = uvs.size() == positions.size();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3& p = positions[i];
        s.clip[i] = {mvp * Vector4{p.x, p.y, p.z, 1.0f}, hasColors ? colors[i] : Color::white(), hasUvs ? uvs[i] : Vector2{}};
    }

    raster::DrawState st;
    if (material) {
        st = raster::DrawState::FromMaterial(material, block, replacement);
    } else {
        // No material: drawn in the engine's error colour.
        st.defaultTexel = Color::magenta();
        st.blend = ShaderBlend::Opaque;
        st.depthTest = st.depthWrite = true;
    }
    // Comes after the material's state so that the geometry's own texture wins; scale 1 and offset
    // 0 make its uvs apply unchanged.
    if (g.texture) {
        st.UseTexture(g.texture);
        st.textureST = {1, 1, 0, 0};
    }
    st.scissor = RectInt{Mathf::FloorToInt(viewport.x), Mathf::FloorToInt(viewport.y), Mathf::CeilToInt(viewport.width),
                         Mathf::CeilToInt(viewport.height)};
    return raster::DrawTrianglesClip(target, st, s.clip, indices, viewport);
}

namespace {

RenderTexture* activeOrScreen()
{
    RenderTexture* a = RenderTexture::active();
    return a ? a : &RenderTexture::screenBuffer();
}

// Gives null for None when no texture is set or it no longer exists, and callers skip their work
// then. CameraTarget without a camera target falls back to the active texture, then to the screen.
RenderTexture* resolve(const RenderTargetIdentifier& id, RenderTexture* cameraTarget)
{
    switch (id.builtin) {
    case BuiltinRenderTextureType::CurrentActive: return activeOrScreen();
    case BuiltinRenderTextureType::CameraTarget: return cameraTarget ? cameraTarget : activeOrScreen();
    case BuiltinRenderTextureType::None: return id.texture.get();
    }
    return nullptr;
}

raster::Target targetOf(RenderTexture& color, RenderTexture* depth)
{
    raster::Target t = raster::Target::Of(color);
    // The depth data is passed as a bare pointer without a size, so another texture's depth is
    // taken only when its dimensions equal the colour's. A 256x256 colour with a 128x128 depth
    // keeps the depth that Target::Of chose.
    if (depth && depth != &color && depth->width() == color.width() && depth->height() == color.height())
        t.depth = depth->depthBuffer().data();
    return t;
}

} // namespace

void ExecuteCommands(CommandBuffer& buffer, Camera* camera, int event, RenderTexture* cameraTarget)
{
    RenderRecord& rec = RenderPipeline::mutableRecord();
    RenderTexture* color = cameraTarget ? cameraTarget : activeOrScreen();
    RenderTexture* depth = color;
    // The main camera only lends its matrices here; the record still gets camera id 0.
    Camera* view = camera ? camera : Camera::main();
    const Matrix4x4 viewProjection = view ? view->projectionMatrix() * view->worldToCameraMatrix() : Matrix4x4::identity();
    const int cameraId = camera ? camera->GetInstanceID() : 0;
    // Tested before each access to the buffer, so the loop ends if a command leads to the buffer's
    // destruction.
    const Ref<CommandBuffer> alive(&buffer);
    // By index: a command may not add commands, but a drawn component may clear the buffer.
    for (size_t i = 0; alive && i < buffer.commands().size(); ++i) {
        // Copied, because clearing the buffer during a draw would leave a reference dangling.
        const RenderCommand cmd = buffer.commands()[i];
        // Noted before it is tried, so commands skipped below for lack of a target, renderer or
        // view appear in the record too.
        rec.commands.push_back({cameraId, buffer.GetInstanceID(), event, cmd.kind,
                                cmd.renderer ? cmd.renderer->GetInstanceID() : 0,
                                cmd.material ? cmd.material->GetInstanceID() : 0});
        switch (cmd.kind) {
        case CommandKind::ClearRenderTarget: {
            if (!color) break;
            raster::Target t = targetOf(*color, depth);
            raster::Clear(t, cmd.clearColor, Color32::FromColor(cmd.backgroundColor), cmd.clearDepth, cmd.depth);
            break;
        }
        case CommandKind::SetRenderTarget:
            // Only these locals change, not RenderTexture::active, so CurrentActive keeps its
            // meaning. If the colour resolves to null, clears and draws are skipped until another
            // target is set.
            color = resolve(cmd.first, cameraTarget);
            depth = resolve(cmd.second, cameraTarget);
            break;
        case CommandKind::DrawRenderer: {
            const Renderer* r = cmd.renderer.get();
            const Material* m = cmd.material.get();
            if (!r || !m || !color || !view) break;
            // The viewport is the whole current target, not the camera's pixel rect.
            DrawRendererGeometry(*r, m, r->propertyBlock(), nullptr, cmd.submeshIndex, *view, viewProjection,
                                 targetOf(*color, depth), Rect{0, 0, static_cast<float>(color->width()), static_cast<float>(color->height())});
            break;
        }
        case CommandKind::Blit: {
            // A blit names both of its ends and leaves the current colour and depth targets as
            // they were.
            RenderTexture* src = resolve(cmd.first, cameraTarget);
            RenderTexture* dst = resolve(cmd.second, cameraTarget);
            if (!src || !dst) break;
            if (Material* m = cmd.material.get()) Graphics::Blit(src, dst, m, cmd.pass);
            else Graphics::Blit(src, dst);
            break;
        }
        }
    }
}

} // namespace engine::detail
