/*
 * Keeps the list of enabled canvases, fits root canvases to the screen or their camera, and tells
 * UI components when canvas or group settings change. A nested canvas reads render mode, camera
 * and scale from the topmost enabled canvas above it, found by walking the tree at each call.
 * Enabling a canvas lists it, installs the update and drawing services, fits its rect and then
 * notifies; disabling takes it off the list. Canvas groups work separately, combining their values
 * up the object tree on request.
 */
#include "platform/engine/ui/canvas.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/core.h"
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/ui/canvas_draw.h"
#include "platform/engine/ui/canvas_update.h"
#include "platform/engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

namespace {
// Shared by all canvases. Tokens count up from 1 and are not reused after a removal, so an old
// token cannot remove a newer handler.
struct CanvasState {
    std::vector<Canvas*> canvases;
    std::vector<std::pair<int, std::function<void()>>> willRender;
    int nextToken = 1;
};
CanvasState& cs()
{
    static CanvasState s;
    return s;
}

// Starts above the canvas itself and skips disabled or inactive canvases, so a disabled one in the
// middle is transparent and the next enabled one higher up is returned.
const Canvas* parentCanvasOf(const Canvas* c)
{
    const Transform* t = c->transform();
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto* pc = p->gameObject()->GetComponent<Canvas>(); pc && pc->isActiveAndEnabled()) return pc;
    return nullptr;
}
} // namespace

// m_listed is not copied: it says whether this very object is in the canvas list, and a copy has
// to enter itself through its own OnEnable.
Canvas::Canvas(const Canvas& o)
    : ScriptBehaviour(o), overridePixelPerfect(o.overridePixelPerfect), targetDisplay(o.targetDisplay),
      additionalShaderChannels(o.additionalShaderChannels), normalizedSortingGridSize(o.normalizedSortingGridSize),
      m_renderMode(o.m_renderMode), m_worldCamera(o.m_worldCamera), m_planeDistance(o.m_planeDistance),
      m_scaleFactor(o.m_scaleFactor), m_referencePixelsPerUnit(o.m_referencePixelsPerUnit), m_pixelPerfect(o.m_pixelPerfect),
      m_overrideSorting(o.m_overrideSorting), m_sortingOrder(o.m_sortingOrder), m_sortingLayerID(o.m_sortingLayerID),
      m_sortingLayerName(o.m_sortingLayerName)
{
}

void Canvas::VisitReferences(ReferenceVisitor& v) { v(m_worldCamera); }

// A nested canvas keeps its own value but reports the root's; the own value counts again once no
// enabled canvas is above it. The camera and scale getters below follow the same pattern.
RenderMode Canvas::renderMode() const
{
    const Canvas* root = rootCanvas();
    return root && root != this ? root->m_renderMode : m_renderMode;
}

// Compares and stores the canvas's own field, so on a nested canvas the getter may still return
// the root's mode afterwards.
void Canvas::setRenderMode(RenderMode mode)
{
    if (mode == m_renderMode) return;
    m_renderMode = mode;
    HierarchyChanged();
}

Camera* Canvas::worldCamera() const
{
    const Canvas* root = rootCanvas();
    return root && root != this ? root->m_worldCamera.get() : m_worldCamera.get();
}

void Canvas::setWorldCamera(Camera* camera)
{
    if (camera == m_worldCamera.get()) return;
    m_worldCamera = Ref<Camera>(camera);
    HierarchyChanged();
}

void Canvas::setPlaneDistance(float d) { m_planeDistance = d; }

float Canvas::scaleFactor() const
{
    const Canvas* root = rootCanvas();
    return root && root != this ? root->m_scaleFactor : m_scaleFactor;
}

// Stores the value without notifying; the rect follows at the next UpdateRootRect, which divides
// by this factor and so relies on it being above zero.
void Canvas::setScaleFactor(float factor)
{
    // A scale of zero or less (or not a number) would make the canvas infinitely large.
    if (!(factor > 0.0001f)) factor = 0.0001f;
    m_scaleFactor = factor;
}

float Canvas::referencePixelsPerUnit() const
{
    const Canvas* root = rootCanvas();
    return root && root != this ? root->m_referencePixelsPerUnit : m_referencePixelsPerUnit;
}

// Unlike the other inherited settings, a nested canvas can opt out through overridePixelPerfect.
bool Canvas::pixelPerfect() const
{
    const Canvas* root = rootCanvas();
    return root && root != this && !overridePixelPerfect ? root->m_pixelPerfect : m_pixelPerfect;
}

void Canvas::setOverrideSorting(bool v)
{
    if (v == m_overrideSorting) return;
    m_overrideSorting = v;
    HierarchyChanged();
}

