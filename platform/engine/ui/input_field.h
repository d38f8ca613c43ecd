#pragma once
// The text input field. Selected (by a press or a submit) it takes the engine's typed text
// (Input::inputString) every frame: each UTF-16 unit is checked by the validation callback when set, else by
// the content type's character validation, with the text and the insertion index; a result of 0 inserts
// nothing. Typing replaces a selection (the whole text is selected on focus), stops at the character
// limit, '\b' deletes, a line end ends single-line editing. Value-changed fires on every change of the
// text, end-edit when editing ends (with the original text back when cancelled by Escape).
#include "platform/engine/ui/canvas_update.h"
#include "platform/engine/ui/selectable.h"

#include <functional>
#include <string>

namespace engine::ui {

class Text;

class InputField : public Selectable, public events::IUpdateSelectedHandler, public events::IBeginDragHandler,
                   public events::IDragHandler, public events::IEndDragHandler, public events::IPointerClickHandler,
                   public events::ISubmitHandler, public ICanvasElement {
public:
    enum class ContentType : int {
        Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4, Name = 5, EmailAddress = 6,
        Password = 7, Pin = 8, Custom = 9,
    };
    enum class InputType : int { Standard = 0, AutoCorrect = 1, Password = 2 };
    enum class CharacterValidation : int { None = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4, EmailAddress = 5 };
    enum class LineType : int { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    using OnChangeEvent = UIEvent<std::string>;
    using SubmitEvent = UIEvent<std::string>;
    // (text, insertion index, typed unit) -> the unit to insert, or 0 for none.
    using OnValidateInput = std::function<char16_t(const std::string& text, int charIndex, char16_t addedChar)>;

    InputField() = default;
    InputField(const InputField& o);
    ~InputField() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<InputField>(*this); }
    void VisitReferences(ReferenceVisitor& v) override;

    Text* textComponent() const { return m_textComponent.get(); }
    void setTextComponent(Text* t);
    Graphic* placeholder() const { return m_placeholder.get(); }
    void setPlaceholder(Graphic* g);
    // The text, UTF-8.
    std::string text() const;
    void setText(const std::string& value) { SetText(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
    // In UTF-16 units; 0: no limit.
    int characterLimit() const { return m_characterLimit; }
    void setCharacterLimit(int n);
    ContentType contentType() const { return m_contentType; }
    void setContentType(ContentType t);
    LineType lineType() const { return m_lineType; }
    void setLineType(LineType t);
    InputType inputType() const { return m_inputType; }
    void setInputType(InputType t);
    CharacterValidation characterValidation() const { return m_characterValidation; }
    void setCharacterValidation(CharacterValidation v);
    bool readOnly = false;
    bool multiLine() const { return m_lineType != LineType::SingleLine; }
    char16_t asteriskChar = u'*';
    bool shouldHideMobileInput = false;
    bool onFocusSelectAll = true;
    float caretBlinkRate = 0.85f;
    int caretWidth = 1;
    bool customCaretColor = false;
    Color caretColor{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
    Color selectionColor{168 / 255.0f, 206 / 255.0f, 1, 192 / 255.0f};
    int keyboardType = 0;

    OnChangeEvent onValueChanged;
    SubmitEvent onEndEdit;
    OnValidateInput onValidateInput;

    bool isFocused() const { return m_allowInput; }
    bool wasCanceled() const { return m_wasCanceled; }
    // Units of the text before the caret, and the other end of the selection.
    int caretPosition() const { return m_selectEnd; }
    void setCaretPosition(int p);
    int selectionAnchorPosition() const { return m_caret; }
    void setSelectionAnchorPosition(int p);
    int selectionFocusPosition() const { return m_selectEnd; }
    void setSelectionFocusPosition(int p);

    void ActivateInputField();
    void DeactivateInputField();
    void Select() override;
    void MoveTextEnd(bool shift);
    void MoveTextStart(bool shift);
    void ForceLabelUpdate() { UpdateLabel(); }
    // The built-in validation of a unit for the content type (0: refused).
    char16_t Validate(const std::u16string& text, int pos, char16_t ch) const;

    void OnSelect(events::BaseEventData& eventData) override;
    void OnDeselect(events::BaseEventData& eventData) override;
    void OnPointerDown(events::PointerEventData& eventData) override;
    void OnPointerClick(events::PointerEventData& eventData) override;
    void OnUpdateSelected(events::BaseEventData& eventData) override;
    void OnSubmit(events::BaseEventData& eventData) override;
    void OnBeginDrag(events::PointerEventData&) override {}
    void OnDrag(events::PointerEventData&) override {}
    void OnEndDrag(events::PointerEventData&) override {}

    void Rebuild(CanvasUpdate) override {}
    Transform* transform() const override { return Component::transform(); }
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}
    bool IsDestroyed() const override { return UIBehaviour::IsDestroyed(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetText(const std::string& value, bool sendCallback);
    void EnforceContentType();
    void Append(char16_t c);
    void Insert(char16_t c);
    void Delete();
    void Backspace();
    bool hasSelection() const { return m_caret != m_selectEnd; }
    void UpdateLabel();
    void SendOnValueChanged();
    void ActivateNow();

    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
    std::u16string m_text, m_originalText;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    LineType m_lineType = LineType::SingleLine;
    InputType m_inputType = InputType::Standard;
    CharacterValidation m_characterValidation = CharacterValidation::None;
    bool m_allowInput = false, m_shouldActivateNextUpdate = false, m_wasCanceled = false;
    int m_caret = 0, m_selectEnd = 0; // the selection's anchor and its moving end (the caret)
};

} // namespace engine::ui
