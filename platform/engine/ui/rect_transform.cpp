/*
 * Derives a UI rectangle's size and local position from its anchors, pivot, size delta and
 * anchored position. Setters store a value and call Layout, which places the rectangle and, if its
 * rect changed, passes the change down to the children before notifying behaviours. In the other
 * direction, PoseChanged turns an outside move into a new anchored position. The last placed
 * position and last rect are remembered so that each direction can tell a real change from its own
 * echo.
 */
#include "platform/engine/ui/rect_transform.h"

#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/gameobject.h"

namespace engine {

namespace {
Vector2 lerp2(const Vector2& a, const Vector2& b, const Vector2& t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
} // namespace

RectTransform::RectTransform()
{
    // With no parent rectangle the defaults give (-50, -50, 100, 100). Recording it keeps the
    // first Layout from reporting a change that never happened.
    m_lastRect = rect();
}

// The driver record is not copied, so the clone starts undriven.
std::unique_ptr<Transform> RectTransform::CloneTransform() const
{
    auto t = std::make_unique<RectTransform>();
    t->m_anchorMin = m_anchorMin;
    t->m_anchorMax = m_anchorMax;
    t->m_anchoredPosition = m_anchoredPosition;
    t->m_sizeDelta = m_sizeDelta;
    t->m_pivot = m_pivot;
    t->m_lastRect = m_lastRect;
    t->m_placed = m_placed;
    t->CopyPoseFrom(*this); // the local position matches m_placed: the anchored position stays
    return t;
}

Rect RectTransform::parentRect() const
{
    // rect() asks for its own parent's rectangle in turn, so this walks up the chain on every call
    // until a parent is not a rect transform.
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect::zero();
}

Vector2 RectTransform::anchorReference() const
{
    const Rect pr = parentRect();
    // The pivot picks the point between the anchors, separately on each axis. In a parent spanning
    // -100 to 100, anchors 0 and 1 with pivot 0.25 put the reference at -100 + 200 * 0.25 = -50.
    const Vector2 f = lerp2(m_anchorMin, m_anchorMax, m_pivot);
    return {pr.x + pr.width * f.x, pr.y + pr.height * f.y};
}

Rect RectTransform::rect() const
{
    const Rect pr = parentRect();
    // Parent width 200, anchors 0 to 1 and size delta -20 give width 180. When the anchors
    // coincide, the size delta is the size itself.
    const Vector2 size{pr.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                       pr.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Layout()
{
    const Vector2 ref = anchorReference();
    const Vector2 placed{ref.x + m_anchoredPosition.x, ref.y + m_anchoredPosition.y};
    // The actual local position is compared too, since it may differ from the one last placed.
    if (placed.x != m_placed.x || placed.y != m_placed.y || localPosition().x != placed.x || localPosition().y != placed.y) {
        m_placed = placed;
        SetLocalPositionSilently({placed.x, placed.y, localPosition().z});
    }
    const Rect r = rect();
    if (r != m_lastRect) {
        // Stored before the notification, so a Layout triggered from within it does not report the
        // same change again.
        m_lastRect = r;
        RectChanged();
    }
}

void RectTransform::RectChanged()
{
    // Children are placed in this rectangle: a change moves or resizes them.
    const std::vector<Transform*> kids = children();
    for (Transform* child : kids)
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Layout();
    if (gameObject()) events::UIBehaviour::Notify(gameObject(), &events::UIBehaviour::OnRectTransformDimensionsChange, false);
}

void RectTransform::PoseChanged()
{
    // A local position set from outside moves the anchored position along.
    const Vector3 lp = localPosition();
    // Exact comparison works because m_placed holds the very values last written. A match means
    // the position is our own or only another part of the pose changed.
    if (lp.x == m_placed.x && lp.y == m_placed.y) return;
    const Vector2 ref = anchorReference();
    m_anchoredPosition = {lp.x - ref.x, lp.y - ref.y};
    m_placed = {lp.x, lp.y};
}

void RectTransform::ParentChanged(bool worldPositionStays)
{
    if (worldPositionStays) {
        // Infinity cannot equal a finite position, so PoseChanged recomputes even if the numbers
        // happen to match: the reference point may differ under the new parent.
        m_placed = {Mathf::Infinity, 0}; // the new local position is the truth
        PoseChanged();
        const Rect r = rect();
        if (r != m_lastRect) {
            m_lastRect = r;
            RectChanged();
        }
    } else {
        Layout();
    }
}

void RectTransform::setAnchorMin(const Vector2& v)
{
    if (v.x == m_anchorMin.x && v.y == m_anchorMin.y) return;
    m_anchorMin = v;
    Layout();
}
void RectTransform::setAnchorMax(const Vector2& v)
{
    if (v.x == m_anchorMax.x && v.y == m_anchorMax.y) return;
    m_anchorMax = v;
    Layout();
}
void RectTransform::setPivot(const Vector2& v)
{
    if (v.x == m_pivot.x && v.y == m_pivot.y) return;
    m_pivot = v;
    Layout();
}
void RectTransform::setSizeDelta(const Vector2& v)
{
    if (v.x == m_sizeDelta.x && v.y == m_sizeDelta.y) return;
    m_sizeDelta = v;
    Layout();
}
void RectTransform::setAnchoredPosition(const Vector2& v)
{
    m_anchoredPosition = v;
    Layout();
}
Vector3 RectTransform::anchoredPosition3D() const { return {m_anchoredPosition.x, m_anchoredPosition.y, localPosition().z}; }
void RectTransform::setAnchoredPosition3D(const Vector3& v)
{
    m_anchoredPosition = {v.x, v.y};
    const Vector2 ref = anchorReference();
    // Set before the local position, so PoseChanged finds a match and leaves the anchored position
    // exactly as given.
    m_placed = {ref.x + v.x, ref.y + v.y};
    setLocalPosition({m_placed.x, m_placed.y, v.z});
    Layout();
}

Vector2 RectTransform::offsetMin() const
{
    return {m_anchoredPosition.x - m_sizeDelta.x * m_pivot.x, m_anchoredPosition.y - m_sizeDelta.y * m_pivot.y};
}
void RectTransform::setOffsetMin(const Vector2& v)
{
    const Vector2 offset = v - offsetMin();
    m_sizeDelta = m_sizeDelta - offset;
    // Moves the lower left corner while the upper right stays. Size 100, pivot 0.5, position 0:
    // setting -40 instead of -50 gives size 90 and position 5, so the upper offset is still 5 + 45
    // = 50.
    m_anchoredPosition = m_anchoredPosition + Vector2{offset.x * (1.0f - m_pivot.x), offset.y * (1.0f - m_pivot.y)};
    Layout();
}
Vector2 RectTransform::offsetMax() const
{
    return {m_anchoredPosition.x + m_sizeDelta.x * (1.0f - m_pivot.x), m_anchoredPosition.y + m_sizeDelta.y * (1.0f - m_pivot.y)};
}
void RectTransform::setOffsetMax(const Vector2& v)
{
    const Vector2 offset = v - offsetMax();
    m_sizeDelta = m_sizeDelta + offset;
    // The mirror case: the pivot shifts by its fraction of the growth, which holds the lower left
    // corner in place.
    m_anchoredPosition = m_anchoredPosition + Vector2{offset.x * m_pivot.x, offset.y * m_pivot.y};
    Layout();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    auto c = GetLocalCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (auto& p : c) p = m.MultiplyPoint3x4(p);
    return c;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = static_cast<int>(axis);
    const Rect pr = parentRect();
    const float parentSize = i == 0 ? pr.width : pr.height;
    Vector2 sd = m_sizeDelta;
    // Parent size 400 with anchors 0.25 to 0.75 already spans 200, so a requested size of 300
    // stores a delta of 100.
    sd[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    setSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    // The members are written directly so that a single Layout sees all four new values.
    m_anchorMin[axis] = anchor;
    m_anchorMax[axis] = anchor;
    m_sizeDelta[axis] = size;
    // Top edge, inset 10, size 50, pivot 0.5: -10 - 25 = -35 puts the pivot there and the upper
    // side 10 below the edge. The left edge gives 10 + 25 = 35.
    m_anchoredPosition[axis] = end ? -inset - size * (1.0f - m_pivot[axis]) : inset + size * m_pivot[axis];
    Layout();
}

void RectTransform::ForceUpdateRectTransforms()
{
    // Makes Layout's comparison fail, so the local position is written again even when unchanged.
    m_placed = {Mathf::Infinity, 0};
    Layout();
}

void RectTransform::SetDriven(Object* by, DrivenTransformProperties properties)
{
    m_drivenBy = Ref<Object>(by);
    m_driven = properties;
}

void DrivenRectTransformTracker::Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties properties)
{
    if (!rectTransform) return;
    rectTransform->SetDriven(driver, properties);
    // A transform added twice is held and counted twice; Clear then simply resets it twice.
    m_tracked.emplace_back(rectTransform);
}

void DrivenRectTransformTracker::Clear()
{
    for (auto& r : m_tracked)
        if (r) r->SetDriven(nullptr, DrivenTransformProperties::None);
    m_tracked.clear();
}

} // namespace engine
