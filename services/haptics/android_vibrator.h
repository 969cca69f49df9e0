// AndroidVibrator: Android's vibrator service through the Java side of the player. From API
// level 26 one-shots and patterns go through VibrationEffect (with amplitudes when the device
// controls them); below it through the legacy "vibrate" calls.
#pragma once

#include <optional>

#include "engine/platform/android_java.h"
#include "services/haptics/vibrator.h"

namespace Utils::Vibrators {

class AndroidVibrator final : public VibratorBase {
 public:
  static constexpr int32_t kMinAmplitude = 1;
  static constexpr int32_t kMaxAmplitude = 255;

  explicit AndroidVibrator(engine::AndroidJava& java);

  int32_t ApiLevel() const { return apiLevel_; }
  bool SupportVibrationEffect() const { return apiLevel_ > 25; }
  bool SupportPredefinedEffect() const { return apiLevel_ > 28; }
  bool HasAmplitudeControl();
  /// round(power x 255), halves to even, with amplitude control; else 255; within 1..255.
  int32_t Amplitude(float vibrationPower);

  bool HasVibrator() override;
  void Execute(int64_t milliseconds, float vibrationPower) override;
  void Execute(const std::vector<int64_t>& millisecondsPattern, int32_t repeats,
               float vibrationPower) override;
  void Stop() override;

 private:
  engine::AndroidJava& java_;
  int32_t apiLevel_ = 0;
  std::optional<engine::JavaHandle> vibrationService_;
  std::optional<engine::JavaHandle> vibrationEffectClass_;
};

}  // namespace Utils::Vibrators
