// The stock widgets under CS.Engine.UI: selectables and their transitions, buttons, toggles and groups,
// sliders, scroll bars, scroll rects, input fields and drop-downs, with their events.
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/utf16.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_ui.h"

namespace lua::uibind {

using namespace engine;
using namespace engine::ui;

namespace {

// Builds the Lua classes by chaining member pointers and small lambdas onto lua::Class, with one
// register function per widget family and RegisterWidgets running them all. Value types such as
// ColorBlock get constructors, while components get a factory registration instead. Sprites and
// other objects held in Ref members pass through refProperty, and events reach scripts as handles
// from HandleOf. Two parts carry logic of their own: validator, which wraps a script function as
// an input field's callback, and the AddOptions binding of Dropdown, which reads a Lua table
// element by element.
template <class S, class T>
auto refProperty(Ref<T> S::*member)
{
    // Scripts deal in object pointers while the engine struct stores Ref<T>, so the getter unwraps
    // with get() and the setter builds a new Ref from the pointer it is given. Both lambdas
    // capture the member pointer by value, because they live on in the class registration after
    // this call returns. The setter writes the member directly and runs no other code of S, so a
    // member whose change must trigger work needs a real setter bound instead.
    return std::pair{[member](const S& s) { return (s.*member).get(); }, [member](S& s, T* v) { s.*member = Ref<T>(v); }};
}

void registerSelectable()
{
    // A value type: scripts can construct one and write its fields. To change a widget's colors,
    // assign the whole block through the colors property of Selectable, since that is what runs
    // setColors.
    lua::Class<ColorBlock>("Engine.UI.ColorBlock")
        .Constructor<>()
        .StaticProperty("defaultColorBlock", &ColorBlock::defaultColorBlock)
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);

    // Each pair is unpacked into a getter and a setter, which the Property calls below take as
    // separate arguments. A new sprite slot needs both a line here and a Property line; binding it
    // with Field would expose the Ref itself instead of the sprite.
    const auto [hiGet, hiSet] = refProperty(&SpriteState::highlightedSprite);
    const auto [prGet, prSet] = refProperty(&SpriteState::pressedSprite);
    const auto [seGet, seSet] = refProperty(&SpriteState::selectedSprite);
    const auto [diGet, diSet] = refProperty(&SpriteState::disabledSprite);
    lua::Class<SpriteState>("Engine.UI.SpriteState")
        .Constructor<>()
        .Property("highlightedSprite", hiGet, hiSet)
        .Property("pressedSprite", prGet, prSet)
        .Property("selectedSprite", seGet, seSet)
        .Property("disabledSprite", diGet, diSet);

    lua::Class<AnimationTriggers>("Engine.UI.AnimationTriggers")
        .Constructor<>()
        .Field("normalTrigger", &AnimationTriggers::normalTrigger)
        .Field("highlightedTrigger", &AnimationTriggers::highlightedTrigger)
        .Field("pressedTrigger", &AnimationTriggers::pressedTrigger)
        .Field("selectedTrigger", &AnimationTriggers::selectedTrigger)
        .Field("disabledTrigger", &AnimationTriggers::disabledTrigger);

    // The explicit neighbors are Ref members too, so they take the same route as the sprites
    // above, while mode and wrapAround are plain values and bind as fields.
    const auto [upGet, upSet] = refProperty(&Navigation::selectOnUp);
    const auto [downGet, downSet] = refProperty(&Navigation::selectOnDown);
    const auto [leftGet, leftSet] = refProperty(&Navigation::selectOnLeft);
    const auto [rightGet, rightSet] = refProperty(&Navigation::selectOnRight);
    lua::Class<Navigation>("Engine.UI.Navigation")
        .Constructor<>()
        .StaticProperty("defaultNavigation", &Navigation::defaultNavigation)
        .Field("mode", &Navigation::mode)
        .Field("wrapAround", &Navigation::wrapAround)
        .Property("selectOnUp", upGet, upSet)
        .Property("selectOnDown", downGet, downSet)
        .Property("selectOnLeft", leftGet, leftSet)
        .Property("selectOnRight", rightGet, rightSet);
    using NM = Navigation::Mode;
    lua::Enum<NM>("Engine.UI.Navigation.Mode", {{"None", NM::None}, {"Horizontal", NM::Horizontal}, {"Vertical", NM::Vertical},
                                                {"Automatic", NM::Automatic}, {"Explicit", NM::Explicit}});

