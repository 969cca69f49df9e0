#include "engine/platform/local_notifications.h"

namespace engine {
namespace {
std::unique_ptr<LocalNotifications>& Slot() {
  static std::unique_ptr<LocalNotifications> installed;
  return installed;
}
}  // namespace

LocalNotifications* LocalNotifications::Installed() {
  return Slot().get();
}
void LocalNotifications::Install(std::unique_ptr<LocalNotifications> notifications) {
  Slot() = std::move(notifications);
}

}  // namespace engine
