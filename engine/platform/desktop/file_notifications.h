// FileNotifications: the desktop's local notifications. Nothing pops up: the channels and the
// scheduled notifications are kept in "notifications.json" of the data directory (replaced
// atomically at every change) and each change is logged, so a run shows what a phone would
// have been asked to show.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/platform/local_notifications.h"

namespace engine {

class FileNotifications final : public LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  explicit FileNotifications(std::filesystem::path directory);

  void RegisterChannel(const NotificationChannel& channel) override;
  void Schedule(const LocalNotification& notification) override;
  void CancelAll() override;

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<LocalNotification>& scheduled() const { return scheduled_; }

 private:
  void Write();

  std::filesystem::path file_;
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> scheduled_;
};

}  // namespace engine
