// NotificationsController: reminds the player that the bank is full. When the application goes
// to the background (a pause counts, and so does quitting) it schedules one local notification
// for the moment the offline income reaches its cap, with the amount in the text; when the
// player returns it cancels them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_registration.h"
#include "engine/platform/local_notifications.h"
#include "foundation/localisation/format_argument.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Utils {

class NotificationsController
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<NotificationsController> {
  ENGINE_TYPE(NotificationsController,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<NotificationsController>)
 public:
  static constexpr std::string_view Key = "NotificationsController";
  static constexpr std::string_view bankMessage = "Message_Bank";
  static constexpr double repeatInterval = 24.0 * 60.0 * 60.0;

  static bool IsEnabled();
  static void SetIsEnabled(bool value);

  void Init();
  void Schedule(float delay, std::string_view messageId,
                const std::vector<Common::FormatArgument>& formatArgs);
  void UnscheduleAll();
  bool BankScheduled() const { return bankScheduled_; }

  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void FocusChanged(bool focused);
  std::string Text(std::string_view key, const std::vector<Common::FormatArgument>& args) const;

  bool bankScheduled_ = false;
  engine::NotificationChannel channel_;
};

}  // namespace Utils
