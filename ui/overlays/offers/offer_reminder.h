// OfferReminder: raises `onRemind` (bound in the scene to what brings an offer back) either
// every `interval` seconds of game time while enabled, or when the offline bonus window closes
// and the last reminder lies more than `interval` seconds of synchronised time back. The time
// of the last reminder is stored per object name and kind, so it survives restarts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"

namespace UI::SpecialOffers {

class OfferReminder : public engine::Behaviour {
  ENGINE_TYPE(OfferReminder, engine::Behaviour)

 public:
  enum class ReminderType : int32_t { None = 0, JustInTime = 1, AfterOfflineIncomeBonusClosed = 2 };

  float interval = 3600.0f;
  ReminderType reminderType = ReminderType::None;
  engine::Event onRemind;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("interval", interval);
    v("reminderType", reminderType);
    v("onRemind", onRemind);
  }

  static std::string_view TypeName(ReminderType type);
  /// "LastActivationTime::{object name}::{kind}".
  std::string LastActivationTimeKey() const;
  /// Synchronised seconds of the last reminder; 0 when none was stored.
  int32_t LastActivationTime() const;
  void SetLastActivationTime(int32_t value);

  void OnEnable() override;
  void OnDisable() override;
  void Init();
  void StopAll();
  /// Stores the time and raises `onRemind`.
  void Execute();
  bool IsReadyToRemind() const;
  void OnOfflineBonusModalClosed();

 private:
  engine::Routine Countdown();

  std::optional<engine::Coroutine> mainRoutine;
  engine::ListenerToken closedToken_{};
};

}  // namespace UI::SpecialOffers