    using S = Selectable;
    // The base of the buttons, toggles, sliders, scroll bars, input fields and drop-downs below,
    // so what is bound here is not bound again for them unless they have their own version, as
    // Slider does with OnPointerDown. State that affects the look is bound through setters rather
    // than fields, so a write from a script runs the same engine code as a write from C++. The
    // pointer and selection handlers are exposed so that scripts can call them directly.
    lua::Class<S>("Engine.UI.Selectable")
        .Base<events::UIBehaviour>()
        .StaticProperty("allSelectablesArray", &S::allSelectablesArray)
        .StaticProperty("allSelectableCount", &S::allSelectableCount)
        .Property("navigation", &S::navigation, &S::setNavigation)
        .Property("transition", &S::transition, &S::setTransition)
        .Property("colors", &S::colors, &S::setColors)
        .Property("spriteState", &S::spriteState, &S::setSpriteState)
        .Property("animationTriggers", &S::animationTriggers, &S::setAnimationTriggers)
        .Property("targetGraphic", &S::targetGraphic, &S::setTargetGraphic)
        .Property("image", &S::image, &S::setImage)
        .Property("interactable", &S::interactable, &S::setInteractable)
        .Method("IsInteractable", &S::IsInteractable)
        .Method("IsHighlighted", &S::IsHighlighted)
        .Method("IsPressed", &S::IsPressed)
        .Property("currentSelectionState", &S::currentSelectionState)
        .Method("FindSelectable", &S::FindSelectable)
        .Method("FindSelectableOnLeft", &S::FindSelectableOnLeft)
        .Method("FindSelectableOnRight", &S::FindSelectableOnRight)
        .Method("FindSelectableOnUp", &S::FindSelectableOnUp)
        .Method("FindSelectableOnDown", &S::FindSelectableOnDown)
        .Method("Select", &S::Select)
        .Method("OnMove", &S::OnMove)
        .Method("OnPointerDown", &S::OnPointerDown)
        .Method("OnPointerUp", &S::OnPointerUp)
        .Method("OnPointerEnter", &S::OnPointerEnter)
        .Method("OnPointerExit", &S::OnPointerExit)
        .Method("OnSelect", &S::OnSelect)
        .Method("OnDeselect", &S::OnDeselect);
    lua::Enum<S::Transition>("Engine.UI.Selectable.Transition", {{"None", S::Transition::None}, {"ColorTint", S::Transition::ColorTint},
                                                                 {"SpriteSwap", S::Transition::SpriteSwap},
                                                                 {"Animation", S::Transition::Animation}});
    // currentSelectionState above has a getter and no setter, so scripts read these values but
    // cannot force a state through that property.
    lua::Enum<S::SelectionState>("Engine.UI.Selectable.SelectionState",
                                 {{"Normal", S::SelectionState::Normal}, {"Highlighted", S::SelectionState::Highlighted},
                                  {"Pressed", S::SelectionState::Pressed}, {"Selected", S::SelectionState::Selected},
                                  {"Disabled", S::SelectionState::Disabled}});
    // Component classes in this file have no Constructor entry and end with this call instead; the
    // value types above do the opposite. A new component class needs its own call, since
    // registering the base does not name the derived type.
    RegisterComponentFactory<S>();
}

void registerButtonsAndToggles()
{
    // The event type with no arguments. Variants that carry a value are registered further down,
    // next to the widgets they go with, each under its own name.
    EventClass<>("Engine.UI.UIEvent");
    // onClick is bound with a getter alone, which hands out a handle made from the button and the
    // member pointer. Scripts work on the event that belongs to this button and are given no way
    // here to replace it with another one. The other widget events in this file follow the same
    // pattern.
    lua::Class<Button>("Engine.UI.Button")
        .Base<Selectable>()
        .Property("onClick", [](Button& b) { return HandleOf(b, &Button::onClick); })
        .Method("OnPointerClick", &Button::OnPointerClick)
        .Method("OnSubmit", &Button::OnSubmit);
    RegisterComponentFactory<Button>();

    // NotifyToggleOn and SetAllTogglesOff are each bound twice, with and without the send flag. A
    // member pointer carries no default arguments, so the shorter form needs a lambda that makes
    // the shorter C++ call and leaves the choice of flag to the engine. Binding just the longer
    // form would make scripts pass the flag every time.
    lua::Class<ToggleGroup>("Engine.UI.ToggleGroup")
        .Base<events::UIBehaviour>()
        .Property("allowSwitchOff", &ToggleGroup::allowSwitchOff, &ToggleGroup::setAllowSwitchOff)
        .Method("NotifyToggleOn", [](ToggleGroup& g, Toggle* t) { g.NotifyToggleOn(t); })
        .Method("NotifyToggleOn", [](ToggleGroup& g, Toggle* t, bool send) { g.NotifyToggleOn(t, send); })
        .Method("RegisterToggle", &ToggleGroup::RegisterToggle)
        .Method("UnregisterToggle", &ToggleGroup::UnregisterToggle)
        .Method("EnsureValidState", &ToggleGroup::EnsureValidState)
        .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
        .Method("ActiveToggles", &ToggleGroup::ActiveToggles)
        .Method("GetFirstActiveToggle", &ToggleGroup::GetFirstActiveToggle)
        .Method("SetAllTogglesOff", [](ToggleGroup& g) { g.SetAllTogglesOff(); })
        .Method("SetAllTogglesOff", [](ToggleGroup& g, bool send) { g.SetAllTogglesOff(send); });
    RegisterComponentFactory<ToggleGroup>();

    // graphic is a bare Ref member and gets the generic accessors. group is bound through setGroup
    // instead, so that assigning it from a script runs the engine's own code for the change rather
    // than just overwriting a pointer.
    const auto [graphicGet, graphicSet] = refProperty(&Toggle::graphic);
    // isOn and SetIsOnWithoutNotify are two ways to write the same state; the second is for
    // scripts that set a toggle from inside their own change handler and do not want to be called
    // again.
    lua::Class<Toggle>("Engine.UI.Toggle")
        .Base<Selectable>()
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Property("graphic", graphicGet, graphicSet)
        .Property("onValueChanged", [](Toggle& t) { return HandleOf(t, &Toggle::onValueChanged); })
        .Property("isOn", &Toggle::isOn, &Toggle::setIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
        .Property("group", &Toggle::group, &Toggle::setGroup)
        .Method("OnPointerClick", &Toggle::OnPointerClick)
        .Method("OnSubmit", &Toggle::OnSubmit);
    lua::Enum<Toggle::ToggleTransition>("Engine.UI.Toggle.ToggleTransition",
                                        {{"None", Toggle::ToggleTransition::None}, {"Fade", Toggle::ToggleTransition::Fade}});
    RegisterComponentFactory<Toggle>();
}

void registerRanges()
{
    // The event type that carries one float, registered ahead of the slider and the scroll bar.
    // The template argument is the payload type, so an event with a different payload needs its
    // own EventClass line.
    EventClass<float>("Engine.UI.UIEventFloat");
    // The script name is a parameter, but the enumerators are fixed to Slider::Direction. The
    // scroll bar therefore lists its own enumerators further down rather than calling this with
    // another name.
    const auto directions = [](const char* name) {
        lua::Enum<Slider::Direction>(name, {{"LeftToRight", Slider::Direction::LeftToRight}, {"RightToLeft", Slider::Direction::RightToLeft},
                                            {"BottomToTop", Slider::Direction::BottomToTop}, {"TopToBottom", Slider::Direction::TopToBottom}});
    };
    // value, normalizedValue and the limits all go through setters, so the slider's own code
    // handles every write to them and no limit is checked in the binding. When a script changes
    // several of them, each assignment is a separate engine call in the order written.
    lua::Class<Slider>("Engine.UI.Slider")
        .Base<Selectable>()
        .Property("fillRect", &Slider::fillRect, &Slider::setFillRect)
        .Property("handleRect", &Slider::handleRect, &Slider::setHandleRect)
        .Property("direction", &Slider::direction, &Slider::setDirection)
        .Property("minValue", &Slider::minValue, &Slider::setMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
        .Property("value", &Slider::value, &Slider::setValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue)
        .Property("onValueChanged", [](Slider& s) { return HandleOf(s, &Slider::onValueChanged); })
        .Method("OnPointerDown", &Slider::OnPointerDown)
        .Method("OnDrag", &Slider::OnDrag)
        .Method("OnMove", &Slider::OnMove);
    directions("Engine.UI.Slider.Direction");
    RegisterComponentFactory<Slider>();

    // The drag and pointer handlers named here are the scroll bar's own versions, bound by its own
    // member pointers; the handlers it does not list are those bound for Selectable.
    lua::Class<Scrollbar>("Engine.UI.Scrollbar")
        .Base<Selectable>()
        .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::setHandleRect)
        .Property("direction", &Scrollbar::direction, &Scrollbar::setDirection)
        .Property("value", &Scrollbar::value, &Scrollbar::setValue)
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify)
        .Property("size", &Scrollbar::size, &Scrollbar::setSize)
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::setNumberOfSteps)
        .Property("onValueChanged", [](Scrollbar& s) { return HandleOf(s, &Scrollbar::onValueChanged); })
        .Method("OnBeginDrag", &Scrollbar::OnBeginDrag)
        .Method("OnDrag", &Scrollbar::OnDrag)
        .Method("OnPointerDown", &Scrollbar::OnPointerDown)
        .Method("OnPointerUp", &Scrollbar::OnPointerUp);
    lua::Enum<Scrollbar::Direction>("Engine.UI.Scrollbar.Direction",
                                    {{"LeftToRight", Scrollbar::Direction::LeftToRight}, {"RightToLeft", Scrollbar::Direction::RightToLeft},
                                     {"BottomToTop", Scrollbar::Direction::BottomToTop}, {"TopToBottom", Scrollbar::Direction::TopToBottom}});
    RegisterComponentFactory<Scrollbar>();

