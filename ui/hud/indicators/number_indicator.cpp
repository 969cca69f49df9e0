#include "ui/hud/indicators/number_indicator.h"

#include <cmath>

#include "engine/application/culture.h"
#include "engine/core/time.h"
#include "foundation/extensions.h"
#include "foundation/localisation/number_format.h"

ENGINE_REGISTER_TYPE(UI::Indicators::NumberIndicator, "UI.Indicators.NumberIndicator")

namespace UI::Indicators {

void NumberIndicator::SetCurrentAmount(double value) {
  currentAmount = value;
  targetAmount = value;
}

void NumberIndicator::SetTargetAmount(double value) {
  targetAmount = value;
  if (counting_ || !gameObject().activeInHierarchy()) return;
  counting_ = true;
  StartCoroutine(ChangeAmount());
}

bool NumberIndicator::CloseEnough() const {
  if (UseExpScale())
    return !(std::fabs(1.0 - (currentAmount + 1.0) / (targetAmount + 1.0)) > kExpCloseEnough);
  return !(std::fabs(currentAmount - targetAmount) > 1.0);
}

std::string NumberIndicator::Format(double value) const {
  if (UseExpScale()) return Common::Extensions::ToPostfixNotation(value, true);
  return Common::NumberFormat::Format(value, "F0", engine::Culture::Current()).value_or("");
}

engine::Routine NumberIndicator::ChangeAmount() {
  engine::ui::Text* label = text.Get();
  if (!label) {
    counting_ = false;
    co_return;
  }
  while (!CloseEnough()) {
    currentAmount += (targetAmount - currentAmount) * (engine::Time::deltaTime() * 10.0);
    if ((label = text.Get())) label->SetText(Format(currentAmount));
    co_await engine::NextFrame{};
  }
  if ((label = text.Get())) label->SetText(Format(targetAmount));
  counting_ = false;
  currentAmount = targetAmount;
  onChanged.Invoke();
}

}  // namespace UI::Indicators
