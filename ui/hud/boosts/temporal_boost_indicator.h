// TemporalBoostIndicator: the icons of the running timed boosts of one type and a countdown to
// the last one's end, the icons pulsing once a second while it runs.
#pragma once

#include <cstdint>
#include <vector>

#include "data/content/boosts/boost_type.h"
#include "data/progress/progress.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/init/i_depend_on_init.h"

namespace Gameplay {
class BoostsController;
}

namespace UI::Boosts {

class TemporalBoostIndicator : public engine::Behaviour,
                               public Common::IDependOnInit<Gameplay::BoostsController>,
                               public Common::IDependOnInit<Data::Progress> {
  ENGINE_TYPE(TemporalBoostIndicator, engine::Behaviour)

 public:
  static constexpr float pulseAmplitude = 0.075f;
  inline static const int32_t propTimerStarted = engine::Animator::StringToHash("TimerStarted");

  Data::Boosts::BoostType boostType = Data::Boosts::BoostType::IncomeRate;
  engine::Ref<engine::GameObject> timerUI;
  engine::Ref<engine::ui::Text> timer;
  std::vector<engine::Ref<engine::ui::Image>> icons;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("boostType", boostType);
    v("timerUI", timerUI);
    v("timer", timer);
    v("icons", icons);
  }

  void HandleTemporalBoosts(const Data::Progress::Boosts& boosts);
  /// Counts down to `endTime` (synchronised seconds); nothing runs for a time not above 0.
  void SetCountdown(double endTime);
  bool IsCountingDown() const { return static_cast<bool>(countdownRoutine_); }

  void Awake() override;
  void OnEnable() override;

 private:
  bool BothInitialized() const;
  engine::Routine Countdown(double endTime);
  void SetIconsScale(float scale);

  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Sprite> defaultIcon_;
  engine::Coroutine countdownRoutine_;
};

}  // namespace UI::Boosts