    // The payload is a Vector2 because a scroll rect moves on two axes at once, unlike the single
    // float of the sliders and scroll bars.
    EventClass<Vector2>("Engine.UI.UIEventVector2");
    using SR = ScrollRect;
    // The members split in two groups. Tuning values such as elasticity and inertia are fields, so
    // a script write just stores the number and no engine code runs at that moment. The content,
    // viewport, scroll bars, velocity and the normalized positions go through setters, which lets
    // the engine react to the change. Keep that split when adding a member: a Field binding skips
    // a setter even where the class has one.
    lua::Class<SR>("Engine.UI.ScrollRect")
        .Base<events::UIBehaviour>()
        .Property("content", &SR::content, &SR::setContent)
        .Field("horizontal", &SR::horizontal)
        .Field("vertical", &SR::vertical)
        .Field("movementType", &SR::movementType)
        .Field("elasticity", &SR::elasticity)
        .Field("inertia", &SR::inertia)
        .Field("decelerationRate", &SR::decelerationRate)
        .Field("scrollSensitivity", &SR::scrollSensitivity)
        .Property("viewport", &SR::viewport, &SR::setViewport)
        .Property("horizontalScrollbar", &SR::horizontalScrollbar, &SR::setHorizontalScrollbar)
        .Property("verticalScrollbar", &SR::verticalScrollbar, &SR::setVerticalScrollbar)
        .Field("horizontalScrollbarVisibility", &SR::horizontalScrollbarVisibility)
        .Field("verticalScrollbarVisibility", &SR::verticalScrollbarVisibility)
        .Field("horizontalScrollbarSpacing", &SR::horizontalScrollbarSpacing)
        .Field("verticalScrollbarSpacing", &SR::verticalScrollbarSpacing)
        .Property("onValueChanged", [](SR& s) { return HandleOf(s, &SR::onValueChanged); })
        .Property("velocity", &SR::velocity, &SR::setVelocity)
        .Property("normalizedPosition", &SR::normalizedPosition, &SR::setNormalizedPosition)
        .Property("horizontalNormalizedPosition", &SR::horizontalNormalizedPosition, &SR::setHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &SR::verticalNormalizedPosition, &SR::setVerticalNormalizedPosition)
        .Method("StopMovement", &SR::StopMovement)
        .Method("IsActive", &SR::IsActive)
        .Method("Rebuild", &SR::Rebuild)
        .Method("CalculateOffset", &SR::CalculateOffset)
        .Method("OnInitializePotentialDrag", &SR::OnInitializePotentialDrag)
        .Method("OnBeginDrag", &SR::OnBeginDrag)
        .Method("OnEndDrag", &SR::OnEndDrag)
        .Method("OnDrag", &SR::OnDrag)
        .Method("OnScroll", &SR::OnScroll)
        .Method("SetLayoutHorizontal", &SR::SetLayoutHorizontal)
        .Method("SetLayoutVertical", &SR::SetLayoutVertical);
    lua::Enum<SR::MovementType>("Engine.UI.ScrollRect.MovementType", {{"Unrestricted", SR::MovementType::Unrestricted},
                                                                      {"Elastic", SR::MovementType::Elastic},
                                                                      {"Clamped", SR::MovementType::Clamped}});
    lua::Enum<SR::ScrollbarVisibility>("Engine.UI.ScrollRect.ScrollbarVisibility",
                                       {{"Permanent", SR::ScrollbarVisibility::Permanent}, {"AutoHide", SR::ScrollbarVisibility::AutoHide},
                                        {"AutoHideAndExpandViewport", SR::ScrollbarVisibility::AutoHideAndExpandViewport}});
    // Named directly under Engine.UI rather than under ScrollRect, as it belongs to the canvas and
    // not to this widget.
    lua::Enum<CanvasUpdate>("Engine.UI.CanvasUpdate", {{"Prelayout", CanvasUpdate::Prelayout}, {"Layout", CanvasUpdate::Layout},
                                                       {"PostLayout", CanvasUpdate::PostLayout}, {"PreRender", CanvasUpdate::PreRender},
                                                       {"LatePreRender", CanvasUpdate::LatePreRender},
                                                       {"MaxUpdateValue", CanvasUpdate::MaxUpdateValue}});
    RegisterComponentFactory<SR>();
}

