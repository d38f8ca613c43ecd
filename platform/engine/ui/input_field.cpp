/*
 * Holds a field's text as UTF-16 and edits it from the typed string the engine supplies while the
 * field has focus. Pointer, selection and submit events merely request focus; LateUpdate grants
 * it, and from then on OnUpdateSelected feeds typed units through validation into the text. Text
 * set from code takes a separate path that filters, validates and trims the whole string. Both
 * paths share the anchor m_caret and the moving end m_selectEnd, which are offsets into m_text.
 * The label is a derived view, refreshed after edits and masked for passwords.
 */
#include "platform/engine/ui/input_field.h"

#include "platform/engine/events/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/utf16.h"

#include <algorithm>

namespace engine::ui {

using events::EventSystem;

namespace {
// Surrogate halves (0xD800 to 0xDFFF) do not count as letters, so Name validation refuses
// characters outside the basic plane: each half is tested alone.
bool isLetter(char16_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // Beyond ASCII: letters of other scripts (punctuation and symbols of the general blocks excluded).
    return c >= 0xC0 && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFF00 && c <= 0xFF0F) && c != 0xD7 &&
           c != 0xF7 && !(c >= 0xD800 && c <= 0xDFFF);
}
// Case is known just for ASCII and Latin-1. Letters of other scripts are neither lower nor upper
// here, so Name validation passes them unchanged.
bool isLower(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }
bool isUpper(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
// The range is narrower than in isLower: 0xDF and 0xFF are lower case, but subtracting 32 would
// give 0xBF and 0xDF, which are not their capitals. They are returned as they are.
char16_t toUpper(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ? static_cast<char16_t>(c - 32) : c; }
char16_t toLower(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? static_cast<char16_t>(c + 32) : c; }
// '.' and '@' are absent because Validate has separate rules for them.
constexpr std::u16string_view kEmailSpecials = u"!#$%&'*+-/=?^_`{|}~";
} // namespace

// Copies the settings, references, events and text, but no editing state: a clone starts
// unfocused, with no pending activation and the caret at 0. A setting added to the class must be
// added to this list too, or clones get its default.
InputField::InputField(const InputField& o)
    : Selectable(o), IUpdateSelectedHandler(o), IBeginDragHandler(o), IDragHandler(o), IEndDragHandler(o), IPointerClickHandler(o),
      ISubmitHandler(o), ICanvasElement(o), readOnly(o.readOnly), asteriskChar(o.asteriskChar), shouldHideMobileInput(o.shouldHideMobileInput),
      onFocusSelectAll(o.onFocusSelectAll), caretBlinkRate(o.caretBlinkRate), caretWidth(o.caretWidth), customCaretColor(o.customCaretColor),
      caretColor(o.caretColor), selectionColor(o.selectionColor), keyboardType(o.keyboardType), onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit), onValidateInput(o.onValidateInput), m_textComponent(o.m_textComponent), m_placeholder(o.m_placeholder),
      m_text(o.m_text), m_characterLimit(o.m_characterLimit), m_contentType(o.m_contentType), m_lineType(o.m_lineType),
      m_inputType(o.m_inputType), m_characterValidation(o.m_characterValidation)
{
}

InputField::~InputField() = default;

void InputField::VisitReferences(ReferenceVisitor& v)
{
    Selectable::VisitReferences(v);
    v(m_textComponent);
    v(m_placeholder);
    onValueChanged.VisitReferences(v);
    onEndEdit.VisitReferences(v);
}

void InputField::setTextComponent(Text* t)
{
    m_textComponent = Ref<Text>(t);
    UpdateLabel();
}

void InputField::setPlaceholder(Graphic* g)
{
    m_placeholder = Ref<Graphic>(g);
    UpdateLabel();
}

std::string InputField::text() const { return Utf16ToUtf8(m_text); }

// A negative limit becomes 0, meaning no limit. Setting the text again trims what is already
// there: with "abcdef" a limit of 4 leaves "abcd" and sends value-changed.
void InputField::setCharacterLimit(int n)
{
    m_characterLimit = std::max(0, n);
    SetText(text(), true);
}

