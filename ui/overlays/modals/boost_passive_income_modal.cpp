#include "ui/overlays/modals/boost_passive_income_modal.h"

#include <cmath>

#include "engine/application/culture.h"
#include "foundation/localisation/localize_text.h"
#include "foundation/localisation/number_format.h"

ENGINE_REGISTER_TYPE(UI::Modals::BoostPassiveIncomeModal, "UI.Modals.BoostPassiveIncomeModal")

namespace UI::Modals {

bool BoostPassiveIncomeModal::IsFreeAvailable() {
  Gameplay::BoostsController::UsageInfo* usage = nullptr;
  return Boost() && Gameplay::BoostsController::IsInstanced() &&
         Gameplay::BoostsController::Instance()->TryGet(Boost(), usage) &&
         usage->IsActivatable(Pledge::Free);
}

std::string BoostPassiveIncomeModal::ProfitText(const Data::Boosts::PassiveIncome& offered,
                                                const Data::Boosts::PassiveIncome* granted) {
  double ratio = 1.0;
  if (granted) {
    const double base = offered.MoneySoftAmount();
    ratio = base > 0.0                 ? granted->MoneySoftAmount() / base
            : offered.Duration() > 0.0 ? granted->Duration() / offered.Duration()
                                       : 1.0;
  }
  if (!std::isfinite(ratio)) ratio = 1.0;
  return Tolvenex::LocalizeText::FirstLetterToUpper(
             Tolvenex::Localizator::ToLocalized("Button_Claim")) +
         " x" + Common::NumberFormat::Format(ratio, "F0", engine::Culture::Current()).value_or("");
}

void BoostPassiveIncomeModal::UpdateUI() {
  BoostModalBase::UpdateUI();
  Data::Boosts::PassiveIncome* offered = Boost();
  if (!offered) return;
  if (engine::ui::Text* text = activateForAdsProfit.Get())
    text->SetText(ProfitText(*offered, adsBoostOverride.Get()));
  if (engine::ui::Text* text = activateForHardProfit.Get())
    text->SetText(ProfitText(*offered, hardBoostOverride.Get()));
}

void BoostPassiveIncomeModal::OnActivated() {
  BoostModalBase::OnActivated();
  if (ActivationCause() == Pledge::Hard && hardBoostOverride) SetBoost(hardBoostOverride.Get());
  if (ActivationCause() == Pledge::Ads && adsBoostOverride) SetBoost(adsBoostOverride.Get());
  UpdateUI();
}

}  // namespace UI::Modals