// A script's validation function: (text, index, character code) to the character to insert, as a code or
// a one-character string; 0, nil or an empty string inserts nothing.
InputField::OnValidateInput validator(FunctionRef fn)
{
    // An empty reference gives an empty std::function, so assigning no function clears the
    // validator and onValidateInput reads as false again. Without this test the field would hold a
    // callback with nothing behind it.
    if (fn.empty()) return {};
    // The reference is captured by value because the callback outlives this call: the input field
    // keeps it and runs it later, when a character is to be inserted.
    return [fn](const std::string& text, int index, char16_t added) -> char16_t {
        // Push gives the Lua state with the function on its stack, or null when it can no longer
        // be called. In the null case nothing has been pushed, so the callback logs and rejects
        // the character without touching a stack.
        lua_State* L = fn.Push();
        if (!L) {
            LogInertCall();
            return 0;
        }
        // The three arguments must be pushed in this order and match the count of 3 given to
        // CallProtected. The index goes over as the input field supplies it, with no shift to
        // Lua's counting from one, and the character goes as its numeric code, so 'A' arrives as
        // 65.
        Stack<std::string>::push(L, text);
        lua_pushinteger(L, index);
        lua_pushinteger(L, added);
        // A script error does not travel into the input field's code: the call reports failure and
        // the character is dropped. The last argument asks for exactly one result, so a function
        // that returns nothing still leaves a nil to examine below.
        if (!CallProtected(L, 3, 1)) return 0;
        // Starts as "insert nothing", so nil, a boolean, a table or a float such as 65.0 matches
        // neither branch and rejects the character.
        char16_t out = 0;
        // Tests for a real integer value, not for something convertible, so the string "7" goes to
        // the string branch and inserts the digit 7, while the integer 7 is taken as character
        // code 7.
        if (lua_isinteger(L, -1)) {
            const lua_Integer v = lua_tointeger(L, -1);
            // The range is checked before the cast because narrowing keeps just the low 16 bits:
            // 0x10041 would otherwise come out as 0x41, the letter A. Negative and too large codes
            // insert nothing.
            out = v > 0 && v <= 0xFFFF ? static_cast<char16_t>(v) : 0;
        } else if (lua_type(L, -1) == LUA_TSTRING) {
            // The length is counted in UTF-16 units after conversion, not in bytes. "é" is two
            // bytes in UTF-8 but one unit, so it is accepted; an emoji outside the basic plane
            // becomes two units and is rejected, as are "" and "ab".
            const std::u16string u = Utf8ToUtf16(lua_tostring(L, -1));
            out = u.size() == 1 ? u[0] : 0;
        }
        // Removes the result only after both branches have finished reading it, since the pointer
        // from lua_tostring is valid just while the string stays reachable.
        lua_pop(L, 1);
        return out;
    };
}

