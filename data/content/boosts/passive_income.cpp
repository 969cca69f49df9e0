/*
 * Builds its texts from the duration and from an amount asked of the hook on each call, so the
 * amount shown can change between calls. The hook is static, shared by all instances.
 */
#include "data/content/boosts/passive_income.h"

#include <utility>

#include "foundation/extensions.h"

namespace Data::Boosts {

double PassiveIncome::MoneySoftAmount() const {
  return incomeForDuration_ ? incomeForDuration_(duration, true) : 0.0;
}

// Whatever the hook captures must stay alive until the hook is replaced or removed.
void PassiveIncome::SetIncomeForDuration(IncomeForDuration hook) {
  incomeForDuration_ = std::move(hook);
}

// Selects the translations only: Type stays PassiveIncome either way.
std::string PassiveIncome::TypeName() const {
  return isTimeMachine ? "TimeMachine" : "MoneySoft";
}

std::string PassiveIncome::ButtonTitle() const {
  return Common::Extensions::ToTime(duration, false);
}

std::string PassiveIncome::ButtonHint() const {
  return Common::Extensions::ToPostfixNotation(MoneySoftAmount(), false);
}

std::optional<std::string> PassiveIncome::ModalHint() const {
  return FormatLabel(GetLabel(LabelIntent::Minor, true),
                     Common::Extensions::ToTime(duration, false));
}

std::string PassiveIncome::ModalBody() const {
  return Common::Extensions::ToPostfixNotation(MoneySoftAmount(), false);
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::PassiveIncome, "Data.Boosts.PassiveIncome")
