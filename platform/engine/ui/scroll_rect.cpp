/*
 * Moves a content rectangle within a view rectangle by rewriting the content's position. Drag,
 * wheel and normalized-position calls move it at once; LateUpdate then adds spring or inertia,
 * compares bounds and position with the last snapshot, and on a difference updates the scroll bars
 * and raises onValueChanged. The arithmetic rests on m_viewBounds and m_contentBounds, both in the
 * view's local space, so UpdateBounds has to run after a move and before an offset is worked out.
 * Layout passes enter through Rebuild, SetLayoutHorizontal and SetLayoutVertical, which can also
 * shrink the viewport to make room for bars.
 */
#include "platform/engine/ui/scroll_rect.h"

#include "platform/engine/camera.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "platform/engine/ui/toggle.h"

namespace engine::ui {

using events::PointerEventData;

namespace {
bool sameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
} // namespace

// Takes over settings and references but no running state. The listener tokens must stay 0 in the
// copy: with a copied token BindScrollbar would return early and the clone would not hear its
// bars.
ScrollRect::ScrollRect(const ScrollRect& o)
    : UIBehaviour(o), IInitializePotentialDragHandler(o), IBeginDragHandler(o), IEndDragHandler(o), IDragHandler(o), IScrollHandler(o),
      ICanvasElement(o), ILayoutElement(o), ILayoutGroup(o), horizontal(o.horizontal), vertical(o.vertical), movementType(o.movementType),
      elasticity(o.elasticity), inertia(o.inertia), decelerationRate(o.decelerationRate), scrollSensitivity(o.scrollSensitivity),
      horizontalScrollbarVisibility(o.horizontalScrollbarVisibility), verticalScrollbarVisibility(o.verticalScrollbarVisibility),
      horizontalScrollbarSpacing(o.horizontalScrollbarSpacing), verticalScrollbarSpacing(o.verticalScrollbarSpacing),
      onValueChanged(o.onValueChanged), m_content(o.m_content), m_viewport(o.m_viewport), m_horizontalScrollbar(o.m_horizontalScrollbar),
      m_verticalScrollbar(o.m_verticalScrollbar)
{
}

// The registry was handed this object as a raw pointer, so it has to be withdrawn before the
// memory goes.
ScrollRect::~ScrollRect() { CanvasUpdateRegistry::DisableCanvasElementForRebuild(this); }

void ScrollRect::VisitReferences(ReferenceVisitor& v)
{
    // A reference field added to the class has to be listed here too, or the visitor does not see
    // it.
    v(m_content);
    v(m_viewport);
    v(m_horizontalScrollbar);
    v(m_verticalScrollbar);
    onValueChanged.VisitReferences(v);
}

void ScrollRect::setViewport(RectTransform* v)
{
    m_viewport = Ref<RectTransform>(v);
    // The cached expand flags depend on the viewport's parent, so the caching pass has to run
    // again, not just the layout.
    SetDirtyCaching();
}

// A token of 0 means "not listening". A non-zero one blocks a second listener on the same bar, and
// an inactive scroll rect leaves the binding to OnEnable.
void ScrollRect::BindScrollbar(Scrollbar* bar, int axis, int& token)
{
    if (!bar || !IsActive() || token) return;
    Ref<ScrollRect> self(this);
    // The listener goes through a Ref instead of a bare `this`, and does nothing when the Ref no
    // longer resolves.
    token = bar->onValueChanged.AddListener([self, axis](float v) {
        if (ScrollRect* s = self.get()) s->SetNormalizedPosition(v, axis);
    });
}

void ScrollRect::UnbindScrollbar(Scrollbar* bar, int& token)
{
    if (bar && token) bar->onValueChanged.RemoveListener(token);
    // Cleared even when the bar is already gone, since a leftover token would block the next
    // BindScrollbar.
    token = 0;
}

void ScrollRect::setHorizontalScrollbar(Scrollbar* s)
{
    // The token belongs to the old bar, so the old bar is released before the field is replaced.
    UnbindScrollbar(m_horizontalScrollbar.get(), m_hToken);
    m_horizontalScrollbar = Ref<Scrollbar>(s);
    BindScrollbar(s, 0, m_hToken);
    SetDirtyCaching();
}

void ScrollRect::setVerticalScrollbar(Scrollbar* s)
{
    UnbindScrollbar(m_verticalScrollbar.get(), m_vToken);
    m_verticalScrollbar = Ref<Scrollbar>(s);
    BindScrollbar(s, 1, m_vToken);
    SetDirtyCaching();
}

// Without a viewport the scroll rect's own rectangle serves as the view.
RectTransform* ScrollRect::viewRect() const { return m_viewport ? m_viewport.get() : rectTransform(); }

// No content counts as inactive, which lets the drag and wheel handlers use m_content unchecked
// once this has returned true.
bool ScrollRect::IsActive() const { return UIBehaviour::IsActive() && m_content; }

void ScrollRect::OnEnable()
{
    BindScrollbar(m_horizontalScrollbar.get(), 0, m_hToken);
    BindScrollbar(m_verticalScrollbar.get(), 1, m_vToken);
    // The rebuild requested here ends in Rebuild's PostLayout step, which sets the flag that
    // EnsureLayoutHasRebuilt waits for.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    SetDirty();
}

void ScrollRect::OnDisable()
{
    CanvasUpdateRegistry::DisableCanvasElementForRebuild(this);
    UnbindScrollbar(m_horizontalScrollbar.get(), m_hToken);
    UnbindScrollbar(m_verticalScrollbar.get(), m_vToken);
    m_dragging = m_scrolling = false;
    // After the next enable the first use has to lay out again, because sizes may have changed in
    // the meantime.
    m_hasRebuiltLayout = false;
    m_tracker.Clear();
    m_velocity = Vector2::zero();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Prelayout stores the bar sizes that SetLayoutHorizontal needs; PostLayout measures once the
// sizes are final. Other stages are ignored.
void ScrollRect::Rebuild(CanvasUpdate executing)
{
    if (executing == CanvasUpdate::Prelayout) UpdateCachedData();
    if (executing == CanvasUpdate::PostLayout) {
        UpdateBounds();
        UpdateScrollbars(Vector2::zero());
        // The snapshot now equals the measured state, so a rebuild does not by itself make
        // LateUpdate raise onValueChanged.
        UpdatePrevData();
        m_hasRebuiltLayout = true;
    }
}

// Decides whether the viewport may give way to the bars, and notes how much room they take. With
// no viewport assigned, viewRect() is the scroll rect itself, whose parent is not itself, so both
// expand flags come out false.
void ScrollRect::UpdateCachedData()
{
    Transform* self = Component::transform();
    RectTransform* h = m_horizontalScrollbar ? dynamic_cast<RectTransform*>(m_horizontalScrollbar->Component::transform()) : nullptr;
    RectTransform* v = m_verticalScrollbar ? dynamic_cast<RectTransform*>(m_verticalScrollbar->Component::transform()) : nullptr;
    // The viewport expands only when it and the scroll bars are children of the scroll rect.
    const bool all = viewRect()->parent() == self && (!h || h->parent() == self) && (!v || v->parent() == self);
    // A missing bar passes the parent test above but fails here, so a lone vertical bar can still
    // expand the viewport.
    m_hSliderExpand = all && h && horizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_vSliderExpand = all && v && verticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_hSliderHeight = h ? h->rect().height : 0;
    m_vSliderWidth = v ? v->rect().width : 0;
}

// Forces one layout if none has finished since enabling. During a running rebuild it does nothing,
// which avoids starting an update from inside the update.
void ScrollRect::EnsureLayoutHasRebuilt()
{
    if (!m_hasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

void ScrollRect::OnScroll(PointerEventData& e)
{
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y *= -1; // the wheel turned up scrolls the content down
    // With a single axis enabled, the stronger wheel direction drives it. A scrollDelta of (3, 1)
    // becomes (3, -1) after the sign change, and in a vertical-only rect (0, 3).
    if (vertical && !horizontal) {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Stays set until the end of the next LateUpdate, where it softens the spring.
    if (e.IsScrolling()) m_scrolling = true;
    Vector2 position = m_content->anchoredPosition() + delta * scrollSensitivity;
    // CalculateOffset wants the planned movement, not the target position, because the bounds
    // describe where the content is now.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - m_content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e)
{
    // Pressing stops a gliding content at once, before it is known whether a drag follows.
    if (e.button == PointerEventData::InputButton::Left) m_velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left || !IsActive()) return;
    UpdateBounds();
    m_pointerStartLocalCursor = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), m_pointerStartLocalCursor);
    // This and the start cursor form a pair: OnDrag adds the cursor's whole travel since this
    // moment to the start position, so errors do not add up from event to event.
    m_contentStartPosition = m_content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e)
{
    // The velocity is left alone, and LateUpdate carries on with it as the glide.
    if (e.button == PointerEventData::InputButton::Left) m_dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& e)
{
    if (!m_dragging || e.button != PointerEventData::InputButton::Left || !IsActive()) return;
    Vector2 local;
    // If the pointer's ray misses the view's plane, the content stays where it is for this event.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local)) return;
    UpdateBounds();
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - m_content->anchoredPosition());
    position = position + offset;
    // Adding the offset has put the content exactly at the edge. Elastic movement then lets it out
    // again by the damped part of the overshoot, so it follows the pointer ever more slowly.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_viewBounds.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_viewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

// Common path for drag, wheel and LateUpdate moves. A disabled axis keeps its current coordinate
// whatever the caller asks for, and bounds are measured again only after a real change.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    const Vector2 current = m_content->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        m_content->setAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate()
{
    if (!m_content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    // How far the content sits outside its limits before this frame's motion; zero when it is in
    // place.
    Vector2 offset = CalculateOffset(Vector2::zero());
    // Also protects the division by dt in the drag velocity below.
    if (dt > 0.0f) {
        if (!m_dragging && (offset != Vector2::zero() || m_velocity != Vector2::zero())) {
            Vector2 position = m_content->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    // A spring back into the view.
                    float speed = m_velocity[axis];
                    // A wheel step in this frame triples the smooth time, for example from 0.1 to
                    // 0.3, so the spring does not fight the wheel as hard.
                    const float smooth = m_scrolling ? elasticity * 3.0f : elasticity;
                    position[axis] = Mathf::SmoothDamp(m_content->anchoredPosition()[axis], m_content->anchoredPosition()[axis] + offset[axis], speed,
                                                       smooth, Mathf::Infinity, dt);
                    // Speeds under one unit per second count as rest; otherwise the motion would
                    // fade without ending.
                    if (Mathf::Abs(speed) < 1) speed = 0;
                    m_velocity[axis] = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of the frame rate. At
                    // 0.135, a speed of 1000 is 135 after one second, however many frames that
                    // took.
                    m_velocity[axis] *= Mathf::Pow(decelerationRate, dt);
                    if (Mathf::Abs(m_velocity[axis]) < 1) m_velocity[axis] = 0;
                    position[axis] += m_velocity[axis] * dt;
                } else {
                    m_velocity[axis] = 0;
                }
            }
            // Inertia may have carried the position past an edge, so it is cut back before it is
            // applied. The variable is reused, and UpdateScrollbars below then receives the amount
            // cut off.
            if (movementType == MovementType::Clamped) {
                offset = CalculateOffset(position - m_content->anchoredPosition());
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
        // Samples the speed while dragging so that a release can glide. At dt = 0.02 the blend is
        // 0.2, so one jerky frame shifts the velocity by a fifth of the difference.
        if (m_dragging && inertia) {
            const Vector2 newVelocity = (m_content->anchoredPosition() - m_prevPosition) / dt;
            m_velocity = Vector2::Lerp(m_velocity, newVelocity, dt * 10);
        }
    }
    if (!sameBounds(m_viewBounds, m_prevViewBounds) || !sameBounds(m_contentBounds, m_prevContentBounds) ||
        m_content->anchoredPosition() != m_prevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        // Taken after the listeners have run, so a listener that sets the normalized position has
        // its move included in the snapshot and does not cause another event by that alone.
        UpdatePrevData();
    }
    UpdateScrollbarVisibility();
    // Cleared last, because the spring above has to see it once.
    m_scrolling = false;
}

void ScrollRect::UpdatePrevData()
{
    m_prevPosition = m_content ? m_content->anchoredPosition() : Vector2::zero();
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
}

// The handle's size is the visible share of the content, and overshoot shrinks it. With a view of
// 100, content of 400 and an offset of 20 it is 80 / 400 = 0.2 instead of 0.25. Content of zero
// size gives a full handle.
void ScrollRect::UpdateScrollbars(const Vector2& offset)
{
    if (Scrollbar* h = m_horizontalScrollbar.get()) {
        h->setSize(m_contentBounds.size().x > 0 ? Mathf::Clamp01((m_viewBounds.size().x - Mathf::Abs(offset.x)) / m_contentBounds.size().x) : 1);
        h->setValue(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = m_verticalScrollbar.get()) {
        v->setSize(m_contentBounds.size().y > 0 ? Mathf::Clamp01((m_viewBounds.size().y - Mathf::Abs(offset.y)) / m_contentBounds.size().y) : 1);
        v->setValue(verticalNormalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::setNormalizedPosition(const Vector2& v)
{
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// 0 means the left edges meet, 1 the right ones. For a view from 0 to 100 and content from -75 to
// 325 it is 75 / 300 = 0.25. Overshoot gives values outside 0 to 1.
float ScrollRect::horizontalNormalizedPosition()
{
    UpdateBounds();
    const float content = m_contentBounds.size().x, view = m_viewBounds.size().x;
    // With nothing to scroll the division below would be by zero or a negative number, so the
    // answer is just one end or the other.
    if (content <= view || Mathf::Approximately(content, view)) return m_viewBounds.min().x > m_contentBounds.min().x ? 1.0f : 0.0f;
    return (m_viewBounds.min().x - m_contentBounds.min().x) / (content - view);
}

// Same as the horizontal one, counted from the bottom: 0 shows the lower end of the content, 1 the
// top.
float ScrollRect::verticalNormalizedPosition()
{
    UpdateBounds();
    const float content = m_contentBounds.size().y, view = m_viewBounds.size().y;
    if (content <= view || Mathf::Approximately(content, view)) return m_viewBounds.min().y > m_contentBounds.min().y ? 1.0f : 0.0f;
    return (m_viewBounds.min().y - m_contentBounds.min().y) / (content - view);
}

// The inverse of the getters. Content of 400 in a view from 0 to 100 hides 300, so 0.25 puts the
// content's minimum at -75. The shift is measured in the view's space but added to a local
// position, so the content's parent must share the view's scale and orientation, as when the
// viewport is the parent.
void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    if (!m_content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
    const float contentMin = m_viewBounds.min()[axis] - value * hidden;
    Vector3 local = m_content->localPosition();
    const float wanted = local[axis] + contentMin - m_contentBounds.min()[axis];
    // When a bar reports back the position it was just given, the difference falls under this
    // threshold and the velocity survives.
    if (Mathf::Abs(local[axis] - wanted) > 0.01f) {
        local[axis] = wanted;
        m_content->setLocalPosition(local);
        m_velocity[axis] = 0;
        UpdateBounds();
    }
}

// Damps an overshoot so that it tends towards viewSize without growing past it. For 100 over in a
// view of 100: 100 * 0.55 / 100 + 1 = 1.55, and (1 - 1 / 1.55) * 100 is about 35.5. The sign
// follows the input.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    if (viewSize == 0) return 0;
    return (1 - (1 / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

// The box around the content's corners in view space, so rotated or scaled content is measured by
// what encloses it.
Bounds ScrollRect::GetBounds() const
{
    if (!m_content) return {};
    const Matrix4x4 toView = viewRect()->worldToLocalMatrix();
    Vector3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& c : m_content->GetWorldCorners()) {
        const Vector3 p = toView.MultiplyPoint3x4(c);
        lo = Vector3::Min(p, lo);
        hi = Vector3::Max(p, hi);
    }
    return Bounds::FromMinMax(lo, hi);
}

void ScrollRect::AdjustBounds(const Bounds& view, const Vector2& pivot, Vector3& contentSize, Vector3& contentPos)
{
    // Content smaller than the view grows to it, away from its pivot: scrolling needs content larger than
    // the view.
    const Vector3 excess = view.size() - contentSize;
    // With pivot 0, content of 60 in a view of 100 has an excess of 40: the centre moves by +20
    // and the size becomes 100, which leaves the left edge in place.
    if (excess.x > 0) {
        contentPos.x -= excess.x * (pivot.x - 0.5f);
        contentSize.x = view.size().x;
    }
    if (excess.y > 0) {
        contentPos.y -= excess.y * (pivot.y - 0.5f);
        contentSize.y = view.size().y;
    }
}

void ScrollRect::UpdateBounds()
{
    const Rect vr = viewRect()->rect();
    m_viewBounds = Bounds::FromCenterSize({vr.center().x, vr.center().y, 0}, {vr.width, vr.height, 0});
    m_contentBounds = GetBounds();
    // Without content the bounds stay empty and there is no pivot to pad by.
    if (!m_content) return;
    Vector3 size = m_contentBounds.size(), pos = m_contentBounds.center;
    const Vector2 pivot = m_content->pivot();
    AdjustBounds(m_viewBounds, pivot, size, pos);
    m_contentBounds = Bounds::FromCenterSize(pos, size);
}

// Works on the stored bounds without refreshing them. With a view from 0 to 100 and content from
// -20 to 380, a delta of 50 would put the left edge at 30, so the result is -30 and 20 of the
// movement remains. Overshoots up to 0.001 are ignored. If both sides have a gap, the left one and
// the top one win.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const
{
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector3 lo = m_contentBounds.min(), hi = m_contentBounds.max();
    if (horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        const float maxOffset = m_viewBounds.max().x - hi.x, minOffset = m_viewBounds.min().x - lo.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        const float maxOffset = m_viewBounds.max().y - hi.y, minOffset = m_viewBounds.min().y - lo.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::UpdateScrollbarVisibility()
{
    auto apply = [](Scrollbar* bar, bool needed, bool axisOn, ScrollbarVisibility vis) {
        if (!bar) return;
        const bool show = vis == ScrollbarVisibility::Permanent ? axisOn : needed;
        // Runs every LateUpdate, so the object is switched only when its state really differs.
        if (bar->gameObject()->activeSelf() != show) bar->gameObject()->SetActive(show);
    };
    apply(m_verticalScrollbar.get(), vScrollingNeeded(), vertical, verticalScrollbarVisibility);
    apply(m_horizontalScrollbar.get(), hScrollingNeeded(), horizontal, horizontalScrollbarVisibility);
}

void ScrollRect::SetLayoutHorizontal()
{
    m_tracker.Clear();
    // Repeated here because SetDirty requests a layout without registering for the Prelayout step.
    UpdateCachedData();
    RectTransform* view = viewRect();
    // Skips AdjustBounds: padding small content to the view's size would not change the scrolling
    // tests, which ask for content larger than the view.
    auto measure = [&] {
        const Rect vr = view->rect();
        m_viewBounds = Bounds::FromCenterSize({vr.center().x, vr.center().y, 0}, {vr.width, vr.height, 0});
        m_contentBounds = GetBounds();
    };
    if (m_hSliderExpand || m_vSliderExpand) {
        // The full view first: does the content fit without scroll bars?
        m_tracker.Add(this, view, DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxX |
                                      DrivenTransformProperties::AnchorMaxY | DrivenTransformProperties::SizeDeltaX |
                                      DrivenTransformProperties::SizeDeltaY | DrivenTransformProperties::AnchoredPositionX |
                                      DrivenTransformProperties::AnchoredPositionY);
        // Stretched anchors with a zero size delta make the viewport fill its parent; a negative
        // size delta then acts as the room taken away for a bar.
        view->setAnchorMin({0, 0});
        view->setAnchorMax({1, 1});
        view->setSizeDelta({0, 0});
        view->setAnchoredPosition({0, 0});
        if (m_content) LayoutRebuilder::ForceRebuildLayoutImmediate(m_content.get());
        measure();
    }
    // A bar 20 wide with a spacing of 2 gives a size delta of -22. The content is laid out again
    // because a narrower view can change its height, which the next test depends on.
    if (m_vSliderExpand && vScrollingNeeded()) {
        view->setSizeDelta({-(m_vSliderWidth + verticalScrollbarSpacing), view->sizeDelta().y});
        if (m_content) LayoutRebuilder::ForceRebuildLayoutImmediate(m_content.get());
        measure();
    }
    if (m_hSliderExpand && hScrollingNeeded()) {
        view->setSizeDelta({view->sizeDelta().x, -(m_hSliderHeight + horizontalScrollbarSpacing)});
        measure();
    }
    // The horizontal bar may make the vertical one needed after all.
    if (m_vSliderExpand && vScrollingNeeded() && view->sizeDelta().x == 0 && view->sizeDelta().y < 0)
        view->setSizeDelta({-(m_vSliderWidth + verticalScrollbarSpacing), view->sizeDelta().y});
}

void ScrollRect::SetLayoutVertical()
{
    // Uses the bounds left by the horizontal pass; they are measured again below for the sizes of
    // this pass.
    UpdateScrollbarLayout();
    const Rect vr = viewRect()->rect();
    m_viewBounds = Bounds::FromCenterSize({vr.center().x, vr.center().y, 0}, {vr.width, vr.height, 0});
    m_contentBounds = GetBounds();
}

void ScrollRect::UpdateScrollbarLayout()
{
    // The horizontal bar depends on the vertical flag, because it is the vertical bar that takes
    // the corner: the horizontal bar spans the full width, less that bar's room when it is needed.
    if (m_vSliderExpand && m_horizontalScrollbar) {
        auto* r = dynamic_cast<RectTransform*>(m_horizontalScrollbar->Component::transform());
        m_tracker.Add(this, r, DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMaxX | DrivenTransformProperties::SizeDeltaX |
                                   DrivenTransformProperties::AnchoredPositionX);
        r->setAnchorMin({0, r->anchorMin().y});
        r->setAnchorMax({1, r->anchorMax().y});
        r->setAnchoredPosition({0, r->anchoredPosition().y});
        r->setSizeDelta({vScrollingNeeded() ? -(m_vSliderWidth + verticalScrollbarSpacing) : 0, r->sizeDelta().y});
    }
    if (m_hSliderExpand && m_verticalScrollbar) {
        auto* r = dynamic_cast<RectTransform*>(m_verticalScrollbar->Component::transform());
        m_tracker.Add(this, r, DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxY | DrivenTransformProperties::SizeDeltaY |
                                   DrivenTransformProperties::AnchoredPositionY);
        r->setAnchorMin({r->anchorMin().x, 0});
        r->setAnchorMax({r->anchorMax().x, 1});
        r->setAnchoredPosition({r->anchoredPosition().x, 0});
        r->setSizeDelta({r->sizeDelta().x, hScrollingNeeded() ? -(m_hSliderHeight + horizontalScrollbarSpacing) : 0});
    }
}

// Requests a layout only; SetDirtyCaching also registers for Rebuild, for changes that affect the
// cached bar data or the snapshot.
void ScrollRect::SetDirty()
{
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ScrollRect::SetDirtyCaching()
{
    if (!IsActive()) return;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

} // namespace engine::ui
