#include "ui/hud/boosts/boost_usage_timer.h"

#include <functional>

#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"

ENGINE_REGISTER_TYPE(UI::Boosts::BoostUsageTimer, "UI.Boosts.BoostUsageTimer")

namespace UI::Boosts {

using Gameplay::BoostsController;

void BoostUsageTimer::Init(Data::Boosts::Boost* value) {
  boost = engine::Ref<Data::Boosts::Boost>(value);
  Common::InitFramework::AfterInit<BoostsController>(
      *this, std::function<void(BoostsController*)>([this](BoostsController* controller) {
        if (!listening_) {
          listening_ = true;
          OnTimeOut().AddListener(*this, [this] { CheckTimer(); });
        }
        CheckTimer();
        BoostsController::UsageInfo* usage = nullptr;
        if (controller && controller->TryGet(boost.Get(), usage))
          usage->OnActivatable.AddListener(*this, [this](Common::Pledge pledge, bool) {
            if (pledge == timerPledge) CheckTimer();
          });
      }));
}

void BoostUsageTimer::CheckTimer() {
  BoostsController::UsageInfo* usage = nullptr;
  const bool known =
      BoostsController::IsInstanced() && BoostsController::Instance()->TryGet(boost.Get(), usage);
  const double next = known ? usage->GetNextTime(timerPledge) : 0.0;
  const bool allowed = next < Common::SyncTime::SyncedTime();
  if (engine::ui::Button* b = dependentButton.Get()) b->SetInteractable(allowed);
  if (allowed)
    Stop();
  else
    Run(next + margin);
}

}  // namespace UI::Boosts
