/*
 * Renders the active cameras of a frame, or one camera on demand, and records what was drawn. Each
 * camera clears its target, picks and sorts the visible renderers, then walks a fixed order of
 * events and drawing steps, in which image effects carry the picture from a temporary texture to
 * the real target. After the cameras of a frame, overlay drawers run on the screen buffer and
 * visibility changes are announced. The working lists sit in one shared PassState and are used
 * without a lock.
 */
#include "platform/engine/render/camera_pass.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/core.h"
#include "platform/engine/render/draw_geometry.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/raster.h"
#include "platform/engine/render/render_state.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace engine {

namespace {

// addDrawer's callers fill in one of the two callbacks, and that one decides whether the drawer
// runs for each camera or once per frame pass over the screen.
struct Drawer {
    int token;
    int order;
    RenderPipeline::CameraDrawer camera;
    RenderPipeline::OverlayDrawer overlay;
    bool removed = false;
};

// Drawers survive engine resets; they are removed by their owners. Shared, so that a drawer running
// now lives on when it removes itself.
std::vector<std::shared_ptr<Drawer>>& drawers()
{
    static std::vector<std::shared_ptr<Drawer>> d;
    return d;
}
int g_nextDrawerToken = 1;

struct SortItem {
    Renderer* renderer;
    int queue;
    int layerValue;
    int order;
    float depth; // along the view
    size_t index;
    Bounds bounds; // world bounds at selection
};

// Storage reused from frame to frame.
struct PassState {
    RenderRecord record;
    uint64_t generation = ~uint64_t{0};
    std::vector<Camera*> cameras;
    std::vector<Ref<Camera>> cameraRefs; // so that a camera destroyed by an earlier one's effects is seen
    // Used as a stack, as are effects and drawersNow: a render appends its own range, works on it
    // by index and cuts the list back, so a nested render leaves the outer range as it was.
    // Iterators would not survive the growth.
    std::vector<SortItem> items;
    std::vector<Ref<Component>> effects;
    std::vector<Ref<Renderer>> changed;
    std::vector<Camera*> stack;
    std::vector<std::shared_ptr<Drawer>> drawersNow; // the drawers of the step running now
};

PassState& pass()
{
    static PassState p;
    return p;
}

int idOf(const Object* o) { return o ? o->GetInstanceID() : 0; }

// The record is emptied lazily, by the first use in a new frame or a new render state generation.
// On-demand renders in the same frame therefore add to the record that the frame pass fills.
RenderRecord& currentRecord()
{
    PassState& p = pass();
    const uint64_t generation = detail::renderState().generation;
    if (p.record.frame != Time::frameCount() || p.generation != generation) {
        p.record.Clear();
        p.record.frame = Time::frameCount();
        p.generation = generation;
    }
    return p.record;
}

bool inLayerMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u); }

// The order the events of a rendering path run in; the markers stand for the drawing steps.
enum Step : int { kOpaque = -1, kTransparent = -2, kDrawers = -3, kEffects = -4 };