void registerInputField()
{
    // The event type that carries the text as a std::string.
    EventClass<std::string>("Engine.UI.UIEventString");
    using F = InputField;
    // onValidateInput is not symmetric: the setter takes a Lua function and stores what validator
    // makes of it, while the getter answers true or false for whether a validator is set. A script
    // cannot read its function back, so it must keep its own reference if it wants to restore it
    // later. multiLine, isFocused and wasCanceled have no setter, and multi-line behavior is
    // chosen through lineType.
    lua::Class<F>("Engine.UI.InputField")
        .Base<Selectable>()
        .Property("textComponent", &F::textComponent, &F::setTextComponent)
        .Property("placeholder", &F::placeholder, &F::setPlaceholder)
        .Property("text", &F::text, &F::setText)
        .Method("SetTextWithoutNotify", &F::SetTextWithoutNotify)
        .Property("characterLimit", &F::characterLimit, &F::setCharacterLimit)
        .Property("contentType", &F::contentType, &F::setContentType)
        .Property("lineType", &F::lineType, &F::setLineType)
        .Property("inputType", &F::inputType, &F::setInputType)
        .Property("characterValidation", &F::characterValidation, &F::setCharacterValidation)
        .Field("readOnly", &F::readOnly)
        .Property("multiLine", &F::multiLine)
        .Field("asteriskChar", &F::asteriskChar)
        .Field("shouldHideMobileInput", &F::shouldHideMobileInput)
        .Field("onFocusSelectAll", &F::onFocusSelectAll)
        .Field("caretBlinkRate", &F::caretBlinkRate)
        .Field("caretWidth", &F::caretWidth)
        .Field("customCaretColor", &F::customCaretColor)
        .Field("caretColor", &F::caretColor)
        .Field("selectionColor", &F::selectionColor)
        .Field("keyboardType", &F::keyboardType)
        .Property("onValueChanged", [](F& f) { return HandleOf(f, &F::onValueChanged); })
        .Property("onEndEdit", [](F& f) { return HandleOf(f, &F::onEndEdit); })
        .Property("onValidateInput", [](const F& f) { return static_cast<bool>(f.onValidateInput); },
                  [](F& f, FunctionRef fn) { f.onValidateInput = validator(fn); })
        .Property("isFocused", &F::isFocused)
        .Property("wasCanceled", &F::wasCanceled)
        .Property("caretPosition", &F::caretPosition, &F::setCaretPosition)
        .Property("selectionAnchorPosition", &F::selectionAnchorPosition, &F::setSelectionAnchorPosition)
        .Property("selectionFocusPosition", &F::selectionFocusPosition, &F::setSelectionFocusPosition)
        .Method("ActivateInputField", &F::ActivateInputField)
        .Method("DeactivateInputField", &F::DeactivateInputField)
        .Method("MoveTextEnd", &F::MoveTextEnd)
        .Method("MoveTextStart", &F::MoveTextStart)
        .Method("ForceLabelUpdate", &F::ForceLabelUpdate)
        .Method("OnSelect", &F::OnSelect)
        .Method("OnDeselect", &F::OnDeselect)
        .Method("OnPointerDown", &F::OnPointerDown)
        .Method("OnPointerClick", &F::OnPointerClick)
        .Method("OnUpdateSelected", &F::OnUpdateSelected)
        .Method("OnSubmit", &F::OnSubmit);
    using CT = F::ContentType;
    // ContentType, InputType and CharacterValidation share names such as Standard, Password and
    // Alphanumeric, but they are separate enums with separate script names; a value of one should
    // not be passed for another.
    lua::Enum<CT>("Engine.UI.InputField.ContentType",
                  {{"Standard", CT::Standard}, {"Autocorrected", CT::Autocorrected}, {"IntegerNumber", CT::IntegerNumber},
                   {"DecimalNumber", CT::DecimalNumber}, {"Alphanumeric", CT::Alphanumeric}, {"Name", CT::Name},
                   {"EmailAddress", CT::EmailAddress}, {"Password", CT::Password}, {"Pin", CT::Pin}, {"Custom", CT::Custom}});
    lua::Enum<F::InputType>("Engine.UI.InputField.InputType", {{"Standard", F::InputType::Standard}, {"AutoCorrect", F::InputType::AutoCorrect},
                                                               {"Password", F::InputType::Password}});
    using CV = F::CharacterValidation;
    lua::Enum<CV>("Engine.UI.InputField.CharacterValidation", {{"None", CV::None}, {"Integer", CV::Integer}, {"Decimal", CV::Decimal},
                                                               {"Alphanumeric", CV::Alphanumeric}, {"Name", CV::Name},
                                                               {"EmailAddress", CV::EmailAddress}});
    lua::Enum<F::LineType>("Engine.UI.InputField.LineType", {{"SingleLine", F::LineType::SingleLine},
                                                             {"MultiLineSubmit", F::LineType::MultiLineSubmit},
                                                             {"MultiLineNewline", F::LineType::MultiLineNewline}});
    RegisterComponentFactory<F>();
}

