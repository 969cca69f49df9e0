// Vibrator: the stored vibration switch (off until the player switches it on) and the platform
// vibrator chosen once per process: Android's vibrator service through the Java bridge on
// Android, a stand-in that logs warnings on iOS, and one that does nothing elsewhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Utils::Vibrators {

class VibratorBase {
 public:
  virtual ~VibratorBase() = default;
  virtual bool HasVibrator() = 0;
  virtual void Execute(int64_t milliseconds, float vibrationPower) = 0;
  virtual void Execute(const std::vector<int64_t>& millisecondsPattern, int32_t repeats,
                       float vibrationPower) = 0;
  virtual void Stop() = 0;
};

/// Every platform without a vibrator of its own here: it has one and does nothing.
class PseudoVibrator final : public VibratorBase {
 public:
  bool HasVibrator() override { return true; }
  void Execute(int64_t, float) override {}
  void Execute(const std::vector<int64_t>&, int32_t, float) override {}
  void Stop() override {}
};

/// Not implemented on iOS: every use logs a warning.
class AppleVibrator final : public VibratorBase {
 public:
  AppleVibrator();
  bool HasVibrator() override;
  void Execute(int64_t milliseconds, float vibrationPower) override;
  void Execute(const std::vector<int64_t>& millisecondsPattern, int32_t repeats,
               float vibrationPower) override;
  void Stop() override;
};

class Vibrator {
 public:
  Vibrator() = delete;
  static constexpr std::string_view Key = "Vibrator";

  static bool IsEnabled();
  static void SetIsEnabled(bool value);
  /// Made on first use for this platform (a PseudoVibrator on the desktop).
  static VibratorBase* ActiveVibrator();
  /// Replaces the process's vibrator (the Android build and tests install theirs).
  static void SetActiveVibrator(std::unique_ptr<VibratorBase> vibrator);
  static bool IsAbleToVibrate();
  static void Vibrate(int64_t milliseconds, float vibrationPower);
  static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat, float vibrationPower);
  static void Stop();

 private:
  static std::unique_ptr<VibratorBase>& Active();
};

}  // namespace Utils::Vibrators