// Markers and events share one int list, so a marker must never equal a CameraEvent value. The
// arrays are static because the returned span only points at them. Any path other than the two
// deferred ones gets the forward order.
std::span<const int> eventOrder(const Camera& camera)
{
    static const int forward[] = {
        static_cast<int>(CameraEvent::BeforeForwardOpaque),      kOpaque,
        static_cast<int>(CameraEvent::AfterForwardOpaque),       static_cast<int>(CameraEvent::BeforeImageEffectsOpaque),
        static_cast<int>(CameraEvent::AfterImageEffectsOpaque),  static_cast<int>(CameraEvent::BeforeSkybox),
        static_cast<int>(CameraEvent::AfterSkybox),              static_cast<int>(CameraEvent::BeforeForwardAlpha),
        kTransparent,                                            static_cast<int>(CameraEvent::AfterForwardAlpha),
        static_cast<int>(CameraEvent::BeforeHaloAndLensFlares),  static_cast<int>(CameraEvent::AfterHaloAndLensFlares),
        kDrawers,                                                static_cast<int>(CameraEvent::BeforeImageEffects),
        kEffects,                                                static_cast<int>(CameraEvent::AfterImageEffects),
        static_cast<int>(CameraEvent::AfterEverything),
    };
    static const int deferred[] = {
        static_cast<int>(CameraEvent::BeforeGBuffer),            kOpaque,
        static_cast<int>(CameraEvent::AfterGBuffer),             static_cast<int>(CameraEvent::BeforeReflections),
        static_cast<int>(CameraEvent::AfterReflections),         static_cast<int>(CameraEvent::BeforeLighting),
        static_cast<int>(CameraEvent::AfterLighting),            static_cast<int>(CameraEvent::BeforeFinalPass),
        static_cast<int>(CameraEvent::AfterFinalPass),           static_cast<int>(CameraEvent::BeforeImageEffectsOpaque),
        static_cast<int>(CameraEvent::AfterImageEffectsOpaque),  static_cast<int>(CameraEvent::BeforeSkybox),
        static_cast<int>(CameraEvent::AfterSkybox),              static_cast<int>(CameraEvent::BeforeForwardAlpha),
        kTransparent,                                            static_cast<int>(CameraEvent::AfterForwardAlpha),
        static_cast<int>(CameraEvent::BeforeHaloAndLensFlares),  static_cast<int>(CameraEvent::AfterHaloAndLensFlares),
        kDrawers,                                                static_cast<int>(CameraEvent::BeforeImageEffects),
        kEffects,                                                static_cast<int>(CameraEvent::AfterImageEffects),
        static_cast<int>(CameraEvent::AfterEverything),
    };
    const bool isDeferred = camera.renderingPath == RenderingPath::DeferredShading ||
                            camera.renderingPath == RenderingPath::DeferredLighting;
    if (isDeferred) return deferred;
    return forward;
}

// Without a material the queue is 2000, which is within the 2500 limit and so puts the renderer in
// the opaque step.
int queueOf(const Renderer& r)
{
    const Material* m = r.sharedMaterial();
    return m ? m->renderQueue() : 2000;
}

// The replacement shader draws a renderer when it has no tag, or when the renderer's shader has the same
// value of the tag.
bool replacementDraws(const Camera& camera, const Material* material)
{
    const Shader* replacement = camera.replacementShader();
    if (!replacement || camera.replacementTag().empty()) return true;
    const Shader* own = material ? material->shader() : nullptr;
    if (!own) return false;
    // An empty value never matches, even when the replacement lacks the tag as well. "Opaque" on
    // both sides draws; "Opaque" against "Transparent" does not.
    const std::string value = own->FindTag(camera.replacementTag());
    return !value.empty() && value == replacement->FindTag(camera.replacementTag());
}

// What the steps of one camera render hand to each other. The selected renderers and the record
// entry are held as indices, since a nested render can reallocate both vectors.
struct CameraFrame {
    Camera& camera;
    RenderTexture* target;     // what the camera draws into now (a temporary one when effects follow)
    RenderTexture* finalTarget; // its own target, null for the screen
    Rect viewport;
    Matrix4x4 viewProjection;
    size_t firstItem, itemCount;
    size_t recordIndex;
};

