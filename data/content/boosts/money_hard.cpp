/*
 * The button leads with the amount and hints with the label; the modal swaps the two.
 */
#include "data/content/boosts/money_hard.h"

#include "engine/application/culture.h"
#include "foundation/localisation/number_format.h"

namespace Data::Boosts {

std::string MoneyHard::ButtonTitle() const {
  return Common::NumberFormat::Format(amount, "F0", engine::Culture::Current()).value_or("");
}

std::string MoneyHard::ButtonHint() const {
  // Passing false keys the label by asset name, so each asset needs its own "Boost_{asset
  // name}_Minor" translation.
  return GetLabel(LabelIntent::Minor, false);
}

std::string MoneyHard::ModalTitle() const {
  return ButtonHint();
}

std::string MoneyHard::ModalBody() const {
  return ButtonTitle();
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::MoneyHard, "Data.Boosts.MoneyHard")