void registerDropdown()
{
    using D = Dropdown;
    using O = D::OptionData;
    // The option's sprite is a Ref member, so it uses the generic accessors, while its text binds
    // as a plain field. The two factories below let a script build an option from a text alone,
    // which leaves the sprite empty, or from a text and a sprite.
    const auto [imageGet, imageSet] = refProperty(&O::image);
    lua::Class<O>("Engine.UI.Dropdown.OptionData")
        .Constructor<>()
        .Factory([](const std::string& text) { return O{text, {}}; })
        .Factory([](const std::string& text, Sprite* image) { return O{text, Ref<Sprite>(image)}; })
        .Field("text", &O::text)
        .Property("image", imageGet, imageSet);
    // The event type that carries one int.
    EventClass<int>("Engine.UI.UIEventInt");
    // The getter behind "template" is called templateRect because template is a reserved word in
    // C++, though not in Lua. options is a plain field, so writing it runs no engine code;
    // RefreshShownValue is bound for scripts that need the caption updated afterwards. AddOptions
    // is missing from this chain because its list can mix element types, so it is added by hand
    // below.
    lua::Class<D>("Engine.UI.Dropdown")
        .Base<Selectable>()
        .Property("template", &D::templateRect, &D::setTemplate)
        .Property("captionText", &D::captionText, &D::setCaptionText)
        .Property("captionImage", &D::captionImage, &D::setCaptionImage)
        .Property("itemText", &D::itemText, &D::setItemText)
        .Property("itemImage", &D::itemImage, &D::setItemImage)
        .Field("options", &D::options)
        .Field("alphaFadeSpeed", &D::alphaFadeSpeed)
        .Property("onValueChanged", [](D& d) { return HandleOf(d, &D::onValueChanged); })
        .Property("value", &D::value, &D::setValue)
        .Method("SetValueWithoutNotify", &D::SetValueWithoutNotify)
        .Method("IsExpanded", &D::IsExpanded)
        .Method("RefreshShownValue", &D::RefreshShownValue)
        .Method("ClearOptions", &D::ClearOptions)
        .Method("Show", &D::Show)
        .Method("Hide", &D::Hide)
        .Method("OnPointerClick", &D::OnPointerClick)
        .Method("OnSubmit", &D::OnSubmit)
        .Method("OnCancel", &D::OnCancel);
    // AddOptions(list): each element a text, option data or a sprite.
    ClassTag<D>::info->methods["AddOptions"].list.push_back(enginebind::Raw(
        2, [](lua_State* L, int first) { return Stack<D*>::is(L, first) && !lua_isnil(L, first) && lua_istable(L, first + 1); },
        [](lua_State* L, int first) {
            // The test lambda above has already turned away nil and wrong types, so a null pointer
            // at this point means a script still holds a reference whose object is gone.
            D* d = Stack<D*>::get(L, first);
            if (!d) RaiseError(L, "the object has been destroyed");
            // Options are gathered here first and handed over in one call at the end. If the third
            // of five elements is of a wrong type, the error is raised before the drop-down has
            // received any of them.
            std::vector<O> more;
            // Lua lists count from one, hence the loop from 1 to n inclusive. An empty table gives
            // n = 0, skips the loop and passes an empty vector on.
            const lua_Integer n = luaL_len(L, first + 1);
            for (lua_Integer k = 1; k <= n; ++k) {
                lua_geti(L, first + 1, k);
                // The order is text, option data, then sprite. The type test accepts real strings
                // alone, so the number 5 is not turned into the text "5". The nil check in the
                // sprite branch keeps nil away from the pointer conversion, and a null sprite also
                // falls through to the error instead of adding a blank option.
                if (lua_type(L, -1) == LUA_TSTRING) more.push_back(O{Stack<std::string>::get(L, -1), {}});
                else if (Stack<O>::is(L, -1)) more.push_back(Stack<O>::get(L, -1));
                else if (Sprite* sp = lua_isnil(L, -1) ? nullptr : Stack<Sprite*>::get(L, -1)) more.push_back(O{std::string(), Ref<Sprite>(sp)});
                else RaiseError(L, "AddOptions takes a list of texts, option data or sprites");
                // Drops the element fetched by lua_geti, so the stack has the same height on every
                // pass and does not grow with the length of the list.
                lua_pop(L, 1);
            }
            d->AddOptions(more);
            return 0;
        }));
    RegisterComponentFactory<D>();

    using I = DropdownItem;
    // The item's parts are Ref members like those of the option data. The names with the item
    // prefix avoid a clash with imageGet and imageSet, which are still in scope from above.
    const auto [textGet, textSet] = refProperty(&I::text);
    const auto [itemImageGet, itemImageSet] = refProperty(&I::image);
    const auto [rectGet, rectSet] = refProperty(&I::rectTransform);
    const auto [toggleGet, toggleSet] = refProperty(&I::toggle);
    lua::Class<I>("Engine.UI.Dropdown.DropdownItem")
        .Base<events::UIBehaviour>()
        .Property("text", textGet, textSet)
        .Property("image", itemImageGet, itemImageSet)
        .Property("rectTransform", rectGet, rectSet)
        .Property("toggle", toggleGet, toggleSet);
    RegisterComponentFactory<I>();
}

} // namespace

void RegisterWidgets()
{
    // Selectable goes first because five of the widget classes in the next function calls, and
    // Button and Toggle among them, name it as their base. Keep a base registered ahead of the
    // classes built on it when adding a widget family.
    registerSelectable();
    registerButtonsAndToggles();
    registerRanges();
    registerInputField();
    registerDropdown();
}

} // namespace lua::uibind
