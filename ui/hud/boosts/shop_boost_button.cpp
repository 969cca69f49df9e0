#include "ui/hud/boosts/shop_boost_button.h"

#include <algorithm>
#include <string>

#include "data/content/boosts/boost_type.h"
#include "data/progress/progress.h"
#include "gameplay/boosts/boosts_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "ui/hud/boosts/boost_usage_timer.h"

ENGINE_REGISTER_TYPE(UI::Boosts::ShopBoostButton, "UI.Boosts.ShopBoostButton")

namespace UI::Boosts {

using Common::Pledge;

void ShopBoostButton::Awake() {
  preactivateHardPrice = std::max(preactivateHardPrice, 1);
  if (engine::ui::Text* t = price.Get()) t->SetText(std::to_string(preactivateHardPrice));
  BoostButtonBase::Awake();
}

void ShopBoostButton::Start() {
  if (auto* timer = gameObject().GetComponent<BoostUsageTimer>()) timer->Init(Boost());
}

void ShopBoostButton::UpdateUI() {
  BoostButtonBase::UpdateUI();
  const Data::Boosts::Boost* shown = Boost();
  if (engine::ui::Text* t = title.Get()) t->SetText(shown ? shown->ButtonTitle() : std::string());
  if (engine::ui::Text* t = hint.Get()) t->SetText(shown ? shown->ButtonHint() : std::string());
  if (engine::ui::Text* t = price.Get()) t->SetText(std::to_string(preactivateHardPrice));
}

bool ShopBoostButton::PayHard() {
  Data::Progress* progress = Data::Progress::Instance();
  if (!progress || !progress->TryPayMoney(Common::Currency::Hard, preactivateHardPrice)) {
    if (ShowHardNotEnough) ShowHardNotEnough();
    return false;
  }
  const Data::Boosts::Boost* paid = Boost();
  Utils::Analytics::LogHardSpend("Shop", paid ? paid->name() : std::string(), preactivateHardPrice);
  return true;
}

void ShopBoostButton::Interact() {
  Data::Boosts::Boost* sold = Boost();
  switch (behaviour) {
    case Behaviour::PreactivateForAds:
      if (Utils::AdsWrapper::IsInstanced())
        Utils::AdsWrapper::Instance()->ShowRewardedVideo(
            sold ? std::string(Data::Boosts::BoostTypeName(sold->Type())) : std::string(),
            [ref = engine::Ref<ShopBoostButton>(this)] {
              if (ShopBoostButton* button = ref.Get()) button->FinishInteract(Pledge::Ads);
            },
            nullptr);
      return;
    case Behaviour::PreactivateForHardWithClaim:
      if (PayHard()) FinishInteract(Pledge::Hard);
      return;
    case Behaviour::PreactivateForHardWithoutClaim:
      if (PayHard() && Gameplay::BoostsController::IsInstanced())
        Gameplay::BoostsController::Instance()->Activate(sold, Pledge::Hard);
      return;
  }
}

}  // namespace UI::Boosts
