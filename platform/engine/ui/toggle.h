/*
 * Declares four UI components: a two-state toggle, a group that ties several toggles together, and
 * two draggable value controls. In the toggle, the slider and the scroll bar, the notifying setter
 * and its silent twin both lead to one private Set and differ only in the flag they pass, so code
 * that changes a value belongs there. Membership of a group is held on both sides, as a reference
 * in the toggle and a list in the group, and the two must be kept in step. Clone goes through each
 * class's copy constructor, so a new field has to be considered there too.
 */
#pragma once
// Toggles and toggle groups, sliders and scroll bars. Their value events fire only when the value changes
// (the ...WithoutNotify setters change it silently).
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"

#include <vector>

namespace engine {
class Camera;
}

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public events::IPointerClickHandler, public events::ISubmitHandler {
public:
    enum class ToggleTransition : int { None = 0, Fade = 1 };
    using ToggleEvent = UIEvent<bool>;

    Toggle() = default;
    Toggle(const Toggle& o);
    ~Toggle() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Toggle>(*this); }
    // Copies have their object references re-pointed through this visitor, so a Ref field added to
    // the class has to be visited as well.
    void VisitReferences(ReferenceVisitor& v) override;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    // The check mark: faded in when on, out when off.
    Ref<Graphic> graphic;
    ToggleEvent onValueChanged;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return m_group.get(); }
    void setGroup(ToggleGroup* group) { SetToggleGroup(group, true); }

    void OnPointerClick(events::PointerEventData& eventData) override;
    void OnSubmit(events::BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Asks for the instant form, so the first display of the state is not requested as a fade.
    void Start() override { PlayEffect(true); }

private:
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* group, bool setMemberValue);
    void PlayEffect(bool instant);
    void InternalToggle();
    bool m_isOn = false;
    // Empty for a toggle that stands alone, so group() can return null.
    Ref<ToggleGroup> m_group;
};

class ToggleGroup : public events::UIBehaviour {
public:
    ToggleGroup() = default;
    // Copies the setting but not the member list. The listed toggles still refer to the original
    // group, so a copy starts empty and gains members only through RegisterToggle.
    ToggleGroup(const ToggleGroup& o)
        : UIBehaviour(o), m_allowSwitchOff(o.m_allowSwitchOff)
    {
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ToggleGroup>(*this); }

    bool allowSwitchOff() const { return m_allowSwitchOff; }
    // Only stores the flag. Setting it to false while no toggle is on switches none on by itself;
    // that waits for the next EnsureValidState.
    void setAllowSwitchOff(bool v) { m_allowSwitchOff = v; }
    // Switches every other member off (their events fire when sendCallback). Throws std::invalid_argument
    // for a toggle that is not a member.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // One member on unless switching off is allowed; only the first of several on stays on.
    void EnsureValidState();
    bool AnyTogglesOn() const;
    // The result is a separate list, so later changes to the group do not alter one already
    // fetched. Its plain pointers do not keep the toggles alive.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

protected:
    // The same check also runs from OnEnable, so EnsureValidState must tolerate being repeated on
    // a group that is already in order.
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    bool m_allowSwitchOff = false;
    std::vector<Ref<Toggle>> m_toggles;
};

class Slider : public Selectable, public events::IDragHandler, public events::IInitializePotentialDragHandler {
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UIEvent<float>;

    Slider() = default;
    Slider(const Slider& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Slider>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;

    RectTransform* fillRect() const { return m_fillRect.get(); }
    void setFillRect(RectTransform* r);
    RectTransform* handleRect() const { return m_handleRect.get(); }
    void setHandleRect(RectTransform* r);
    Direction direction() const { return m_direction; }
    void setDirection(Direction d);
    float minValue() const { return m_minValue; }
    void setMinValue(float v);
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool v);
    // Clamped to min..max, rounded with whole numbers.
    float value() const;
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    // Maps a fraction onto the range and then takes the normal setter path, so the event can fire.
    // With a range of 10 to 30, 0.25 becomes 15.
    void setNormalizedValue(float v) { setValue(Mathf::Lerp(m_minValue, m_maxValue, v)); }
    SliderEvent onValueChanged;

