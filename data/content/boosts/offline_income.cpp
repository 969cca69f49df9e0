/*
 * Shows two different times: the titles carry addDuration, the time gained, while the hint and
 * body carry duration, how long the boost runs.
 */
#include "data/content/boosts/offline_income.h"

#include "foundation/extensions.h"

namespace Data::Boosts {

std::string OfflineIncome::ButtonTitle() const {
  // The time is turned into text first, so {0} receives no raw seconds.
  return FormatLabel(GetLabel(LabelIntent::Major, true),
                     Common::Extensions::ToTime(addDuration, false));
}

std::string OfflineIncome::ButtonHint() const {
  return Common::Extensions::ToTime(duration, false);
}

std::string OfflineIncome::ModalTitle() const {
  return ButtonTitle();
}

std::string OfflineIncome::ModalBody() const {
  return Common::Extensions::ToTime(duration, false);
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::OfflineIncome, "Data.Boosts.OfflineIncome")