// Order and layer are the canvas's own fields, even when nested; sortingCanvas finds the canvas
// whose values apply.
int Canvas::sortingOrder() const { return m_sortingOrder; }
int Canvas::sortingLayerID() const { return m_sortingLayerID; }

bool Canvas::isRootCanvas() const { return parentCanvasOf(this) == nullptr; }

Canvas* Canvas::rootCanvas() const
{
    const Canvas* root = this;
    for (const Canvas* p = parentCanvasOf(this); p; p = parentCanvasOf(p)) root = p;
    return const_cast<Canvas*>(root);
}

// Climbs from the canvas itself to the first one that overrides sorting, else to the topmost. With
// root A, overriding B inside it and plain C inside B, C yields B.
Canvas* Canvas::sortingCanvas() const
{
    const Canvas* c = this;
    while (!c->m_overrideSorting) {
        const Canvas* p = parentCanvasOf(c);
        if (!p) break;
        c = p;
    }
    return const_cast<Canvas*>(c);
}

Rect Canvas::pixelRect() const
{
    if (renderMode() != RenderMode::ScreenSpaceOverlay)
        if (Camera* cam = worldCamera()) return cam->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// In camera mode without a camera the result is null, as for an overlay, which matches the screen
// placement UpdateRootRect falls back to. World space falls back to the main camera instead.
Camera* Canvas::eventCamera() const
{
    switch (renderMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return worldCamera();
    case RenderMode::WorldSpace: return worldCamera() ? worldCamera() : Camera::main();
    }
    return nullptr;
}

// Drives the root's RectTransform so that it exactly covers its target, and returns whether
// anything had to be written. World-space, nested and inactive canvases keep the pose they were
// given.
bool Canvas::UpdateRootRect()
{
    if (m_renderMode == RenderMode::WorldSpace || !isActiveAndEnabled() || !isRootCanvas()) return false;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return false;
    const float s = m_scaleFactor;
    Camera* cam = m_renderMode == RenderMode::ScreenSpaceCamera ? m_worldCamera.get() : nullptr;
    Vector2 pixels;
    Vector3 position, scale;
    Quaternion rotation{0, 0, 0, 1};
    if (cam) {
        const Rect pr = cam->pixelRect();
        pixels = {pr.width, pr.height};
        // Visible height in world units at the plane. orthographicSize is half the height; in
        // perspective, distance 100 and a 60 degree field of view give 2 * 100 * tan(30) = about
        // 115.5.
        const float viewHeight =
            cam->orthographic ? 2.0f * cam->orthographicSize : 2.0f * m_planeDistance * Mathf::Tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // World units per pixel, 115.5 / 1080 = about 0.107 in that case. An empty view gives 0
        // instead of a division by zero.
        const float unit = pr.height > 0 ? viewHeight / pr.height : 0.0f;
        position = cam->transform()->position() + cam->transform()->forward() * m_planeDistance;
        rotation = cam->transform()->rotation();
        scale = Vector3{unit * s, unit * s, unit * s};
    } else {
        pixels = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        // Without a camera one world unit is one pixel and the origin is a screen corner, so a
        // 1920 x 1080 screen is centred at (960, 540).
        position = {pixels.x * 0.5f, pixels.y * 0.5f, 0.0f};
        scale = Vector3{s, s, s};
    }
    // Size in canvas units; the scale brings it back to pixels. At factor 2, 1920 pixels become
    // 960 units.
    const Vector2 size{pixels.x / s, pixels.y / s};
    bool changed = false;
    // With both anchors at one point, sizeDelta is the size itself, and the centred pivot makes
    // the position set below the centre of the rect. Each value is compared first, so a rect that
    // already fits is not written and the result stays false.
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) {
        rt->setAnchorMin(Vector2::zero());
        rt->setAnchorMax(Vector2::zero());
        changed = true;
    }
    if (rt->pivot().x != 0.5f || rt->pivot().y != 0.5f) {
        rt->setPivot({0.5f, 0.5f});
        changed = true;
    }
    if (rt->sizeDelta().x != size.x || rt->sizeDelta().y != size.y) {
        rt->setSizeDelta(size);
        changed = true;
    }
    const Vector3 ls = rt->localScale();
    if (ls.x != scale.x || ls.y != scale.y || ls.z != scale.z) {
        rt->setLocalScale(scale);
        changed = true;
    }
    const Vector3 p = rt->position();
    if (p.x != position.x || p.y != position.y || p.z != position.z) {
        rt->setPosition(position);
        changed = true;
    }
    if (!(rt->rotation() == rotation)) {
        rt->setRotation(rotation);
        changed = true;
    }
    return changed;
}

