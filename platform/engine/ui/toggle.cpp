#include "platform/engine/ui/toggle.h"

#include "platform/engine/camera.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <stdexcept>

namespace engine::ui {

using events::PointerEventData;

// ---------------- toggle ----------------

Toggle::Toggle(const Toggle& o)
    : Selectable(o), IPointerClickHandler(o), ISubmitHandler(o), toggleTransition(o.toggleTransition), graphic(o.graphic),
      onValueChanged(o.onValueChanged), m_isOn(o.m_isOn), m_group(o.m_group)
{
}

Toggle::~Toggle()
{
    if (ToggleGroup* g = m_group.get()) g->UnregisterToggle(this);
}

void Toggle::VisitReferences(ReferenceVisitor& v)
{
    Selectable::VisitReferences(v);
    v(graphic);
    v(m_group);
    onValueChanged.VisitReferences(v);
}

void Toggle::Set(bool value, bool sendCallback)
{
    if (m_isOn == value) return;
    m_isOn = value;
    ToggleGroup* g = m_group.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        if (m_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            m_isOn = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(m_isOn);
}

void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue)
{
    if (ToggleGroup* old = m_group.get()) old->UnregisterToggle(this);
    if (setMemberValue) m_group = Ref<ToggleGroup>(newGroup);
    if (newGroup && IsActive()) newGroup->RegisterToggle(this);
    if (newGroup && m_isOn && IsActive()) newGroup->NotifyToggleOn(this);
}

void Toggle::PlayEffect(bool instant)
{
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle()
{
    if (!IsActive() || !IsInteractable()) return;
    setIsOn(!m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(events::BaseEventData&) { InternalToggle(); }

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    SetToggleGroup(m_group.get(), false);
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

// ---------------- toggle group ----------------

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback)
{
    if (!toggle || std::none_of(m_toggles.begin(), m_toggles.end(), [&](const Ref<Toggle>& t) { return t.get() == toggle; }))
        throw std::invalid_argument("Toggle '" + (toggle && toggle->gameObject() ? toggle->gameObject()->name() : std::string("null")) +
                                    "' is not part of the toggle group '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
    const auto members = m_toggles;
    for (const auto& t : members) {
        if (!t || t.get() == toggle) continue;
        if (sendCallback) t->setIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    if (toggle && std::none_of(m_toggles.begin(), m_toggles.end(), [&](const Ref<Toggle>& t) { return t.get() == toggle; }))
        m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    std::erase_if(m_toggles, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (const auto& t : m_toggles)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const
{
    for (const auto& t : m_toggles)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::EnsureValidState()
{
    std::erase_if(m_toggles, [](const Ref<Toggle>& t) { return !t; });
    if (!m_allowSwitchOff && !AnyTogglesOn() && !m_toggles.empty()) {
        m_toggles.front()->setIsOn(true);
        NotifyToggleOn(m_toggles.front().get());
    }
    const auto on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* first = GetFirstActiveToggle();
        for (Toggle* t : on)
            if (t != first) t->setIsOn(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    const bool allow = m_allowSwitchOff;
    m_allowSwitchOff = true;
    const auto members = m_toggles;
    for (const auto& t : members) {
        if (!t) continue;
        if (sendCallback) t->setIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    m_allowSwitchOff = allow;
}

// ---------------- slider ----------------

Slider::Slider(const Slider& o)
    : Selectable(o), IDragHandler(o), IInitializePotentialDragHandler(o), onValueChanged(o.onValueChanged), m_fillRect(o.m_fillRect),
      m_handleRect(o.m_handleRect), m_direction(o.m_direction), m_minValue(o.m_minValue), m_maxValue(o.m_maxValue),
      m_wholeNumbers(o.m_wholeNumbers), m_value(o.m_value)
{
}

void Slider::VisitReferences(ReferenceVisitor& v)
{
    Selectable::VisitReferences(v);
    v(m_fillRect);
    v(m_handleRect);
    onValueChanged.VisitReferences(v);
}

void Slider::setFillRect(RectTransform* r)
{
    m_fillRect = Ref<RectTransform>(r);
    UpdateVisuals();
}
void Slider::setHandleRect(RectTransform* r)
{
    m_handleRect = Ref<RectTransform>(r);
    UpdateVisuals();
}
void Slider::setDirection(Direction d)
{
    m_direction = d;
    UpdateVisuals();
}
void Slider::setMinValue(float v)
{
    if (v == m_minValue) return;
    m_minValue = v;
    Set(m_value, true);
    UpdateVisuals();
}
void Slider::setMaxValue(float v)
{
    if (v == m_maxValue) return;
    m_maxValue = v;
    Set(m_value, true);
    UpdateVisuals();
}
void Slider::setWholeNumbers(bool v)
{
    if (v == m_wholeNumbers) return;
    m_wholeNumbers = v;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::value() const { return m_wholeNumbers ? Mathf::Round(m_value) : m_value; }

float Slider::normalizedValue() const
{
    if (Mathf::Approximately(m_minValue, m_maxValue)) return 0;
    return Mathf::InverseLerp(m_minValue, m_maxValue, value());
}

float Slider::ClampValue(float v) const
{
    float out = Mathf::Clamp(v, m_minValue, m_maxValue);
    if (m_wholeNumbers) out = Mathf::Round(out);
    return out;
}

void Slider::Set(float input, bool sendCallback)
{
    const float v = ClampValue(input);
    if (m_value == v) return;
    m_value = v;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals()
{
    m_tracker.Clear();
    const int axis = horizontal() ? 0 : 1;
    const float n = normalizedValue();
    if (RectTransform* fill = m_fillRect.get(); fill && dynamic_cast<RectTransform*>(fill->parent())) {
        m_tracker.Add(this, fill, DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY |
                                      DrivenTransformProperties::AnchorMaxX | DrivenTransformProperties::AnchorMaxY);
        Vector2 amin{0, 0}, amax{1, 1};
        Image* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled) {
            img->setFillAmount(n);
        } else if (reverseValue()) {
            amin[axis] = 1 - n;
        } else {
            amax[axis] = n;
        }
        fill->setAnchorMin(amin);
        fill->setAnchorMax(amax);
    }
    if (RectTransform* handle = m_handleRect.get(); handle && dynamic_cast<RectTransform*>(handle->parent())) {
        m_tracker.Add(this, handle, DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY |
                                        DrivenTransformProperties::AnchorMaxX | DrivenTransformProperties::AnchorMaxY);
        Vector2 amin{0, 0}, amax{1, 1};
        amin[axis] = amax[axis] = reverseValue() ? 1 - n : n;
        handle->setAnchorMin(amin);
        handle->setAnchorMax(amax);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const
{
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(PointerEventData& e, const Camera* cam)
{
    RectTransform* handleContainer = m_handleRect ? dynamic_cast<RectTransform*>(m_handleRect->parent()) : nullptr;
    RectTransform* fillContainer = m_fillRect ? dynamic_cast<RectTransform*>(m_fillRect->parent()) : nullptr;
    RectTransform* click = handleContainer ? handleContainer : fillContainer;
    const int axis = horizontal() ? 0 : 1;
    if (!click || click->rect().size()[axis] <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(click, e.position, cam, local)) return;
    local = local - click->rect().position();
    const float v = Mathf::Clamp01((local - m_offset)[axis] / click->rect().size()[axis]);
    setNormalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    m_offset = Vector2::zero();
    const Vector2 at = e.pointerPressRaycast.screenPosition;
    if (m_handleRect && RectTransformUtility::RectangleContainsScreenPoint(m_handleRect.get(), at, e.enterEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_handleRect.get(), at, e.pressEventCamera(), local)) m_offset = local;
    } else {
        UpdateDrag(e, e.pressEventCamera()); // off the handle: the value jumps to the point
    }
}

void Slider::OnDrag(PointerEventData& e)
{
    if (MayDrag(e)) UpdateDrag(e, e.pressEventCamera());
}

Selectable* Slider::FindSelectableOnLeft()
{
    if (navigation().mode == Navigation::Mode::Automatic && horizontal()) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight()
{
    if (navigation().mode == Navigation::Mode::Automatic && horizontal()) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp()
{
    if (navigation().mode == Navigation::Mode::Automatic && !horizontal()) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown()
{
    if (navigation().mode == Navigation::Mode::Automatic && !horizontal()) return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Slider::OnMove(events::AxisEventData& e)
{
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    using events::MoveDirection;
    const float step = stepSize();
    switch (e.moveDir) {
    case MoveDirection::Left:
        if (horizontal() && !FindSelectableOnLeft()) Set(reverseValue() ? value() + step : value() - step, true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Right:
        if (horizontal() && !FindSelectableOnRight()) Set(reverseValue() ? value() - step : value() + step, true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Up:
        if (!horizontal() && !FindSelectableOnUp()) Set(reverseValue() ? value() - step : value() + step, true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Down:
        if (!horizontal() && !FindSelectableOnDown()) Set(reverseValue() ? value() + step : value() - step, true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::None: break;
    }
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    Set(m_value, false);
    UpdateVisuals();
}

void Slider::OnDisable()
{
    m_tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange()
{
    if (IsActive()) UpdateVisuals();
}

// ---------------- scroll bar ----------------

Scrollbar::Scrollbar(const Scrollbar& o)
    : Selectable(o), IBeginDragHandler(o), IDragHandler(o), IInitializePotentialDragHandler(o), onValueChanged(o.onValueChanged),
      m_handleRect(o.m_handleRect), m_direction(o.m_direction), m_value(o.m_value), m_size(o.m_size), m_numberOfSteps(o.m_numberOfSteps)
{
}

void Scrollbar::VisitReferences(ReferenceVisitor& v)
{
    Selectable::VisitReferences(v);
    v(m_handleRect);
    onValueChanged.VisitReferences(v);
}

RectTransform* Scrollbar::container() const { return m_handleRect ? dynamic_cast<RectTransform*>(m_handleRect->parent()) : nullptr; }

void Scrollbar::setHandleRect(RectTransform* r)
{
    m_handleRect = Ref<RectTransform>(r);
    UpdateVisuals();
}
void Scrollbar::setDirection(Direction d)
{
    m_direction = d;
    UpdateVisuals();
}
void Scrollbar::setSize(float s)
{
    s = Mathf::Clamp01(s);
    if (s == m_size) return;
    m_size = s;
    UpdateVisuals();
}
void Scrollbar::setNumberOfSteps(int n)
{
    if (n == m_numberOfSteps) return;
    m_numberOfSteps = n;
    Set(m_value, true);
    UpdateVisuals();
}

float Scrollbar::value() const
{
    float v = m_value;
    if (m_numberOfSteps > 1) v = Mathf::Round(v * static_cast<float>(m_numberOfSteps - 1)) / static_cast<float>(m_numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float input, bool sendCallback)
{
    const float before = value();
    m_value = input;
    // Only a change of the stepped value counts.
    if (before == value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value());
}

void Scrollbar::UpdateVisuals()
{
    m_tracker.Clear();
    RectTransform* c = container();
    if (!c) return;
    m_tracker.Add(this, m_handleRect.get(), DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY |
                                                DrivenTransformProperties::AnchorMaxX | DrivenTransformProperties::AnchorMaxY);
    Vector2 amin{0, 0}, amax{1, 1};
    const float movement = Mathf::Clamp01(value()) * (1 - m_size);
    const int a = axis();
    if (reverseValue()) {
        amin[a] = 1 - movement - m_size;
        amax[a] = 1 - movement;
    } else {
        amin[a] = movement;
        amax[a] = movement + m_size;
    }
    m_handleRect->setAnchorMin(amin);
    m_handleRect->setAnchorMax(amax);
}

bool Scrollbar::MayDrag(const PointerEventData& e) const
{
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Scrollbar::UpdateDrag(PointerEventData& e)
{
    if (e.button != PointerEventData::InputButton::Left) return;
    RectTransform* c = container();
    if (!c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(c, e.position, e.pressEventCamera(), local)) return;
    const Vector2 centre = local - m_offset - c->rect().position();
    const Vector2 corner = centre - (m_handleRect->rect().size() - m_handleRect->sizeDelta()) * 0.5f;
    const float parentSize = axis() == 0 ? c->rect().width : c->rect().height;
    const float remaining = parentSize * (1 - m_size);
    if (remaining <= 0) return;
    switch (m_direction) {
    case Direction::LeftToRight: Set(Mathf::Clamp01(corner.x / remaining), true); break;
    case Direction::RightToLeft: Set(Mathf::Clamp01(1 - corner.x / remaining), true); break;
    case Direction::BottomToTop: Set(Mathf::Clamp01(corner.y / remaining), true); break;
    case Direction::TopToBottom: Set(Mathf::Clamp01(1 - corner.y / remaining), true); break;
    }
}

void Scrollbar::OnBeginDrag(PointerEventData& e)
{
    m_pressedOnTrack = false;
    if (!MayDrag(e) || !container()) return;
    m_offset = Vector2::zero();
    const Vector2 at = e.pointerPressRaycast.screenPosition;
    if (RectTransformUtility::RectangleContainsScreenPoint(m_handleRect.get(), at, e.enterEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_handleRect.get(), at, e.pressEventCamera(), local))
            m_offset = local - m_handleRect->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e)
{
    if (MayDrag(e) && container()) UpdateDrag(e);
}

void Scrollbar::OnPointerDown(PointerEventData& e)
{
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    m_pressedOnTrack = true;
    m_pressPosition = e.pointerPressRaycast.screenPosition;
    m_pressCamera = Ref<Camera>(e.enterEventCamera());
    LateUpdate(); // the first page moves at once
}

void Scrollbar::OnPointerUp(PointerEventData& e)
{
    Selectable::OnPointerUp(e);
    m_pressedOnTrack = false;
}

void Scrollbar::LateUpdate()
{
    if (!m_pressedOnTrack || !m_handleRect) return;
    if (RectTransformUtility::RectangleContainsScreenPoint(m_handleRect.get(), m_pressPosition, m_pressCamera.get())) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_handleRect.get(), m_pressPosition, m_pressCamera.get(), local)) return;
    const float coordinate = axis() == 0 ? local.x : local.y;
    const float change = coordinate < 0 ? m_size : -m_size;
    setValue(value() + (reverseValue() ? change : -change));
}

void Scrollbar::OnMove(events::AxisEventData& e)
{
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    using events::MoveDirection;
    const float step = stepSize();
    switch (e.moveDir) {
    case MoveDirection::Left:
        if (axis() == 0 && !FindSelectableOnLeft()) Set(Mathf::Clamp01(reverseValue() ? value() + step : value() - step), true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Right:
        if (axis() == 0 && !FindSelectableOnRight()) Set(Mathf::Clamp01(reverseValue() ? value() - step : value() + step), true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Up:
        if (axis() == 1 && !FindSelectableOnUp()) Set(Mathf::Clamp01(reverseValue() ? value() - step : value() + step), true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::Down:
        if (axis() == 1 && !FindSelectableOnDown()) Set(Mathf::Clamp01(reverseValue() ? value() + step : value() - step), true);
        else Selectable::OnMove(e);
        break;
    case MoveDirection::None: break;
    }
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    Set(m_value, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable()
{
    m_pressedOnTrack = false;
    m_tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange()
{
    if (IsActive()) UpdateVisuals();
}

} // namespace engine::ui
