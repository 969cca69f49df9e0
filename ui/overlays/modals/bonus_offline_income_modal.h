// BonusOfflineIncomeModal: the one offline-income window: the time away against the bank time,
// and the income to claim. Later offline incomes update the open window, but an unverified
// record (computed without the synchronised clock) never replaces a verified one. While the
// shown income is unverified closing pays nothing (the income stays pending) and neither
// multiplier is offered, so nothing is spent on an income that pays nothing.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localize_text.h"
#include "gameplay/income/income_controller.h"
#include "ui/overlays/modals/bonus_modal.h"

namespace UI::Modals {

class BonusOfflineIncomeModal : public BonusModal<BonusOfflineIncomeModal> {
  ENGINE_TYPE(BonusOfflineIncomeModal, BonusModal<BonusOfflineIncomeModal>)

 public:
  using OfflineIncomeInfo = Gameplay::IncomeController::OfflineIncomeInfo;

  engine::Ref<engine::ui::Text> timeCur;
  engine::Ref<engine::ui::Text> timeMax;
  engine::Ref<engine::ui::Slider> timeProgress;
  std::vector<engine::Ref<engine::GameObject>> onlineOnlyItems;
  std::vector<engine::Ref<engine::GameObject>> offlineOnlyItems;
  engine::Ref<Tolvenex::LocalizeText> closeHintLocalizeText;

  template <class V>
  void Fields(V& v) {
    BonusModal<BonusOfflineIncomeModal>::Fields(v);
    v("timeCur", timeCur);
    v("timeMax", timeMax);
    v("timeProgress", timeProgress);
    v("onlineOnlyItems", onlineOnlyItems);
    v("offlineOnlyItems", offlineOnlyItems);
    v("closeHintLocalizeText", closeHintLocalizeText);
  }

  static void Describe(engine::TypeBuilder<BonusOfflineIncomeModal>& t) {
    t.Method("Hide", &BonusOfflineIncomeModal::Hide);
  }

  /// Opens (or updates) the window; nothing for an income of 1 or less.
  static BonusOfflineIncomeModal* Show(const OfflineIncomeInfo& income);
  /// With the income controller's pending offline income.
  static BonusOfflineIncomeModal* Show();
  /// The open window, or null.
  static BonusOfflineIncomeModal* Instance() { return instance.Get(); }

  const OfflineIncomeInfo& OfflineIncome() const { return offlineIncome; }
  void UpdateSyncItemsView(bool isOnline);

  void OnDestroy() override;

 protected:
  bool ReceiveBonus(double amount) override;
  void UpdateView() override;
  bool CanMultiply() const override { return offlineIncome.IsVerified; }

 private:
  OfflineIncomeInfo offlineIncome;
  inline static engine::Ref<BonusOfflineIncomeModal> instance;
};

}  // namespace UI::Modals
