/*
 * Funnels every render through UpdateText, which translates the key, converts its case, fills in
 * the arguments and writes the result to the text element, in that order. The setters here store
 * their value and then call it, except that a silent SetArgument only stores, so several arguments
 * can be set and rendered once with the last. Between OnEnable and OnDisable a listener runs the
 * same render when the language changes.
 */
#include "foundation/localisation/localize_text.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/localizator.h"
#include "foundation/localisation/unicode_text.h"

namespace Tolvenex {

void LocalizeText::SetID(std::string key) {
  Id = std::move(key);
  UpdateText();
}

void LocalizeText::SetLetters(CaseType value) {
  letters = value;
  UpdateText();
}

void LocalizeText::SetArguments(std::vector<Common::FormatArgument> values) {
  arguments = std::move(values);
  UpdateText();
}

void LocalizeText::SetArguments(std::nullptr_t) {
  SetArguments(std::vector<Common::FormatArgument>{});
}

void LocalizeText::SetArgument(int32_t index, Common::FormatArgument value, bool silient) {
  if (index < 0) {
    engine::Log::Error("LocalizeText: argument index " + std::to_string(index) + " of \"" + Id +
                       "\" is negative.");
    return;
  }
  // With two arguments stored, index 4 resizes to five and leaves places 2 and 3
  // default-constructed.
  if (static_cast<size_t>(index) >= arguments.size()) arguments.resize(index + 1);
  arguments[index] = std::move(value);
  if (!silient) UpdateText();
}

void LocalizeText::UpdateText() {
  // The component found is kept in text, so later renders skip the search.
  if (!text) text = gameObject().GetComponent<engine::ui::Text>();
  engine::ui::Text* element = text.Get();
  // Without an element nothing is rendered and OnLocalized is not raised.
  if (!element) return;
  std::string t = Localizator::ToLocalized(Id);
  if (t.empty()) t = ">_<";
  switch (letters) {
    case CaseType::UpperCase:
      t = Common::UnicodeText::ToUpper(t);
      break;
    case CaseType::Capitalize:
      t = FirstLetterToUpper(t);
      break;
    case CaseType::LowerCase:
      t = Common::UnicodeText::ToLower(t);
      break;
    case CaseType::TitleCase:
      t = Common::UnicodeText::ToTitleCase(t);
      break;
    case CaseType::Normal:
      break;
  }
  // Case conversion has already run, so it touches the translation and not the argument values:
  // UpperCase turns "hp {0}" with the argument "low" into "HP low".
  if (!arguments.empty()) {
    std::string error;
    if (std::optional<std::string> formatted =
            Common::CompositeFormat::Format(t, arguments, &error))
      t = std::move(*formatted);
    else
      engine::Log::Error("LocalizeText: could not format \"" + t + "\" of key \"" + Id +
                         "\": " + error);
  }
  element->SetText(std::move(t));
  OnLocalized.Invoke();
}

std::string LocalizeText::FirstLetterToUpper(std::string_view value) {
  return Common::UnicodeText::FirstToUpper(value);
}

void LocalizeText::OnEnable() {
  languageListener_ = Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateText(); });
  // Catches up with a language change that came while the component was disabled.
  UpdateText();
}

void LocalizeText::OnDisable() {
  Localizator::OnLanguageChanged.RemoveListener(languageListener_);
  languageListener_ = {};
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::LocalizeText, "Tolvenex.LocalizeText")
