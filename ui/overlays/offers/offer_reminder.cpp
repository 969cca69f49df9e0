#include "ui/overlays/offers/offer_reminder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/sync_time.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"

ENGINE_REGISTER_TYPE(UI::SpecialOffers::OfferReminder, "UI.SpecialOffers.OfferReminder")

namespace UI::SpecialOffers {

namespace {
constexpr float kShortestInterval = 1.0f / 4096.0f;
}

std::string_view OfferReminder::TypeName(ReminderType type) {
  switch (type) {
    case ReminderType::None:
      return "None";
    case ReminderType::JustInTime:
      return "JustInTime";
    case ReminderType::AfterOfflineIncomeBonusClosed:
      return "AfterOfflineIncomeBonusClosed";
  }
  return "Unknown";
}

std::string OfferReminder::LastActivationTimeKey() const {
  return "LastActivationTime::" + gameObject().name() + "::" + std::string(TypeName(reminderType));
}

int32_t OfferReminder::LastActivationTime() const {
  return engine::Storage::Prefs().GetInt(LastActivationTimeKey(), 0);
}

void OfferReminder::SetLastActivationTime(int32_t value) {
  engine::Storage::Prefs().SetInt(LastActivationTimeKey(), value);
}

void OfferReminder::OnEnable() {
  Init();
}
void OfferReminder::OnDisable() {
  StopAll();
}

void OfferReminder::Init() {
  // A NaN would never wait; the upper bound is the float range itself.
  interval = std::isnan(interval)
                 ? kShortestInterval
                 : std::clamp(interval, kShortestInterval, std::numeric_limits<float>::max());
  StopAll();
  switch (reminderType) {
    case ReminderType::AfterOfflineIncomeBonusClosed:
      closedToken_ = Modals::BonusOfflineIncomeModal::OnHide.AddListener(
          *this, [this](Modals::BonusOfflineIncomeModal*) { OnOfflineBonusModalClosed(); });
      break;
    case ReminderType::JustInTime:
      mainRoutine = StartCoroutine(Countdown());
      break;
    case ReminderType::None:
      break;
  }
}

void OfferReminder::StopAll() {
  if (closedToken_) Modals::BonusOfflineIncomeModal::OnHide.RemoveListener(closedToken_);
  closedToken_ = {};
  if (mainRoutine) StopCoroutine(*mainRoutine);
  mainRoutine.reset();
}

engine::Routine OfferReminder::Countdown() {
  for (;;) {
    co_await engine::WaitForSeconds{interval};
    Execute();
  }
}

bool OfferReminder::IsReadyToRemind() const {
  return Common::SyncTime::SyncedTime() - LastActivationTime() > interval;
}

void OfferReminder::Execute() {
  SetLastActivationTime(static_cast<int32_t>(std::trunc(Common::SyncTime::SyncedTime())));
  onRemind.Invoke();
}

void OfferReminder::OnOfflineBonusModalClosed() {
  if (IsReadyToRemind()) Execute();
}

}  // namespace UI::SpecialOffers
