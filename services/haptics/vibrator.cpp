#include "services/haptics/vibrator.h"

#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/android_java.h"
#include "services/haptics/android_vibrator.h"

namespace Utils::Vibrators {

AppleVibrator::AppleVibrator() {
  engine::Log::Warning("[AppleVibrator] Method AppleVibrator was not implemented");
}
bool AppleVibrator::HasVibrator() {
  engine::Log::Warning("[AppleVibrator] Property 'HasVibrator' was not implemented");
  return false;
}
void AppleVibrator::Execute(int64_t, float) {
  engine::Log::Warning("[AppleVibrator] Method Execute was not implemented");
}
void AppleVibrator::Execute(const std::vector<int64_t>&, int32_t, float) {
  engine::Log::Warning("[AppleVibrator] Method Execute was not implemented");
}
void AppleVibrator::Stop() {
  engine::Log::Warning("[AppleVibrator] Method Stop was not implemented");
}

bool Vibrator::IsEnabled() {
  engine::Prefs& prefs = engine::Storage::Prefs();
  if (!prefs.HasKey(Key)) prefs.SetInt(Key, 0);
  return prefs.GetInt(Key, 0) > 0;
}

void Vibrator::SetIsEnabled(bool value) {
  engine::Storage::Prefs().SetInt(Key, value ? 1 : 0);
}

std::unique_ptr<VibratorBase>& Vibrator::Active() {
  static std::unique_ptr<VibratorBase> active;
  return active;
}

VibratorBase* Vibrator::ActiveVibrator() {
  std::unique_ptr<VibratorBase>& active = Active();
  if (!active) {
    // Android is the platform with a Java side; every other one gets the stand-in.
    if (engine::AndroidJava* java = engine::AndroidJava::Current())
      active = std::make_unique<AndroidVibrator>(*java);
    else
      active = std::make_unique<PseudoVibrator>();
  }
  return active.get();
}

void Vibrator::SetActiveVibrator(std::unique_ptr<VibratorBase> vibrator) {
  Active() = std::move(vibrator);
}

bool Vibrator::IsAbleToVibrate() {
  if (!IsEnabled()) return false;
  VibratorBase* vibrator = ActiveVibrator();
  return vibrator && vibrator->HasVibrator();
}

void Vibrator::Vibrate(int64_t milliseconds, float vibrationPower) {
  if (IsAbleToVibrate()) ActiveVibrator()->Execute(milliseconds, vibrationPower);
}

void Vibrator::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat, float vibrationPower) {
  if (IsAbleToVibrate()) ActiveVibrator()->Execute(pattern, repeat, vibrationPower);
}

void Vibrator::Stop() {
  ActiveVibrator()->Stop();
}

}  // namespace Utils::Vibrators
