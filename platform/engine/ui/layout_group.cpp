/*
 * Arranges the children of a rect in a row, a column or a grid, and fits a rect to its own
 * content. A rebuild calls the groups in a fixed order: the horizontal input pass collects the
 * children in m_rectChildren and totals their widths, the horizontal set pass applies them, and
 * the two vertical passes reuse the same list. The totals per axis stored by SetLayoutInputForAxis
 * are what the set pass of rows and columns later shares out. Rects are written through the
 * SetChildAlongAxis functions or directly, and what is driven is recorded in m_tracker. Setters
 * and events only mark the layout root, and the work happens in the rebuild.
 */
#include "platform/engine/ui/layout_group.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/ui/canvas_update.h"

#include <cmath>
#include <limits>

namespace engine::ui {

// ---------------- layout group ----------------

LayoutGroup::LayoutGroup(const LayoutGroup& o)
    : UIBehaviour(o), ILayoutElement(o), ILayoutGroup(o), m_padding(o.m_padding), m_childAlignment(o.m_childAlignment)
{
}

// Unlike the other setters this one doesn't compare first, so setting the same padding again still
// marks the layout.
void LayoutGroup::setPadding(const RectOffset& p)
{
    m_padding = p;
    SetDirty();
}

void LayoutGroup::setChildAlignment(TextAnchor a)
{
    if (a == m_childAlignment) return;
    m_childAlignment = a;
    SetDirty();
}

// The other three passes depend on the list built here, so an override must call this before it
// measures anything. Inactive children and those with an ignorer that answers true are left out
// and keep their rects.
void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_rectChildren.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    for (Transform* child : rt->children()) {
        auto* r = dynamic_cast<RectTransform*>(child);
        if (!r || !r->gameObject()->activeInHierarchy()) continue;
        bool ignored = false;
        for (const auto& c : r->gameObject()->components())
            if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c.get()); ig && c->control()->object) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                // Only the component's own enabled flag is checked, as the child is already known
                // to be active. One ignorer that answers true is enough.
                if ((!b || b->enabled()) && ig->ignoreLayout()) ignored = true;
            }
        if (!ignored) m_rectChildren.push_back(r);
    }
    // Drops the records of the previous layout, so that a child which has left the list is no
    // longer held as driven. The set passes add the current children again.
    m_tracker.Clear();
}

// Axis 0 is horizontal and 1 is vertical, here and in all the functions below.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

// The enum runs row by row with three anchors each, so the remainder gives the column and the
// quotient the row. MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const
{
    const int a = static_cast<int>(m_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Returns the distance from the left or top edge to the first child. With width 200, padding 10 on
// both sides and content of 80, the surplus is 100, and centred content starts at 10 + 50 = 60. If
// the content is too large the surplus is negative, so centred content sticks out on both sides
// and right-aligned content on the left.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const Rect r = rectTransform()->rect();
    const float available = axis == 0 ? r.width : r.height;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) { SetChildAlongAxisWithScale(rect, axis, pos, 1.0f); }
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size)
{
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

// Places the child without touching its size, so only the position on this axis is recorded as
// driven, along with the anchors.
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor)
{
    if (!rect) return;
    m_tracker.Add(this, rect,
                  DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxX |
                      DrivenTransformProperties::AnchorMaxY |
                      (axis == 0 ? DrivenTransformProperties::AnchoredPositionX : DrivenTransformProperties::AnchoredPositionY));
    // Both anchors go to the parent's top left corner, the point from which pos is measured. With
    // the anchors together, sizeDelta is the child's size.
    rect->setAnchorMin({0, 1});
    rect->setAnchorMax({0, 1});
    Vector2 ap = rect->anchoredPosition();
    const float size = rect->sizeDelta()[axis];
    // The position refers to the pivot, so the part of the scaled size before the pivot is added.
    // pos counts downwards but y grows upwards, hence the negative form: pos 10, size 40, pivot
    // 0.5 and scale 1 give -10 - 20 = -30.
    ap[axis] = axis == 0 ? pos + size * rect->pivot()[axis] * scaleFactor : -pos - size * (1.0f - rect->pivot()[axis]) * scaleFactor;
    rect->setAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor)
{
    if (!rect) return;
    m_tracker.Add(this, rect,
                  DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxX |
                      DrivenTransformProperties::AnchorMaxY |
                      (axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX
                                 : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY));
    rect->setAnchorMin({0, 1});
    rect->setAnchorMax({0, 1});
    Vector2 sd = rect->sizeDelta();
    // The size is written unscaled; scaleFactor only affects where the pivot lands.
    sd[axis] = size;
    rect->setSizeDelta(sd);
    Vector2 ap = rect->anchoredPosition();
    ap[axis] = axis == 0 ? pos + size * rect->pivot()[axis] * scaleFactor : -pos - size * (1.0f - rect->pivot()[axis]) * scaleFactor;
    rect->setAnchoredPosition(ap);
}