// The rect is fitted before the notification, so listeners already find the right size. m_listed
// guards against a second entry.
void Canvas::OnEnable()
{
    if (!m_listed) {
        cs().canvases.push_back(this);
        m_listed = true;
    }
    ui::CanvasUpdateRegistry::EnsureInstalled();
    ui::CanvasDrawing::EnsureInstalled();
    UpdateRootRect();
    HierarchyChanged();
}

void Canvas::OnDisable()
{
    // The list holds raw pointers, so an entry left behind would dangle once the canvas is
    // destroyed.
    if (m_listed) {
        std::erase(cs().canvases, this);
        m_listed = false;
    }
    HierarchyChanged();
}

// A new parent can turn a root into a nested canvas or back. A disabled canvas can wait, as
// OnEnable does the same work.
void Canvas::OnTransformParentChanged()
{
    if (!isActiveAndEnabled()) return;
    UpdateRootRect();
    HierarchyChanged();
}

void Canvas::HierarchyChanged()
{
    if (gameObject()) events::UIBehaviour::Notify(gameObject(), &events::UIBehaviour::OnCanvasHierarchyChanged, true);
}

// The live list in order of enabling, not of drawing. Enabling or disabling a canvas changes it,
// so copy it before a loop that may do so.
const std::vector<Canvas*>& Canvas::allCanvases() { return cs().canvases; }

void Canvas::ForceUpdateCanvases() { ui::CanvasUpdateRegistry::PerformUpdate(); }

int Canvas::AddWillRenderCanvases(std::function<void()> handler)
{
    auto& s = cs();
    s.willRender.emplace_back(s.nextToken, std::move(handler));
    return s.nextToken++;
}

void Canvas::RemoveWillRenderCanvases(int token)
{
    std::erase_if(cs().willRender, [token](const auto& h) { return h.first == token; });
}

void Canvas::RunWillRenderCanvases()
{
    auto& s = cs();
    if (s.willRender.empty()) return;
    // Runs over a copy, so handlers may add or remove handlers. One added now first runs in the
    // next pass; one removed now still runs in this pass if its turn was yet to come.
    auto handlers = s.willRender;
    for (auto& [token, h] : handlers) EngineCore::Safe(h);
}

// ---------------- canvas groups ----------------

CanvasGroup::CanvasGroup(const CanvasGroup& o)
    : ScriptBehaviour(o), m_alpha(o.m_alpha), m_interactable(o.m_interactable), m_blocksRaycasts(o.m_blocksRaycasts),
      m_ignoreParentGroups(o.m_ignoreParentGroups)
{
}

// Clamps before comparing, so setting 1.5 on a group already at 1 is no change and sends nothing.
void CanvasGroup::setAlpha(float a)
{
    a = Mathf::Clamp01(a);
    if (a == m_alpha) return;
    m_alpha = a;
    Changed();
}
void CanvasGroup::setInteractable(bool v)
{
    if (v == m_interactable) return;
    m_interactable = v;
    Changed();
}
void CanvasGroup::setBlocksRaycasts(bool v)
{
    if (v == m_blocksRaycasts) return;
    m_blocksRaycasts = v;
    Changed();
}
void CanvasGroup::setIgnoreParentGroups(bool v)
{
    if (v == m_ignoreParentGroups) return;
    m_ignoreParentGroups = v;
    Changed();
}

void CanvasGroup::Changed()
{
    if (gameObject()) events::UIBehaviour::Notify(gameObject(), &events::UIBehaviour::OnCanvasGroupChanged, true);
}

// Multiplies the alpha of enabled groups from the object upwards: 0.5 inside 0.5 gives 0.25, and
// no group at all gives 1. A group ignoring its parents ends the climb after its own object, so
// other groups on that same object still count. Disabled groups neither count nor stop the climb.
float CanvasGroup::EffectiveAlpha(const GameObject* go)
{
    float alpha = 1.0f;
    for (const GameObject* g = go; g; g = g->parentObject()) {
        bool stop = false;
        for (const auto& c : g->components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->isActiveAndEnabled()) {
                alpha *= group->m_alpha;
                stop |= group->m_ignoreParentGroups;
            }
        if (stop) break;
    }
    return alpha;
}

// One enabled group that is not interactable is enough to refuse, on the object or above it, up to
// and including the object where the climb stops. Alpha plays no part, so a fully transparent
// group still allows interaction.
bool CanvasGroup::AllowsInteraction(const GameObject* go)
{
    for (const GameObject* g = go; g; g = g->parentObject()) {
        bool stop = false;
        for (const auto& c : g->components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->isActiveAndEnabled()) {
                if (!group->m_interactable) return false;
                stop |= group->m_ignoreParentGroups;
            }
        if (stop) break;
    }
    return true;
}

} // namespace engine