void InputField::setContentType(ContentType t)
{
    m_contentType = t;
    EnforceContentType();
}

void InputField::setLineType(LineType t)
{
    m_lineType = t;
    // The content types other than Standard, Autocorrected and Custom imply a single line, so a
    // multi-line choice turns them into Custom. The input type and validation stay: a Password
    // field made multi-line is still masked.
    if (m_contentType != ContentType::Standard && m_contentType != ContentType::Autocorrected && t != LineType::SingleLine)
        m_contentType = ContentType::Custom;
}

// Becoming Custom keeps this choice alive, since EnforceContentType runs again in OnEnable and
// would otherwise overwrite it with the content type's preset.
void InputField::setInputType(InputType t)
{
    m_inputType = t;
    m_contentType = ContentType::Custom;
}

void InputField::setCharacterValidation(CharacterValidation v)
{
    m_characterValidation = v;
    m_contentType = ContentType::Custom;
}

// Expands the content type into the separate settings the rest of the code reads. Standard and
// Autocorrected leave the line type alone, the other presets force a single line, and Custom
// changes nothing.
void InputField::EnforceContentType()
{
    switch (m_contentType) {
    case ContentType::Standard: m_inputType = InputType::Standard, m_characterValidation = CharacterValidation::None; break;
    case ContentType::Autocorrected: m_inputType = InputType::AutoCorrect, m_characterValidation = CharacterValidation::None; break;
    case ContentType::IntegerNumber:
        m_lineType = LineType::SingleLine, m_inputType = InputType::Standard, m_characterValidation = CharacterValidation::Integer;
        break;
    case ContentType::DecimalNumber:
        m_lineType = LineType::SingleLine, m_inputType = InputType::Standard, m_characterValidation = CharacterValidation::Decimal;
        break;
    case ContentType::Alphanumeric:
        m_lineType = LineType::SingleLine, m_inputType = InputType::Standard, m_characterValidation = CharacterValidation::Alphanumeric;
        break;
    case ContentType::Name:
        m_lineType = LineType::SingleLine, m_inputType = InputType::Standard, m_characterValidation = CharacterValidation::Name;
        break;
    case ContentType::EmailAddress:
        m_lineType = LineType::SingleLine, m_inputType = InputType::Standard, m_characterValidation = CharacterValidation::EmailAddress;
        break;
    case ContentType::Password:
        m_lineType = LineType::SingleLine, m_inputType = InputType::Password, m_characterValidation = CharacterValidation::None;
        break;
    case ContentType::Pin:
        m_lineType = LineType::SingleLine, m_inputType = InputType::Password, m_characterValidation = CharacterValidation::Integer;
        break;
    case ContentType::Custom: break;
    }
}

void InputField::setCaretPosition(int p)
{
    setSelectionAnchorPosition(p);
    setSelectionFocusPosition(p);
}

// Positions are clamped to the text: with 3 units, 10 becomes 3 and -1 becomes 0. The editing
// methods use these offsets to index m_text without checking them again.
void InputField::setSelectionAnchorPosition(int p) { m_caret = std::clamp(p, 0, static_cast<int>(m_text.size())); }
void InputField::setSelectionFocusPosition(int p) { m_selectEnd = std::clamp(p, 0, static_cast<int>(m_text.size())); }
// With shift the anchor stays put, so the selection stretches to the end; without it both ends
// meet and the selection collapses.
void InputField::MoveTextEnd(bool shift)
{
    m_selectEnd = static_cast<int>(m_text.size());
    if (!shift) m_caret = m_selectEnd;
    UpdateLabel();
}
void InputField::MoveTextStart(bool shift)
{
    m_selectEnd = 0;
    if (!shift) m_caret = 0;
    UpdateLabel();
}

