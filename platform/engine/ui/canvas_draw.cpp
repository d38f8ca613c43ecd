/*
 * Turns canvas batches into rasteriser calls, onto the screen or inside a camera's render.
 * EnsureInstalled hooks two drawers into the render pipeline; both refresh the draw order first,
 * then hand the batches whose canvas fits to DrawBatch, where a null camera stands for screen
 * pixels. DrawBatch settles material, texture, tint and scissor per graphic, then moves its
 * vertices through scratch buffers kept in one process-wide state. The two canvas filters exclude
 * each other, so a canvas is not drawn both on the screen and through a camera.
 */
#include "platform/engine/ui/canvas_draw.h"

#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/raster.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_transform.h"

#include <limits>
#include <optional>

namespace engine::ui {

namespace {
// The two buffers are scratch space for one graphic at a time: DrawBatch overwrites them for the
// next, and keeping them here saves an allocation per graphic.
struct DrawState {
    std::vector<raster::Vertex> screen;
    std::vector<raster::ClipVertex> clip;
    int drawn = 0;
    int frame = -1;
    bool installed = false;
};
DrawState& ds()
{
    static DrawState s;
    return s;
}

const int kColorMaskId = Shader::PropertyToID("_ColorMask");

// A world point on the target: screen pixels for overlay drawing, through the camera otherwise.
Vector2 toScreen(const Vector3& world, const Camera* camera)
{
    if (!camera) return {world.x, world.y};
    return Vector2(camera->WorldToScreenPoint(world));
}

// Grows `box` by the screen rectangle of a rect transform's world corners (or a rect in its space).
void coverRect(std::optional<Rect>& box, const Transform* space, const Rect& r, const Camera* camera)
{
    // Taking four corners lets a rotated space work: the result is the upright box around them, so
    // a 100 x 100 square turned by 45 degrees covers about 141 x 141.
    const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = Mathf::NegativeInfinity, y1 = Mathf::NegativeInfinity;
    for (const Vector3& c : corners) {
        const Vector2 p = toScreen(space ? space->TransformPoint(c) : c, camera);
        x0 = Mathf::Min(x0, p.x);
        y0 = Mathf::Min(y0, p.y);
        x1 = Mathf::Max(x1, p.x);
        y1 = Mathf::Max(y1, p.y);
    }
    const Rect mine = Rect::MinMaxRect(x0, y0, x1, y1);
    // An empty box means no limit yet, so the first rectangle is taken whole and later ones are
    // intersected with it. 0..100 met by 50..150 leaves 50..100; rectangles that don't meet leave
    // a maximum below the minimum, which scissorOf turns into a size of 0.
    if (!box) {
        box = mine;
        return;
    }
    box = Rect::MinMaxRect(Mathf::Max(box->xMin(), mine.xMin()), Mathf::Max(box->yMin(), mine.yMin()), Mathf::Min(box->xMax(), mine.xMax()),
                           Mathf::Min(box->yMax(), mine.yMax()));
}

// The scissor of a graphic: its rect mask's clip rectangle and the stencil masks above it.
std::optional<RectInt> scissorOf(const Graphic* g, const CanvasRenderer* r, const Camera* camera)
{
    std::optional<Rect> box;
    if (r->hasRectClipping()) {
        const Canvas* c = g->canvas();
        const Transform* root = c ? c->rootCanvas()->transform() : nullptr;
        coverRect(box, root, r->clipRect(), camera);
    }
    // The walk starts at the parent, so a mask doesn't clip the graphic on its own object. It ends
    // at an enabled canvas that overrides sorting, before that object's own masks are looked at.
    for (const GameObject* go = g->gameObject()->parentObject(); go; go = go->parentObject()) {
        if (const Canvas* cv = go->GetComponent<Canvas>(); cv && cv->isActiveAndEnabled() && cv->overrideSorting()) break;
        for (const auto& comp : go->components()) {
            const auto* m = dynamic_cast<const Mask*>(comp.get());
            if (!m || !comp->control()->object || !m->MaskEnabled()) continue;
            if (const RectTransform* rt = m->rectTransform()) coverRect(box, rt, rt->rect(), camera);
        }
    }
    if (!box) return std::nullopt;
    // Edges are rounded to the nearest pixel before the size is taken, so 10.4..20.6 becomes
    // 10..21, a width of 11, and neighbouring rectangles keep a common edge.
    const int x0 = Mathf::FloorToInt(box->xMin() + 0.5f), y0 = Mathf::FloorToInt(box->yMin() + 0.5f);
    const int x1 = Mathf::FloorToInt(box->xMax() + 0.5f), y1 = Mathf::FloorToInt(box->yMax() + 0.5f);
    return RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool drawsOnScreen(const Canvas* c)
{
    const RenderMode mode = c->renderMode();
    return mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !c->worldCamera());
}

bool drawsThrough(const Canvas* c, const Camera& camera)
{
    const RenderMode mode = c->renderMode();
    if (mode == RenderMode::ScreenSpaceCamera) return c->worldCamera() == &camera;
    // The culling mask has one bit per layer: a canvas on layer 5 needs the bit of value 32.
    if (mode == RenderMode::WorldSpace) return (camera.cullingMask & (1 << c->gameObject()->layer())) != 0;
    return false;
}

void countFrame()
{
    // The reset comes with the first call in a new frame, from drawing or from reading, so a frame
    // without drawing reads 0 and not the last count.
    auto& s = ds();
    if (s.frame != Time::frameCount()) {
        s.frame = Time::frameCount();
        s.drawn = 0;
    }
}
} // namespace

int CanvasDrawing::drawnThisFrame()
{
    countFrame();
    return ds().drawn;
}

void CanvasDrawing::DrawBatch(const CanvasBatch& batch, RenderTexture& target, Camera* camera)
{
    auto& s = ds();
    countFrame();
    raster::Target t = raster::Target::Of(target);
    Matrix4x4 viewProjection;
    Rect viewport;
    if (camera) {
        viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        viewport = camera->pixelRect();
    }
    for (const auto& ref : batch.graphics) {
        Graphic* g = ref.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        CanvasRenderer* r = g->canvasRenderer();
        if (r->cull || r->vertices().empty() || r->indices().empty()) continue;
        Material* material = r->GetMaterial(0) ? r->GetMaterial(0) : g->materialForRendering();
        if (material && material->HasProperty(kColorMaskId) && material->GetInt(kColorMaskId) == 0) continue; // writes no colour
        raster::DrawState st = raster::DrawState::FromMaterial(material);
        Texture* tex = r->GetTexture() ? r->GetTexture() : (material ? material->mainTexture() : nullptr);
        st.UseTexture(tex);
        const Color rc = r->GetColor();
        // Group alphas multiply: 0.5 on the renderer below groups of 0.5 and 0.8 gives 0.2.
        const float alpha = rc.a * CanvasGroup::EffectiveAlpha(g->gameObject());
        st.tint = st.tint * Color{rc.r, rc.g, rc.b, alpha};
        if (st.tint.a <= 0) continue;
        // Left until the cheaper tests have passed, as it walks up the ancestors. No scissor means
        // unclipped; one of zero size hides the graphic.
        st.scissor = scissorOf(g, r, camera);
        if (st.scissor && (st.scissor->width <= 0 || st.scissor->height <= 0)) continue;
        const Matrix4x4 toWorld = g->Component::transform()->localToWorldMatrix();
        const auto& vs = r->vertices();
        if (!camera) {
            s.screen.resize(vs.size());
            for (size_t i = 0; i < vs.size(); ++i) {
                const Vector3 w = toWorld.MultiplyPoint3x4(vs[i].position);
                s.screen[i] = {{w.x, w.y, 0}, vs[i].color.ToColor(), {vs[i].uv0.x, vs[i].uv0.y}};
            }
            raster::DrawTriangles(t, st, s.screen, r->indices());
        } else {
            s.clip.resize(vs.size());
            // Positions stay in clip space, not yet divided by w; the viewport goes along for the
            // mapping to pixels.
            const Matrix4x4 m = viewProjection * toWorld;
            for (size_t i = 0; i < vs.size(); ++i) {
                const Vector3& p = vs[i].position;
                s.clip[i] = {m * Vector4{p.x, p.y, p.z, 1}, vs[i].color.ToColor(), {vs[i].uv0.x, vs[i].uv0.y}};
            }
            raster::DrawTrianglesClip(t, st, s.clip, r->indices(), viewport);
        }
        ++s.drawn;
    }
}

void CanvasDrawing::EnsureInstalled()
{
    auto& s = ds();
    // The drawers are added once, as a second pair would draw the canvases twice; later calls
    // still reach the pipeline's own installation.
    if (s.installed) {
        RenderPipeline::EnsureInstalled();
        return;
    }
    s.installed = true;
    RenderPipeline::AddCameraDrawer(0, [](Camera& camera, RenderTexture& target) {
        DrawOrder::Update();
        for (const CanvasBatch& b : DrawOrder::batches())
            if (b.canvas && drawsThrough(b.canvas.get(), camera)) DrawBatch(b, target, &camera);
    });
    RenderPipeline::AddOverlayDrawer(0, [](RenderTexture& screen) {
        DrawOrder::Update();
        bool any = false;
        // Without an overlay canvas the drawer leaves before the clear below, so it doesn't touch
        // the screen.
        for (const CanvasBatch& b : DrawOrder::batches())
            if (b.canvas && drawsOnScreen(b.canvas.get())) any = true;
        if (!any) return;
        // Nothing else drew the screen this frame: start from black, not from the last frame.
        bool cameraDrewScreen = false;
        // A record from an earlier frame says nothing about this one, and on-demand renders don't
        // count as having drawn the screen.
        const RenderRecord& record = RenderPipeline::frameRecord();
        if (record.frame == Time::frameCount())
            for (const auto& c : record.cameras)
                if (c.targetId == 0 && !c.onDemand) cameraDrewScreen = true;
        if (!cameraDrewScreen) {
            raster::Target t = raster::Target::Of(screen);
            raster::Clear(t, true, Color32{0, 0, 0, 255});
        }
        for (const CanvasBatch& b : DrawOrder::batches())
            if (b.canvas && drawsOnScreen(b.canvas.get())) DrawBatch(b, screen, nullptr);
    });
    RenderPipeline::EnsureInstalled();
}

} // namespace engine::ui
