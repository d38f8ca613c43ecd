/*
 * Declares the shared base of the interactive widgets and the button built on it. Event handlers
 * and three protected flags describe what the pointer and the selection are doing, while the look
 * of each visual state sits in plain value blocks. These blocks are handed out and taken back
 * whole: a getter returns a copy, so changing one field means reading the block, editing it and
 * passing it to the setter.
 */
#pragma once
// Selectables: widgets that take pointer and navigation events, with a visual state (normal, highlighted,
// pressed, selected, disabled) shown by tinting their target graphic, swapping its sprite or triggering an
// animation. Interactable needs the widget's own switch and every canvas group above that allows
// interaction. Buttons raise onClick when clicked or submitted.
#include "platform/engine/events/execute_events.h"
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/ui/ui_event.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Sprite;
} // namespace engine

namespace engine::ui {

class Graphic;
class Image;
class Selectable;

// The default channels are byte values over 255: 245 gives about 0.96, 200 about 0.78, and the
// disabled alpha of 128 about 0.5, so a disabled widget is also half transparent.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color selectedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static ColorBlock defaultColorBlock() { return {}; }
};

// Four sprites for five states: Normal has no entry here.
struct SpriteState {
    Ref<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal", highlightedTrigger = "Highlighted", pressedTrigger = "Pressed",
                selectedTrigger = "Selected", disabledTrigger = "Disabled";
};

struct Navigation {
    // Horizontal and Vertical are single bits and Automatic is both of them (1 | 2 = 3). The
    // template reader casts a position in its own name list to this enum, so the values must stay
    // gapless from 0 and in that order.
    enum class Mode : int { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    bool wrapAround = false;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    static Navigation defaultNavigation() { return {}; }
};

class Selectable : public events::UIBehaviour,
                   public events::IMoveHandler, public events::IPointerDownHandler, public events::IPointerUpHandler,
                   public events::IPointerEnterHandler, public events::IPointerExitHandler, public events::ISelectHandler,
                   public events::IDeselectHandler {
public:
    // Template entries give this by name or number, and the position in the reader's name list is
    // cast to it, so a new value needs its name added at the same position there.
    enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;
    Selectable(const Selectable& other);
    ~Selectable() override;
    // Copies through the copy constructor. A derived widget must override this with its own type,
    // as Button does, or its clone would be a bare Selectable.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Selectable>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;

    static const std::vector<Selectable*>& allSelectablesArray();
    static int allSelectableCount() { return static_cast<int>(allSelectablesArray().size()); }

    Navigation navigation() const { return m_navigation; }
    void setNavigation(const Navigation& n);
    Transition transition() const { return m_transition; }
    void setTransition(Transition t);
    ColorBlock colors() const { return m_colors; }
    void setColors(const ColorBlock& c);
    SpriteState spriteState() const { return m_spriteState; }
    void setSpriteState(const SpriteState& s);
    AnimationTriggers animationTriggers() const { return m_animationTriggers; }
    // Only stores the names and evaluates no state, so a trigger that has already fired is not
    // fired again under its new name.
    void setAnimationTriggers(const AnimationTriggers& t) { m_animationTriggers = t; }
    Graphic* targetGraphic() const { return m_targetGraphic.get(); }
    void setTargetGraphic(Graphic* g);
    // The target graphic when it is an image.
    Image* image() const;
    void setImage(Image* image);
    // The widget's own switch alone. Use IsInteractable to learn whether it can be used under its
    // canvas groups.
    bool interactable() const { return m_interactable; }
    void setInteractable(bool v);
    // Its own switch and the canvas groups above.
    virtual bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool IsHighlighted() const;
    bool IsPressed() const;
    // The trigger the animation transition last asked for.
    const std::string& lastAnimationTrigger() const { return m_lastTrigger; }

    Selectable* FindSelectable(Vector3 dir);
    virtual Selectable* FindSelectableOnLeft();
    virtual Selectable* FindSelectableOnRight();
    virtual Selectable* FindSelectableOnUp();
    virtual Selectable* FindSelectableOnDown();
    // Becomes the event system's selected object.
    virtual void Select();

    void OnMove(events::AxisEventData& eventData) override;
    void OnPointerDown(events::PointerEventData& eventData) override;
    void OnPointerUp(events::PointerEventData& eventData) override;
    void OnPointerEnter(events::PointerEventData& eventData) override;
    void OnPointerExit(events::PointerEventData& eventData) override;
    void OnSelect(events::BaseEventData& eventData) override;
    void OnDeselect(events::BaseEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    // A new parent can bring other canvas groups above the widget, so the group check has to run
    // again.
    void OnTransformParentChanged() override { OnCanvasGroupChanged(); }
    void OnDidApplyAnimationProperties() override { OnSetProperty(); }

    virtual void DoStateTransition(SelectionState state, bool instant);
    virtual void InstantClearState();
    void EvaluateAndTransitionToSelectionState();
    void OnSetProperty();
    void Navigate(events::AxisEventData& eventData, Selectable* sel);

    bool isPointerInside = false, isPointerDown = false, hasSelection = false;

private:
    void StartColorTween(const Color& target, bool instant);
    void DoSpriteSwap(Sprite* sprite);
    void TriggerAnimation(const std::string& trigger);

    Navigation m_navigation;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    SpriteState m_spriteState;
    AnimationTriggers m_animationTriggers;
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    bool m_groupsAllowInteraction = true;
    bool m_listed = false;
    std::string m_lastTrigger;
};

class Button : public Selectable, public events::IPointerClickHandler, public events::ISubmitHandler {
public:
    using ButtonClickedEvent = UIEvent<>;
    Button() = default;
    // The base must be named here, or it would be default constructed and the copy would lose its
    // Selectable settings. A field added to Button must be added to this list too, or clones get
    // its default value.
    Button(const Button& o)
        : Selectable(o), onClick(o.onClick)
    {
    }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }
    void VisitReferences(ReferenceVisitor& v) override
    {
        // The base call reports the references held by the Selectable part; without it only those
        // of onClick would be visited.
        Selectable::VisitReferences(v);
        onClick.VisitReferences(v);
    }

    ButtonClickedEvent onClick;

    void OnPointerClick(events::PointerEventData& eventData) override;
    void OnSubmit(events::BaseEventData& eventData) override;

private:
    void Press();
    // Static and given a Ref instead of using `this`, so the routine holds no plain pointer to a
    // button that may be destroyed while it waits.
    static Routine FinishSubmit(Ref<Button> button, float wait);
};

} // namespace engine::ui
