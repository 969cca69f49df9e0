// IncomeController: pays the soft currency. While the game runs it pays the income of every
// owned building once per period; after an absence it computes the offline income since the
// saved start time, capped by the bank time plus active offline-income boosts, and announces it
// for the bonus window; it pays taps; and it keeps the multipliers of the running timed boosts.
// Scene-bound; Init runs once per instance.
//
// The saved offline start time is only ever written from a synchronised clock: while the clock
// is not synchronised it stays as it is and the recomputation at the next synchronisation
// decides, so a device clock set back cannot make offline income. Income sums that overflow are
// clamped to the largest finite amount; no infinity or NaN reaches the money.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/progress/progress.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/events/typed_event.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Gameplay {

class IncomeController : public Tolvenex::Helpers::Singletons::SingletonBehaviour<IncomeController>,
                         public Common::IInitIndicator {
  ENGINE_TYPE(IncomeController, Tolvenex::Helpers::Singletons::SingletonBehaviour<IncomeController>)
 public:
  /// The offline income waiting to be claimed; copied whole when read or raised.
  struct OfflineIncomeInfo {
    double Amount = 0;
    double Duration = 0;  ///< Seconds of absence that earned it, after the cap.
    bool IsVerified = false;
    double CalculationTime = 0;  ///< Synchronised seconds of the computation or last claim.

    bool IsAny() const { return Amount > 1; }
    /// "(<amount> / <minutes> [<verified>])".
    std::string ToString() const;
  };

  static constexpr int32_t offlineIgnoreDurationMin = 60;
  static constexpr int32_t offlineIgnoreDurationMax = 90;
  /// The ignore window after an advert lasts this many times its duration.
  static constexpr float offlineIgnoreCooldownFactor = 1.618034f;

  float onlineIncomePeriod = 1.0f;
  bool IsActive = true;
  Tolvenex::Helpers::Events::TypedEvent<OfflineIncomeInfo> OnOfflineIncomeChanged;
  engine::Event OnOnlineIncome;
  engine::Event OnIncrementIncome;

  template <class V>
  void Fields(V& v) {
    v("onlineIncomePeriod", onlineIncomePeriod);
  }

  bool Destroyable() const override { return true; }
  engine::Event& OnInitialized() override { return onInitialized_; }
  /// Installs the passive-income boosts' amount.
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  /// Logs the soft currency the session ends with.
  void OnApplicationQuit() override;

  float OnlineIncomePeriod() const { return onlineIncomePeriod; }
  OfflineIncomeInfo OfflineIncome() const { return offlineIncome_; }
  double BonusRate() const { return bonusRate_; }
  double BonusOfflineTime() const { return bonusOfflineTime_; }
  int32_t OfflineIgnoreDuration() const { return offlineIgnoreDuration_; }
  /// The bank time at the saved level plus the active offline-income boosts' time.
  double FullOfflineTime() const;

  /// Once per instance: follows the timed boosts, starts an income session, reports.
  void Init();
  /// Computes the offline income, then restarts the income routine.
  void StartIncomeSession();
  double GetIncomePerSecond(std::string_view buildingName, bool useBonusRate) const;
  /// Every owned building over `duration`: at the bank rate when offline, else boosted.
  double GetIncomeForDuration(double duration, bool offline) const;
  /// Pays one tap at `rate`; returns the amount paid.
  double ApplyIncrementIncome(double rate);
  double ApplyOnlineIncome(std::string_view buildingName, double duration);
  /// Clears the pending offline income after a claim and moves the start time (on a
  /// synchronised clock only).
  void MarkOfflineIncomeReceived();
  /// Absences up to 90 s earn nothing for the next 145.62 s (an advert is being shown).
  void StartOfflineIgnoreCooldown();
  void StopOfflineIgnoreCulldown();
  void UpdateOfflineIncomeOnceAtTimeSync(double time);
  void OnTemporalBoostsChanged(const Data::Progress::Boosts& boosts);
  void UpdateOfflineIncome();

 private:
  engine::Routine IncomeRoutine();
  /// Stores the synchronised time as the offline start when nothing is pending.
  void StoreOfflineStartTime();
  static bool ProgressReady();

  engine::Event onInitialized_;
  bool initialized_ = false;
  int32_t offlineIgnoreDuration_ = offlineIgnoreDurationMin;
  OfflineIncomeInfo offlineIncome_;
  double bonusRate_ = 1.0;
  double bonusOfflineTime_ = 0.0;
  engine::ListenerToken syncToken_{};
};

}  // namespace Gameplay