// Called twice per camera over the same sorted range: queues up to 2500 are drawn in the opaque
// step, 2501 and above in the transparent one.
void drawSelected(CameraFrame& f, bool transparent)
{
    PassState& p = pass();
    RenderRecord& rec = currentRecord();
    const Shader* replacement = f.camera.replacementShader();
    for (size_t i = f.firstItem; i < f.firstItem + f.itemCount; ++i) {
        Renderer* r = p.items[i].renderer;
        if ((p.items[i].queue > 2500) != transparent) continue;
        // Particles are only entered in the record, with their count and zero pixels; this step
        // draws no geometry for them.
        if (r->drawsParticles()) {
            rec.draws.push_back({idOf(&f.camera), idOf(r), 0, idOf(r->sharedMaterial()), 0, r->particleCount(), p.items[i].bounds});
            continue;
        }
        // A renderer that reports no materials still gets one pass, for slot 0.
        const int slots = std::max(1, r->sharedMaterialCount());
        for (int slot = 0; slot < slots; ++slot) {
            const Material* m = r->SharedMaterialAt(slot);
            if (replacement && !replacementDraws(f.camera, m)) continue;
            const int pixels = detail::DrawRendererGeometry(*r, m, r->propertyBlock(), replacement, slot, f.camera, f.viewProjection,
                                                    raster::Target::Of(*f.target), f.viewport);
            if (pixels < 0) continue; // nothing to draw for that slot
            rec.draws.push_back({idOf(&f.camera), idOf(r), slot, idOf(m), pixels, 0, p.items[i].bounds});
        }
    }
}

// Buffers are given f.target, so with image effects the events up to BeforeImageEffects work on
// the temporary texture and the later ones on the real target.
void runEvent(CameraFrame& f, int event)
{
    for (const Ref<CommandBuffer>& b : f.camera.commandBuffersAt(static_cast<CameraEvent>(event)))
        if (CommandBuffer* buffer = b.get()) detail::ExecuteCommands(*buffer, &f.camera, event, f.target);
}

// Passes the image along a chain. With two effects, the camera's temporary A goes through the
// first into a new temporary B and A is released; the second then takes B to the final target and
// B is released. The effects are collected again here because callbacks run since renderCamera
// looked may have changed them.
void runImageEffects(CameraFrame& f)
{
    PassState& p = pass();
    const size_t first = p.effects.size();
    if (GameObject* go = f.camera.gameObject())
        for (const auto& c : go->components()) {
            if (!c->control()->object) continue;
            if (!dynamic_cast<ImageEffect*>(c.get())) continue;
            // An effect that is not a Behaviour has no enabled state to ask for and counts as
            // active.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            p.effects.emplace_back(c.get());
        }
    const size_t count = p.effects.size() - first;
    currentRecord().cameras[f.recordIndex].imageEffects = static_cast<int>(count);
    RenderTexture* own = f.finalTarget ? f.finalTarget : &RenderTexture::screenBuffer();
    if (count == 0) {
        // The effects went away during the render: the image goes to the target as it is.
        if (f.target != own) {
            Graphics::Blit(f.target, f.finalTarget);
            RenderTexture::ReleaseTemporary(f.target);
            f.target = own;
        }
        return;
    }
    RenderTexture* source = f.target;
    for (size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        RenderTexture* destination = last ? f.finalTarget : RenderTexture::GetTemporary(source->width(), source->height(), 0);
        RenderTexture::setActive(destination);
        // An effect destroyed by an earlier one passes the image on unchanged.
        if (auto* effect = dynamic_cast<ImageEffect*>(p.effects[first + i].get()))
            EngineCore::Safe([&] { effect->OnRenderImage(source, destination); });
        else
            Graphics::Blit(source, destination);
        RenderTexture::ReleaseTemporary(source);
        source = destination;
    }
    p.effects.resize(first);
    f.target = own;
}

