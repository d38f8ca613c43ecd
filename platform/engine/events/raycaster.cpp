/*
 * Keeps the shared list of enabled raycasters and turns a pointer position into hit results.
 * Enabling a raycaster adds it to the list; disabling or destroying it takes it out. A raycast
 * only appends to the caller's vector, so several raycasters can fill one vector in turn. Graphics
 * are filtered by flags, rectangle and their own test, sorted by depth, then checked for facing
 * and distance; colliders come from a physics ray through the camera on the same object.
 */
#include "platform/engine/events/raycaster.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <limits>

namespace engine::events {

namespace {
std::vector<BaseRaycaster*>& raycasters()
{
    // Built on first use, so it exists however early a raycaster registers. The pointers are not
    // owned.
    static std::vector<BaseRaycaster*> list;
    return list;
}
} // namespace

const std::vector<BaseRaycaster*>& RaycasterManager::GetRaycasters() { return raycasters(); }
void RaycasterManager::AddRaycaster(BaseRaycaster* r)
{
    // Null and repeated entries are ignored, so enabling twice keeps one entry in its first place.
    if (r && std::find(raycasters().begin(), raycasters().end(), r) == raycasters().end()) raycasters().push_back(r);
}
void RaycasterManager::RemoveRaycaster(BaseRaycaster* r) { std::erase(raycasters(), r); }

// Covers destruction without a prior disable, which would leave a dangling pointer in the list;
// removing an absent entry does nothing.
BaseRaycaster::~BaseRaycaster() { RaycasterManager::RemoveRaycaster(this); }
void BaseRaycaster::OnEnable() { RaycasterManager::AddRaycaster(this); }
void BaseRaycaster::OnDisable() { RaycasterManager::RemoveRaycaster(this); }
int BaseRaycaster::sortOrderPriority() const { return std::numeric_limits<int>::min(); }
int BaseRaycaster::renderOrderPriority() const { return std::numeric_limits<int>::min(); }

BaseRaycaster* BaseRaycaster::rootRaycaster() const
{
    if (!m_root) {
        BaseRaycaster* outermost = nullptr;
        // The climb goes on to the top, so the last raycaster found wins; with none above, the
        // result is this one. It stays cached until the parent or canvas hierarchy changes.
        for (GameObject* g = gameObject(); g; g = g->parentObject())
            if (auto* r = g->GetComponent<BaseRaycaster>()) outermost = r;
        m_root = Ref<BaseRaycaster>(outermost);
    }
    return m_root.get();
}

// ---------------- graphic raycaster ----------------

Canvas* GraphicRaycaster::canvas() const
{
    if (!m_canvas) m_canvas = Ref<Canvas>(gameObject()->GetComponent<Canvas>());
    return m_canvas.get();
}

Camera* GraphicRaycaster::eventCamera() const
{
    Canvas* c = canvas();
    if (!c) return nullptr;
    const RenderMode mode = c->renderMode();
    // Null tells callers to work straight in screen pixels. A world-space canvas without its own
    // camera falls through to the main camera instead.
    if (mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !c->worldCamera())) return nullptr;
    return c->worldCamera() ? c->worldCamera() : Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const
{
    Canvas* c = canvas();
    // Only overlay canvases give their own order; the others report the lowest int.
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const
{
    Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->rootCanvas()->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList)
{
    Canvas* c = canvas();
    if (!c) return;
    const auto& graphics = ui::GraphicRegistry::GetRaycastableGraphicsForCanvas(c);
    if (graphics.empty()) return;
    Camera* cam = eventCamera();
    const Vector2 pos = eventData.position;
    // Outside the camera's view (or the screen) nothing is hit.
    Vector2 view;
    if (cam) {
        view = Vector2(cam->ScreenToViewportPoint({pos.x, pos.y, 0}));
    } else {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // A zero-sized screen yields -1, which the range check below rejects, instead of a
        // division by zero. On a width of 1920, x = 960 gives 0.5.
        view = {w > 0 ? pos.x / w : -1, h > 0 ? pos.y / h : -1};
    }
    if (view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1) return;
    const Ray ray = cam ? cam->ScreenPointToRay({pos.x, pos.y, 0}) : Ray();

    // The hit graphics, top-most (deepest in drawing order) first.
    thread_local std::vector<ui::Graphic*> hits;
    // The buffer outlives the call to reuse its memory, so old hits must be cleared first.
    hits.clear();
    for (ui::Graphic* g : graphics) {
        if (!g->raycastTarget() || g->canvasRenderer()->cull || g->depth() == -1) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), pos, cam, g->raycastPadding)) continue;
        // Tests the graphic's position, not the point hit, so a graphic reaching across the far
        // plane is kept or dropped whole.
        if (cam && cam->WorldToScreenPoint(g->rectTransform()->position()).z > cam->farClipPlane) continue;
        if (g->Raycast(pos, cam)) hits.push_back(g);
    }
    // Depths 2, 7, 7 become 7, 7, 2; the stable sort keeps equal depths in registry order.
    std::stable_sort(hits.begin(), hits.end(), [](const ui::Graphic* a, const ui::Graphic* b) { return a->depth() > b->depth(); });

    for (ui::Graphic* g : hits) {
        Transform* t = g->Component::transform();
        if (ignoreReversedGraphics) {
            bool facing = true;
            if (!cam) {
                // Without a camera the view runs along +z: a graphic turned 60° about y gives 0.5
                // and stays, one turned 180° gives -1 and is skipped.
                facing = Vector3::Dot(Vector3::forward(), t->rotation() * Vector3::forward()) > 0;
            } else {
                const Vector3 camForward = cam->transform()->rotation() * Vector3::forward() * cam->nearClipPlane;
                // Measured from a point on the near plane; a graphic seen exactly edge-on still
                // counts as facing.
                facing = Vector3::Dot(t->position() - cam->transform()->position() - camForward, t->forward()) >= 0;
            }
            if (!facing) continue;
        }
        float distance = 0;
        if (cam && c->renderMode() != RenderMode::ScreenSpaceOverlay) {
            const Vector3 f = t->forward();
            const float d = Vector3::Dot(f, ray.direction);
            // Where the ray meets the graphic's plane. With the plane at z = 10 facing +z and a
            // ray from the origin along (0.6, 0, 0.8), this is 10 / 0.8 = 12.5. A parallel ray
            // gets 0.
            distance = d != 0 ? Vector3::Dot(f, t->position() - ray.origin) / d : 0;
            if (distance < 0) continue; // behind the camera
        }
        RaycastResult r;
        r.gameObject = Ref<GameObject>(g->gameObject());
        r.module = Ref<BaseRaycaster>(this);
        r.distance = distance;
        r.screenPosition = pos;
        // Taken before the push and counted over the whole vector, so it continues from earlier
        // raycasters' results.
        r.index = static_cast<float>(resultAppendList.size());
        r.depth = g->depth();
        r.sortingLayer = c->sortingLayerID();
        r.sortingOrder = c->sortingOrder();
        r.worldPosition = ray.origin + ray.direction * distance;
        r.worldNormal = -t->forward();
        resultAppendList.push_back(r);
    }
}

