/*
 * Flips the language through Localizator, whose setters raise OnLanguageChanged, so listeners
 * refresh without being called from here.
 */
#include "foundation/localisation/example.h"

#include "foundation/localisation/localizator.h"

namespace Tolvenex {

void Example::ToggleLanguage() {
  if (Localizator::Language() == engine::SystemLanguage::Russian)
    Localizator::LocalizatorSetEnglish();
  else
    Localizator::LocalizatorSetRussian();
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::Example, "Tolvenex.Example")
