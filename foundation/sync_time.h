// SyncTime: the one clock for everything that persists between runs and depends on elapsed
// time: the device's UTC time corrected by the offset to a time server. While the application
// is in the foreground a loop asks the server again and again (15 s after a success, 3 s after
// a failure); the offset survives pauses, so SyncedTime goes on with the last one measured.
// Callers that need a trustworthy clock check IsSynced.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/per_engine.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/events/typed_event.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Common {

class SyncTime : public Tolvenex::Helpers::Singletons::SingletonBehaviour<SyncTime> {
  ENGINE_TYPE(SyncTime, Tolvenex::Helpers::Singletons::SingletonBehaviour<SyncTime>)
 public:
  /// Path of the time endpoint on `timeServiceHost`: a GET whose reply is the Unix time in
  /// seconds as plain text.
  static constexpr std::string_view urlTimeStamp = "/timestamp.php";
  /// Origin of every clock value.
  inline static const std::chrono::sys_seconds unixEpoch{};
  /// Raised after each successful request, with the server time as received.
  inline static engine::PerEngineEvent<double> OnSync;
  /// Server time minus device time, in seconds; each engine starts from 0.
  inline static engine::PerEngineValue<double> syncTimeDelta;
  inline static const engine::WaitForSecondsRealtime shortPause{3.0f};
  inline static const engine::WaitForSecondsRealtime longPause{15.0f};

  /// Scheme, host and port of the time service ("http://127.0.0.1:7356"), set in the template
  /// at Common/SyncTime.
  std::string timeServiceHost;
  /// Seconds a request may take before it counts as failed.
  int32_t requestTimeout = 10;

  template <class V>
  void Fields(V& v) {
    Super::Fields(v);
    v("timeServiceHost", timeServiceHost);
    v("requestTimeout", requestTimeout);
  }

  /// The device's UTC time in seconds since unixEpoch.
  static double DeviceTime();
  /// DeviceTime plus the last measured offset; the device time before the first success.
  static double SyncedTime();
  /// Sets the offset so that SyncedTime reads `value` now.
  static void SetSyncedTime(double value);
  /// Whether the last request of the running loop succeeded.
  static bool IsSynced() { return isSynced_; }

  /// A reply's time: trimmed, invariant, finite and not negative; nullopt otherwise.
  static std::optional<double> ParseTimestamp(std::string_view reply);

  /// Logs the current time, then starts the request loop unless one is running.
  void Sync();

  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  engine::Routine SyncLoop();
  /// Ends the loop; IsSynced keeps its last value.
  void StopLoop();

  inline static engine::PerEngineValue<bool> isSynced_;
  engine::Coroutine syncRoutine;
};

}  // namespace Common
