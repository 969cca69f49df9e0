#include "engine/platform/android_java.h"

namespace engine {
namespace {
std::unique_ptr<AndroidJava>& Slot() {
  static std::unique_ptr<AndroidJava> installed;
  return installed;
}
}  // namespace

AndroidJava* AndroidJava::Installed() {
  return Slot().get();
}
void AndroidJava::Install(std::unique_ptr<AndroidJava> java) {
  Slot() = std::move(java);
}

}  // namespace engine
