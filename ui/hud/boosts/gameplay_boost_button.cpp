#include "ui/hud/boosts/gameplay_boost_button.h"

#include "gameplay/boosts/boosts_controller.h"

ENGINE_REGISTER_TYPE(UI::Boosts::GameplayBoostButton, "UI.Boosts.GameplayBoostButton")

namespace UI::Boosts {

using Common::Pledge;
using Gameplay::BoostsController;

namespace {

BoostsController::UsageInfo* Usage(const Data::Boosts::Boost* boost) {
  if (!boost || !BoostsController::IsInstanced()) return nullptr;
  BoostsController::UsageInfo* usage = nullptr;
  BoostsController::Instance()->TryGet(boost, usage);
  return usage;
}

}  // namespace

Data::Boosts::Boost* GameplayBoostButton::Boost() const {
  if (const BoostsController::UsageInfo* promo = Usage(promoBoost.Get());
      promo && !promo->IsUsed(Pledge::Free))
    return promoBoost.Get();
  return boost.Get();
}

void GameplayBoostButton::Awake() {
  // Before the base step: a controller already initialised runs OnBoostsController from it,
  // and these first values must not overwrite what it found.
  SetNotificationWatched(true);
  SetActivatable(false);
  BoostButtonBase::Awake();
}

void GameplayBoostButton::OnBoostsController() {
  if (notificationEnabled)
    for (const Data::Boosts::Boost* watched : {boost.Get(), promoBoost.Get()})
      if (BoostsController::UsageInfo* usage = Usage(watched))
        usage->OnActivatable.AddListener(*this, [this](Pledge, bool) { CheckActivatables(); });
  if (engine::ui::Button* b = Button())
    b->onClick().AddListener(*this, [this] { SetNotificationWatched(true); });
  CheckActivatables();
  UpdateUI();
}

bool GameplayBoostButton::IsAnyActivatable() const {
  const BoostsController::UsageInfo* own = Usage(boost.Get());
  if (own && own->IsActivatable(Pledge::Ads)) return true;
  const BoostsController::UsageInfo* promo = HasPromoBoost() ? Usage(promoBoost.Get()) : nullptr;
  return promo && promo->IsActivatable(Pledge::Free);
}

void GameplayBoostButton::CheckActivatables() {
  SetActivatable(IsAnyActivatable());
  SetNotificationWatched(!activatable_);
  // Taking the promotional boost's free use turns the button to its own boost.
  if (Boost() != shownBoost_.Get()) UpdateUI();
}

void GameplayBoostButton::UpdateUI() {
  shownBoost_ = engine::Ref<Data::Boosts::Boost>(Boost());
  BoostButtonBase::UpdateUI();
}

void GameplayBoostButton::SetActivatable(bool value) {
  if (activatable_ == value) return;
  activatable_ = value;
  if (engine::Animator* a = Animator()) a->SetBool("Activatable", value);
}

void GameplayBoostButton::SetNotificationWatched(bool value) {
  if (notificationWatched_ == value) return;
  notificationWatched_ = value;
  if (engine::Animator* a = Animator())
    a->SetBool("NotificatorEnabled", notificationEnabled && !value);
}

}  // namespace UI::Boosts