// ---------------- physics raycaster ----------------

Camera* PhysicsRaycaster::eventCamera() const { return gameObject() ? gameObject()->GetComponent<Camera>() : nullptr; }

int PhysicsRaycaster::depth() const
{
    Camera* cam = eventCamera();
    return cam ? static_cast<int>(cam->depth) : 0xFFFFFF;
}

int PhysicsRaycaster::finalEventMask() const
{
    Camera* cam = eventCamera();
    // Layers must be in both masks: 0b0110 and 0b0011 leave 0b0010. The default event mask of -1
    // leaves the culling mask unchanged.
    return cam ? (cam->cullingMask & eventMask) : 0;
}

void PhysicsRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList)
{
    Camera* cam = eventCamera();
    if (!cam) return;
    const Vector2 pos = eventData.position;
    if (!cam->pixelRect().Contains(pos)) return;
    const Ray ray = cam->ScreenPointToRay({pos.x, pos.y, 0});
    // As far as the far plane, measured along the ray.
    const float dz = ray.direction.z;
    const float reach = Mathf::Approximately(0.0f, dz) ? Mathf::Infinity : Mathf::Abs((cam->farClipPlane - cam->nearClipPlane) / dz);
    thread_local std::vector<RaycastHit> hits;
    const int n = Physics::RaycastAll(ray, hits, reach, finalEventMask());
    // With 5 hits, a cap of 3 gives 3 and a cap of 8 gives 5. Hits skipped below for lacking a
    // collider still use up the cap.
    const int count = maxRayIntersections > 0 ? std::min(n, maxRayIntersections) : n;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& h = hits[static_cast<size_t>(i)];
        if (!h.collider()) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(h.collider()->gameObject());
        r.module = Ref<BaseRaycaster>(this);
        r.distance = h.distance;
        r.worldPosition = h.point;
        r.worldNormal = h.normal;
        r.screenPosition = pos;
        r.index = static_cast<float>(resultAppendList.size());
        resultAppendList.push_back(r);
    }
}

} // namespace engine::events
