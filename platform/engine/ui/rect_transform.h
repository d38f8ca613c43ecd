#pragma once
// Rect transforms: the transform of UI objects. A rectangle placed in its parent's rectangle by anchors
// (fractions of the parent rectangle), a pivot (fraction of its own rectangle), an anchored position (the
// pivot relative to the anchors' reference point) and a size delta (its size minus the anchors' span).
//
// The anchored position, size delta, anchors and pivot are the stored truth; the local position follows
// them. A change of a rectangle's size or place lays out its children again (their local positions follow)
// and tells the UI behaviours of every object whose rectangle changed (OnRectTransformDimensionsChange).
// Setting the local position moves the anchored position along.
#include "platform/engine/math/math.h"
#include "platform/engine/transform.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

// Which properties of a rect transform a component drives (recorded; the engine does not lock them).
enum class DrivenTransformProperties : int {
    None = 0,
    AnchoredPositionX = 2,
    AnchoredPositionY = 4,
    AnchoredPositionZ = 8,
    Rotation = 16,
    ScaleX = 32,
    ScaleY = 64,
    ScaleZ = 128,
    AnchorMinX = 256,
    AnchorMinY = 512,
    AnchorMaxX = 1024,
    AnchorMaxY = 2048,
    SizeDeltaX = 4096,
    SizeDeltaY = 8192,
    PivotX = 16384,
    PivotY = 32768,
    All = -1,
};
inline DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b)
{
    return static_cast<DrivenTransformProperties>(static_cast<int>(a) | static_cast<int>(b));
}

class RectTransform : public Transform {
public:
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    enum class Edge : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();
    std::unique_ptr<Transform> CloneTransform() const override;

    Vector2 anchorMin() const { return m_anchorMin; }
    void setAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return m_anchorMax; }
    void setAnchorMax(const Vector2& v);
    Vector2 pivot() const { return m_pivot; }
    void setPivot(const Vector2& v);
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    void setAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vector3& v);
    // The lower left corner relative to the lower left anchor, and the upper right one to the upper right.
    Vector2 offsetMin() const;
    void setOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void setOffsetMax(const Vector2& v);

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // Corners bottom left, top left, top right, bottom right; local (z 0) or world.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to the edge and places the rectangle `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Lays out again from the stored values (the engine does so on every change; kept for scripts).
    void ForceUpdateRectTransforms();

    // The parent's rectangle (zero when the parent is not a rect transform).
    Rect parentRect() const;

    // Recorded by drivers (layout groups, fitters).
    Object* drivenByObject() const { return m_drivenBy.get(); }
    DrivenTransformProperties drivenProperties() const { return m_driven; }
    void SetDriven(Object* by, DrivenTransformProperties properties);

protected:
    void PoseChanged() override;
    void ParentChanged(bool worldPositionStays) override;

private:
    Vector2 anchorReference() const;
    // Places this rectangle in its parent and, when its rectangle changed, lays out the children and tells
    // the UI behaviours.
    void Layout();
    void RectChanged();

    Vector2 m_anchorMin{0.5f, 0.5f}, m_anchorMax{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_placed{0.0f, 0.0f}; // the local x, y last placed from the anchored position
    Rect m_lastRect;
    Ref<Object> m_drivenBy;
    DrivenTransformProperties m_driven = DrivenTransformProperties::None;
};

// What a layout component drives, recorded on the rect transforms it sets.
class DrivenRectTransformTracker {
public:
    void Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties properties);
    void Clear();
    int count() const { return static_cast<int>(m_tracked.size()); }

private:
    std::vector<Ref<RectTransform>> m_tracked;
};

} // namespace engine
