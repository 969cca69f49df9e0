// MoneySoftFlowIndicator: the soft income of one second online (with the income-rate boosts
// that run), refreshed every updatePeriod seconds once the income controller is ready.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"
#include "foundation/init/i_depend_on_init.h"
#include "gameplay/income/income_controller.h"

namespace UI::Indicators {

class MoneySoftFlowIndicator : public engine::Behaviour,
                               public Common::IDependOnInit<Gameplay::IncomeController> {
  ENGINE_TYPE(MoneySoftFlowIndicator, engine::Behaviour)

 public:
  float updatePeriod = 1.0f;
  engine::Ref<engine::ui::Text> text;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("updatePeriod", updatePeriod);
    v("text", text);
  }

  void Start() override;
  void UpdateText();
};

}  // namespace UI::Indicators
