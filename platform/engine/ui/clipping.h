#pragma once
// Clippers (rect masks) and the elements they clip. Clippers run once per canvas update, after the layout
// rebuild and before the graphic rebuild.
#include "platform/engine/math/math.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace engine::ui {

class RectMask2D;

class IClipper {
public:
    virtual ~IClipper() = default;
    virtual void PerformClipping() = 0;
};

// What a clipper clips: graphics (maskable ones) and anything else with a rectangle.
class IClippable {
public:
    virtual ~IClippable() = default;
    virtual GameObject* clippableObject() const = 0;
    virtual RectTransform* clippableRect() const = 0;
    // The clipper above may have changed (re-parenting, enabling).
    virtual void RecalculateClipping() = 0;
    // Wholly outside the clip rectangle (or the clip rectangle empty): cull; validRect false clips
    // nothing.
    virtual void Cull(const Rect& clipRect, bool validRect) = 0;
    virtual void SetClipRect(const Rect& clipRect, bool validRect) = 0;
    virtual void SetClipSoftness(const Vector2& softness) = 0;
};

// Stencil masks (Mask) are found through this on the elements they mask.
class IMaskable {
public:
    virtual ~IMaskable() = default;
    virtual void RecalculateMasking() = 0;
};

class ClipperRegistry {
public:
    static void Register(IClipper* clipper);
    static void Unregister(IClipper* clipper);
    // Every registered clipper clips, in registration order.
    static void Cull();
    static int count();
};

class Clipping {
public:
    // The intersection of the masks' canvas rectangles; false (and a zero rect) when there is none or the
    // intersection is empty.
    static Rect FindCullAndClipWorldRect(const std::vector<RectMask2D*>& rectMaskParents, bool& validRect);
};

} // namespace engine::ui
