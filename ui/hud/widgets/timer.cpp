#include "ui/hud/widgets/timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/localize_text.h"
#include "foundation/singletons/wait_for.h"
#include "foundation/sync_time.h"

ENGINE_REGISTER_TYPE(Common::UI::Timer, "Common.UI.Timer")

namespace Common::UI {

bool Timer::IsRunning() const {
  return SyncTime::SyncedTime() < finishTime_;
}

void Timer::SetIdleTextShown(bool shown) {
  engine::ui::Text* label = timerLabel.Get();
  if (!label) return;
  if (auto* localize = label->gameObject().GetComponent<Tolvenex::LocalizeText>())
    localize->SetEnabled(shown);
}

void Timer::SetFinishTime(double value) {
  finishTime_ = value;
  if (countdownRoutine_) {
    StopCoroutine(countdownRoutine_);
    countdownRoutine_ = {};
  }
  const bool running = IsRunning();
  if (engine::GameObject* ui = timerUI.Get()) ui->SetActive(running);
  SetIdleTextShown(!running);
  if (running && isActiveAndEnabled()) countdownRoutine_ = StartCoroutine(Countdown());
}

void Timer::OnEnable() {
  SetFinishTime(finishTime_);
}

std::string Timer::CountdownText(double left) {
  const int64_t whole = static_cast<int64_t>(std::floor(std::max(0.0, left)));
  const int64_t hours = whole / 3600;
  const int64_t minutes = whole / 60 % 60;
  const int64_t seconds = whole % 60;
  const std::array<FormatArgument, 3> args = {
      hours > 0 ? FormatArgument(hours) : FormatArgument(minutes),
      hours > 0 ? FormatArgument(minutes) : FormatArgument(seconds),
      FormatArgument(whole % 2 == 0 ? ":" : " ")};
  return CompositeFormat::Format("{0:00}{2}{1:00}", args).value_or("");
}

engine::Routine Timer::Countdown() {
  SetIdleTextShown(false);
  onTimeBegin.Invoke();
  for (;;) {
    const double left = std::max(0.0, finishTime_ - SyncTime::SyncedTime());
    if (engine::ui::Text* label = timerLabel.Get()) label->SetText(CountdownText(left));
    co_await Tolvenex::Helpers::WaitFor::Second;
    if (left == 0.0) break;
  }
  countdownRoutine_ = {};
  onTimeOut.Invoke();
}

}  // namespace Common::UI
