#include "ui/hud/money_soft_adder.h"

#include <string>

#include "engine/application/culture.h"
#include "engine/core/time.h"
#include "foundation/localisation/number_format.h"
#include "gameplay/income/income_controller.h"
#include "ui/hud/swarm.h"

ENGINE_REGISTER_TYPE(UI::MoneySoftAdder, "UI.MoneySoftAdder")

namespace UI {

void MoneySoftAdder::Add(engine::Vector2 screenPosition) {
  const float now = static_cast<float>(engine::Time::time());
  comboCount = now < lastAddTime + 1.0f ? comboCount + 1 : 1;
  lastAddTime = now;
  const int32_t c = comboFinish > 0 ? comboCount % comboFinish : comboCount;
  const bool doubled = c >= comboStart;
  const double rate = doubled ? comboMultiplier : 1.0;
  if (!Gameplay::IncomeController::IsInstanced()) return;
  const double amount = Gameplay::IncomeController::Instance()->ApplyIncrementIncome(rate);
  Swarm* swarm = Swarm::Instance();
  if (!swarm) return;
  const engine::Vector2 labelShift(0.0f, 0.05f);
  if (c == comboStart) {
    const std::string label =
        "x" + Common::NumberFormat::Format(rate, "F0", engine::Culture::Current()).value_or("");
    swarm->SpawnLabel(label, Swarm::Description(std::nullopt, screenPosition, std::nullopt,
                                                std::nullopt, 0.0, false, labelShift, 50, 1.0f));
  }
  swarm->Spawn(Common::Pledge::Soft,
               Swarm::Description(std::nullopt, screenPosition, std::nullopt, std::nullopt, amount,
                                  false, labelShift, 0, doubled ? 1.0f : 0.0f));
}

}  // namespace UI
