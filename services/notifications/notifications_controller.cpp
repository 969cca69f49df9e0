#include "services/notifications/notifications_controller.h"

#include <algorithm>

#include "data/balance/balance.h"
#include "engine/application/application.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/localizator.h"
#include "foundation/localisation/localize_text.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"

ENGINE_REGISTER_TYPE(Utils::NotificationsController, "Utils.NotificationsController")

namespace Utils {

bool NotificationsController::IsEnabled() {
  return engine::Storage::Prefs().GetInt(Key, 1) > 0;
}

void NotificationsController::SetIsEnabled(bool value) {
  engine::Storage::Prefs().SetInt(Key, value ? 1 : 0);
}

void NotificationsController::Init() {
  const std::string& product = engine::Application::Instance().ProductName();
  channel_ = {"main", product, product, 3};
  if (engine::LocalNotifications* service = engine::LocalNotifications::Installed())
    service->RegisterChannel(channel_);
}

std::string NotificationsController::Text(std::string_view key,
                                          const std::vector<Common::FormatArgument>& args) const {
  const std::string format = Tolvenex::Localizator::ToLocalized(key);
  const std::string text = Common::CompositeFormat::Format(format, args).value_or(format);
  return Tolvenex::LocalizeText::FirstLetterToUpper(text);
}

void NotificationsController::Schedule(float delay, std::string_view messageId,
                                       const std::vector<Common::FormatArgument>& formatArgs) {
  if (!IsEnabled() || delay < 1.0f) return;
  engine::LocalNotifications* service = engine::LocalNotifications::Installed();
  if (!service) return;
  engine::LocalNotification notification;
  notification.channelId = channel_.id.empty() ? "main" : channel_.id;
  notification.title = Text(std::string(messageId) + "_Title", formatArgs);
  notification.body = Text(std::string(messageId) + "_Body", formatArgs);
  notification.fireTime = Common::SyncTime::DeviceTime() + delay;
  notification.repeatInterval = repeatInterval;
  service->Schedule(notification);
}

void NotificationsController::UnscheduleAll() {
  if (engine::LocalNotifications* service = engine::LocalNotifications::Installed())
    service->CancelAll();
  bankScheduled_ = false;
}

void NotificationsController::FocusChanged(bool focused) {
  if (focused || !IsEnabled()) {
    UnscheduleAll();
    return;
  }
  if (bankScheduled_) return;
  if (!Gameplay::IncomeController::IsInstanced()) return;
  Gameplay::IncomeController* income = Gameplay::IncomeController::Instance();
  if (!income || !Common::InitFramework::IsInitialized(*income)) return;
  const auto duration = static_cast<float>(income->FullOfflineTime());
  const double amount = income->GetIncomeForDuration(duration, true);
  if (amount < 1.0) return;
  float delay = duration;
  if (const Data::Balance* balance = Data::Balance::Instance(); balance && balance->BankTime())
    delay = std::max(duration, static_cast<float>(balance->BankTime()->GetValueLast()));
  Schedule(delay, bankMessage, {Common::Extensions::ToPostfixNotation(amount, false)});
  bankScheduled_ = true;
}

void NotificationsController::OnApplicationFocus(bool focused) {
  FocusChanged(focused);
}
void NotificationsController::OnApplicationPause(bool paused) {
  FocusChanged(!paused);
}
void NotificationsController::OnApplicationQuit() {
  FocusChanged(false);
}

}  // namespace Utils
