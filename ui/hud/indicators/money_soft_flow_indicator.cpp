#include "ui/hud/indicators/money_soft_flow_indicator.h"

#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"

ENGINE_REGISTER_TYPE(UI::Indicators::MoneySoftFlowIndicator, "UI.Indicators.MoneySoftFlowIndicator")

namespace UI::Indicators {

void MoneySoftFlowIndicator::Start() {
  Common::InitFramework::AfterInit<Gameplay::IncomeController>(*this, std::function<void()>([this] {
    UpdateText();
    CancelInvoke(&MoneySoftFlowIndicator::UpdateText);
    InvokeRepeating(&MoneySoftFlowIndicator::UpdateText, updatePeriod, updatePeriod);
  }));
}

void MoneySoftFlowIndicator::UpdateText() {
  engine::ui::Text* label = text.Get();
  if (!label || !Gameplay::IncomeController::IsInstanced()) return;
  const double perSecond = Gameplay::IncomeController::Instance()->GetIncomeForDuration(1, false);
  label->SetText(Common::Extensions::ToPostfixNotationPerSecond(perSecond, true));
}

}  // namespace UI::Indicators
