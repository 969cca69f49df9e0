/*
 * Init or a return to the foreground opens a session: the absence is evaluated first, then a
 * routine pays the running income period by period. Taps and single-building payments add to the
 * same soft currency, and the boost multipliers kept here feed these sums. Offline income is
 * computed and announced but not paid here; while it is pending the saved start time stays put,
 * and MarkOfflineIncomeReceived clears it and lets the time move on.
 */
#include "gameplay/income/income_controller.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "data/balance/balance.h"
#include "data/content/boosts/income_rate.h"
#include "data/content/boosts/offline_income.h"
#include "data/content/boosts/passive_income.h"
#include "engine/application/culture.h"
#include "engine/log/log.h"
#include "foundation/events/extensions_event.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"

namespace Gameplay {

namespace {

/// An amount that can go into the money: overflow clamps to the largest finite value and NaN
/// counts as nothing.
double Finite(double amount) {
  // NaN fails both comparisons below and would pass through unchanged, so it is caught first.
  if (std::isnan(amount)) return 0.0;
  constexpr double kMax = std::numeric_limits<double>::max();
  return amount > kMax ? kMax : (amount < -kMax ? -kMax : amount);
}

// Formats with the invariant culture, so log numbers look the same under any device language. If
// formatting yields nothing, the raw format text is returned.
std::string Invariant(std::string_view format, std::initializer_list<Common::FormatArgument> args) {
  const std::vector<Common::FormatArgument> list(args);
  return Common::CompositeFormat::Format(format, list, engine::Culture::Invariant())
      .value_or(std::string(format));
}

}  // namespace

std::string IncomeController::OfflineIncomeInfo::ToString() const {
  return "(" + Common::Extensions::ToPostfixNotation(Amount, false) + " / " +
         Common::Extensions::ToTimeMinutes(Duration, true) + " [" +
         (IsVerified ? "True" : "False") + "])";
}

void IncomeController::Awake() {
  SingletonBehaviour::Awake();
  // An instance that the base class has destroyed must not install itself as the source of passive
  // income.
  if (IsDestroyed()) return;
  const engine::Ref<IncomeController> self(this);
  Data::Boosts::PassiveIncome::SetIncomeForDuration([self](double duration, bool offline) {
    const IncomeController* income = self.Get();
    return income ? income->GetIncomeForDuration(duration, offline) : 0.0;
  });
}

void IncomeController::OnDestroy() {
  // The callback is cleared just by the current instance; a discarded duplicate would otherwise
  // cut off the live one.
  if (Instance() == this) Data::Boosts::PassiveIncome::SetIncomeForDuration({});
  if (syncToken_) Common::SyncTime::OnSync.RemoveListener(syncToken_);
  SingletonBehaviour::OnDestroy();
}

void IncomeController::OnApplicationPause(bool paused) {
  if (paused) {
    // The routine stops before the time is stored, so it does not go on paying for a period that
    // will count as absence.
    StopAllCoroutines();
    StoreOfflineStartTime();
  } else if (initialized_) {
    StartIncomeSession();
  }
}

// Losing focus is treated as a pause. If both callbacks arrive for one return, the second session
// recomputes the offline income instead of adding to it.
void IncomeController::OnApplicationFocus(bool focused) {
  OnApplicationPause(!focused);
}

void IncomeController::OnApplicationQuit() {
  if (const Data::Progress* progress = Data::Progress::Instance())
    engine::Log::Info(
        Invariant("Soft currency at quit: {0:F0}", {progress->GetMoney(Common::Currency::Soft)}));
}

bool IncomeController::ProgressReady() {
  if (!Data::Progress::IsInstanced()) return false;
  Data::Progress* progress = Data::Progress::Instance();
  return progress && Common::InitFramework::IsInitialized(*progress);
}

double IncomeController::FullOfflineTime() const {
  const Data::Balance* balance = Data::Balance::Instance();
  const Data::Progress* progress = Data::Progress::Instance();
  double bank = 0.0;
  // If the balance, its bank time or the progress is absent, the bank counts as 0 and just the
  // boosts' time remains.
  if (balance && balance->BankTime() && progress)
    bank = balance->BankTime()->GetValue(progress->BankTimeLevel());
  return bank + bonusOfflineTime_;
}

void IncomeController::Init() {
  if (initialized_) return;
  initialized_ = true;
  if (Data::Progress* progress = Data::Progress::Instance()) {
    Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<const Data::Progress::Boosts&>(
        &progress->OnTemporalBoostsChanged, *this,
        [this](const Data::Progress::Boosts& boosts) { OnTemporalBoostsChanged(boosts); },
        progress->TemporalBoosts());
  }
  StartIncomeSession();
  Common::InitFramework::SetInitialized(*this);
}

void IncomeController::StartIncomeSession() {
  // This must precede the routine, whose first pass may store a new start time and so erase the
  // absence being measured.
  UpdateOfflineIncome();
  // Stopping the previous routine keeps two of them from paying side by side.
  StopAllCoroutines();
  StartCoroutine(IncomeRoutine());
}

double IncomeController::GetIncomePerSecond(std::string_view buildingName,
                                            bool useBonusRate) const {
  const Data::Progress* progress = Data::Progress::Instance();
  const Data::Balance* balance = Data::Balance::Instance();
  if (!progress || !balance) return 0.0;
  const std::string name(buildingName);
  const auto& building = (*balance)[name];
  double sum = 0.0;
  for (Data::Element* element : progress->GetElements(name))
    sum += (*building)[element]->Profit() * progress->GetElementStep(name, element);
  // Owned decor multiplies the whole sum, and the rates compound: a sum of 100 with rates 1.5 and
  // 2 becomes 300.
  for (int32_t index = 0; index < 6; ++index)
    if (progress->IsDecorOwned(name, index))
      sum *= static_cast<double>(balance->GetBuildingIncomeRate(index));
  if (useBonusRate) sum *= bonusRate_;
  return Finite(sum);
}

double IncomeController::GetIncomeForDuration(double duration, bool offline) const {
  const Data::Progress* progress = Data::Progress::Instance();
  const Data::Balance* balance = Data::Balance::Instance();
  if (!progress || !balance) return 0.0;
  double sum = 0.0;
  // The buildings are summed without the bonus because it is applied once below, and offline
  // income takes the bank rate in its place. At 10 per second for 60 s, a bank rate of 0.5 gives
  // 300 offline, while a bonus of 2 gives 1200 online.
  for (const std::string& building : progress->OwnedBuildings())
    sum += GetIncomePerSecond(building, false);
  sum *= offline ? balance->BankRate() : bonusRate_;
  return Finite(sum * duration);
}

double IncomeController::ApplyIncrementIncome(double rate) {
  Data::Progress* progress = Data::Progress::Instance();
  const Data::Balance* balance = Data::Balance::Instance();
  if (!progress || !balance) return 0.0;
  int32_t level = progress->MoneySoftIncrementLevel();
  const auto& value = balance->GetMoneySoftIncrement(progress->OwnedBuildings(), level);
  // Without an increment the tap pays 0, yet the event is still raised.
  const double amount = Finite((value ? value->GetValue(level) : 0.0) * bonusRate_ * rate);
  progress->AddMoney(Common::Currency::Soft, amount);
  OnIncrementIncome.Invoke();
  return amount;
}

double IncomeController::ApplyOnlineIncome(std::string_view buildingName, double duration) {
  // The rate is already finite, but multiplying by the duration can overflow again. Without
  // progress the rate is 0, so nothing is reported as paid.
  const double amount = Finite(GetIncomePerSecond(buildingName, true) * duration);
  if (Data::Progress* progress = Data::Progress::Instance())
    progress->AddMoney(Common::Currency::Soft, amount);
  return amount;
}

void IncomeController::StoreOfflineStartTime() {
  // Moving the start time while income is pending would lose the unclaimed absence if the game
  // closed before the claim.
  if (offlineIncome_.IsAny() || !Common::SyncTime::IsSynced()) return;
  if (Data::Progress* progress = Data::Progress::Instance())
    progress->SetOfflineIncomeStartTime(Common::SyncTime::SyncedTime());
}

engine::Routine IncomeController::IncomeRoutine() {
  if (!ProgressReady()) co_await engine::WaitUntil([] { return ProgressReady(); });
  // The period is read once per routine, so a changed value takes effect with the next session.
  const float period = onlineIncomePeriod;
  while (true) {
    // An inactive controller pays nothing, but the start time and the event keep going.
    if (IsActive) {
      if (Data::Progress* progress = Data::Progress::Instance())
        progress->AddMoney(Common::Currency::Soft, GetIncomeForDuration(period, false));
    }
    // Storing on each pass means that a game ended without a pause callback loses little: the
    // saved time is about one period old.
    StoreOfflineStartTime();
    OnOnlineIncome.Invoke();
    co_await engine::WaitForSeconds{period};
  }
}

void IncomeController::UpdateOfflineIncome() {
  if (!Data::Progress::IsInstanced() || !IsActive || !ProgressReady()) return;
  Data::Progress* progress = Data::Progress::Instance();
  const double now = Common::SyncTime::SyncedTime();
  offlineIncome_ = {};
  offlineIncome_.CalculationTime = now;
  offlineIncome_.Duration = now - progress->OfflineIncomeStartTime();
  offlineIncome_.IsVerified = Common::SyncTime::IsSynced();
  // A NaN absence compares false everywhere: it earns nothing.
  if (!(offlineIncome_.Duration >= offlineIgnoreDuration_)) {
    offlineIncome_.Duration = 0;
  } else {
    // With a full offline time of 3600 s, an absence of 7200 s is paid as 3600 s, whereas one of
    // 45 s fails the 60 s threshold above and earns nothing.
    offlineIncome_.Duration = std::min(offlineIncome_.Duration, FullOfflineTime());
    offlineIncome_.Amount = GetIncomeForDuration(offlineIncome_.Duration, true);
    if (offlineIncome_.Amount < 1) offlineIncome_.Amount = 0;
  }
  engine::Log::Info("Offline income is " + offlineIncome_.ToString());
  // Kept aside because MarkOfflineIncomeReceived sets IsVerified to true, which would hide that
  // this result came from an unsynchronised clock.
  const bool verified = offlineIncome_.IsVerified;
  // The comparison matches IsAny, so an amount of exactly 1 is cleared too.
  if (offlineIncome_.Amount > 1)
    OnOfflineIncomeChanged.Invoke(offlineIncome_);
  else
    MarkOfflineIncomeReceived();
  // A held token means a listener is already waiting, so repeated sessions do not add more.
  if (!verified && !syncToken_) {
    const engine::Ref<IncomeController> self(this);
    syncToken_ = Common::SyncTime::OnSync.AddListener(*this, [self](double time) {
      if (IncomeController* income = self.Get()) income->UpdateOfflineIncomeOnceAtTimeSync(time);
    });
  }
}

void IncomeController::UpdateOfflineIncomeOnceAtTimeSync(double) {
  if (syncToken_) Common::SyncTime::OnSync.RemoveListener(syncToken_);
  // The token is emptied before the recomputation, which can then subscribe again if the clock is
  // still not synchronised.
  syncToken_ = {};
  UpdateOfflineIncome();
}

void IncomeController::MarkOfflineIncomeReceived() {
  offlineIncome_.Amount = 0;
  offlineIncome_.Duration = 0;
  offlineIncome_.IsVerified = true;
  // On an unsynchronised clock the saved start time stays, but listeners are still told that
  // nothing is pending.
  if (Common::SyncTime::IsSynced()) {
    offlineIncome_.CalculationTime = Common::SyncTime::SyncedTime();
    if (Data::Progress* progress = Data::Progress::Instance())
      progress->SetOfflineIncomeStartTime(offlineIncome_.CalculationTime);
  }
  OnOfflineIncomeChanged.Invoke(offlineIncome_);
}

void IncomeController::StartOfflineIgnoreCooldown() {
  offlineIgnoreDuration_ = offlineIgnoreDurationMax;
  // A stop left from an earlier call would cut the new window short: after a second call 100 s
  // into the first, it would come 45.62 s later.
  CancelInvoke(&IncomeController::StopOfflineIgnoreCulldown);
  Invoke(&IncomeController::StopOfflineIgnoreCulldown,
         static_cast<float>(offlineIgnoreDurationMax) * offlineIgnoreCooldownFactor);
}

void IncomeController::StopOfflineIgnoreCulldown() {
  offlineIgnoreDuration_ = offlineIgnoreDurationMin;
}

void IncomeController::OnTemporalBoostsChanged(const Data::Progress::Boosts& boosts) {
  const double oldRate = bonusRate_;
  const double oldTime = bonusOfflineTime_;
  // Both values are rebuilt from neutral on each change, so an expired boost drops out without
  // being undone. Rates multiply and times add: rates 2 and 3 give 6, and 3600 s and 1800 s give
  // 5400 s.
  bonusRate_ = 1.0;
  bonusOfflineTime_ = 0.0;
  const double now = Common::SyncTime::SyncedTime();
  // Without a boosts controller an active boost of either type is logged as unknown and leaves the
  // totals as they are.
  BoostsController* controller =
      BoostsController::IsInstanced() ? BoostsController::Instance() : nullptr;
  for (const Data::Progress::TemporalBoostInfo& boost : boosts) {
    if (!boost.IsActive(now)) continue;
    if (boost.type == Data::Boosts::BoostType::IncomeRate) {
      Data::Boosts::IncomeRate* rate = nullptr;
      if (controller && controller->TryGet(boost.name, rate))
        bonusRate_ *= rate->Rate();
      else
        engine::Log::Error("IncomeController: the boost " + boost.name + " is not known");
    } else if (boost.type == Data::Boosts::BoostType::OfflineIncome) {
      Data::Boosts::OfflineIncome* offline = nullptr;
      if (controller && controller->TryGet(boost.name, offline))
        bonusOfflineTime_ += offline->AddDuration();
      else
        engine::Log::Error("IncomeController: the boost " + boost.name + " is not known");
    }
  }
  engine::Log::Info(Invariant(" {0} {1}->{2}", {"bonusRate", oldRate, bonusRate_}) +
                    Invariant(" {0} {1}->{2}", {"bonusOfflineTime", oldTime, bonusOfflineTime_}) +
                    Invariant(" using {0} boosts", {static_cast<int32_t>(boosts.size())}));
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::IncomeController, "Gameplay.IncomeController")
