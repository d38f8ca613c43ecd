/*
 * Takes a UI graphic from a change to what its CanvasRenderer draws. Setters and hierarchy events
 * raise dirty flags and queue the graphic with CanvasUpdateRegistry; Rebuild, at the PreRender
 * step, turns the flags into a mesh, a material and a texture. Graphics are also listed by canvas,
 * all of them and the raycast targets apart, and the lists follow as graphics are enabled, moved
 * or destroyed. Colour fades run from a frame hook and change the renderer's colour, not the
 * graphic's own. Fades and lists are process-wide.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/core.h"
#include "platform/engine/render/material.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"

#include <unordered_map>

namespace engine::ui {

// ---------------- colour fades ----------------

namespace {
struct Fade {
    Ref<Graphic> graphic;
    Color start, target;
    float duration = 0, elapsed = 0;
    bool ignoreTimeScale = false, useRGB = true, useAlpha = true;
};

struct Fades {
    std::vector<Fade> running;
    // The engine's reset count when the hook was added. All ones matches no real count, so the
    // first fade installs it.
    uint64_t installedFor = ~uint64_t{0};
};
Fades& fades()
{
    static Fades f;
    return f;
}

// Blends all four channels, then puts the start value back in those not being faded. For an alpha
// fade from 1 to 0, t = 0.25 gives alpha 0.75 and leaves the rest.
void applyFade(Fade& f, float t)
{
    Graphic* g = f.graphic.get();
    if (!g) return;
    Color c = Color::Lerp(f.start, f.target, t);
    if (!f.useRGB) c.r = f.start.r, c.g = f.start.g, c.b = f.start.b;
    if (!f.useAlpha) c.a = f.start.a;
    g->canvasRenderer()->SetColor(c);
}

// One step of a fade; true when it has finished.
bool stepFade(Fade& f)
{
    if (!f.graphic) return true;
    f.elapsed += f.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A duration of 0 counts as finished and avoids the division.
    const float t = f.duration > 0 ? Mathf::Clamp01(f.elapsed / f.duration) : 1.0f;
    applyFade(f, t);
    return f.elapsed >= f.duration;
}

void runFades()
{
    auto& list = fades().running;
    for (size_t i = 0; i < list.size();) {
        Fade& f = list[i];
        Graphic* g = f.graphic.get();
        // A fade stops with its object (as a routine would), leaving the colour where it got.
        if (!g || !g->gameObject()->activeInHierarchy() || stepFade(f)) {
            // The last fade fills the gap and `i` stays, so the moved one is stepped next. Order
            // does not matter, since a graphic has at most one fade here.
            list[i] = list.back();
            list.pop_back();
            continue;
        }
        ++i;
    }
}

void startFade(Fade f)
{
    auto& s = fades();
    const uint64_t resets = EngineCore::get().resets;
    // Once per engine reset: fades from before it are dropped and the hook is added again. Adding
    // it on other calls would step the fades several times a frame.
    if (s.installedFor != resets) {
        s.installedFor = resets;
        s.running.clear();
        Engine::AddFrameStageHook(FrameStage::AfterUpdate, runFades);
    }
    // A new fade replaces the graphic's running one. It does not jump, as CrossFadeColor took its
    // start from the renderer's present colour.
    std::erase_if(s.running, [&](const Fade& o) { return o.graphic.get() == f.graphic.get(); });
    // Goes straight to the target. An inactive graphic's fade would be dropped by runFades before
    // it got there.
    if (!f.graphic->gameObject()->activeInHierarchy() || f.duration <= 0) {
        applyFade(f, 1.0f);
        return;
    }
    if (!stepFade(f)) s.running.push_back(std::move(f)); // the first step is taken at once, as a routine's
}

void stopFade(const Graphic* g)
{
    std::erase_if(fades().running, [&](const Fade& o) { return o.graphic.get() == g; });
}

// ---------------- registry ----------------

struct CanvasGraphics {
    // Plain pointers that own nothing, so a graphic must leave both lists before it is freed.
    std::vector<Graphic*> all, raycast;
};
struct RegistryState {
    std::unordered_map<const Canvas*, CanvasGraphics> canvases;
    uint64_t version = 1;
};
RegistryState& registry()
{
    static RegistryState r;
    return r;
}
// Lets the lookups return a reference for an unknown canvas without adding an entry to the map.
const std::vector<Graphic*>& emptyList()
{
    static const std::vector<Graphic*> e;
    return e;
}
} // namespace

// ---------------- graphic ----------------

Graphic::Graphic() = default;

// Copies look and settings. Registry slots, cached canvas, renderer and dirty flags are left out:
// a copy holding the original's slots would take it out of the lists.
Graphic::Graphic(const Graphic& o)
    : UIBehaviour(o), ICanvasElement(o), raycastPadding(o.raycastPadding), useLegacyMeshGeneration(o.useLegacyMeshGeneration),
      m_material(o.m_material), m_color(o.m_color), m_raycastTarget(o.m_raycastTarget)
{
}

// The registry holds plain pointers, so the graphic withdraws here even if OnDisable or OnDestroy
// did not run.
Graphic::~Graphic()
{
    CanvasUpdateRegistry::DisableCanvasElementForRebuild(this);
    Unregister();
}

Material* Graphic::defaultGraphicMaterial()
{
    static Ref<Material> material;
    // Made again whenever the reference has become null.
    if (!material) {
        Material* m = Material::Create(Shader::Find("UI/Default"));
        m->setName("Default UI Material");
        material = Ref<Material>(m);
    }
    return material.get();
}

// One scratch mesh shared by all graphics, valid only during a single DoMeshGeneration. An
// OnPopulateMesh must clear it first, or the previous graphic's vertices stay in.
VertexHelper& Graphic::sharedVertexHelper()
{
    static VertexHelper vh;
    return vh;
}

void Graphic::setColor(const Color& c)
{
    if (c.r == m_color.r && c.g == m_color.g && c.b == m_color.b && c.a == m_color.a) return;
    m_color = c;
    SetVerticesDirty();
}

void Graphic::setRaycastTarget(bool v)
{
    if (v == m_raycastTarget) return;
    // This test reads the old flag and the one below the new, so at most one applies. The list of
    // all graphics is not touched.
    if (m_registeredCanvas && m_raycastTarget) GraphicRegistry::UnregisterRaycastGraphicForCanvas(m_registeredCanvas.get(), this);
    m_raycastTarget = v;
    if (m_registeredCanvas && m_raycastTarget && isActiveAndEnabled())
        GraphicRegistry::RegisterRaycastGraphicForCanvas(m_registeredCanvas.get(), this);
}

int Graphic::depth() const { return canvasRenderer()->absoluteDepth(); }

RectTransform* Graphic::rectTransform() const
{
    // Null when the object's transform is not a RectTransform; callers that use the rectangle
    // check for it.
    if (!m_rectTransform) m_rectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(Component::transform()));
    return m_rectTransform.get();
}

// Finds the nearest canvas that is active and enabled, from the graphic's own object upwards. The
// cached flag is set even when there is none, so that canvas() need not climb again on each call.
void Graphic::CacheCanvas() const
{
    m_canvas.reset();
    for (const GameObject* go = gameObject(); go; go = go->parentObject())
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
            m_canvas = Ref<Canvas>(c);
            break;
        }
    m_canvasCached = true;
}

Canvas* Graphic::canvas() const
{
    // An empty cache is not trusted while a registration still stands: the climb is repeated.
    if (!m_canvasCached || (m_canvas.get() == nullptr && m_registeredCanvas)) CacheCanvas();
    return m_canvas.get();
}

// Adds the renderer when the object has none, so a mere read can change the component list.
// OnDisable uses m_renderer directly for that reason.
CanvasRenderer* Graphic::canvasRenderer() const
{
    if (!m_renderer) {
        CanvasRenderer* r = gameObject()->GetComponent<CanvasRenderer>();
        if (!r) r = gameObject()->AddComponent<CanvasRenderer>();
        m_renderer = Ref<CanvasRenderer>(r);
    }
    return m_renderer.get();
}

Material* Graphic::material() const { return m_material ? m_material.get() : defaultMaterial(); }

void Graphic::setMaterial(Material* material)
{
    if (m_material.get() == material) return;
    m_material = Ref<Material>(material);
    SetMaterialDirty();
}

Material* Graphic::materialForRendering() const
{
    Material* current = material();
    // Modifiers are chained in component order, each given the previous one's result. Components
    // whose control block no longer points to an object are skipped.
    for (const auto& c : gameObject()->components())
        if (auto* m = dynamic_cast<IMaterialModifier*>(c.get()); m && c->control()->object) current = m->GetModifiedMaterial(current);
    return current;
}

Texture* Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    // Marks on an inactive graphic are ignored here and in the two methods below; nothing is lost,
    // as OnEnable marks everything again.
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    for (auto& f : m_onLayoutDirty) f();
}

void Graphic::SetVerticesDirty()
{
    if (!IsActive()) return;
    m_vertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    for (auto& f : m_onVerticesDirty) f();
}

void Graphic::SetMaterialDirty()
{
    if (!IsActive()) return;
    m_materialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    for (auto& f : m_onMaterialDirty) f();
}

void Graphic::UnregisterDirtyCallbacks()
{
    m_onLayoutDirty.clear();
    m_onVerticesDirty.clear();
    m_onMaterialDirty.clear();
}

void Graphic::Rebuild(CanvasUpdate update)
{
    // A culled graphic keeps its flags and does no work; OnCullingChanged queues it again once it
    // is visible.
    if (update != CanvasUpdate::PreRender || canvasRenderer()->cull) return;
    if (m_vertsDirty) {
        UpdateGeometry();
        m_vertsDirty = false;
    }
    if (m_materialDirty) {
        UpdateMaterial();
        m_materialDirty = false;
    }
}

void Graphic::OnCullingChanged()
{
    if (!canvasRenderer()->cull && (m_vertsDirty || m_materialDirty)) CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

void Graphic::UpdateGeometry() { DoMeshGeneration(); }

void Graphic::DoMeshGeneration()
{
    VertexHelper& vh = sharedVertexHelper();
    RectTransform* rt = rectTransform();
    // A rectangle of negative width or height gives an empty mesh. The modifiers below still run
    // on it and may add vertices of their own.
    if (rt && rt->rect().width >= 0 && rt->rect().height >= 0) OnPopulateMesh(vh);
    else vh.Clear();
    // In component order, so a later modifier works on the vertices an earlier one left.
    for (const auto& c : gameObject()->components())
        if (auto* m = dynamic_cast<IMeshModifier*>(c.get()); m && c->control()->object) m->ModifyMesh(vh);
    canvasRenderer()->SetMesh(vh);
}

void Graphic::UpdateMaterial()
{
    if (!IsActive()) return;
    CanvasRenderer* r = canvasRenderer();
    r->setMaterialCount(1);
    r->SetMaterial(materialForRendering(), 0);
    r->SetTexture(mainTexture());
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    const Rect r = GetPixelAdjustedRect();
    const Color32 c = Color32::FromColor(m_color);
    vh.Clear();
    // Corners run bottom left, top left, top right, bottom right, and the two triangles share the
    // diagonal 0-2. A rectangle of x -50..50, y -10..10 puts vertex 0 at (-50, -10) with UV (0, 0)
    // and vertex 2 at (50, 10) with UV (1, 1).
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, Vector2{0, 0});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, Vector2{0, 1});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, Vector2{1, 1});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, Vector2{1, 0});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

// Asks the filters on the object and its ancestors whether the point may hit; one refusal is
// enough. The graphic's own rectangle is not tested here, so the caller has to do that.
bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera)
{
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const GameObject* go = gameObject(); go;) {
        bool keepGoing = true;
        for (const auto& comp : go->components()) {
            Component* c = comp.get();
            if (!c->control()->object) continue;
            // Ends the climb after this object; its remaining components are still asked.
            if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->overrideSorting()) keepGoing = false;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                // Once a group ignores its parents, the groups after it are skipped, while other
                // filters further up still count. The `continue` also keeps a skipped group from
                // being asked again as a plain filter below.
                if (!group->enabled() || ignoreParentGroups) continue;
                ignoreParentGroups = group->ignoreParentGroups();
                if (!group->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
                continue;
            }
            if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c))
                if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        go = keepGoing ? go->parentObject() : nullptr;
    }
    return true;
}

Vector2 Graphic::PixelAdjustPoint(const Vector2& point) const
{
    Canvas* c = canvas();
    // Points are snapped only on a pixel-perfect canvas that is not in world space and has a scale
    // other than 0; otherwise they come back unchanged.
    if (!c || c->renderMode() == RenderMode::WorldSpace || c->scaleFactor() == 0.0f || !c->pixelPerfect()) return point;
    return RectTransformUtility::PixelAdjustPoint(point, Component::transform(), c);
}

Rect Graphic::GetPixelAdjustedRect() const
{
    RectTransform* rt = rectTransform();
    if (!rt) return Rect::zero();
    Canvas* c = canvas();
    if (!c || c->renderMode() == RenderMode::WorldSpace || c->scaleFactor() == 0.0f || !c->pixelPerfect()) return rt->rect();
    return RectTransformUtility::PixelAdjustRect(rt, c);
}

void Graphic::CrossFadeColor(const Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    if (!useRGB && !useAlpha) return;
    const Color current = canvasRenderer()->GetColor();
    // All four channels are compared, even if only some are to fade. When equal, a running fade
    // must still be stopped, or it would carry the colour away again.
    if (current == targetColor) {
        stopFade(this);
        return;
    }
    startFade(Fade{Ref<Graphic>(this), current, targetColor, duration, 0, ignoreTimeScale, useRGB, useAlpha});
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    // The ones for red, green and blue are not applied: with useRGB false, applyFade restores the
    // start values.
    CrossFadeColor({1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

// Without a canvas, or when already listed for this one, nothing changes. The old lists are left
// first because the registry refuses a graphic that still holds a slot.
void Graphic::Register()
{
    Canvas* c = canvas();
    if (!c || m_registeredCanvas.get() == c) return;
    Unregister();
    GraphicRegistry::RegisterGraphicForCanvas(c, this);
    if (m_raycastTarget) GraphicRegistry::RegisterRaycastGraphicForCanvas(c, this);
    m_registeredCanvas = Ref<Canvas>(c);
}

void Graphic::Unregister()
{
    // The slots decide, not m_registeredCanvas, which may already be null when the canvas went
    // first.
    if (m_registryIndex < 0 && m_raycastIndex < 0) return;
    // The canvas may already be gone: the registry finds the lists by the graphic's own record.
    GraphicRegistry::UnregisterGraphicForCanvas(nullptr, this);
    GraphicRegistry::UnregisterRaycastGraphicForCanvas(nullptr, this);
    m_registeredCanvas.reset();
}

void Graphic::OnEnable()
{
    // The canvas is looked up first because Register works from the cache.
    CacheCanvas();
    Register();
    SetAllDirty();
}

void Graphic::OnDisable()
{
    Unregister();
    stopFade(this);
    CanvasUpdateRegistry::DisableCanvasElementForRebuild(this);
    if (m_renderer) m_renderer->Clear();
    // Dropped with the queue entry; OnEnable raises them again.
    m_vertsDirty = m_materialDirty = false;
    // Called directly because SetLayoutDirty does nothing on an inactive graphic, while the layout
    // around it still has to be worked out without it.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnDestroy()
{
    Unregister();
    stopFade(this);
    CanvasUpdateRegistry::DisableCanvasElementForRebuild(this);
}

void Graphic::OnRectTransformDimensionsChange()
{
    if (!gameObject()->activeInHierarchy()) return;
    // While layout is being rebuilt, the new size is that pass's own result: the mesh must follow
    // it, but marking the layout again would ask for another pass.
    if (CanvasUpdateRegistry::IsRebuildingLayout()) {
        SetVerticesDirty();
    } else {
        SetVerticesDirty();
        SetLayoutDirty();
    }
}

// Runs while the old parent is still in place, so the layout marked is the one being left.
void Graphic::OnBeforeTransformParentChanged()
{
    Unregister();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnTransformParentChanged()
{
    // Cleared even when inactive, so the next canvas() climbs from the new parent.
    m_canvasCached = false;
    if (!IsActive()) return;
    CacheCanvas();
    Register();
    SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged()
{
    Canvas* before = m_canvas.get();
    CacheCanvas();
    if (!IsActive()) return;
    // If the nearest canvas is the same and the graphic is still listed, the change was elsewhere
    // and a full rebuild is spared.
    if (before != m_canvas.get() || !m_registeredCanvas) {
        Unregister();
        Register();
        SetAllDirty();
    }
}

// ---------------- registry ----------------

// A graphic records its slots in the canvas's lists and the canvas it registered with (the key, which
// stays usable after the canvas is gone), so that leaving is a swap with the last entry.
namespace {
// Removes by moving the last entry into the gap; `slot` says which index field the list uses. In
// [A, B, C, D], B leaving index 1 gives [A, D, C] with D's index now 1. The reset to -1 must come
// last: when the graphic is itself the last entry, the line that updates the moved entry writes
// its own index.
void leave(std::vector<Graphic*>& list, Graphic* graphic, int& index, int Graphic::*slot)
{
    const size_t i = static_cast<size_t>(index);
    if (i < list.size() && list[i] == graphic) {
        list[i] = list.back();
        list[i]->*slot = static_cast<int>(i);
        list.pop_back();
    }
    index = -1;
}
} // namespace

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic)
{
    if (!canvas || !graphic || graphic->m_registryIndex >= 0) return;
    // Both slots share one m_registryKey. A raycast slot under another canvas is given up first,
    // since overwriting the key would leave it unfindable.
    if (graphic->m_raycastIndex >= 0 && graphic->m_registryKey != canvas) UnregisterRaycastGraphicForCanvas(nullptr, graphic);
    auto& r = registry();
    auto& list = r.canvases[canvas].all;
    graphic->m_registryIndex = static_cast<int>(list.size());
    list.push_back(graphic);
    graphic->m_registryKey = canvas;
    ++r.version;
}

// The canvas argument is not used: the key stored in the graphic finds the list, so callers may
// pass null.
void GraphicRegistry::UnregisterGraphicForCanvas(Canvas*, Graphic* graphic)
{
    if (!graphic || graphic->m_registryIndex < 0) return;
    auto& r = registry();
    leave(r.canvases[graphic->m_registryKey].all, graphic, graphic->m_registryIndex, &Graphic::m_registryIndex);
    ++r.version;
}

void GraphicRegistry::RegisterRaycastGraphicForCanvas(Canvas* canvas, Graphic* graphic)
{
    if (!canvas || !graphic || graphic->m_raycastIndex >= 0) return;
    // The list of all graphics decides the canvas here, whereas RegisterGraphicForCanvas moves a
    // raycast slot to follow it.
    if (graphic->m_registryIndex >= 0 && graphic->m_registryKey != canvas) return; // listed for another canvas
    auto& list = registry().canvases[canvas].raycast;
    graphic->m_raycastIndex = static_cast<int>(list.size());
    list.push_back(graphic);
    graphic->m_registryKey = canvas;
}

void GraphicRegistry::UnregisterRaycastGraphicForCanvas(Canvas*, Graphic* graphic)
{
    if (!graphic || graphic->m_raycastIndex < 0) return;
    leave(registry().canvases[graphic->m_registryKey].raycast, graphic, graphic->m_raycastIndex, &Graphic::m_raycastIndex);
}

// The reference is to the live list, which changes as graphics come and go. A removal moves the
// last entry, so the order is not the drawing order.
const std::vector<Graphic*>& GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas)
{
    auto it = registry().canvases.find(canvas);
    return it == registry().canvases.end() ? emptyList() : it->second.all;
}

const std::vector<Graphic*>& GraphicRegistry::GetRaycastableGraphicsForCanvas(const Canvas* canvas)
{
    auto it = registry().canvases.find(canvas);
    return it == registry().canvases.end() ? emptyList() : it->second.raycast;
}

// Goes up when a graphic joins or leaves a canvas's full list. A change to the raycast list alone
// does not move it, so it cannot tell whether that list is current.
uint64_t GraphicRegistry::version() { return registry().version; }

} // namespace engine::ui
