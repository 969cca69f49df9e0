#include "ui/hud/widgets/offline_warning_indicator.h"

#include "foundation/init/init_framework.h"

ENGINE_REGISTER_TYPE(UI::OfflineWarningIndicator, "UI.OfflineWarningIndicator")

namespace UI {

bool OfflineWarningIndicator::IsOnline() const {
  const engine::Animator* a = animator_.Get();
  return a && a->GetBool("IsOnline");
}

void OfflineWarningIndicator::SetIsOnline(bool value) {
  engine::Animator* a = animator_.Get();
  if (a && a->GetBool("IsOnline") != value) a->SetBool("IsOnline", value);
}

void OfflineWarningIndicator::Interact() {
  if (ShowOfflineBonusModal) ShowOfflineBonusModal();
}

void OfflineWarningIndicator::Awake() {
  animator_ = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  Common::InitFramework::AfterInit<Gameplay::IncomeController>(
      *this,
      std::function<void(Gameplay::IncomeController*)>([this](Gameplay::IncomeController* income) {
        if (!income) return;
        income->OnOfflineIncomeChanged.AddListener(
            *this, [this](Gameplay::IncomeController::OfflineIncomeInfo info) { Apply(info); });
        Apply(income->OfflineIncome());
      }));
}

void OfflineWarningIndicator::Apply(const Gameplay::IncomeController::OfflineIncomeInfo& info) {
  SetIsOnline(info.IsVerified);
  if (info.IsAny() && IsOnline()) Interact();
}

void OfflineWarningIndicator::ApplyCurrent() {
  if (!Gameplay::IncomeController::IsInstanced()) return;
  Apply(Gameplay::IncomeController::Instance()->OfflineIncome());
}

void OfflineWarningIndicator::OnApplicationPause(bool) {
  ApplyCurrent();
}

void OfflineWarningIndicator::OnApplicationFocus(bool) {
  ApplyCurrent();
}

}  // namespace UI
