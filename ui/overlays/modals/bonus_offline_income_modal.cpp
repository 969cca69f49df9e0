#include "ui/overlays/modals/bonus_offline_income_modal.h"

#include "data/balance/balance.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "foundation/extensions.h"

ENGINE_REGISTER_TYPE(UI::Modals::BonusOfflineIncomeModal, "UI.Modals.BonusOfflineIncomeModal")

namespace UI::Modals {

BonusOfflineIncomeModal* BonusOfflineIncomeModal::Show(const OfflineIncomeInfo& income) {
  if (!income.IsAny()) return nullptr;
  BonusOfflineIncomeModal* window = instance.Get();
  if (!window || window->IsHiding()) {
    window = Instantiate();
    if (!window) return nullptr;
    instance = window;
    window->offlineIncome = income;
  } else if (income.IsVerified || !window->offlineIncome.IsVerified) {
    window->offlineIncome = income;
  }
  window->Init(window->offlineIncome.Amount);
  return window;
}

BonusOfflineIncomeModal* BonusOfflineIncomeModal::Show() {
  Gameplay::IncomeController* income =
      Gameplay::IncomeController::IsInstanced() ? Gameplay::IncomeController::Instance() : nullptr;
  return income ? Show(income->OfflineIncome()) : nullptr;
}

void BonusOfflineIncomeModal::UpdateView() {
  BonusModal::UpdateView();
  double full = 0.0;
  if (Gameplay::IncomeController::IsInstanced()) {
    full = Gameplay::IncomeController::Instance()->FullOfflineTime();
  } else if (const Data::Balance* balance = Data::Balance::Instance()) {
    if (balance->BankTime()) full = balance->BankTime()->GetValueLast();
  }
  SetText(timeCur, Common::Extensions::ToTimeShort(offlineIncome.Duration));
  SetText(timeMax, Common::Extensions::ToTimeShort(full));
  if (engine::ui::Slider* slider = timeProgress.Get()) {
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(static_cast<float>(full));
    slider->SetValueWithoutNotify(static_cast<float>(offlineIncome.Duration));
  }
  UpdateSyncItemsView(offlineIncome.IsVerified);
}

void BonusOfflineIncomeModal::UpdateSyncItemsView(bool isOnline) {
  for (const auto& item : onlineOnlyItems)
    if (engine::GameObject* shown = item.Get()) shown->SetActive(isOnline);
  for (const auto& item : offlineOnlyItems)
    if (engine::GameObject* shown = item.Get()) shown->SetActive(!isOnline);
  if (Tolvenex::LocalizeText* hint = closeHintLocalizeText.Get())
    hint->SetID(isOnline ? "Button_Claim_Hint" : "Button_Close_Hint");
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>())
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

bool BonusOfflineIncomeModal::ReceiveBonus(double amount) {
  if (!offlineIncome.IsVerified) return false;
  if (Gameplay::IncomeController::IsInstanced())
    Gameplay::IncomeController::Instance()->MarkOfflineIncomeReceived();
  return BonusModal::ReceiveBonus(amount);
}

void BonusOfflineIncomeModal::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
  BonusModal::OnDestroy();
}

}  // namespace UI::Modals
