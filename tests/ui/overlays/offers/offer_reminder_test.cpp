// Offer reminders: every interval of game time while enabled, or when the offline bonus window
// closes at most once an interval of synchronised time, remembered over a restart.
#include "ui/overlays/offers/offer_reminder.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/sync_time.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"

namespace ui_overlays_test {
namespace {

using UI::SpecialOffers::OfferReminder;
using Kind = OfferReminder::ReminderType;

class Reminders : public testing_support::EngineFixture {
 protected:
  Reminders() { Start(0); }
  void Start(double later) {
    ResetEngine("content");
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    MainScene();
    Common::SyncTime::SetSyncedTime(1'800'000'000.0 + later);
  }
  OfferReminder& Make(Kind kind, float interval = 3600.0f) {
    engine::GameObject& object = engine::GameObject::Create("OfferReminder");
    object.SetActive(false);
    auto* reminder = object.AddComponent<OfferReminder>();
    reminder->reminderType = kind;
    reminder->interval = interval;
    reminder->onRemind.AddListener(object, [this] { ++reminded_; });
    object.SetActive(true);
    return *reminder;
  }
  /// The offline bonus window opens for an income and is closed by the player.
  void CloseOfflineBonusWindow() {
    UI::Modals::BonusOfflineIncomeModal::OfflineIncomeInfo income;
    income.Amount = 100;
    income.Duration = 600;
    income.IsVerified = true;
    UI::Modals::BonusOfflineIncomeModal* window = UI::Modals::BonusOfflineIncomeModal::Show(income);
    ASSERT_NE(window, nullptr);
    const engine::Ref<UI::Modals::BonusOfflineIncomeModal> held(window);
    window->Hide();
    ASSERT_TRUE(RunUntil([&] { return !held; }, 2.0));
  }
  static void Advance(double seconds) {
    Common::SyncTime::SetSyncedTime(Common::SyncTime::SyncedTime() + seconds);
  }
  testing_support::TempDir data_;
  int reminded_ = 0;
};

TEST_F(Reminders, JustInTimeRemindsEveryIntervalWhileEnabledWhateverTheStoredTime) {
  OfferReminder& reminder = Make(Kind::JustInTime, 10.0f);
  reminder.SetLastActivationTime(static_cast<int32_t>(Common::SyncTime::SyncedTime()));
  RunFor(9.9);
  EXPECT_EQ(reminded_, 0);
  RunFor(25.2);
  EXPECT_EQ(reminded_, 3);
  reminder.gameObject().SetActive(false);
  RunFor(30.0);
  EXPECT_EQ(reminded_, 3);
  reminder.gameObject().SetActive(true);
  RunFor(10.1);
  EXPECT_EQ(reminded_, 4) << "the countdown starts over when enabled again";
}

TEST_F(Reminders, AfterTheOfflineBonusWindowAtMostOnceAnHourOfSynchronisedTime) {
  OfferReminder& reminder = Make(Kind::AfterOfflineIncomeBonusClosed);
  EXPECT_EQ(reminder.LastActivationTimeKey(),
            "LastActivationTime::OfferReminder::AfterOfflineIncomeBonusClosed");
  struct Step {
    double later;  ///< Synchronised seconds since the step before.
    int reminded;
  };
  // Each close also takes the window's hide clip, a fraction of a second.
  const Step steps[] = {{0, 1}, {1800, 1}, {1799, 1}, {2, 2}, {60, 2}};
  for (const Step& step : steps) {
    Advance(step.later);
    CloseOfflineBonusWindow();
    EXPECT_EQ(reminded_, step.reminded) << "after " << step.later << " s";
  }
  EXPECT_NEAR(reminder.LastActivationTime(), Common::SyncTime::SyncedTime() - 60, 2.0);
  // Game time alone never reminds this kind, and a disabled one does not listen.
  RunFor(4000.0);
  EXPECT_EQ(reminded_, 2);
  reminder.SetEnabled(false);
  Advance(7200);
  CloseOfflineBonusWindow();
  EXPECT_EQ(reminded_, 2);
}

TEST_F(Reminders, TheLastTimeSurvivesARestartAndTheIntervalHasAFloor) {
  Make(Kind::AfterOfflineIncomeBonusClosed);
  CloseOfflineBonusWindow();
  ASSERT_EQ(reminded_, 1);
  engine::Storage::Prefs().Save();
  Start(600);
  reminded_ = 0;
  OfferReminder& again = Make(Kind::AfterOfflineIncomeBonusClosed);
  EXPECT_FALSE(again.IsReadyToRemind());
  CloseOfflineBonusWindow();
  EXPECT_EQ(reminded_, 0);

  OfferReminder& fast = Make(Kind::JustInTime, -5.0f);
  EXPECT_FLOAT_EQ(fast.interval, 1.0f / 4096.0f);
  StepFrames(1);
  EXPECT_GE(reminded_, 1);
}

}  // namespace
}  // namespace ui_overlays_test
