// InputField: a single line of text the player types into. Selecting it (a press, or the event
// system's selection) focuses it; while focused it reads the engine's keyboard input each frame:
// typed text is inserted at the caret (replacing the selection), Backspace and Delete remove,
// Left, Right, Home and End move the caret (with Shift they extend the selection), Ctrl+A
// selects all, Return ends the edit, Escape ends it with the text it had when focused. Losing
// the selection ends the edit too. Every change of the text raises onValueChanged with it;
// every end of an edit raises onEndEdit. `characterLimit` (characters, 0 for none) and
// `contentType` (IntegerNumber: digits with one leading minus) hold for typed and set text
// alike; the other content types take any text. The text shows in `textComponent` (without
// markup), `placeholder` shows while the text is empty, and a caret (blinking at
// `caretBlinkRate` per second) or the selection is drawn over the text while focused.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

class InputFieldCaret;

class InputField : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(InputField, Selectable)

 public:
  enum class ContentType : int32_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9
  };

  const std::string& text() const { return text_; }
  /// Limited and validated like typed text; raises onValueChanged when the text changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* value);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* value);
  int32_t characterLimit() const { return characterLimit_; }
  /// Cuts the text when it is longer.
  void SetCharacterLimit(int32_t value);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType value);
  float caretBlinkRate() const { return caretBlinkRate_; }
  const Color& caretColor() const { return caretColor_; }
  const Color& selectionColor() const { return selectionColor_; }
  float caretWidth() const { return caretWidth_; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  /// In characters (code points) from the start.
  int32_t caretPosition() const { return caret_; }
  void SetCaretPosition(int32_t value);
  int32_t selectionAnchorPosition() const { return anchor_; }
  int32_t selectionFocusPosition() const { return caret_; }
  void SelectAll();

  TypedEvent<std::string>& onValueChanged() { return onValueChanged_; }
  TypedEvent<std::string>& onEndEdit() { return onEndEdit_; }

  /// Where the caret and the selection lie in the text component's local space; empty rects
  /// when there is nothing to draw.
  Rect CaretRect() const;
  Rect SelectionRect() const;
  bool CaretShown() const;

  void Update() override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("textComponent", textComponent_);
    v("placeholder", placeholder_);
    v("text", text_);
    v("characterLimit", characterLimit_);
    v("contentType", contentType_);
    v("caretBlinkRate", caretBlinkRate_);
    v("caretWidth", caretWidth_);
    v("caretColor", caretColor_);
    v("selectionColor", selectionColor_);
  }

 private:
  /// The text as `contentType` and `characterLimit` allow it.
  std::string Sanitize(std::string_view value) const;
  void Insert(std::string_view characters);
  void DeleteSelection();
  bool HasSelection() const { return anchor_ != caret_; }
  void Changed();
  void UpdateLabel();
  void RefreshCaret();
  InputFieldCaret* Caret();
  /// The x of a caret before character `position` in the text component's layout.
  float CaretX(int32_t position) const;

  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  std::string text_;
  int32_t characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  float caretBlinkRate_ = 0.85f;
  float caretWidth_ = 1.0f;
  Color caretColor_{0.196f, 0.196f, 0.196f, 1.0f};
  Color selectionColor_{0.659f, 0.808f, 1.0f, 0.753f};

  TypedEvent<std::string> onValueChanged_;
  TypedEvent<std::string> onEndEdit_;
  bool focused_ = false;
  std::string original_;
  int32_t caret_ = 0;
  int32_t anchor_ = 0;
  double blinkStart_ = 0.0;
  bool blinkShown_ = true;
  Ref<InputFieldCaret> caretGraphic_;
};

}  // namespace engine::ui