void selectRenderers(CameraFrame& f)
{
    PassState& p = pass();
    f.firstItem = p.items.size();
    const auto planes = GeometryUtility::CalculateFrustumPlanes(f.viewProjection);
    const Matrix4x4 view = f.camera.worldToCameraMatrix();
    const int mask = f.camera.cullingMask;
    for (Renderer* r : Renderer::All()) {
        const GameObject* go = r->gameObject();
        if (!go || !r->control()->object || !go->activeInHierarchy() || !r->enabled()) continue;
        if (!inLayerMask(mask, go->layer())) continue;
        const Bounds b = r->bounds();
        if (!GeometryUtility::TestPlanesAABB(planes, b)) continue;
        // Marked by any camera, on-demand renders included; settleVisibility reads and clears it.
        r->seenSinceSettle = true;
        int layerValue = SortingLayer::GetLayerValueFromID(r->sortingLayerID);
        int order = r->sortingOrder;
        if (const SortingGroup* g = SortingGroup::GoverningGroup(*r)) {
            layerValue = SortingLayer::GetLayerValueFromID(g->sortingLayerID);
            order = g->sortingOrder;
        }
        const float depth = -view.MultiplyPoint3x4(b.center).z; // camera space looks along -z
        p.items.push_back({r, queueOf(*r), layerValue, order, depth, p.items.size(), b});
    }
    f.itemCount = p.items.size() - f.firstItem;
    // Queue comes first. In an opaque queue, depths 9 and 4 are drawn as 4 then 9, so that near
    // surfaces can hide later ones, and sorting layer and order have no say. In a transparent
    // queue those two go first, and then 9 is drawn before 4 for blending.
    std::sort(p.items.begin() + static_cast<long>(f.firstItem), p.items.end(), [](const SortItem& a, const SortItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        const bool transparent = a.queue > 2500;
        if (transparent) {
            if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth; // far first
        } else if (a.depth != b.depth) {
            return a.depth < b.depth; // near first
        }
        // std::sort is not stable, so this keeps equal items in the order of Renderer::All().
        return a.index < b.index;
    });
}

