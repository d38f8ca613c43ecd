/*
 * Joins event handling, canvas rebuilds and layout in one component around a content rectangle, a
 * view and two optional scroll bars. Most settings are plain fields read when they are needed,
 * while the viewport and the bars have setters because listeners and cached layout data hang on
 * them. The content is moved through two virtual functions, SetContentAnchoredPosition and
 * SetNormalizedPosition, so a subclass can step in at both.
 */
#pragma once
// The scroll rect: moves its content inside its viewport by drags and the scroll wheel, keeps moving with
// inertia after a release, springs back (elastic) or stops (clamped) at the ends, and drives optional scroll
// bars. Motion runs in LateUpdate on unscaled time; a frame of no time moves nothing.
#include "platform/engine/ui/canvas_update.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"

#include <array>

namespace engine::ui {

class Scrollbar;

class ScrollRect : public events::UIBehaviour,
                   public events::IInitializePotentialDragHandler, public events::IBeginDragHandler, public events::IEndDragHandler,
                   public events::IDragHandler, public events::IScrollHandler, public ICanvasElement, public ILayoutElement,
                   public ILayoutGroup {
public:
    // Unrestricted does not pull the content back, Elastic lets it overshoot and springs it back,
    // Clamped cuts the movement at the edge.
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    // Permanent follows the axis switch, the other two follow whether the content overflows. The
    // last also gives a hidden bar's room to the viewport.
    enum class ScrollbarVisibility : int { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
    using ScrollRectEvent = UIEvent<Vector2>;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);
    ~ScrollRect() override;
    // Goes through the copy constructor, so a clone starts at rest and without listeners on its
    // bars.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollRect>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;

    RectTransform* content() const { return m_content.get(); }
    // The stored bounds describe the previous content until the next UpdateBounds.
    void setContent(RectTransform* c) { m_content = Ref<RectTransform>(c); }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // The smooth time of the spring: larger values bring the content back more slowly.
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of the velocity left after one second: 0 stops at once, 1 glides on without
    // slowing.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    RectTransform* viewport() const { return m_viewport.get(); }
    void setViewport(RectTransform* v);
    Scrollbar* horizontalScrollbar() const { return m_horizontalScrollbar.get(); }
    void setHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return m_verticalScrollbar.get(); }
    void setVerticalScrollbar(Scrollbar* s);
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    // Added to the bar's thickness when the viewport shrinks; a negative value lets the two
    // overlap.
    float horizontalScrollbarSpacing = 0, verticalScrollbarSpacing = 0;
    ScrollRectEvent onValueChanged;

    Vector2 velocity() const { return m_velocity; }
    void setVelocity(const Vector2& v) { m_velocity = v; }
    // Not const, because reading it measures the bounds again.
    Vector2 normalizedPosition();
    void setNormalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    // Ends a glide, but elastic content that is outside its limits still springs back.
    void StopMovement() { m_velocity = Vector2::zero(); }
    bool IsActive() const override;

    void OnInitializePotentialDrag(events::PointerEventData& eventData) override;
    void OnBeginDrag(events::PointerEventData& eventData) override;
    void OnEndDrag(events::PointerEventData& eventData) override;
    void OnDrag(events::PointerEventData& eventData) override;
    void OnScroll(events::PointerEventData& eventData) override;

    // ICanvasElement
    void Rebuild(CanvasUpdate executing) override;
    // The qualified call is needed: a plain transform() would call this function again.
    Transform* transform() const override { return Component::transform(); }
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}
    bool IsDestroyed() const override { return UIBehaviour::IsDestroyed(); }
    // ILayoutElement: it takes no part in its parent's layout.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return -1; }
    // ILayoutGroup: the viewport and scroll bars when the viewport expands.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // How far content that would move by `delta` must come back to stay within the view (zero when
    // unrestricted).
    Vector2 CalculateOffset(const Vector2& delta) const;
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    virtual void SetContentAnchoredPosition(Vector2 position);
    virtual void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    void UpdatePrevData();
    void SetDirty();
    void SetDirtyCaching();
    RectTransform* viewRect() const;
    // Null when the object's transform is not a RectTransform.
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(Component::transform()); }

    // In the view's local space, and current only after UpdateBounds. Content smaller than the
    // view is stored padded to the view's size.
    Bounds m_contentBounds, m_viewBounds;
    Vector2 m_velocity;
    bool m_dragging = false;
    bool m_scrolling = false;

private:
    Bounds GetBounds() const;
    static void AdjustBounds(const Bounds& view, const Vector2& pivot, Vector3& contentSize, Vector3& contentPos);
    void EnsureLayoutHasRebuilt();
    void UpdateScrollbars(const Vector2& offset);
    void UpdateScrollbarVisibility();
    void UpdateCachedData();
    void UpdateScrollbarLayout();
    // The margin keeps rounding from calling for a bar: content of 100.005 in a view of 100 does
    // not need one.
    bool hScrollingNeeded() const { return m_contentBounds.size().x > m_viewBounds.size().x + 0.01f; }
    bool vScrollingNeeded() const { return m_contentBounds.size().y > m_viewBounds.size().y + 0.01f; }
    void BindScrollbar(Scrollbar* bar, int axis, int& token);
    void UnbindScrollbar(Scrollbar* bar, int& token);

    Ref<RectTransform> m_content, m_viewport;
    Ref<Scrollbar> m_horizontalScrollbar, m_verticalScrollbar;
    // Recorded when a drag begins: the cursor in the view's local space and the content's anchored
    // position.
    Vector2 m_pointerStartLocalCursor, m_contentStartPosition;
    Vector2 m_prevPosition;
    Bounds m_prevContentBounds, m_prevViewBounds;
    // False from OnDisable until a rebuild has reached PostLayout.
    bool m_hasRebuiltLayout = false;
    bool m_hSliderExpand = false, m_vSliderExpand = false;
    float m_hSliderHeight = 0, m_vSliderWidth = 0;
    // 0 stands for "no listener", which relies on AddListener not handing out 0.
    int m_hToken = 0, m_vToken = 0;
    // Holds the viewport and bar properties this layout drives; cleared at the start of each
    // horizontal pass and on disable.
    DrivenRectTransformTracker m_tracker;
};

} // namespace engine::ui
