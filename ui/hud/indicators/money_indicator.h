// MoneyIndicator: the counter of one currency; exponential for the soft currency, linear for
// the hard one. It starts from the saved amount without counting and follows every change.
// The counters wait for the game scene's start-up (which itself waits for the progress), so that
// a scene opened without it (the content check, a tool) loads no progress.
#pragma once

#include "data/progress/progress.h"
#include "foundation/currency.h"
#include "foundation/init/i_depend_on_init.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "ui/hud/indicators/number_indicator.h"

namespace UI::Indicators {

class MoneyIndicator : public NumberIndicator,
                       public Common::IDependOnInit<Data::Progress>,
                       public Common::IDependOnInit<Gameplay::GameplayController> {
  ENGINE_TYPE(MoneyIndicator, NumberIndicator)

 public:
  Common::Currency currency = Common::Currency::Soft;

  template <class V>
  void Fields(V& v) {
    NumberIndicator::Fields(v);
    v("currency", currency);
  }

  bool UseExpScale() const override { return currency == Common::Currency::Soft; }
  void Start() override;
};

/// The total of owned decorations (stars), linear.
class DecorCountIndicator : public NumberIndicator,
                            public Common::IDependOnInit<Data::Progress>,
                            public Common::IDependOnInit<Gameplay::GameplayController> {
  ENGINE_TYPE(DecorCountIndicator, NumberIndicator)

 public:
  bool UseExpScale() const override { return false; }
  void Start() override;
};

}  // namespace UI::Indicators
