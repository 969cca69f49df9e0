#include "engine/platform/desktop/file_notifications.h"

#include <nlohmann/json.hpp>

#include "engine/io/file_write.h"
#include "engine/log/log.h"

namespace engine {

FileNotifications::FileNotifications(std::filesystem::path directory)
    : file_(std::move(directory) / kFileName) {
  // What an earlier run scheduled stays scheduled, as on a phone.
  const ReadFileResult read = ReadFile(file_, 1 << 20);
  if (!read.status.Ok()) return;
  const nlohmann::json document = nlohmann::json::parse(read.bytes, nullptr, false);
  if (!document.is_object()) return;
  for (const nlohmann::json& c : document.value("channels", nlohmann::json::array()))
    if (c.is_object())
      channels_.push_back({c.value("id", ""), c.value("name", ""), c.value("description", ""),
                           c.value("importance", 3)});
  for (const nlohmann::json& n : document.value("scheduled", nlohmann::json::array()))
    if (n.is_object())
      scheduled_.push_back({n.value("channelId", ""), n.value("title", ""), n.value("body", ""),
                            n.value("fireTime", 0.0), n.value("repeatInterval", 0.0)});
}

void FileNotifications::RegisterChannel(const NotificationChannel& channel) {
  std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
  channels_.push_back(channel);
  Log::Info("Notifications: channel \"" + channel.id + "\" registered");
  Write();
}

void FileNotifications::Schedule(const LocalNotification& notification) {
  scheduled_.push_back(notification);
  Log::Info("Notifications: \"" + notification.title + "\" scheduled at " +
            std::to_string(static_cast<int64_t>(notification.fireTime)));
  Write();
}

void FileNotifications::CancelAll() {
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Log::Info("Notifications: all cancelled");
  Write();
}

void FileNotifications::Write() {
  nlohmann::json channels = nlohmann::json::array();
  for (const NotificationChannel& c : channels_)
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"description", c.description},
                        {"importance", c.importance}});
  nlohmann::json scheduled = nlohmann::json::array();
  for (const LocalNotification& n : scheduled_)
    scheduled.push_back({{"channelId", n.channelId},
                         {"title", n.title},
                         {"body", n.body},
                         {"fireTime", n.fireTime},
                         {"repeatInterval", n.repeatInterval}});
  const nlohmann::json document = {{"channels", channels}, {"scheduled", scheduled}};
  const FileResult result = WriteFileAtomic(file_, document.dump(2));
  if (!result.Ok()) Log::Warning("Notifications: " + result.message);
}

}  // namespace engine
