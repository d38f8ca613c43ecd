#pragma once
// Layout: elements report minimum, preferred and flexible sizes; controllers (layout groups, fitters) set
// rect transforms from them. A change marks the layout root (the top-most rect above it whose object has an
// enabled layout group, else the rect itself when it has a controller) for rebuild in the next canvas
// update, which computes the sizes from the children up and sets them from the root down, horizontally
// first, then vertically.
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/math/math.h"
#include "platform/engine/ui/canvas_update.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// Controls its children.
class ILayoutGroup : public ILayoutController {};
// Controls its own rect transform.
class ILayoutSelfController : public ILayoutController {};
// Left out of its parent's layout when ignoreLayout answers true.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Left, right, top, bottom in whole units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    Rect Add(const Rect& r) const { return {r.x - left, r.y - bottom, r.width + horizontal(), r.height + vertical()}; }
    Rect Remove(const Rect& r) const { return {r.x + left, r.y + bottom, r.width - horizontal(), r.height - vertical()}; }
};

enum class TextAnchor : int {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class LayoutRebuilder {
public:
    // Marks the layout root of `rect` for rebuild (see above).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays `layoutRoot` out now.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
};

class LayoutUtility {
public:
    // The value of the element with the highest priority on the object that gives one (>= 0); `def` when
    // none does.
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect);
    static float GetPreferredWidth(const RectTransform* rect);
    static float GetFlexibleWidth(const RectTransform* rect);
    static float GetMinHeight(const RectTransform* rect);
    static float GetPreferredHeight(const RectTransform* rect);
    static float GetFlexibleHeight(const RectTransform* rect);
    enum class Property { MinWidth, PreferredWidth, FlexibleWidth, MinHeight, PreferredHeight, FlexibleHeight };
    static float GetLayoutProperty(const RectTransform* rect, Property property, float defaultValue);
};

// Sizes given to the layout by hand.
class LayoutElement : public events::UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<LayoutElement>(*this); }

    bool ignoreLayout() const override { return m_ignoreLayout; }
    void setIgnoreLayout(bool v) { set(m_ignoreLayout, v); }
    float minWidth() const override { return m_minWidth; }
    void setMinWidth(float v) { set(m_minWidth, v); }
    float minHeight() const override { return m_minHeight; }
    void setMinHeight(float v) { set(m_minHeight, v); }
    float preferredWidth() const override { return m_preferredWidth; }
    void setPreferredWidth(float v) { set(m_preferredWidth, v); }
    float preferredHeight() const override { return m_preferredHeight; }
    void setPreferredHeight(float v) { set(m_preferredHeight, v); }
    float flexibleWidth() const override { return m_flexibleWidth; }
    void setFlexibleWidth(float v) { set(m_flexibleWidth, v); }
    float flexibleHeight() const override { return m_flexibleHeight; }
    void setFlexibleHeight(float v) { set(m_flexibleHeight, v); }
    int layoutPriority() const override { return m_layoutPriority; }
    void setLayoutPriority(int v) { set(m_layoutPriority, v); }
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    void OnBeforeTransformParentChanged() override { SetDirty(); }

private:
    template <class T>
    void set(T& field, T v)
    {
        if (field == v) return;
        field = v;
        SetDirty();
    }
    void SetDirty();
    bool m_ignoreLayout = false;
    float m_minWidth = -1, m_minHeight = -1, m_preferredWidth = -1, m_preferredHeight = -1, m_flexibleWidth = -1,
          m_flexibleHeight = -1;
    int m_layoutPriority = 1;
};

} // namespace engine::ui
