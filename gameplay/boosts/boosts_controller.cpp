/*
 * Decides when each boost may be used again under each pledge, and pays out its effect on
 * activation. OnEnable builds the lookups by type, name and id; Init then subscribes to progress
 * and runs the first checks, so it belongs after OnEnable. Activate records the use in the
 * preferences, applies the effect and calls CheckActivatables, which raises change events and
 * schedules its own next run. CheckTemporals and OnTemporalBoostsChanged form a second such timer
 * for running boosts. Both timers read SyncTime, so they follow the corrected clock.
 */
#include "gameplay/boosts/boosts_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "data/content/boosts/boost_token.h"
#include "data/content/boosts/money_hard.h"
#include "data/content/boosts/passive_income.h"
#include "data/content/boosts/roulette.h"
#include "data/content/boosts/temporal_boost.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "foundation/events/extensions_event.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"

namespace Gameplay {

namespace {

constexpr float kMinRecheck = 0.5f;
constexpr float kMaxRecheck = 15.0f;
// Threshold for scheduling a recheck: both "nothing found" start values, the largest double and
// infinity, lie above it.
constexpr double kLargestFloat = static_cast<double>(std::numeric_limits<float>::max());

}  // namespace

// Wraps the index round the table in both directions: with three entries, index 4 reads entry 1
// and index -1 reads entry 2. An empty table means no cooldown.
int32_t BoostsController::BoostTypeInfo::Entry(const std::vector<int32_t>& table, int32_t index) {
  if (table.empty()) return 0;
  const auto size = static_cast<int64_t>(table.size());
  int64_t at = static_cast<int64_t>(index) % size;
  if (at < 0) at += size;
  return table[static_cast<size_t>(at)];
}

const std::vector<Common::Pledge>& BoostsController::pledges() {
  static const std::vector<Pledge> all = {Pledge::None, Pledge::Free, Pledge::Ads,   Pledge::Soft,
                                          Pledge::Hard, Pledge::Real, Pledge::Token, Pledge::Star};
  return all;
}

// --- UsageInfo ---

BoostsController::UsageInfo::UsageInfo(BoostsController& controller, Boost& boost)
    : controller_(controller), boost_(&boost) {}

// The key uses the boost's type name, not its asset name, so boosts of one type share their count
// and time. Renaming a type or a pledge leaves the values already stored under the old key unread.
std::string BoostsController::UsageInfo::Key(Pledge pledge, std::string_view suffix) const {
  const Boost* boost = boost_.Get();
  const std::string className = boost ? boost->GetType().fullName : std::string();
  std::string key = "BoostsController_";
  key += className;
  key += '_';
  key += Common::PledgeName(pledge);
  key += '_';
  key += suffix;
  return key;
}

std::string BoostsController::UsageInfo::GetCountId(Pledge pledge) const {
  return Key(pledge, "Count");
}

std::string BoostsController::UsageInfo::GetTimeId(Pledge pledge) const {
  return Key(pledge, "Time");
}

int32_t BoostsController::UsageInfo::GetCount(Pledge pledge) const {
  return engine::Storage::Prefs().GetInt(GetCountId(pledge), 0);
}

int32_t BoostsController::UsageInfo::GetTime(Pledge pledge) const {
  return engine::Storage::Prefs().GetInt(GetTimeId(pledge), 0);
}

// Last use plus the cooldown picked by the number of uses so far: a use at 1000 with a cooldown of
// 60 gives 1060. Every pledge other than Ads takes the free cooldown. Without a table for the
// boost's type the result is the last use itself.
double BoostsController::UsageInfo::GetNextTime(Pledge pledge) const {
  double time = GetTime(pledge);
  const Boost* boost = boost_.Get();
  const BoostTypeInfo* table = nullptr;
  if (boost && controller_.TryGet(boost->Type(), table)) {
    const int32_t count = GetCount(pledge);
    time += pledge == Pledge::Ads ? table->GetAdsCooldown(count) : table->GetFreeCooldown(count);
  }
  return time;
}

bool BoostsController::UsageInfo::IsActivatable(Pledge pledge) const {
  return GetNextTime(pledge) < Common::SyncTime::SyncedTime();
}

// Compares each pledge with the set remembered from the previous call and raises OnActivatable for
// changes alone. The loop has no early exit, since later pledges need their events even after one
// is found cooling down.
bool BoostsController::UsageInfo::CheckActivatable() {
  bool all = true;
  for (Pledge pledge : pledges()) {
    const bool activatable = IsActivatable(pledge);
    const bool was = wasActivatable_.contains(pledge);
    if (activatable != was) {
      if (activatable)
        wasActivatable_.insert(pledge);
      else
        wasActivatable_.erase(pledge);
      // The set is updated before the event, so a listener that calls back in does not raise the
      // same change again.
      OnActivatable.Invoke(pledge, activatable);
    }
    all = all && activatable;
  }
  return all;
}

void BoostsController::UsageInfo::Use(Pledge pledge) {
  engine::Prefs& prefs = engine::Storage::Prefs();
  const int32_t count = GetCount(pledge) + 1;
  // Cutting off the fraction keeps the stored second from lying after the moment of use: 1000.9 is
  // stored as 1000.
  const double now = std::trunc(Common::SyncTime::SyncedTime());
  // Stored as whole seconds in 32 bits; a clock beyond that range is clamped, never wrapped.
  const auto time = static_cast<int32_t>(
      std::clamp(now, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
  prefs.SetInt(GetCountId(pledge), count);
  prefs.SetInt(GetTimeId(pledge), time);
  const Boost* boost = boost_.Get();
  engine::Log::Info((boost ? boost->name() : std::string("(none)")) + " " +
                    (boost ? boost->GetType().fullName : std::string()) + " " +
                    std::to_string(count) + " " + std::to_string(time));
}

// Deletes the times but keeps the counts, so the next use goes on along the cooldown table instead
// of starting it over. No event is raised here; the next CheckActivatable reports the changes.
void BoostsController::UsageInfo::ResetUsageTime() {
  engine::Prefs& prefs = engine::Storage::Prefs();
  for (Pledge pledge : pledges())
    prefs.DeleteKey(GetTimeId(pledge));
}

// --- BoostsController ---

void BoostsController::OnEnable() {
  typedBoostInfos_.clear();
  for (const BoostTypeInfo& info : boostTypes) {
    // emplace keeps the first entry, so the earliest table for a type wins. The lookup holds
    // copies, and later edits to boostTypes count from the next OnEnable.
    if (!typedBoostInfos_.emplace(info.boostType, info).second)
      engine::Log::Error("BoostsController: a second cooldown table for " +
                         std::string(Data::Boosts::BoostTypeName(info.boostType)) + " is ignored");
  }
  namedBoosts_.clear();
  boostsUsage_.clear();
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  for (Boost* boost : engine->resources().LoadAll<Boost>(boostsPath)) {
    if (!namedBoosts_.emplace(boost->name(), engine::Ref<Boost>(boost)).second) {
      engine::Log::Error("BoostsController: a second boost named " + boost->name() + " is ignored");
      // Skipping the rest leaves the duplicate without a usage record, so activating it stores no
      // count or time.
      continue;
    }
    boostsUsage_.emplace(boost->id().Value(), std::make_unique<UsageInfo>(*this, *boost));
  }
}

void BoostsController::OnApplicationPause(bool paused) {
  // Boosts may have run out while the application was away, so they are checked at once instead of
  // at the next timer.
  if (!paused) CheckTemporals();
}

void BoostsController::OnApplicationFocus(bool focused) {
  if (focused) CheckTemporals();
}

void BoostsController::Init(Data::Progress* progress) {
  if (initialized_) return;
  // Set before the checks, so a second or nested call cannot add the listener twice.
  initialized_ = true;
  if (progress)
    progress->OnTemporalBoostsChanged.AddListener(
        *this, [this](const Data::Progress::Boosts& boosts) { OnTemporalBoostsChanged(boosts); });
  CheckTemporals();
  CheckActivatables();
  // Comes last, so whoever waits for this controller finds the first checks done.
  Common::InitFramework::SetInitialized(*this);
}

std::vector<Data::Boosts::Boost*> BoostsController::All() const {
  std::vector<Boost*> all;
  for (const auto& [name, boost] : namedBoosts_)
    if (Boost* live = boost.Get()) all.push_back(live);
  return all;
}

bool BoostsController::TryGet(BoostType boostType, const BoostTypeInfo*& info) const {
  const auto found = typedBoostInfos_.find(boostType);
  info = found != typedBoostInfos_.end() ? &found->second : nullptr;
  return info != nullptr;
}

// The usage record belongs to boostsUsage_; the pointer handed out is valid until the next
// OnEnable clears the map.
bool BoostsController::TryGet(const Boost* boost, UsageInfo*& info) {
  info = nullptr;
  if (!boost) return false;
  const auto found = boostsUsage_.find(boost->id().Value());
  if (found != boostsUsage_.end()) info = found->second.get();
  return info != nullptr;
}

bool BoostsController::TryGet(std::string_view name, Boost*& boost) const {
  const auto found = namedBoosts_.find(name);
  boost = found != namedBoosts_.end() ? found->second.Get() : nullptr;
  return boost != nullptr;
}

void BoostsController::Interact(Boost* boost, Pledge preactivatedCause) {
  if (!boost) return;
  if (auto* roulette = dynamic_cast<Data::Boosts::Roulette*>(boost)) {
    if (ShowRouletteModal) ShowRouletteModal(*roulette, preactivatedCause);
    return;
  }
  if (ShowBoostModal) ShowBoostModal(*boost, preactivatedCause);
}

void BoostsController::Activate(Boost* boost, Pledge cause) {
  Data::Progress* progress = Data::Progress::Instance();
  // Tested before anything is recorded, so a refused token activation leaves count, time and
  // progress untouched.
  if (boost && cause == Pledge::Token &&
      (!progress || progress->GetBoostTokens(boost->Type()) <= 0)) {
    // Without a token there is nothing to pay with: a count below zero would be a free boost.
    engine::Log::Error(boost->name() + " cannot be activated with a token: none is held");
    return;
  }
  UsageInfo* usage = nullptr;
  if (TryGet(boost, usage)) usage->Use(cause);
  // A null progress has already returned above for a token, so the pointer needs no test here.
  if (boost && cause == Pledge::Token) progress->AddBoostTokens(boost->Type(), -1);

  // The concrete type picks the effect. A null boost fails every cast and ends in the last branch,
  // logged as "None".
  if (auto* temporal = dynamic_cast<Data::Boosts::TemporalBoost*>(boost)) {
    if (progress) progress->AddBoost(*temporal);
  } else if (auto* passive = dynamic_cast<Data::Boosts::PassiveIncome*>(boost)) {
    // Read once, so the sum credited and the sum shown by the swarm agree.
    const double amount = passive->MoneySoftAmount();
    if (progress) progress->AddMoney(Common::Currency::Soft, amount);
    if (SpawnSwarm) SpawnSwarm(Pledge::Soft, SwarmRequest{{0.5f, 0.5f}, amount, true});
  } else if (auto* hard = dynamic_cast<Data::Boosts::MoneyHard*>(boost)) {
    const double amount = hard->Amount();
    if (progress) progress->AddMoney(Common::Currency::Hard, amount);
    if (LogHardEarning) LogHardEarning(hard->name(), static_cast<int32_t>(amount));
    if (SpawnSwarm) SpawnSwarm(Pledge::Hard, SwarmRequest{{0.5f, 0.5f}, amount, true});
  } else if (auto* token = dynamic_cast<Data::Boosts::BoostToken*>(boost)) {
    if (progress) progress->AddBoostTokens(token->TokenType(), token->TokensCount());
  } else if (dynamic_cast<Data::Boosts::Roulette*>(boost)) {
    // The roulette window rolls the prize and activates it.
  } else {
    engine::Log::Error((boost ? boost->name() : std::string("None")) +
                       " activation is not implemented");
  }
  // The use recorded above may have started a cooldown; this reports it and schedules the recheck.
  CheckActivatables();
}

void BoostsController::CheckTemporals() {
  // Asked first because reading Instance could bring the singleton into being, which a mere check
  // should not do.
  if (!Data::Progress::IsInstanced()) return;
  Data::Progress* progress = Data::Progress::Instance();
  if (!progress || !Common::InitFramework::IsInitialized(*progress)) return;
  OnTemporalBoostsChanged(progress->TemporalBoosts());
}

void BoostsController::CheckActivatables() {
  const double now = Common::SyncTime::SyncedTime();
  double earliest = std::numeric_limits<double>::max();
  for (auto& [id, usage] : boostsUsage_) {
    // A boost with every pledge activatable has no cooldown to wait for.
    if (usage->CheckActivatable()) continue;
    for (Pledge pledge : pledges()) {
      const double next = usage->GetNextTime(pledge);
      if (next > now) earliest = std::min(earliest, next);
    }
  }
  if (earliest < kLargestFloat) {
    // Cancelling first leaves one pending call however often this runs; otherwise each activation
    // would add another timer.
    CancelInvoke(&BoostsController::CheckActivatables);
    Invoke(&BoostsController::CheckActivatables, RecheckDelay(earliest, now));
  }
}

void BoostsController::OnTemporalBoostsChanged(const Data::Progress::Boosts& boosts) {
  // An empty list leaves this at infinity, and no recheck is scheduled.
  double earliest = std::numeric_limits<double>::infinity();
  for (const Data::Progress::TemporalBoostInfo& boost : boosts)
    earliest = std::min(earliest, boost.expireTime);
  if (earliest < kLargestFloat) {
    CancelInvoke(&BoostsController::CheckTemporals);
    Invoke(&BoostsController::CheckTemporals,
           RecheckDelay(earliest, Common::SyncTime::SyncedTime()));
  }
}

float BoostsController::RecheckDelay(double due, double now) {
  const auto delay = static_cast<float>(due - now);
  // Tested before the clamp, because NaN fails both of its comparisons and would pass through as
  // the delay.
  if (std::isnan(delay)) return kMaxRecheck;
  // Due in 10 seconds waits 10, due in 100 waits 15, and already past waits 0.5. The upper bound
  // lets a corrected clock be noticed soon; the lower one prevents a recheck on every frame.
  return std::clamp(delay, kMinRecheck, kMaxRecheck);
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::BoostsController, "Gameplay.BoostsController")
