// Timer: a countdown label against the synchronised clock. Run gives it a finish moment; while
// the moment is ahead it shows hours and minutes (minutes and seconds in the last hour), the
// colon blinking once a second, and raises onTimeOut one second after showing zero. While idle
// its label shows the translated idle text of its LocalizeText, if it has one.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"

namespace Common::UI {

class Timer : public engine::Behaviour {
  ENGINE_TYPE(Timer, engine::Behaviour)

 public:
  /// Shown only while the timer runs.
  engine::Ref<engine::GameObject> timerUI;
  engine::Ref<engine::ui::Text> timerLabel;
  engine::Event onTimeBegin;
  engine::Event onTimeOut;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("timerUI", timerUI);
    v("timerLabel", timerLabel);
    v("onTimeBegin", onTimeBegin);
    v("onTimeOut", onTimeOut);
  }

  engine::Event& OnTimeOut() { return onTimeOut; }
  /// Synchronised-clock seconds; -1 when not running.
  double FinishTime() const { return finishTime_; }
  /// Stores the moment and starts the countdown afresh when it is ahead (and the timer enabled).
  void SetFinishTime(double value);
  bool IsRunning() const;
  void Run(double finishTime) { SetFinishTime(finishTime); }
  void Stop() { SetFinishTime(-1.0); }

  /// "01 02": hours and minutes from an hour on (total hours, also past a day), else minutes
  /// and seconds; ":" between them on an even second, a space on an odd one.
  static std::string CountdownText(double left);

  void OnEnable() override;

 private:
  engine::Routine Countdown();
  void SetIdleTextShown(bool shown);

  double finishTime_ = -1.0;
  engine::Coroutine countdownRoutine_;
};

}  // namespace Common::UI
