#include "services/haptics/android_vibrator.h"

#include <algorithm>
#include <cmath>

namespace Utils::Vibrators {

AndroidVibrator::AndroidVibrator(engine::AndroidJava& java) : java_(java) {
  apiLevel_ = java_.GetStaticInt("android.os.Build$VERSION", "SDK_INT");
  vibrationService_ = java_.GetSystemService("vibrator");
  if (apiLevel_ >= 26) vibrationEffectClass_ = java_.FindClass("android.os.VibrationEffect");
}

bool AndroidVibrator::HasVibrator() {
  if (!vibrationService_) return false;
  return java_.Call(*vibrationService_, "hasVibrator", {}).AsBool();
}

bool AndroidVibrator::HasAmplitudeControl() {
  return HasVibrator() && apiLevel_ > 25 &&
         java_.Call(*vibrationService_, "hasAmplitudeControl", {}).AsBool();
}

int32_t AndroidVibrator::Amplitude(float vibrationPower) {
  const float power = std::clamp(vibrationPower, 0.0f, 1.0f);
  const int32_t amplitude =
      HasAmplitudeControl() ? static_cast<int32_t>(std::nearbyint(power * 255.0f)) : kMaxAmplitude;
  return std::clamp(amplitude, kMinAmplitude, kMaxAmplitude);
}

void AndroidVibrator::Execute(int64_t milliseconds, float vibrationPower) {
  if (!vibrationService_) return;
  const int32_t amplitude = Amplitude(vibrationPower);
  if (apiLevel_ < 26 || !vibrationEffectClass_) {
    java_.Call(*vibrationService_, "vibrate", {milliseconds});
    return;
  }
  const auto effect =
      java_.Call(*vibrationEffectClass_, "createOneShot", {milliseconds, amplitude}).AsObject();
  if (effect) java_.Call(*vibrationService_, "vibrate", {*effect});
}

void AndroidVibrator::Execute(const std::vector<int64_t>& millisecondsPattern, int32_t repeats,
                              float vibrationPower) {
  if (!vibrationService_) return;
  Stop();
  const int32_t amplitude = Amplitude(vibrationPower);
  if (apiLevel_ < 26 || !vibrationEffectClass_) {
    java_.Call(*vibrationService_, "vibrate", {millisecondsPattern, repeats});
    return;
  }
  std::optional<engine::JavaHandle> effect;
  if (HasAmplitudeControl()) {
    const std::vector<int32_t> amplitudes(millisecondsPattern.size(), amplitude);
    effect = java_
                 .Call(*vibrationEffectClass_, "createWaveform",
                       {millisecondsPattern, amplitudes, repeats})
                 .AsObject();
  } else {
    effect = java_.Call(*vibrationEffectClass_, "createWaveform", {millisecondsPattern, repeats})
                 .AsObject();
  }
  if (effect) java_.Call(*vibrationService_, "vibrate", {*effect});
}

void AndroidVibrator::Stop() {
  if (vibrationService_) java_.Call(*vibrationService_, "cancel", {});
}

}  // namespace Utils::Vibrators
