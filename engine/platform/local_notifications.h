// LocalNotifications: the platform's local notifications: channels, notifications scheduled for
// a local time that may repeat, and cancelling all of the application's. One per process,
// installed by the app; without one nothing is scheduled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int32_t importance = 3;  ///< The platform's default importance.
};

struct LocalNotification {
  std::string channelId;
  std::string title;
  std::string body;
  /// Seconds since the Unix epoch of the device's clock at which it fires.
  double fireTime = 0.0;
  /// Seconds between repeats; 0 fires once.
  double repeatInterval = 0.0;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  virtual void CancelAll() = 0;

  static LocalNotifications* Installed();
  static void Install(std::unique_ptr<LocalNotifications> notifications);
};

}  // namespace engine
