// TemporalBoostCooldown: hides a gameplay boost button's icon while its advert cooldown runs and
// no timed boost of any kind is running (on the same object as the button).
#pragma once

#include "data/progress/progress.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/init/i_depend_on_init.h"
#include "ui/hud/boosts/gameplay_boost_button.h"

namespace Gameplay {
class BoostsController;
}

namespace UI::Boosts {

class TemporalBoostCooldown : public engine::Behaviour,
                              public Common::IDependOnInit<Gameplay::BoostsController>,
                              public Common::IDependOnInit<Data::Progress> {
  ENGINE_TYPE(TemporalBoostCooldown, engine::Behaviour)

 public:
  bool IsVisible() const { return isVisible_; }
  void SetIsVisible(bool value);
  /// The synchronised moment the advert cooldown of the button's boost ends.
  double AdsCooldownEnd() const { return adsCooldownEnd_; }
  void HandleTemporalBoosts(const Data::Progress::Boosts& boosts);

  void Awake() override;
  void OnEnable() override;

 private:
  void ReadAdsCooldownEnd();
  bool BothInitialized() const;
  engine::Routine DelayAction(double seconds);

  engine::Ref<GameplayBoostButton> boostButton_;
  engine::Ref<engine::Animator> animator_;
  bool isVisible_ = false;
  double adsCooldownEnd_ = 0.0;
  engine::Coroutine delayActionRoutine_;
};

}  // namespace UI::Boosts
