// BoostUsageTimer: counts down to the next allowed use of a boost for one way of payment, and
// keeps its dependent button disabled until then.
#pragma once

#include "data/content/boosts/boost.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/pledge.h"
#include "ui/hud/widgets/timer.h"

namespace Gameplay {
class BoostsController;
}

namespace UI::Boosts {

class BoostUsageTimer : public Common::UI::Timer,
                        public Common::IDependOnInit<Gameplay::BoostsController> {
  ENGINE_TYPE(BoostUsageTimer, Common::UI::Timer)

 public:
  /// What the timer waits for past the next allowed use, so the use is allowed when it ends.
  static constexpr double margin = 0.5;

  Common::Pledge timerPledge = Common::Pledge::Ads;
  engine::Ref<engine::ui::Button> dependentButton;
  engine::Ref<Data::Boosts::Boost> boost;

  template <class V>
  void Fields(V& v) {
    Common::UI::Timer::Fields(v);
    v("timerPledge", timerPledge);
    v("dependentButton", dependentButton);
    v("boost", boost);
  }

  /// Follows `value`'s usage once the boosts controller is initialised.
  void Init(Data::Boosts::Boost* value);
  void CheckTimer();

 private:
  bool listening_ = false;
};

}  // namespace UI::Boosts