// Replaces the whole text for setText, SetTextWithoutNotify, a new limit and a cancelled edit. It
// bypasses readOnly, which blocks typing alone.
void InputField::SetText(const std::string& utf8, bool sendCallback)
{
    std::u16string value = Utf8ToUtf16(utf8);
    std::erase(value, u'\0');
    if (m_lineType == LineType::SingleLine) std::erase_if(value, [](char16_t c) { return c == u'\n' || c == u'\t'; });
    std::u16string result;
    // Validate reads the selection as well as the text, so both ends are first moved past the
    // start. With Integer and "1-2", a caret left at 0 would let the inner dash through; at 3 it
    // is refused and the result is "12".
    if (onValidateInput || m_characterValidation != CharacterValidation::None) {
        // Each unit goes through the validation, up to the limit.
        m_caret = m_selectEnd = static_cast<int>(value.size());
        // The limit counts units examined, not units accepted. With Integer and a limit of 3,
        // "1a23" examines '1', 'a' and '2' and gives "12".
        const size_t n = m_characterLimit > 0 ? std::min<size_t>(static_cast<size_t>(m_characterLimit), value.size()) : value.size();
        for (size_t i = 0; i < n; ++i) {
            const char16_t c = onValidateInput ? onValidateInput(Utf16ToUtf8(result), static_cast<int>(result.size()), value[i])
                                               : Validate(result, static_cast<int>(result.size()), value[i]);
            if (c != 0) result.push_back(c);
        }
    } else {
        result = m_characterLimit > 0 && value.size() > static_cast<size_t>(m_characterLimit) ? value.substr(0, static_cast<size_t>(m_characterLimit))
                                                                                                : value;
    }
    // An unchanged result sends no value-changed, even when the caller asked for it.
    if (result == m_text) {
        UpdateLabel();
        return;
    }
    // The text is stored before the callback, so a handler reading text() gets the new value. The
    // label comes after it, so it shows whatever a handler set in turn.
    m_text = std::move(result);
    const int len = static_cast<int>(m_text.size());
    m_caret = std::min(m_caret, len);
    m_selectEnd = std::min(m_selectEnd, len);
    if (sendCallback) SendOnValueChanged();
    UpdateLabel();
}

char16_t InputField::Validate(const std::u16string& text, int pos, char16_t ch) const
{
    // A disabled component accepts every unit unchanged, whatever its validation.
    if (m_characterValidation == CharacterValidation::None || !enabled()) return ch;
    const int n = static_cast<int>(text.size());
    auto at = [&](int i) { return text[static_cast<size_t>(i)]; };
    switch (m_characterValidation) {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal: {
        // Nothing may go in front of a leading dash: in "-5" with the caret at 0 and no selection,
        // a '7' is refused.
        const bool cursorBeforeDash = pos == 0 && n > 0 && at(0) == u'-';
        // If the selection covers the leading dash, typing will replace it, so the refusal is
        // lifted: with all of "-5" selected, '7' is accepted.
        const bool dashInSelection = n > 0 && at(0) == u'-' && ((m_caret == 0 && m_selectEnd > 0) || (m_selectEnd == 0 && m_caret > 0));
        const bool selectionAtStart = m_caret == 0 || m_selectEnd == 0;
        if (!cursorBeforeDash || dashInSelection) {
            if (ch >= u'0' && ch <= u'9') return ch;
            if (ch == u'-' && (pos == 0 || selectionAtStart)) return ch;
            // One separator is allowed in total, of either kind: "1.5" refuses a further ',' as
            // well as '.'.
            if ((ch == u'.' || ch == u',') && m_characterValidation == CharacterValidation::Decimal && text.find_first_of(u".,") == std::u16string::npos)
                return ch;
        }
        return 0;
    }
    case CharacterValidation::Alphanumeric:
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) return ch;
        return 0;
    case CharacterValidation::Name: {
        // A capital at the start of each word, lower case after it, one space or apostrophe between words.
        if (isLetter(ch)) {
            // Typing "mARY ann" gives "Mary Ann". After an apostrophe either case is kept, so
            // "O'Neil" and "O'neil" both pass.
            if (isLower(ch) && (pos == 0 || at(pos - 1) == u' ')) return toUpper(ch);
            if (isUpper(ch) && pos > 0 && at(pos - 1) != u' ' && at(pos - 1) != u'\'') return toLower(ch);
            return ch;
        }
        // Looks at both sides of the insertion point, so a gap can be doubled neither after nor
        // before an existing one.
        const bool neighbourGap = (pos > 0 && (at(pos - 1) == u' ' || at(pos - 1) == u'\'')) || (pos < n && (at(pos) == u' ' || at(pos) == u'\''));
        if (ch == u'\'' && text.find(u'\'') == std::u16string::npos && !neighbourGap) return ch;
        if (ch == u' ' && pos != 0 && !neighbourGap) return ch;
        return 0;
    }
    case CharacterValidation::EmailAddress: {
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9')) return ch;
        if (ch == u'@' && text.find(u'@') == std::u16string::npos) return ch;
        if (kEmailSpecials.find(ch) != std::u16string_view::npos) return ch;
        if (ch == u'.') {
            const char16_t last = n > 0 ? at(std::clamp(pos, 0, n - 1)) : u' ';
            const char16_t next = n > 0 ? at(std::clamp(pos + 1, 0, n - 1)) : u'\n';
            if (last != u'.' && next != u'.') return ch;
        }
        return 0;
    }
    case CharacterValidation::None: break;
    }
    return 0;
}

