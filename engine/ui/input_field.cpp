/*
 * Edits one line of UTF-8 text from the keyboard and places its caret and selection. Selecting or
 * clicking the field focuses it; Update then reads the keys each frame until Return, Escape,
 * deselection, disabling or loss of interactability ends the edit. The selection lies between
 * `anchor_` and `caret_`, both counted in code points and equal when nothing is selected; ByteOf
 * converts them before the string is cut. New text is checked by Sanitize, then shown by
 * UpdateLabel. The caret graphic is made on first use, and CaretRect and SelectionRect measure the
 * text's own layout.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/input_field_caret.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::InputField, "Engine.UI.InputField")

namespace engine::ui {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

/// The byte where code point `index` starts (the size at or past the end).
size_t ByteOf(std::string_view s, int32_t index) {
  size_t b = 0;
  for (int32_t i = 0; i < index && b < s.size(); ++i) {
    ++b;
    while (b < s.size() && Continuation(static_cast<unsigned char>(s[b])))
      ++b;
  }
  return b;
}

int32_t Length(std::string_view s) {
  int32_t n = 0;
  for (unsigned char c : s)
    n += !Continuation(c);
  return n;
}

}  // namespace

// Keeps what the field may hold and drops the rest, one whole code point at a time. The limit
// counts characters kept, not bytes or characters read: an integer field limited to 3 turns
// "-1a23" into "-12".
std::string InputField::Sanitize(std::string_view value) const {
  std::string out;
  int32_t count = 0;
  for (size_t b = 0; b < value.size();) {
    size_t e = b + 1;
    while (e < value.size() && Continuation(static_cast<unsigned char>(value[e])))
      ++e;
    const std::string_view ch = value.substr(b, e - b);
    b = e;
    // Line breaks and tabs are control characters too, so the text stays on one line.
    if (ch.size() == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F)) continue;
    if (contentType_ == ContentType::IntegerNumber) {
      const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
      // `out` is still empty only before the first kept character, so a minus sign is accepted
      // just in front.
      const bool minus = ch == "-" && out.empty();
      if (!digit && !minus) continue;
    }
    if (characterLimit_ > 0 && count >= characterLimit_) break;
    out += ch;
    ++count;
  }
  return out;
}

void InputField::SetTextWithoutNotify(std::string value) {
  text_ = Sanitize(value);
  const int32_t length = Length(text_);
  // A shorter text would leave the caret or anchor past its end.
  caret_ = std::min(caret_, length);
  anchor_ = std::min(anchor_, length);
  UpdateLabel();
}

void InputField::SetText(std::string value) {
  const std::string before = text_;
  SetTextWithoutNotify(std::move(value));
  // Compares the text after Sanitize, so a value that is reduced to the current text does not
  // notify.
  if (text_ != before) onValueChanged_.Invoke(text_);
}

void InputField::SetTextComponent(Text* value) {
  textComponent_ = value;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* value) {
  placeholder_ = value;
  UpdateLabel();
}

void InputField::SetCharacterLimit(int32_t value) {
  characterLimit_ = std::max(0, value);
  // Passing the current text through SetText trims it to the new limit and notifies only if
  // something was cut. A limit of 0 means none.
  SetText(text_);
}

void InputField::SetContentType(ContentType value) {
  contentType_ = value;
  SetText(text_);
}

void InputField::SetCaretPosition(int32_t value) {
  caret_ = anchor_ = std::clamp(value, 0, Length(text_));
  RefreshCaret();
}

void InputField::SelectAll() {
  anchor_ = 0;
  caret_ = Length(text_);
  RefreshCaret();
}

void InputField::ActivateInputField() {
  // Both selection and click lead here; the focus test keeps the second call from replacing the
  // text that Escape restores or moving the caret.
  if (focused_ || !IsActive() || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
  caret_ = anchor_ = Length(text_);
  RefreshCaret();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so a listener that deactivates the field again does not
  // cause a second end-of-edit event.
  focused_ = false;
  anchor_ = caret_;
  RefreshCaret();
  onEndEdit_.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  text_ = Sanitize(text_);
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

// Does nothing to the text when nothing is selected, as both ends are the same byte. It neither
// updates the label nor notifies; Update does that after comparing texts.
void InputField::DeleteSelection() {
  const int32_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  const size_t b0 = ByteOf(text_, from), b1 = ByteOf(text_, to);
  text_.erase(b0, b1 - b0);
  caret_ = anchor_ = from;
}

// Replaces the selection, or inserts at the caret. The whole resulting text is checked, as a
// character may be allowed in one place and not in another: "-" in front of "12" passes, after it
// not. On refusal the selection stays as it was.
void InputField::Insert(std::string_view characters) {
  const int32_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  const size_t b0 = ByteOf(text_, from), b1 = ByteOf(text_, to);
  std::string candidate = text_.substr(0, b0);
  candidate += characters;
  candidate += text_.substr(b1);
  // What the limit or the content type refuses is not typed at all.
  const std::string allowed = Sanitize(candidate);
  if (allowed != candidate) return;
  text_ = std::move(candidate);
  caret_ = anchor_ = from + Length(characters);
}

void InputField::Changed() {
  // The label and caret are brought up to date first, so listeners see the field as it now stands.
  UpdateLabel();
  RefreshCaret();
  onValueChanged_.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  if (Input::GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    const bool differs = text_ != original_;
    // The old text is put back before the edit ends, so the end-of-edit listeners receive it and
    // not the abandoned one.
    text_ = original_;
    caret_ = anchor_ = Length(text_);
    UpdateLabel();
    if (differs) onValueChanged_.Invoke(text_);
    DeactivateInputField();
    return;
  }
  // Compared at the end, so several edits in one frame give one change event.
  const std::string before = text_;
  const int32_t caretBefore = caret_, anchorBefore = anchor_;
  const int32_t length = Length(text_);
  const auto move = [&](int32_t to) {
    if (!shift && HasSelection()) {
      // Without Shift an arrow collapses the selection to its side.
      const bool right = to > caret_;
      caret_ = right ? std::max(anchor_, caret_) : std::min(anchor_, caret_);
      anchor_ = caret_;
      return;
    }
    // Clamping makes the arrows stop at either end; with Shift the anchor stays behind and the
    // selection grows or shrinks.
    caret_ = std::clamp(to, 0, length);
    if (!shift) anchor_ = caret_;
  };
  if (ctrl && Input::GetKeyDown(KeyCode::A)) SelectAll();
  if (Input::GetKeyDown(KeyCode::LeftArrow)) move(caret_ - 1);
  if (Input::GetKeyDown(KeyCode::RightArrow)) move(caret_ + 1);
  if (Input::GetKeyDown(KeyCode::Home)) move(0);
  if (Input::GetKeyDown(KeyCode::End)) move(length);
  if (Input::GetKeyDown(KeyCode::Backspace)) {
    // Selects the character before the caret so that DeleteSelection removes it; at position 0
    // there is none. Delete below does the same with the character after the caret.
    if (!HasSelection() && caret_ > 0) --anchor_;
    DeleteSelection();
  }
  if (Input::GetKeyDown(KeyCode::Delete)) {
    if (!HasSelection() && caret_ < length) ++anchor_;
    DeleteSelection();
  }
  // Keeps the letter of a shortcut such as Ctrl+A from being typed over the selection.
  if (!ctrl) {
    // Character by character, so that one refused character keeps the others.
    const std::string typed = Input::inputString();
    for (size_t b = 0; b < typed.size();) {
      size_t e = b + 1;
      while (e < typed.size() && Continuation(static_cast<unsigned char>(typed[e])))
        ++e;
      Insert(std::string_view(typed).substr(b, e - b));
      b = e;
    }
  }
  if (text_ != before) {
    Changed();
  } else if (caret_ != caretBefore || anchor_ != anchorBefore) {
    RefreshCaret();
  }
  // The caret blinks; its graphic is rebuilt only when it turns on or off.
  if (caretBlinkRate_ > 0.0f) {
    // A rate of 2 gives a period of 0.5 seconds, with the caret visible for the first 0.25.
    const double period = 1.0 / caretBlinkRate_;
    const bool shown = std::fmod(Time::unscaledTime() - blinkStart_, period) < period / 2.0;
    if (shown != blinkShown_) {
      blinkShown_ = shown;
      if (InputFieldCaret* c = caretGraphic_.Get()) c->SetVerticesDirty();
    }
  }
}

bool InputField::CaretShown() const {
  return focused_ && (caretBlinkRate_ <= 0.0f || blinkShown_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent()) {
    // Typed tags must appear as plain characters, as the user entered them.
    t->SetSupportRichText(false);
    t->SetText(text_);
  }
  if (Graphic* p = placeholder()) p->gameObject().SetActive(text_.empty());
}

InputFieldCaret* InputField::Caret() {
  if (InputFieldCaret* c = caretGraphic_.Get()) return c;
  Text* t = textComponent();
  // With no text to attach to, no caret is made; the next refresh while focused tries again.
  if (!t || !t->rectTransform()) return nullptr;
  GameObject& go = GameObject::Create("Caret", &t->transform());
  auto& rt = *go.AddComponent<RectTransform>();
  // Stretched over the text with the same pivot, so positions measured in the text's local space
  // also fit the caret's.
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetPivot(t->rectTransform()->pivot());
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  auto* caret = go.AddComponent<InputFieldCaret>();
  caret->SetRaycastTarget(false);
  caret->SetOwner(this);
  caretGraphic_ = caret;
  return caret;
}

void InputField::RefreshCaret() {
  // Restarting the blink keeps the caret visible right after it moves or the text changes.
  blinkStart_ = Time::unscaledTime();
  blinkShown_ = true;
  // Only a focused field creates the caret; an unfocused one just redraws an existing caret so
  // that it can disappear.
  if (InputFieldCaret* c = focused_ ? Caret() : caretGraphic_.Get()) c->SetVerticesDirty();
}

float InputField::CaretX(int32_t position) const {
  const Text* t = textComponent();
  if (!t) return 0.0f;
  // Placed on the layout the text is about to draw (the same text, rect and settings).
  TextGenerator generator;
  const Rect r = t->GetPixelAdjustedRect();
  generator.Populate(text_, t->GetGenerationSettings(r.size()));
  const size_t byte = ByteOf(text_, position);
  const auto& chars = generator.characters();
  for (const auto& c : chars)
    if (c.byte >= byte) return c.x;
  if (!chars.empty()) return chars.back().x + chars.back().advance;
  return generator.lines().empty() ? r.xMin() : generator.lines().front().x;
}

Rect InputField::CaretRect() const {
  const Text* t = textComponent();
  if (!t) return {};
  const float size = static_cast<float>(t->fontSize());
  const Font* f = t->font();
  const float ascent = f ? f->ascent() * size : size, descent = f ? f->descent() * size : 0.0f;
  TextGenerator generator;
  const Rect r = t->GetPixelAdjustedRect();
  // A space stands in for empty text so that the layout still has a line to take the baseline
  // from.
  generator.Populate(text_.empty() ? std::string(" ") : text_, t->GetGenerationSettings(r.size()));
  const float baseline = generator.lines().empty() ? r.center().y : generator.lines()[0].baseline;
  // The box runs from the descent below the baseline to the ascent above it: at size 20 with 0.8
  // and 0.2 that is 16 up and 4 down, 20 in all.
  return {CaretX(caret_), baseline - descent, caretWidth_, ascent + descent};
}

Rect InputField::SelectionRect() const {
  if (!HasSelection()) return {};
  const Rect caret = CaretRect();
  // Ordered by position, so a selection made backwards gives the same box.
  const float a = CaretX(std::min(anchor_, caret_)), b = CaretX(std::max(anchor_, caret_));
  return {a, caret.y, b - a, caret.height};
}

}  // namespace engine::ui
