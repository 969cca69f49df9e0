#include "ui/hud/boosts/temporal_boost_cooldown.h"

#include <algorithm>
#include <functional>

#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"

ENGINE_REGISTER_TYPE(UI::Boosts::TemporalBoostCooldown, "UI.Boosts.TemporalBoostCooldown")

namespace UI::Boosts {

using Gameplay::BoostsController;

void TemporalBoostCooldown::Awake() {
  animator_ = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  boostButton_ = engine::Ref<GameplayBoostButton>(gameObject().GetComponent<GameplayBoostButton>());
  Common::InitFramework::AfterInit<BoostsController>(*this, std::function<void()>([this] {
    SetIsVisible(true);
    BoostsController::UsageInfo* usage = nullptr;
    const GameplayBoostButton* button = boostButton_.Get();
    if (button && BoostsController::Instance()->TryGet(button->Boost(), usage))
      usage->OnActivatable.AddListener(*this,
                                       [this](Common::Pledge, bool) { ReadAdsCooldownEnd(); });
    ReadAdsCooldownEnd();
    Common::InitFramework::AfterInit<Data::Progress>(
        *this, std::function<void(Data::Progress*)>([this](Data::Progress* progress) {
          if (!progress) return;
          progress->OnTemporalBoostsChanged.AddListener(
              *this,
              [this](const Data::Progress::Boosts& boosts) { HandleTemporalBoosts(boosts); });
          HandleTemporalBoosts(progress->TemporalBoosts());
        }));
  }));
}

void TemporalBoostCooldown::OnEnable() {
  if (BothInitialized()) HandleTemporalBoosts(Data::Progress::Instance()->TemporalBoosts());
}

bool TemporalBoostCooldown::BothInitialized() const {
  return BoostsController::IsInstanced() &&
         Common::InitFramework::IsInitialized(*BoostsController::Instance()) &&
         Data::Progress::IsInstanced() &&
         Common::InitFramework::IsInitialized(*Data::Progress::Instance());
}

void TemporalBoostCooldown::ReadAdsCooldownEnd() {
  BoostsController::UsageInfo* usage = nullptr;
  const GameplayBoostButton* button = boostButton_.Get();
  if (button && BoostsController::IsInstanced() &&
      BoostsController::Instance()->TryGet(button->Boost(), usage))
    adsCooldownEnd_ = usage->GetNextTime(Common::Pledge::Ads);
}

void TemporalBoostCooldown::HandleTemporalBoosts(const Data::Progress::Boosts& boosts) {
  const double now = Common::SyncTime::SyncedTime();
  if (boosts.empty() && adsCooldownEnd_ > now) {
    if (delayActionRoutine_) StopCoroutine(delayActionRoutine_);
    delayActionRoutine_ = StartCoroutine(DelayAction(std::max(0.0, adsCooldownEnd_ - now)));
    return;
  }
  SetIsVisible(true);
}

engine::Routine TemporalBoostCooldown::DelayAction(double seconds) {
  SetIsVisible(false);
  co_await engine::WaitForSeconds(static_cast<float>(seconds));
  SetIsVisible(true);
  delayActionRoutine_ = {};
}

void TemporalBoostCooldown::SetIsVisible(bool value) {
  engine::Animator* a = animator_.Get();
  if (a) a->SetBool("HideOnCooldown", true);
  if (isVisible_ == value) return;
  isVisible_ = value;
  if (!a) return;
  a->SetBool("IconVisible", value);
  a->SetTrigger("UpdateIconVisible");
}

}  // namespace UI::Boosts
