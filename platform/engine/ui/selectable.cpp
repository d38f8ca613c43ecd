/*
 * Reduces pointer, press, selection and interactability flags to one state and shows it as a tint,
 * a sprite override or an animation trigger. Event handlers set a flag and call
 * EvaluateAndTransitionToSelectionState, while property setters call OnSetProperty; both lead to
 * DoStateTransition with the result of currentSelectionState. Enabled objects sit in one shared
 * list, which FindSelectable searches to answer directional moves. Button adds a click event
 * raised by a left click or a submit.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

#include <algorithm>

namespace engine::ui {

using events::EventSystem;

namespace {
// Built on first use, so it does not depend on the order of static initialization. The pointers do
// not own anything, so an object has to leave the list before it dies.
std::vector<Selectable*>& selectables()
{
    static std::vector<Selectable*> list;
    return list;
}
} // namespace

// The pointer, press and selection flags and m_listed are not carried over: a clone enters the
// list through its own OnEnable.
Selectable::Selectable(const Selectable& o)
    : UIBehaviour(o), IMoveHandler(o), IPointerDownHandler(o), IPointerUpHandler(o), IPointerEnterHandler(o), IPointerExitHandler(o),
      ISelectHandler(o), IDeselectHandler(o), m_navigation(o.m_navigation), m_transition(o.m_transition), m_colors(o.m_colors),
      m_spriteState(o.m_spriteState), m_animationTriggers(o.m_animationTriggers), m_interactable(o.m_interactable),
      m_targetGraphic(o.m_targetGraphic)
{
}

Selectable::~Selectable()
{
    // Covers an object destroyed while still listed, which would leave FindSelectable a dangling
    // pointer.
    if (m_listed) std::erase(selectables(), this);
}

void Selectable::VisitReferences(ReferenceVisitor& v)
{
    v(m_targetGraphic);
    v(m_navigation.selectOnUp);
    v(m_navigation.selectOnDown);
    v(m_navigation.selectOnLeft);
    v(m_navigation.selectOnRight);
}

// This is the live list, not a copy. Enabling or disabling a selectable while looping over it
// invalidates the iterators.
const std::vector<Selectable*>& Selectable::allSelectablesArray() { return selectables(); }

void Selectable::setNavigation(const Navigation& n)
{
    m_navigation = n;
    OnSetProperty();
}
void Selectable::setTransition(Transition t)
{
    if (t == m_transition) return;
    m_transition = t;
    OnSetProperty();
}
void Selectable::setColors(const ColorBlock& c)
{
    m_colors = c;
    OnSetProperty();
}
void Selectable::setSpriteState(const SpriteState& s)
{
    m_spriteState = s;
    OnSetProperty();
}
void Selectable::setTargetGraphic(Graphic* g)
{
    if (m_targetGraphic.get() == g) return;
    m_targetGraphic = Ref<Graphic>(g);
    OnSetProperty();
}
// Null when the target graphic is some other kind of graphic; sprite swaps then do nothing.
Image* Selectable::image() const { return dynamic_cast<Image*>(m_targetGraphic.get()); }
void Selectable::setImage(Image* image) { setTargetGraphic(image); }

void Selectable::setInteractable(bool v)
{
    if (v == m_interactable) return;
    m_interactable = v;
    EventSystem* es = EventSystem::current();
    // A control that stops being interactable gives up the selection before its new look is
    // chosen.
    if (!m_interactable && es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    OnSetProperty();
}

bool Selectable::IsInteractable() const { return m_groupsAllowInteraction && m_interactable; }

// The order of the tests is the priority. A selected control held down under the pointer is
// Pressed, and after the release it is Selected, not Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const
{
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    if (isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsHighlighted() const { return IsActive() && IsInteractable() && isPointerInside && !isPointerDown && !hasSelection; }
bool Selectable::IsPressed() const { return IsActive() && isPointerDown; }

void Selectable::Awake()
{
    // Fills in a graphic from the same object only if none was assigned.
    if (!m_targetGraphic) m_targetGraphic = Ref<Graphic>(gameObject()->GetComponent<Graphic>());
}

void Selectable::OnEnable()
{
    if (!m_listed) {
        selectables().push_back(this);
        m_listed = true;
    }
    EventSystem* es = EventSystem::current();
    // Picks up a selection that was made before this component was enabled.
    if (es && es->currentSelectedGameObject() == gameObject()) hasSelection = true;
    isPointerDown = false;
    m_groupsAllowInteraction = CanvasGroup::AllowsInteraction(gameObject());
    // Instant, so the control appears in its state without fading into it.
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable()
{
    if (m_listed) std::erase(selectables(), this);
    m_listed = false;
    InstantClearState();
}

void Selectable::OnCanvasGroupChanged()
{
    const bool allows = CanvasGroup::AllowsInteraction(gameObject());
    if (allows == m_groupsAllowInteraction) return;
    m_groupsAllowInteraction = allows;
    OnSetProperty();
}

void Selectable::OnSetProperty() { DoStateTransition(currentSelectionState(), false); }

// Unlike OnSetProperty, this leaves a disabled control's look alone. The handlers still record
// their flags, so the right state shows once it becomes interactable.
void Selectable::EvaluateAndTransitionToSelectionState()
{
    if (!IsActive() || !IsInteractable()) return;
    DoStateTransition(currentSelectionState(), false);
}

// Sets the look directly because DoStateTransition returns early when the object is no longer
// active in the hierarchy. The tint goes to white, not to normalColor, which leaves the graphic
// uncoloured.
void Selectable::InstantClearState()
{
    isPointerInside = isPointerDown = hasSelection = false;
    switch (m_transition) {
    case Transition::ColorTint: StartColorTween(Color::white(), true); break;
    case Transition::SpriteSwap: DoSpriteSwap(nullptr); break;
    case Transition::Animation: TriggerAnimation(m_animationTriggers.normalTrigger); break;
    case Transition::None: break;
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    Color tint;
    // Normal leaves this null, so a sprite swap clears the override and the image's own sprite
    // shows again.
    Sprite* sprite = nullptr;
    std::string trigger;
    switch (state) {
    case SelectionState::Normal:
        tint = m_colors.normalColor;
        trigger = m_animationTriggers.normalTrigger;
        break;
    case SelectionState::Highlighted:
        tint = m_colors.highlightedColor;
        sprite = m_spriteState.highlightedSprite.get();
        trigger = m_animationTriggers.highlightedTrigger;
        break;
    case SelectionState::Pressed:
        tint = m_colors.pressedColor;
        sprite = m_spriteState.pressedSprite.get();
        trigger = m_animationTriggers.pressedTrigger;
        break;
    case SelectionState::Selected:
        tint = m_colors.selectedColor;
        sprite = m_spriteState.selectedSprite.get();
        trigger = m_animationTriggers.selectedTrigger;
        break;
    case SelectionState::Disabled:
        tint = m_colors.disabledColor;
        sprite = m_spriteState.disabledSprite.get();
        trigger = m_animationTriggers.disabledTrigger;
        break;
    }
    switch (m_transition) {
    case Transition::ColorTint: StartColorTween(tint * m_colors.colorMultiplier, instant); break;
    case Transition::SpriteSwap: DoSpriteSwap(sprite); break;
    case Transition::Animation: TriggerAnimation(trigger); break;
    case Transition::None: break;
    }
}

void Selectable::StartColorTween(const Color& target, bool instant)
{
    if (Graphic* g = m_targetGraphic.get()) g->CrossFadeColor(target, instant ? 0.0f : m_colors.fadeDuration, true, true);
}

void Selectable::DoSpriteSwap(Sprite* sprite)
{
    if (Image* img = image()) img->setOverrideSprite(sprite);
}

void Selectable::TriggerAnimation(const std::string& trigger) { m_lastTrigger = trigger; }

namespace {
// Where a direction from the centre meets the edge, in local space. Dividing by the larger
// component turns (0.6, 0.8) into (0.75, 1), which on a centred 100 by 40 rectangle gives (37.5,
// 20) on the top edge. A zero direction gives the centre.
Vector3 pointOnRectEdge(const RectTransform* rect, Vector2 dir)
{
    if (!rect) return {};
    if (dir.x != 0 || dir.y != 0) dir = dir / Mathf::Max(Mathf::Abs(dir.x), Mathf::Abs(dir.y));
    const Rect r = rect->rect();
    const Vector2 p = r.center() + Vector2::Scale(r.size(), dir * 0.5f);
    return {p.x, p.y, 0};
}
} // namespace

// Measures from this control's edge to the centres of the others in world space and returns the
// best one in direction `dir`, or null if nothing lies ahead.
Selectable* Selectable::FindSelectable(Vector3 dir)
{
    dir = dir.normalized();
    Transform* t = Component::transform();
    const Vector3 localDir = Quaternion::Inverse(t->rotation()) * dir;
    const Vector3 pos = t->TransformPoint(pointOnRectEdge(dynamic_cast<RectTransform*>(t), Vector2(localDir)));
    float best = Mathf::NegativeInfinity;
    Selectable* pick = nullptr;
    for (Selectable* sel : selectables()) {
        if (sel == this || !sel->IsInteractable() || sel->m_navigation.mode == Navigation::Mode::None) continue;
        auto* r = dynamic_cast<RectTransform*>(sel->Component::transform());
        const Vector2 centre = r ? r->rect().center() : Vector2::zero();
        const Vector3 v = sel->Component::transform()->TransformPoint({centre.x, centre.y, 0}) - pos;
        const float dot = Vector3::Dot(dir, v);
        // Drops targets behind or exactly to the side. It also rules out a zero v, which the
        // division below could not take.
        if (dot <= 0) continue;
        // Equals the cosine of the angle divided by the distance, so it favours near and straight
        // ahead. A target 10 units ahead scores 10 / 100 = 0.1, the same as one at (5, 5) with 5 /
        // 50. On a tie the one listed first stays.
        const float score = dot / v.sqrMagnitude();
        if (score > best) {
            best = score;
            pick = sel;
        }
    }
    return pick;
}

// Explicit mode returns the assigned target even when it is null, without searching. Otherwise bit
// 1 of the mode allows horizontal moves and bit 2 vertical ones, and the direction turns with the
// control's rotation.
Selectable* Selectable::FindSelectableOnLeft()
{
    if (m_navigation.mode == Navigation::Mode::Explicit) return m_navigation.selectOnLeft.get();
    if ((static_cast<int>(m_navigation.mode) & 1) != 0) return FindSelectable(Component::transform()->rotation() * Vector3::left());
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight()
{
    if (m_navigation.mode == Navigation::Mode::Explicit) return m_navigation.selectOnRight.get();
    if ((static_cast<int>(m_navigation.mode) & 1) != 0) return FindSelectable(Component::transform()->rotation() * Vector3::right());
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp()
{
    if (m_navigation.mode == Navigation::Mode::Explicit) return m_navigation.selectOnUp.get();
    if ((static_cast<int>(m_navigation.mode) & 2) != 0) return FindSelectable(Component::transform()->rotation() * Vector3::up());
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown()
{
    if (m_navigation.mode == Navigation::Mode::Explicit) return m_navigation.selectOnDown.get();
    if ((static_cast<int>(m_navigation.mode) & 2) != 0) return FindSelectable(Component::transform()->rotation() * Vector3::down());
    return nullptr;
}

void Selectable::Navigate(events::AxisEventData& eventData, Selectable* sel)
{
    // With no active target the selection stays where it is.
    if (sel && sel->IsActive()) eventData.setSelectedObject(sel->gameObject());
}

void Selectable::OnMove(events::AxisEventData& e)
{
    switch (e.moveDir) {
    case events::MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
    case events::MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
    case events::MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
    case events::MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
    case events::MoveDirection::None: break;
    }
}

void Selectable::Select()
{
    EventSystem* es = EventSystem::current();
    // Asking for a selection while another is being made is ignored, so a selection handler can
    // call this without nesting.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(events::PointerEventData& e)
{
    if (e.button != events::PointerEventData::InputButton::Left) return;
    EventSystem* es = EventSystem::current();
    // Selecting comes before the press flag is set. The evaluation below then sees both, and
    // Pressed outranks Selected.
    if (IsInteractable() && m_navigation.mode != Navigation::Mode::None && es) es->SetSelectedGameObject(gameObject(), e);
    isPointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(events::PointerEventData& e)
{
    if (e.button != events::PointerEventData::InputButton::Left) return;
    isPointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(events::PointerEventData&)
{
    // The flag is recorded even while the control cannot be used.
    isPointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(events::PointerEventData&)
{
    isPointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(events::BaseEventData&)
{
    hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(events::BaseEventData&)
{
    hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

// ---------------- button ----------------

Routine Button::FinishSubmit(Ref<Button> button, float wait)
{
    // The button may be gone after the wait, so it is looked up again through the Ref, and its
    // state is worked out then and not beforehand.
    co_yield WaitForSecondsRealtime{wait};
    if (Button* b = button.get()) b->DoStateTransition(b->currentSelectionState(), false);
}

void Button::Press()
{
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(events::PointerEventData& e)
{
    if (e.button != events::PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(events::BaseEventData&)
{
    Press();
    // Tested again because a click listener may have disabled the button, which then must not show
    // a press.
    if (!IsActive() || !IsInteractable()) return;
    // Shows the pressed look without setting isPointerDown, so FinishSubmit has to bring the real
    // state back.
    DoStateTransition(SelectionState::Pressed, false);
    // Back to the state it is in once the press has shown (in real time).
    StartCoroutine(FinishSubmit(Ref<Button>(this), colors().fadeDuration));
}

} // namespace engine::ui
