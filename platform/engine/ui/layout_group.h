/*
 * Layout runs in passes for each axis: an input pass measures, leaving minimum, preferred and
 * flexible totals, and a layout pass then positions. The horizontal input pass has to come before
 * anything that uses the child list, because it refreshes that list. Horizontal and vertical
 * groups share one pair of routines steered by an axis index and an orientation flag, while the
 * grid has its own cell placement. Property setters and the enable, animation and child-list hooks
 * mark the layout dirty rather than moving anything themselves. The fitter has no input pass of
 * its own and acts only in the layout passes.
 */
#pragma once
// Layout groups (horizontal, vertical, grid) that place their active children, and the content-size
// fitter that sizes its own rect from its layout.
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/rect_transform.h"

#include <vector>

namespace engine::ui {

// Base that keeps the child list and the measured totals. Its constructors are protected, so it
// exists only as part of a concrete group.
class LayoutGroup : public events::UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding() const { return m_padding; }
    void setPadding(const RectOffset& p);
    TextAnchor childAlignment() const { return m_childAlignment; }
    void setChildAlignment(TextAnchor a);

    // The children it places (active, not ignoring layout), collected by the horizontal input pass.
    const std::vector<RectTransform*>& rectChildren() const { return m_rectChildren; }
    // Null when the object's transform is not a RectTransform, since the cast is dynamic.
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(Component::transform()); }

    void CalculateLayoutInputHorizontal() override;
    // These six getters only read stored totals, x for widths and y for heights. They measure
    // nothing, so after a change they keep the old numbers until the input passes have run again.
    float minWidth() const override { return m_totalMin.x; }
    float preferredWidth() const override { return m_totalPreferred.x; }
    float flexibleWidth() const override { return m_totalFlexible.x; }
    float minHeight() const override { return m_totalMin.y; }
    float preferredHeight() const override { return m_totalPreferred.y; }
    float flexibleHeight() const override { return m_totalFlexible.y; }
    int layoutPriority() const override { return 0; }

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    // The axis is an index into the vector: 0 reads x (width) and 1 reads y (height). No other
    // value is meaningful.
    float GetTotalMinSize(int axis) const { return m_totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_totalFlexible[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of that size starts on the axis, given the padding and the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1 along the axis for the child alignment.
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the parent's upper left corner and places it along the axis (with its size).
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor);
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor);
    bool isRootLayoutGroup() const;
    void SetDirty();

    // A group that was disabled may hold outdated positions, so enabling asks for a new layout.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override;
    // Adding, removing or reordering children changes what has to be placed, even though no
    // property of the group changed.
    void OnTransformChildrenChanged() override { SetDirty(); }

    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    // Non-owning pointers into the hierarchy. They describe the children as of the last
    // collection, so do not keep them across hierarchy changes.
    std::vector<RectTransform*> m_rectChildren;
    DrivenRectTransformTracker m_tracker;

private:
    // Private, so derived groups read them through the GetTotal functions and write them through
    // SetLayoutInputForAxis.
    Vector2 m_totalMin, m_totalPreferred, m_totalFlexible;
};