// A group on the parent counts here even when it is disabled.
bool LayoutGroup::isRootLayoutGroup() const
{
    const Transform* p = Component::transform()->parent();
    return !p || !p->gameObject()->GetComponent<ILayoutGroup>();
}

void LayoutGroup::SetDirty()
{
    if (!IsActive()) return;
    // During a layout rebuild the change waits for the next canvas update.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Marks the layout directly, because SetDirty does nothing once the component is inactive, and the
// root still has to be laid out without this group.
void LayoutGroup::OnDisable()
{
    m_tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Being resized by a parent group is part of that group's own layout, so a nested group doesn't
// mark anything here.
void LayoutGroup::OnRectTransformDimensionsChange()
{
    if (isRootLayoutGroup()) SetDirty();
}

// ---------------- horizontal and vertical ----------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand,
                                                    float& min, float& preferred, float& flexible) const
{
    // A child whose size isn't controlled reports its current size as both minimum and preferred,
    // so it can't shrink or grow.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child a weight of at least 1. For a child whose size isn't
    // controlled, the share becomes empty space around it.
    if (childForceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float combinedPadding = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool useScale = axis == 0 ? m_childScaleWidth : m_childScaleHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the stacking direction, as for the widths in a column. Sizes
    // are then compared for the largest instead of added up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : m_rectChildren) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = child->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            // With padding 20, spacing 10 and minimums of 30 and 50, the sum is 20 + 40 + 60 =
            // 120, and 110 once the last spacing is taken off below. Across the stack the same
            // children need max(50, 70) = 70.
            totalMin += min + m_spacing;
            totalPreferred += preferred + m_spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, one too many. An empty group has added none, so
    // nothing may be taken off.
    if (!alongOtherAxis && !m_rectChildren.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const Rect rect = rectTransform()->rect();
    const float size = axis == 0 ? rect.width : rect.height;
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool useScale = axis == 0 ? m_childScaleWidth : m_childScaleHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int count = static_cast<int>(m_rectChildren.size());
    // Reversing only changes the order of reading: with three children, k = 0 yields index 2. The
    // list itself stays as it is for the other passes.
    auto at = [&](int k) { return m_rectChildren[static_cast<size_t>(m_reverseArrangement ? count - 1 - k : k)]; };

    if (alongOtherAxis) {
        const float inner = size - static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
        for (int k = 0; k < count; ++k) {
            RectTransform* child = at(k);
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float s = useScale ? child->localScale()[axis] : 1.0f;
            // A flexible child fills the inner space, others stop at their preferred size, and
            // neither goes below the minimum. With size 200, inner 180, minimum 50 and preferred
            // 100, the result is 100, or 180 if flexible. With inner 40 it is 50 and the child
            // overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required * s);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, s);
            } else {
                // The child keeps its size and is aligned within the space reserved for it: 180
                // reserved for a child of 80, centred, shifts it by 50.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, s);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    float flexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Without flexible children the surplus stays empty and the whole block is aligned. The
        // preferred total already contains the padding, which is taken off because GetStartOffset
        // adds it again. Otherwise the surplus is split by weight: 60 over a total of 3 is 20 per
        // unit, so a child with weight 2 grows by 40.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Between the two totals the children grow evenly from minimum to preferred. With totals of 80
    // and 180 and a size of 130 the factor is 0.5, so a child with 20 and 60 gets 40. Equal totals
    // would divide by zero and leave the factor at 0.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int k = 0; k < count; ++k) {
        RectTransform* child = at(k);
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float s = useScale ? child->localScale()[axis] : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, s);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, s);
        }
        // The next child starts after the scaled size: 100 at scale 0.5 with spacing 10 moves on
        // by 60.
        pos += childSize * s + m_spacing;
    }
}

// The base call has to come first, since CalcAlongAxis reads the child list it fills.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// ---------------- grid ----------------

void GridLayoutGroup::setCellSize(const Vector2& v)
{
    if (v.x == m_cellSize.x && v.y == m_cellSize.y) return;
    m_cellSize = v;
    SetDirty();
}

void GridLayoutGroup::setSpacing(const Vector2& v)
{
    if (v.x == m_spacing.x && v.y == m_spacing.y) return;
    m_spacing = v;
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(m_rectChildren.size());
    int minColumns = 0, preferredColumns = 0;
    if (m_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        // The small deduction keeps a rounding error in an exact quotient from adding a column: 6
        // cells in 3 rows give 2, while 7 still give 3.
        minColumns = preferredColumns = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(m_constraintCount) - 0.001f);
    } else {
        // Free grids can shrink to one column but prefer a square: 10 cells ask for 4 columns.
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(n)));
    }
    const float pad = static_cast<float>(m_padding.horizontal());
    // There is one spacing fewer than columns: padding 20, cells of 100, spacing 10 and three
    // columns give 20 + 330 - 10 = 340. The flexible size of -1 means the grid doesn't set one.
    SetLayoutInputForAxis(pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(minColumns) - m_spacing.x,
                          pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(preferredColumns) - m_spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int n = static_cast<int>(m_rectChildren.size());
    int minRows = 0;
    if (m_constraint == Constraint::FixedColumnCount) {
        minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(m_constraintCount) - 0.001f);
    } else if (m_constraint == Constraint::FixedRowCount) {
        minRows = m_constraintCount;
    } else {
        // This width is the one set by the horizontal pass of the same rebuild, so the row count
        // matches the columns that really fit.
        const float width = rectTransform()->rect().width;
        // One spacing is added because the last column needs none: (340 - 20 + 10) / 110 = 3
        // columns. The 0.001 keeps an exact fit from being rounded down, and at least one column
        // is kept even if the grid is too narrow.
        const int cellCountX =
            std::max(1, Mathf::FloorToInt((width - static_cast<float>(m_padding.horizontal()) + m_spacing.x + 0.001f) / (m_cellSize.x + m_spacing.x)));
        minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX));
    }
    const float minSpace = static_cast<float>(m_padding.vertical()) + (m_cellSize.y + m_spacing.y) * static_cast<float>(minRows) - m_spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const int n = static_cast<int>(m_rectChildren.size());
    if (axis == 0) {
        // Sizes only; the vertical pass places the cells.
        for (RectTransform* child : m_rectChildren) {
            m_tracker.Add(this, child,
                          DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxX |
                              DrivenTransformProperties::AnchorMaxY | DrivenTransformProperties::SizeDeltaX | DrivenTransformProperties::SizeDeltaY);
            child->setAnchorMin({0, 1});
            child->setAnchorMax({0, 1});
            child->setSizeDelta(m_cellSize);
        }
        return;
    }
    const Rect r = rectTransform()->rect();
    const float width = r.width, height = r.height;
    int cellCountX = 1, cellCountY = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        cellCountX = m_constraintCount;
        // Rounds up in integers: 7 cells in 3 columns need 2 full rows and 1 partial one.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (m_constraint == Constraint::FixedRowCount) {
        cellCountY = m_constraintCount;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // If cell plus spacing is zero or negative, any number fits and the division would be
        // meaningless. The count becomes the largest int and is limited to the number of cells
        // further down.
        cellCountX = m_cellSize.x + m_spacing.x <= 0
                         ? std::numeric_limits<int>::max()
                         : std::max(1, Mathf::FloorToInt((width - static_cast<float>(m_padding.horizontal()) + m_spacing.x + 0.001f) /
                                                         (m_cellSize.x + m_spacing.x)));
        cellCountY = m_cellSize.y + m_spacing.y <= 0
                         ? std::numeric_limits<int>::max()
                         : std::max(1, Mathf::FloorToInt((height - static_cast<float>(m_padding.vertical()) + m_spacing.y + 0.001f) /
                                                         (m_cellSize.y + m_spacing.y)));
    }
    // The corner value holds two choices: the remainder mirrors the columns and the quotient the
    // rows, so 3 mirrors both.
    const int cornerX = static_cast<int>(m_startCorner) % 2;
    const int cornerY = static_cast<int>(m_startCorner) / 2;
    int cellsPerMainAxis = 0, actualX = 0, actualY = 0;
    const int nMin1 = std::max(1, n);
    if (m_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only the columns in use count for the alignment: two children in a grid with room for
        // five are centred as a block of two.
        actualX = std::clamp(cellCountX, 1, nMin1);
        actualY = std::clamp(cellCountY, 1, std::max(1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, nMin1);
        actualX = std::clamp(cellCountX, 1, std::max(1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis))));
    }
    const Vector2 required{static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
                           static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int posX = 0, posY = 0;
        if (m_startAxis == Axis::Horizontal) {
            // Cells fill the main axis first: with 3 per row, index 5 lands in column 2 of row 1.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors within the columns in use: with three, column 2 becomes 0.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        RectTransform* child = m_rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(posX), m_cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(posY), m_cellSize.y);
    }
}

// ---------------- content size fitter ----------------

void ContentSizeFitter::setHorizontalFit(FitMode m)
{
    if (m == m_horizontalFit) return;
    m_horizontalFit = m;
    SetDirty();
}

void ContentSizeFitter::setVerticalFit(FitMode m)
{
    if (m == m_verticalFit) return;
    m_verticalFit = m;
    SetDirty();
}

// Marks the layout directly, since SetDirty returns early once the component is inactive.
void ContentSizeFitter::OnDisable()
{
    m_tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(Component::transform()));
}

// Reads the sizes reported by the elements on this same object, so the input pass for the axis
// must have run before. If none of them gives a size, the rect is set to 0.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis)
{
    auto* rt = dynamic_cast<RectTransform*>(Component::transform());
    const FitMode fit = axis == 0 ? m_horizontalFit : m_verticalFit;
    // An unconstrained axis keeps its size and isn't recorded as driven, so it can still be set by
    // hand.
    if (!rt || fit == FitMode::Unconstrained) return;
    m_tracker.Add(this, rt, axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetDirty()
{
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(Component::transform()));
}

} // namespace engine::ui