// Removes the selection without sending value-changed; Backspace and Insert send it once their
// edit is complete. The ends are sorted because the anchor may lie after the focus, as it does
// after select-all on focus: anchor 4 and focus 0 erase units 0 to 3.
void InputField::Delete()
{
    if (readOnly || m_caret == m_selectEnd) return;
    const int lo = std::min(m_caret, m_selectEnd), hi = std::max(m_caret, m_selectEnd);
    m_text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    m_caret = m_selectEnd = lo;
}

void InputField::Backspace()
{
    if (readOnly) return;
    if (hasSelection()) {
        Delete();
        SendOnValueChanged();
    } else if (m_caret > 0) {
        m_text.erase(static_cast<size_t>(m_caret - 1), 1);
        m_caret = m_selectEnd = m_caret - 1;
        SendOnValueChanged();
    }
}

void InputField::Insert(char16_t c)
{
    if (readOnly) return;
    // The selection goes before the limit is checked, which makes room in a full field: with limit
    // 4 and "abcd" all selected, 'x' gives "x".
    Delete();
    if (m_characterLimit > 0 && static_cast<int>(m_text.size()) >= m_characterLimit) return;
    m_text.insert(m_text.begin() + m_caret, c);
    m_caret = m_selectEnd = m_caret + 1;
    SendOnValueChanged();
}

void InputField::Append(char16_t c)
{
    if (readOnly) return;
    // The lower end of the selection is where Insert will place the unit once the selection is
    // gone. Validation runs before that, so it sees the text with the selected part still in it.
    const int at = std::min(m_caret, m_selectEnd);
    if (onValidateInput) c = onValidateInput(text(), at, c);
    else if (m_characterValidation != CharacterValidation::None) c = Validate(m_text, at, c);
    if (c == 0) return; // refused: nothing is inserted
    Insert(c);
}

void InputField::SendOnValueChanged() { onValueChanged.Invoke(text()); }

// Without a text component the placeholder is left untouched too. A password is shown as one
// asteriskChar per UTF-16 unit, so the label never receives the real text.
void InputField::UpdateLabel()
{
    Text* label = m_textComponent.get();
    if (!label) return;
    const bool empty = m_text.empty();
    if (Graphic* p = m_placeholder.get()) p->setEnabled(empty);
    const std::u16string shown = m_inputType == InputType::Password ? std::u16string(m_text.size(), asteriskChar) : m_text;
    label->setText(Utf16ToUtf8(shown));
}

// Only records the request, so a press, a selection and a click in one frame lead to a single
// activation in LateUpdate.
void InputField::ActivateInputField()
{
    if (!m_textComponent || !m_textComponent->font() || !IsActive() || !IsInteractable()) return;
    m_shouldActivateNextUpdate = true;
}