void clearByFlags(CameraFrame& f)
{
    raster::Target t = raster::Target::Of(*f.target);
    const RectInt box{Mathf::FloorToInt(f.viewport.x), Mathf::FloorToInt(f.viewport.y), Mathf::CeilToInt(f.viewport.width),
                      Mathf::CeilToInt(f.viewport.height)};
    switch (f.camera.clearFlags) {
    // Skybox fills with the background colour just like SolidColor; both also reset depth to 1.
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        raster::Clear(t, true, Color32::FromColor(f.camera.backgroundColor), true, 1.0f, box);
        break;
    case CameraClearFlags::Depth:
        // Keeps the colour already in the target, so this camera is laid over what was drawn
        // earlier.
        raster::Clear(t, false, {}, true, 1.0f, box);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
}

// Runs the drawers of one kind as they stood at the start, so that a drawer may add or remove drawers (a
// removed one is skipped, an added one waits for the next step).
template <class F>
void runDrawersOfKind(bool camera, F&& call)
{
    PassState& p = pass();
    // A drawer may render a camera, which puts another snapshot after this one; each run cuts back
    // only to its own start.
    const size_t first = p.drawersNow.size();
    for (const auto& d : drawers())
        if (camera ? static_cast<bool>(d->camera) : static_cast<bool>(d->overlay)) p.drawersNow.push_back(d);
    for (size_t i = first; i < p.drawersNow.size(); ++i) {
        Drawer& d = *p.drawersNow[i];
        if (!d.removed) EngineCore::Safe([&] { call(d); });
    }
    p.drawersNow.resize(first);
}

void runDrawers(CameraFrame& f)
{
    runDrawersOfKind(true, [&](Drawer& d) { d.camera(f.camera, *f.target); });
}

// Runs one camera from clear to last event. The record entry must exist before draws are counted
// against it, and selection must come before the drawing steps, which only read the selected
// range. At the end the active render texture and the shared lists are put back, so that an outer
// render can go on.
void renderCamera(Camera& camera, bool onDemand)
{
    if (!camera.gameObject()) return;
    PassState& p = pass();
    for (Camera* c : p.stack)
        if (c == &camera) return; // a camera rendering itself from its own effects: refused
    p.stack.push_back(&camera);
    RenderTexture* previousActive = RenderTexture::active();

    RenderTexture* finalTarget = camera.targetTexture();
    RenderTexture& own = finalTarget ? *finalTarget : RenderTexture::screenBuffer();
    bool hasEffects = false;
    // Uses the same test as runImageEffects, as the answer decides whether the camera draws into a
    // temporary texture.
    for (const auto& c : camera.gameObject()->components()) {
        if (!c->control()->object || !dynamic_cast<ImageEffect*>(c.get())) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        hasEffects |= !b || b->isActiveAndEnabled();
    }
    // The temporary has the size of the real target and asks for 24 depth bits, as the scene is
    // drawn into it; the ones between effects ask for 0.
    CameraFrame f{camera, hasEffects ? RenderTexture::GetTemporary(own.width(), own.height(), 24) : &own, finalTarget,
                  camera.pixelRect(), camera.projectionMatrix() * camera.worldToCameraMatrix(), 0, 0, 0};
    RenderRecord& rec = currentRecord();
    f.recordIndex = rec.cameras.size();
    rec.cameras.push_back({idOf(&camera), idOf(finalTarget), idOf(camera.replacementShader()), onDemand, 0, rec.draws.size(), 0});
    RenderTexture::setActive(finalTarget);

    clearByFlags(f);
    selectRenderers(f);
    const bool depth = camera.depthTextureMode & static_cast<int>(DepthTextureMode::Depth);
    const bool depthNormals = camera.depthTextureMode & static_cast<int>(DepthTextureMode::DepthNormals);
    // These events come ahead of either path's order and run only when the mode bit is set.
    if (depth) {
        runEvent(f, static_cast<int>(CameraEvent::BeforeDepthTexture));
        runEvent(f, static_cast<int>(CameraEvent::AfterDepthTexture));
    }
    if (depthNormals) {
        runEvent(f, static_cast<int>(CameraEvent::BeforeDepthNormalsTexture));
        runEvent(f, static_cast<int>(CameraEvent::AfterDepthNormalsTexture));
    }
    for (int step : eventOrder(camera)) {
        switch (step) {
        case kOpaque: drawSelected(f, false); break;
        case kTransparent:
            drawSelected(f, true);
            // Everything recorded since this camera began: with firstDraw at 12 and 20 draws now,
            // the count is 8. It is taken here because later drawers and effects may add the draws
            // of nested cameras.
            currentRecord().cameras[f.recordIndex].drawCount = currentRecord().draws.size() - currentRecord().cameras[f.recordIndex].firstDraw;
            break;
        case kDrawers: runDrawers(f); break;
        case kEffects: runImageEffects(f); break;
        default: runEvent(f, step); break;
        }
    }
    p.items.resize(f.firstItem);
    RenderTexture::setActive(previousActive);
    p.stack.pop_back();
}

// Works in two passes: the first compares the marks with each renderer's visible state and clears
// them, the second notifies. Listeners may create or destroy renderers, so they are not called
// while Renderer::All() is being walked, and the Refs show which renderers are gone.
void settleVisibility()
{
    PassState& p = pass();
    p.changed.clear();
    for (Renderer* r : Renderer::All()) {
        const bool now = r->seenSinceSettle;
        r->seenSinceSettle = false;
        if (now != r->isVisible()) {
            r->setVisible(now);
            p.changed.emplace_back(r);
        }
    }
    for (const Ref<Renderer>& ref : p.changed) {
        Renderer* r = ref.get();
        if (!r || !r->gameObject()) continue;
        const bool visible = r->isVisible();
        for (const Ref<Component>& c : detail::componentRefs(r->gameObject())) {
            auto* listener = dynamic_cast<VisibilityListener*>(c.get());
            if (!listener) continue;
            EngineCore::Safe([&] {
                if (visible) listener->OnBecameVisible();
                else listener->OnBecameInvisible();
            });
        }
    }
}

// Registered once, but the callback adds the frame hook again at each render state start.
void install()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    detail::AddRenderStateStart([](detail::RenderState&) {
        Engine::AddFrameStageHook(FrameStage::Render, [] { RenderPipeline::RunFramePass(); });
    });
}

} // namespace