    void OnPointerDown(events::PointerEventData& eventData) override;
    void OnDrag(events::PointerEventData& eventData) override;
    // Drops the drag threshold for this pointer, so that small movements count as a drag and the
    // value can be adjusted finely.
    void OnInitializePotentialDrag(events::PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnMove(events::AxisEventData& eventData) override;
    Selectable* FindSelectableOnLeft() override;
    Selectable* FindSelectableOnRight() override;
    Selectable* FindSelectableOnUp() override;
    Selectable* FindSelectableOnDown() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    bool horizontal() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft; }
    // Together with horizontal() this splits the direction into an axis and a sense. RightToLeft
    // is horizontal and reversed, BottomToTop is vertical and not reversed, TopToBottom is
    // vertical and reversed.
    bool reverseValue() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
    // Measured in units of the value, not as a fraction of the range: 0 to 50 gives 5. With whole
    // numbers it is 1 however wide the range is, since a tenth of a narrow range such as 0 to 3
    // would be less than one whole step.
    float stepSize() const { return m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) * 0.1f; }
    float ClampValue(float v) const;
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(events::PointerEventData& e, const Camera* cam);
    bool MayDrag(const events::PointerEventData& e) const;

    Ref<RectTransform> m_fillRect, m_handleRect;
    Direction m_direction = Direction::LeftToRight;
    // The default range contains the default value of 0, so a new slider starts in a valid state.
    float m_minValue = 0, m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
    Vector2 m_offset;
    DrivenRectTransformTracker m_tracker;
};

// Unlike a slider, its range is fixed at 0..1 and its handle has a size. It also handles pointer
// up and LateUpdate, because a press held on the track has to act over several frames.
class Scrollbar : public Selectable, public events::IBeginDragHandler, public events::IDragHandler,
                  public events::IInitializePotentialDragHandler {
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using ScrollEvent = UIEvent<float>;

    Scrollbar() = default;
    Scrollbar(const Scrollbar& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Scrollbar>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;

    RectTransform* handleRect() const { return m_handleRect.get(); }
    void setHandleRect(RectTransform* r);
    Direction direction() const { return m_direction; }
    void setDirection(Direction d);
    // 0..1, in steps when numberOfSteps is above 1.
    float value() const;
    // The clamp happens here, before Set, so 1.4 is passed on as 1. The silent setter does the
    // same, and any new caller of Set should also hand it a value within 0..1.
    void setValue(float v) { Set(Mathf::Clamp01(v), true); }
    void SetValueWithoutNotify(float v) { Set(Mathf::Clamp01(v), false); }
    // The handle's share of the track, 0..1.
    float size() const { return m_size; }
    void setSize(float s);
    int numberOfSteps() const { return m_numberOfSteps; }
    void setNumberOfSteps(int n);
    ScrollEvent onValueChanged;

    void OnBeginDrag(events::PointerEventData& eventData) override;
    void OnDrag(events::PointerEventData& eventData) override;
    void OnPointerDown(events::PointerEventData& eventData) override;
    void OnPointerUp(events::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(events::PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnMove(events::AxisEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void LateUpdate() override;

private:
    // 0 stands for x and 1 for y, so the result can serve as a component index as well as a test.
    int axis() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }
    bool reverseValue() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
    // The steps include both ends, so n steps have n - 1 gaps: 5 steps give 0.25, and the values
    // 0, 0.25, 0.5, 0.75 and 1. Counts of 1 or less mean no stepping and use 0.1, which also keeps
    // the divisor from reaching zero.
    float stepSize() const { return m_numberOfSteps > 1 ? 1.0f / static_cast<float>(m_numberOfSteps - 1) : 0.1f; }
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(events::PointerEventData& e);
    bool MayDrag(const events::PointerEventData& e) const;
    RectTransform* container() const;

    Ref<RectTransform> m_handleRect;
    Direction m_direction = Direction::LeftToRight;
    float m_value = 0, m_size = 0.2f;
    int m_numberOfSteps = 0;
    Vector2 m_offset;
    // A press on the track away from the handle moves it by a page every frame while held.
    bool m_pressedOnTrack = false;
    // Position and camera of the press are remembered because LateUpdate receives no event data to
    // read them from.
    Vector2 m_pressPosition;
    // A Ref rather than a plain pointer, as the camera may be destroyed while the press is still
    // held.
    Ref<Camera> m_pressCamera;
    DrivenRectTransformTracker m_tracker;
};

} // namespace engine::ui
