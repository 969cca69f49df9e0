#include "ui/hud/boosts/temporal_boost_indicator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/time.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"

ENGINE_REGISTER_TYPE(UI::Boosts::TemporalBoostIndicator, "UI.Boosts.TemporalBoostIndicator")

namespace UI::Boosts {

using Gameplay::BoostsController;

void TemporalBoostIndicator::Awake() {
  animator_ = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  if (!icons.empty() && icons.front().Get())
    defaultIcon_ = engine::Ref<engine::Sprite>(icons.front()->sprite());
  Common::InitFramework::AfterInit<BoostsController>(*this, std::function<void()>([this] {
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

void TemporalBoostIndicator::OnEnable() {
  if (BothInitialized()) HandleTemporalBoosts(Data::Progress::Instance()->TemporalBoosts());
}

bool TemporalBoostIndicator::BothInitialized() const {
  return BoostsController::IsInstanced() &&
         Common::InitFramework::IsInitialized(*BoostsController::Instance()) &&
         Data::Progress::IsInstanced() &&
         Common::InitFramework::IsInitialized(*Data::Progress::Instance());
}

void TemporalBoostIndicator::HandleTemporalBoosts(const Data::Progress::Boosts& boosts) {
  const BoostsController* controller =
      BoostsController::IsInstanced() ? BoostsController::Instance() : nullptr;
  size_t set = 0;
  double endTime = -1.0;
  for (const Data::Progress::TemporalBoostInfo& running : boosts) {
    Data::Boosts::Boost* asset = nullptr;
    if (running.type != boostType || running.IsInfinite() || !controller ||
        !controller->TryGet(running.name, asset))
      continue;
    if (set < icons.size()) {
      if (engine::ui::Image* image = icons[set].Get()) image->SetSprite(asset->Icon());
      ++set;
    }
    endTime = std::max(endTime, running.expireTime);
  }
  if (set == 0 && !icons.empty()) {
    if (engine::ui::Image* image = icons.front().Get()) image->SetSprite(defaultIcon_.Get());
    set = 1;
  }
  for (size_t i = 0; i < icons.size(); ++i)
    if (engine::ui::Image* image = icons[i].Get()) image->SetEnabled(i < set);
  SetCountdown(endTime);
}

void TemporalBoostIndicator::SetCountdown(double endTime) {
  if (countdownRoutine_) {
    StopCoroutine(countdownRoutine_);
    countdownRoutine_ = {};
    SetIconsScale(1.0f);
  }
  if (endTime > 0.0 && isActiveAndEnabled()) {
    if (engine::GameObject* ui = timerUI.Get()) ui->SetActive(true);
    if (engine::Animator* a = animator_.Get()) a->SetTrigger(propTimerStarted);
    countdownRoutine_ = StartCoroutine(Countdown(endTime));
  } else if (engine::GameObject* ui = timerUI.Get()) {
    ui->SetActive(false);
  }
}

engine::Routine TemporalBoostIndicator::Countdown(double endTime) {
  const auto show = [this, endTime] {
    const double left = std::max(0.0, endTime - Common::SyncTime::SyncedTime());
    if (engine::ui::Text* t = timer.Get()) t->SetText(Common::Extensions::ToTimeShort(left));
    return left;
  };
  show();
  for (;;) {
    for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime()) {
      SetIconsScale(1.0f + pulseAmplitude * std::sin(2.0f * std::numbers::pi_v<float> * t));
      co_await engine::NextFrame{};
    }
    if (show() <= 0.0) break;
  }
  SetIconsScale(1.0f);
  countdownRoutine_ = {};
}

void TemporalBoostIndicator::SetIconsScale(float scale) {
  for (const engine::Ref<engine::ui::Image>& icon : icons)
    if (engine::ui::Image* image = icon.Get())
      image->transform().localScale = engine::Vector3(scale, scale, scale);
}

}  // namespace UI::Boosts
