// NumberIndicator: a text label that counts up (or down) to the number it is given. Setting
// the target starts one count routine, which follows later targets from the number shown.
// Exponential counters (the soft currency, whose amounts span many orders) close a tenth of
// the remaining distance per frame time unit until within 2^-12 of the target; linear ones
// until within 1. On arrival the label shows the target itself and onChanged is raised.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"

namespace UI::Indicators {

class NumberIndicator : public engine::Behaviour {
  ENGINE_TYPE(NumberIndicator, engine::Behaviour)

 public:
  static constexpr double kExpCloseEnough = 1.0 / 4096.0;

  engine::Event onChanged;
  engine::Ref<engine::ui::Text> text;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("onChanged", onChanged);
    v("text", text);
  }

  virtual bool UseExpScale() const = 0;

  engine::Event& OnChanged() { return onChanged; }
  double CurrentAmount() const { return currentAmount; }
  /// Shows `value` at once: both the shown and the target number.
  void SetCurrentAmount(double value);
  double TargetAmount() const { return targetAmount; }
  void SetTargetAmount(double value);
  bool IsCounting() const { return counting_; }

  void OnDisable() override { counting_ = false; }

 private:
  bool CloseEnough() const;
  std::string Format(double value) const;
  engine::Routine ChangeAmount();

  double currentAmount = 0.0;
  double targetAmount = 0.0;
  bool counting_ = false;
};

}  // namespace UI::Indicators
