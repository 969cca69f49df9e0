/*
 * Keeps a server-corrected clock by storing the offset between server and device and adding it to
 * the device time on each read. Resuming or gaining focus enters Sync, which starts SyncLoop;
 * pausing or losing focus ends it through StopLoop. Offset and flag are static, so reading them
 * needs no instance.
 */
#include "foundation/sync_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/application/culture.h"
#include "engine/application/invariant_number.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/web/web_service.h"
#include "foundation/localisation/format_argument.h"

namespace Common {

namespace {

// "{0:F0}" in the current culture.
std::string FormatWholeSeconds(double seconds) {
  return FormatArgument(seconds)
      .Format("F0", engine::Culture::Current())
      .value_or(engine::FormatInvariant(seconds));
}

}  // namespace

double SyncTime::DeviceTime() {
  if (engine::Engine* engine = engine::Engine::Current()) return engine->clock().UnixSeconds();
  const auto since = std::chrono::system_clock::now() - unixEpoch;
  return std::chrono::duration<double>(since).count();
}

double SyncTime::SyncedTime() {
  return DeviceTime() + syncTimeDelta;
}

void SyncTime::SetSyncedTime(double value) {
  // With a device time of 1000 and a value of 1012 the offset is 12, so device time 1030 later
  // reads 1042.
  syncTimeDelta = value - DeviceTime();
}

std::optional<double> SyncTime::ParseTimestamp(std::string_view reply) {
  const std::optional<double> value = engine::ParseDoubleInvariant(reply);
  if (!value || !std::isfinite(*value) || *value < 0.0) return std::nullopt;
  return value;
}

void SyncTime::Sync() {
  engine::Log::Info("Time " + FormatWholeSeconds(SyncedTime()) + " before sync");
  // Pause and focus callbacks may both ask for a sync on one return; this keeps a single loop.
  if (syncRoutine && IsRunning(syncRoutine)) return;
  syncRoutine = StartCoroutine(SyncLoop());
}

void SyncTime::StopLoop() {
  StopAllCoroutines();
  syncRoutine = {};
}

void SyncTime::OnApplicationPause(bool paused) {
  if (paused)
    StopLoop();
  else
    Sync();
}

void SyncTime::OnApplicationFocus(bool focused) {
  if (focused)
    Sync();
  else
    StopLoop();
}

engine::Routine SyncTime::SyncLoop() {
  // A restarted loop reads as unsynced until its first good reply, because StopLoop leaves the
  // flag alone.
  isSynced_ = false;
  while (true) {
    std::optional<double> serverTime;
    {
      auto request = engine::WebRequest::Get(timeServiceHost + std::string(urlTimeStamp));
      request->SetTimeout(std::max<int32_t>(requestTimeout, 0));
      co_await engine::SendWebRequest{request};
      if (request->Result() == engine::WebResult::Success)
        serverTime = ParseTimestamp(request->Text());
    }
    if (!serverTime) {
      isSynced_ = false;
      co_await shortPause;
      continue;
    }
    // Offset and flag are set before OnSync, so listeners already read the corrected clock.
    SetSyncedTime(*serverTime);
    isSynced_ = true;
    engine::Log::Info("Time " + FormatWholeSeconds(SyncedTime()) + " at sync");
    OnSync.Invoke(*serverTime);
    co_await longPause;
  }
}

}  // namespace Common

ENGINE_REGISTER_TYPE(Common::SyncTime, "Common.SyncTime")
