/*
 * Gives the button and the modal the same pair of texts, the multiplier as title and the inherited
 * duration below it, so a change to either modal text also changes the button.
 */
#include "data/content/boosts/income_rate.h"

#include "engine/application/culture.h"
#include "foundation/extensions.h"
#include "foundation/localisation/number_format.h"

namespace Data::Boosts {

std::string IncomeRate::ButtonTitle() const {
  return ModalTitle();
}

std::string IncomeRate::ButtonHint() const {
  return ModalBody();
}

std::string IncomeRate::ModalTitle() const {
  // A rate of 2 ends the label in "×2"; if formatting yields nothing, the label and sign remain.
  return GetLabel(LabelIntent::Major, true) + " ×" +
         Common::NumberFormat::Format(rate, "F0", engine::Culture::Current()).value_or("");
}

std::string IncomeRate::ModalBody() const {
  return Common::Extensions::ToTime(duration, false);
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::IncomeRate, "Data.Boosts.IncomeRate")