// ---------------- record ----------------

std::vector<int> RenderRecord::DrawnBy(int cameraId) const
{
    std::vector<int> out;
    // Searches from the back, so the camera's latest render in the record counts. Only
    // neighbouring repeats are dropped: draws of renderers 5, 5, 7 give 5, 7, as the slots of one
    // renderer are recorded in a row.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if (it->cameraId == cameraId) {
            for (const Draw& d : DrawsOf(*it))
                if (out.empty() || out.back() != d.rendererId) out.push_back(d.rendererId);
            break;
        }
    return out;
}

void RenderRecord::Clear()
{
    cameras.clear();
    draws.clear();
    commands.clear();
    blits.clear();
    floats.clear();
}

// ---------------- pipeline ----------------

void RenderPipeline::EnsureInstalled()
{
    // Must come before renderState(), so that a start triggered by that call already finds the
    // callback.
    install();
    detail::renderState();
}

namespace {
int addDrawer(int order, RenderPipeline::CameraDrawer camera, RenderPipeline::OverlayDrawer overlay)
{
    RenderPipeline::EnsureInstalled();
    const int token = g_nextDrawerToken++;
    auto& all = drawers();
    // After every drawer of the same or a lower order.
    auto at = std::upper_bound(all.begin(), all.end(), order, [](int o, const std::shared_ptr<Drawer>& d) { return o < d->order; });
    // With orders 0, 10, 10 in the list, a new drawer of order 10 goes last and one of order 5
    // goes second.
    all.insert(at, std::make_shared<Drawer>(Drawer{token, order, std::move(camera), std::move(overlay)}));
    return token;
}
} // namespace

int RenderPipeline::AddCameraDrawer(int order, CameraDrawer drawer) { return addDrawer(order, std::move(drawer), {}); }
int RenderPipeline::AddOverlayDrawer(int order, OverlayDrawer drawer) { return addDrawer(order, {}, std::move(drawer)); }

// An unknown token does nothing. The flag is needed besides the erase, as a running step may still
// hold the drawer in its snapshot.
void RenderPipeline::RemoveDrawer(int token)
{
    std::erase_if(drawers(), [token](const std::shared_ptr<Drawer>& d) {
        if (d->token != token) return false;
        d->removed = true;
        return true;
    });
}

// Both give the one reused record, so copy whatever must outlast the frame.
const RenderRecord& RenderPipeline::frameRecord() { return currentRecord(); }
RenderRecord& RenderPipeline::mutableRecord() { return currentRecord(); }

// The innermost camera when renders are nested; null when none is being rendered, as during the
// frame's overlay drawers.
Camera* RenderPipeline::currentCamera()
{
    PassState& p = pass();
    return p.stack.empty() ? nullptr : p.stack.back();
}

// Renders at once, without the pre-camera steps, overlay drawers or visibility notices of the
// frame pass.
void RenderPipeline::RenderCamera(Camera& camera)
{
    EnsureInstalled();
    renderCamera(camera, true);
}

void RenderPipeline::RunFramePass()
{
    PassState& p = pass();
    detail::RunPreCameraSteps();
    Camera::GetAllCameras(p.cameras);
    p.cameraRefs.clear();
    for (Camera* c : p.cameras) p.cameraRefs.emplace_back(c);
    for (size_t i = 0; i < p.cameraRefs.size(); ++i) {
        Camera* c = p.cameraRefs[i].get();
        // A camera destroyed or switched off by an earlier camera's effects is skipped.
        if (!c || !c->isActiveAndEnabled()) continue;
        renderCamera(*c, false);
    }
    // Overlays come after the last camera, so that no camera of this pass clears them away.
    runDrawersOfKind(false, [](Drawer& d) { d.overlay(RenderTexture::screenBuffer()); });
    // Comes last, since each camera must first have had its chance to mark what it sees.
    settleVisibility();
}

} // namespace engine
