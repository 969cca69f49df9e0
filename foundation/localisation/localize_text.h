// LocalizeText: keeps a text element showing the translation of its key, case-converted and
// filled with its format arguments, and renders again whenever the language changes while it
// is enabled. An empty translation shows ">_<"; a translation whose placeholders the arguments
// cannot fill shows unformatted, with an error line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application/culture.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"
#include "foundation/localisation/format_argument.h"

namespace Tolvenex {

class LocalizeText : public engine::Behaviour {
  ENGINE_TYPE(LocalizeText, engine::Behaviour)
 public:
  enum class CaseType : int32_t {
    Normal = 0,
    UpperCase = 1,
    Capitalize = 2,
    LowerCase = 3,
    TitleCase = 4,
  };

  /// Title case follows this culture's rules.
  static inline const engine::Culture* const textCulture = &engine::Culture::Invariant();

  /// Raised after every render.
  engine::Event OnLocalized;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("Id", Id);
    v("letters", letters);
  }

  /// The text component; found on the same object on the first render when not set.
  engine::ui::Text* Text() const { return text.Get(); }
  void SetText(engine::ui::Text* element) { text = element; }

  const std::string& ID() const { return Id; }
  void SetID(std::string key);
  CaseType Letters() const { return letters; }
  void SetLetters(CaseType value);
  const std::vector<Common::FormatArgument>& Arguments() const { return arguments; }
  void SetArguments(std::vector<Common::FormatArgument> values);
  /// Null stores no arguments.
  void SetArguments(std::nullptr_t);
  /// Grows the arguments to `index` + 1 (new places empty), stores the value and renders unless
  /// `silient`.
  void SetArgument(int32_t index, Common::FormatArgument value, bool silient);

  void UpdateText();

  /// The first character upper-cased, the rest unchanged; empty text unchanged.
  static std::string FirstLetterToUpper(std::string_view value);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::ui::Text> text;
  std::vector<Common::FormatArgument> arguments;
  std::string Id;
  CaseType letters = CaseType::Normal;
  engine::ListenerToken languageListener_;
};

}  // namespace Tolvenex