// Without a current event system the field stays unfocused, and the request is lost because
// LateUpdate has already cleared it.
void InputField::ActivateNow()
{
    EventSystem* es = EventSystem::current();
    if (!es) return;
    if (es->currentSelectedGameObject() != gameObject()) es->SetSelectedGameObject(gameObject());
    m_allowInput = true;
    // Kept for DeactivateInputField, which puts it back when the edit is cancelled.
    m_originalText = m_text;
    m_wasCanceled = false;
    if (onFocusSelectAll) {
        m_caret = static_cast<int>(m_text.size());
        m_selectEnd = 0;
    } else {
        m_caret = m_selectEnd = static_cast<int>(m_text.size());
    }
    UpdateLabel();
}

void InputField::DeactivateInputField()
{
    if (!m_allowInput) return;
    // Cleared before any callback runs, so a handler that ends editing again returns at the check
    // above and end-edit is not sent twice.
    m_allowInput = false;
    if (Graphic* p = m_placeholder.get()) p->setEnabled(m_text.empty());
    if (m_textComponent && IsInteractable()) {
        // Goes through SetText, so listeners get value-changed for the restored text if it
        // differs, before end-edit.
        if (m_wasCanceled) SetText(Utf16ToUtf8(m_originalText), true);
        // Comes after the restore, because SetText can move the caret to the end.
        m_caret = m_selectEnd = 0;
        onEndEdit.Invoke(text());
    }
    UpdateLabel();
}

void InputField::Select()
{
    Selectable::Select();
    ActivateInputField();
}

void InputField::OnSelect(events::BaseEventData& e)
{
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(events::BaseEventData& e)
{
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnPointerDown(events::PointerEventData& e)
{
    if (!IsActive() || !IsInteractable() || e.button != events::PointerEventData::InputButton::Left) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), e);
    Selectable::OnPointerDown(e);
    e.Use();
}

// Finishing an edit with a line end does not deselect the object here, so a click can request
// focus again on a field that is still selected.
void InputField::OnPointerClick(events::PointerEventData& e)
{
    if (e.button != events::PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(events::BaseEventData&)
{
    if (!IsActive() || !IsInteractable()) return;
    if (!isFocused()) m_shouldActivateNextUpdate = true;
}

void InputField::OnUpdateSelected(events::BaseEventData& e)
{
    if (!isFocused()) return;
    const std::u16string typed = Utf8ToUtf16(Input::inputString());
    bool finish = false;
    // A finishing unit drops the rest of the batch: "ab\ncd" typed in a single-line field inserts
    // "ab" and ends editing. With readOnly the edits do nothing, but a line end or Escape still
    // ends the focus.
    for (char16_t c : typed) {
        if (c == u'\b') {
            Backspace();
        } else if (c == u'\x1b') {
            m_wasCanceled = true;
            finish = true;
            break;
        } else if (c == u'\n' || c == u'\r') {
            // Only MultiLineNewline inserts the line end, with '\r' stored as '\n';
            // MultiLineSubmit finishes just like a single line.
            if (m_lineType == LineType::MultiLineNewline) {
                Append(u'\n');
            } else {
                finish = true;
                break;
            }
        } else if (c == u'\t' && m_lineType == LineType::SingleLine) {
            continue;
        } else {
            Append(c);
        }
    }
    // Escape is also read as a key, so cancelling does not depend on it appearing in the typed
    // string.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        m_wasCanceled = true;
        finish = true;
    }
    // Append and Backspace leave the label alone, so one refresh covers the whole batch.
    if (!typed.empty()) UpdateLabel();
    if (finish) DeactivateInputField();
    e.Use();
}

void InputField::LateUpdate()
{
    if (!m_shouldActivateNextUpdate) return;
    m_shouldActivateNextUpdate = false;
    // A field already focused is not activated again: that would replace the saved original text
    // with the half-edited one and reset the selection.
    if (!isFocused()) ActivateNow();
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    // Derives the separate settings again from the content type, so they agree with it before the
    // label is drawn with or without the mask.
    EnforceContentType();
    UpdateLabel();
}

void InputField::OnDisable()
{
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine::ui
