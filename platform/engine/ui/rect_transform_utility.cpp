/*
 * Converts points between screen, world and rectangle space, snaps them to pixels, mirrors layouts
 * and measures subtrees. Hit tests build on one another: a screen point becomes a ray, the ray
 * meets the rectangle's plane, and the hit is taken into local space and compared with the edges.
 * A null camera means that screen and world x and y are the same throughout. No state is kept
 * between calls, but the flip functions change the rect transforms they are given through the
 * ordinary setters.
 */
#include "platform/engine/ui/rect_transform_utility.h"

#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const Vector2& screenPoint)
{
    if (cam) return cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    return Ray(Vector3{screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                               const Camera* cam, Vector3& worldPoint)
{
    // Cleared first, so that a failed call leaves zero in the output.
    worldPoint = Vector3::zero();
    if (!rect) return false;
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    const Vector3 normal = rect->rotation() * Vector3::back();
    const float denom = Vector3::Dot(ray.direction, normal);
    // The ray runs almost parallel to the plane, so there is no usable intersection and the
    // division below would blow up.
    if (Mathf::Abs(denom) < 1e-6f) return false;
    // Distance along the ray to the plane. From z -100 looking forward at a plane at z 0, this is
    // -100 / -1 = 100. The sign of the normal cancels out, so a rectangle seen from behind is hit
    // as well.
    const float t = Vector3::Dot(rect->position() - ray.origin, normal) / denom;
    // Without a camera the view is a parallel projection: the plane may lie on either side of the origin.
    if (cam && t < 0.0f) return false;
    worldPoint = ray.origin + ray.direction * t;
    return true;
}

// True means only that the plane was hit; the point may lie far outside the rectangle.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                               const Camera* cam, Vector2& localPoint)
{
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    localPoint = Vector2(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint, const Camera* cam,
                                                        const Vector4& padding)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    const Rect r = rect->rect();
    // Padding is in local units, in the order left, bottom, right, top. Positive values shrink the
    // area: a left side at -50 with padding 10 starts at -40. Negative values enlarge it.
    const float xMin = r.xMin() + padding.x, yMin = r.yMin() + padding.y;
    const float xMax = r.xMax() - padding.z, yMax = r.yMax() - padding.w;
    // Edges count as inside, so that adjoining rectangles leave no gap.
    return local.x >= xMin && local.x <= xMax && local.y >= yMin && local.y <= yMax;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint)
{
    if (!cam) return {worldPoint.x, worldPoint.y};
    return Vector2(cam->WorldToScreenPoint(worldPoint));
}

namespace {
bool snaps(const Canvas* canvas)
{
    // The null test comes first, so callers may pass no canvas; snapWorld relies on this check
    // having passed.
    return canvas && canvas->renderMode() != RenderMode::WorldSpace && canvas->pixelPerfect() && canvas->scaleFactor() > 0;
}

Vector3 snapWorld(const Vector3& world, const Canvas* canvas)
{
    const Camera* cam = canvas->renderMode() == RenderMode::ScreenSpaceCamera ? canvas->worldCamera() : nullptr;
    // Without a camera, world units serve as pixels and are rounded directly.
    if (!cam) return {Mathf::Round(world.x), Mathf::Round(world.y), world.z};
    Vector3 screen = cam->WorldToScreenPoint(world);
    screen.x = Mathf::Round(screen.x);
    screen.y = Mathf::Round(screen.y);
    // The depth in screen.z was left unrounded, so the point returns at its original distance from
    // the camera.
    return cam->ScreenToWorldPoint(screen);
}
} // namespace

Vector2 RectTransformUtility::PixelAdjustPoint(const Vector2& point, const Transform* elementTransform, const Canvas* canvas)
{
    if (!elementTransform || !snaps(canvas)) return point;
    const Vector3 world = elementTransform->TransformPoint({point.x, point.y, 0});
    return Vector2(elementTransform->InverseTransformPoint(snapWorld(world, canvas)));
}

Rect RectTransformUtility::PixelAdjustRect(const RectTransform* rectTransform, const Canvas* canvas)
{
    if (!rectTransform) return Rect::zero();
    const Rect r = rectTransform->rect();
    if (!snaps(canvas)) return r;
    // The corners snap independently, so the size can change as well as the place: sides at 10.4
    // and 20.6 become 10 and 21, widening 10.2 to 11.
    const Vector2 a = PixelAdjustPoint(r.min(), rectTransform, canvas);
    const Vector2 b = PixelAdjustPoint(r.max(), rectTransform, canvas);
    return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning, bool recursive)
{
    if (!rect || axis < 0 || axis > 1) return;
    // Descendants are always flipped in full; keepPositioning applies only to the rectangle the
    // caller passed.
    if (recursive)
        for (Transform* child : std::vector<Transform*>(rect->children()))
            if (auto* rt = dynamic_cast<RectTransform*>(child)) FlipLayoutOnAxis(rt, axis, false, true);
    Vector2 pivot = rect->pivot();
    pivot[axis] = 1.0f - pivot[axis];
    rect->setPivot(pivot);
    if (keepPositioning) return;
    Vector2 ap = rect->anchoredPosition();
    ap[axis] = -ap[axis];
    Vector2 amin = rect->anchorMin(), amax = rect->anchorMax();
    const float t = amin[axis];
    // Mirroring exchanges the roles of the two anchors, which keeps the minimum below the maximum:
    // 0.1 and 0.4 become 0.6 and 0.9.
    amin[axis] = 1.0f - amax[axis];
    amax[axis] = 1.0f - t;
    rect->setAnchorMin(amin);
    rect->setAnchorMax(amax);
    rect->setAnchoredPosition(ap);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (!rect) return;
    if (recursive)
        for (Transform* child : std::vector<Transform*>(rect->children()))
            if (auto* rt = dynamic_cast<RectTransform*>(child)) FlipLayoutAxes(rt, false, true);
    auto swap = [](Vector2 v) { return Vector2{v.y, v.x}; };
    // Pivot and size are exchanged even when positioning is kept, so a 200 by 50 size delta
    // becomes 50 by 200 either way.
    rect->setPivot(swap(rect->pivot()));
    rect->setSizeDelta(swap(rect->sizeDelta()));
    if (keepPositioning) return;
    rect->setAnchorMin(swap(rect->anchorMin()));
    rect->setAnchorMax(swap(rect->anchorMax()));
    rect->setAnchoredPosition(swap(rect->anchoredPosition()));
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform* root, const Transform* child)
{
    if (!root || !child) return Bounds{};
    Vector3 vMin{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 vMax{Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    // Corners go from world space into the root's local space, so the bounds are aligned to the
    // root's axes and follow its scale.
    const Matrix4x4 toLocal = root->worldToLocalMatrix();
    bool any = false;
    child->gameObject()->VisitSubtree(true, [&](const GameObject* g) {
        if (auto* rt = dynamic_cast<const RectTransform*>(g->transform())) {
            for (const Vector3& c : rt->GetWorldCorners()) {
                const Vector3 p = toLocal.MultiplyPoint3x4(c);
                vMin = Vector3::Min(p, vMin);
                vMax = Vector3::Max(p, vMax);
                any = true;
            }
        }
        return true;
    });
    // With no rect transform in the subtree the limits are still infinite, so default bounds are
    // returned instead.
    if (!any) return Bounds{};
    return Bounds::FromMinMax(vMin, vMax);
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform* trans)
{
    // Measures the subtree in its own space, with the object's own rectangle included.
    return CalculateRelativeRectTransformBounds(trans, trans);
}

} // namespace engine
