#pragma once
// Screen points and rect transforms: conversions through a camera (screen-space overlay canvases have none:
// their world units are screen pixels and the view looks along +z), hit tests and pixel snapping.
#include "platform/engine/math/math.h"

#include <optional>

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class Transform;

class RectTransformUtility {
public:
    // The ray through a screen point: the camera's, or straight along +z from z = -100 without one.
    static Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPoint);
    // Where the screen point's ray meets the rectangle's plane; false when it misses (parallel, or behind
    // the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    // Whether the screen point falls inside the rectangle, which `padding` (left, bottom, right, top)
    // shrinks (negative values grow it).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint, const Camera* cam = nullptr,
                                             const Vector4& padding = {});
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);

    // A point of `elementTransform` snapped to whole screen pixels when the canvas is pixel perfect (else
    // unchanged), and the rect transform's rectangle snapped the same way.
    static Vector2 PixelAdjustPoint(const Vector2& point, const Transform* elementTransform, const Canvas* canvas);
    static Rect PixelAdjustRect(const RectTransform* rectTransform, const Canvas* canvas);

    // Mirrors the layout along an axis (0 horizontal, 1 vertical), or swaps the axes.
    static void FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning, bool recursive);
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
    // The bounds of `child` and its descendants' rectangles in `root`'s local space.
    static Bounds CalculateRelativeRectTransformBounds(const Transform* root, const Transform* child);
    static Bounds CalculateRelativeRectTransformBounds(const Transform* trans);
};

} // namespace engine
