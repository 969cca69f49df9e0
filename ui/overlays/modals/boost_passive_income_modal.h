// BoostPassiveIncomeModal: the window of an instant-income boost. Its free way follows the free
// cooldown of the boost's class; once that runs, the paid ways grant bigger boosts instead:
// `adsBoostOverride` after an advert, `hardBoostOverride` for hard currency, each shown as
// "Claim xN" with N the ratio of its amount to the offered one.
#pragma once

#include <string>

#include "data/content/boosts/passive_income.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"
#include "ui/overlays/modals/boost_modal_base.h"

namespace UI::Modals {

class BoostPassiveIncomeModal
    : public BoostModalBase<BoostPassiveIncomeModal, Data::Boosts::PassiveIncome> {
  ENGINE_TYPE(BoostPassiveIncomeModal, Modal<BoostPassiveIncomeModal>)

 public:
  engine::Ref<Data::Boosts::PassiveIncome> adsBoostOverride;
  engine::Ref<engine::ui::Text> activateForAdsProfit;
  engine::Ref<Data::Boosts::PassiveIncome> hardBoostOverride;
  engine::Ref<engine::ui::Text> activateForHardProfit;

  template <class V>
  void Fields(V& v) {
    BoostModalBase::Fields(v);
    v("adsBoostOverride", adsBoostOverride);
    v("activateForAdsProfit", activateForAdsProfit);
    v("hardBoostOverride", hardBoostOverride);
    v("activateForHardProfit", activateForHardProfit);
  }
  static void Describe(engine::TypeBuilder<BoostPassiveIncomeModal>& t) {
    t.Method("Hide", &BoostPassiveIncomeModal::Hide);
  }

  /// The boost has a usage record and its free cooldown has passed.
  bool IsFreeAvailable() override;
  bool IsHardAvailable() override { return !IsFreeAvailable(); }

  /// "{Claim} x{ratio:F0}"; with an offered amount of 0 (no income yet) the ratio of the
  /// durations, which the amounts follow.
  static std::string ProfitText(const Data::Boosts::PassiveIncome& offered,
                                const Data::Boosts::PassiveIncome* granted);

 protected:
  void UpdateUI() override;
  void OnActivated() override;
};

}  // namespace UI::Modals