// Common part of the row and column groups. The axis argument says which dimension is handled and
// isVertical says which way the children are stacked. The stacking dimension is the one where both
// agree: (1, true) is the height of a column, while (0, true) is its width, across the stack.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_spacing; }
    void setSpacing(float v) { setField(m_spacing, v); }
    bool childForceExpandWidth() const { return m_childForceExpandWidth; }
    void setChildForceExpandWidth(bool v) { setField(m_childForceExpandWidth, v); }
    bool childForceExpandHeight() const { return m_childForceExpandHeight; }
    void setChildForceExpandHeight(bool v) { setField(m_childForceExpandHeight, v); }
    bool childControlWidth() const { return m_childControlWidth; }
    void setChildControlWidth(bool v) { setField(m_childControlWidth, v); }
    bool childControlHeight() const { return m_childControlHeight; }
    void setChildControlHeight(bool v) { setField(m_childControlHeight, v); }
    bool childScaleWidth() const { return m_childScaleWidth; }
    void setChildScaleWidth(bool v) { setField(m_childScaleWidth, v); }
    bool childScaleHeight() const { return m_childScaleHeight; }
    void setChildScaleHeight(bool v) { setField(m_childScaleHeight, v); }
    bool reverseArrangement() const { return m_reverseArrangement; }
    void setReverseArrangement(bool v) { setField(m_reverseArrangement, v); }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    // Defaulted, so it copies the settings declared here and leaves the base state to
    // LayoutGroup's own copy constructor.
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    // Stores a setting and asks for a new layout only on a real change, so assigning the same
    // value repeatedly costs nothing. The comparison is exact, also for floats, and a NaN spacing
    // would count as a change on each call.
    template <class T>
    void setField(T& f, T v)
    {
        if (f == v) return;
        f = v;
        SetDirty();
    }
    // Hands back its three results through the reference parameters and changes nothing in the
    // group.
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min, float& preferred,
                       float& flexible) const;
    float m_spacing = 0;
    bool m_childForceExpandWidth = true, m_childForceExpandHeight = true;
    bool m_childControlWidth = true, m_childControlHeight = true;
    bool m_childScaleWidth = false, m_childScaleHeight = false;
    bool m_reverseArrangement = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<HorizontalLayoutGroup>(*this); }
    void CalculateLayoutInputHorizontal() override;
    // Height is the dimension across a row, hence axis 1 with isVertical false.
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<VerticalLayoutGroup>(*this); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    // Width is the dimension across a column, hence axis 0 with isVertical true.
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup final : public LayoutGroup {
public:
    // The values work as two bits: bit 0 is set for the right corners and bit 1 for the lower
    // ones, so LowerRight is 1 + 2 = 3. Renumbering would break that pattern.
    enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    std::unique_ptr<Component> Clone() const override { return std::make_unique<GridLayoutGroup>(*this); }

    Corner startCorner() const { return m_startCorner; }
    void setStartCorner(Corner c) { setField(m_startCorner, c); }
    Axis startAxis() const { return m_startAxis; }
    void setStartAxis(Axis a) { setField(m_startAxis, a); }
    Vector2 cellSize() const { return m_cellSize; }
    void setCellSize(const Vector2& v);
    Vector2 spacing() const { return m_spacing; }
    void setSpacing(const Vector2& v);
    Constraint constraint() const { return m_constraint; }
    void setConstraint(Constraint c) { setField(m_constraint, c); }
    int constraintCount() const { return m_constraintCount; }
    // Clamped before the comparison, so 0 or -3 is stored as 1, and passing 0 when the count is
    // already 1 does not dirty the layout.
    void setConstraintCount(int n) { setField(m_constraintCount, std::max(1, n)); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Both layout passes go through one routine, told apart only by the axis index.
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    // Same change guard as in HorizontalOrVerticalLayoutGroup, whose version is private to that
    // branch and cannot be reached from here.
    template <class T>
    void setField(T& f, T v)
    {
        if (f == v) return;
        f = v;
        SetDirty();
    }
    void SetCellsAlongAxis(int axis);
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Vector2 m_cellSize{100, 100};
    Vector2 m_spacing{0, 0};
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

class ContentSizeFitter final : public events::UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ContentSizeFitter() = default;
    // Copies the two fit modes but not m_tracker, so a clone starts with an empty tracker instead
    // of sharing a record of what the original drives.
    ContentSizeFitter(const ContentSizeFitter& o)
        : UIBehaviour(o), m_horizontalFit(o.m_horizontalFit), m_verticalFit(o.m_verticalFit)
    {
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ContentSizeFitter>(*this); }

    FitMode horizontalFit() const { return m_horizontalFit; }
    void setHorizontalFit(FitMode m);
    FitMode verticalFit() const { return m_verticalFit; }
    void setVerticalFit(FitMode m);
    void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
    void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    // A size change from elsewhere may undo the fit, so it asks for another layout.
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void HandleSelfFittingAlongAxis(int axis);
    void SetDirty();
    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::Unconstrained;
    DrivenRectTransformTracker m_tracker;
};

} // namespace engine::ui
