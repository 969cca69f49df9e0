#include "services/haptics/vibrator_presets.h"

#include "services/haptics/android_vibrator.h"
#include "services/haptics/vibrator.h"

ENGINE_REGISTER_TYPE(Utils::Vibrators::VibratorPresets, "Utils.Vibrators.VibratorPresets")

namespace Utils::Vibrators {

const VibratorPresets::VibratorPreset VibratorPresets::Default{
    "Default", 1.0f, 20, OnBuildingVibrationHandler::OnStepDone};

VibratorPresets::VibratorPreset VibratorPresets::GetSuitablePreset() const {
  if (auto* android = dynamic_cast<AndroidVibrator*>(Vibrator::ActiveVibrator()))
    return GetSuitableAndroidPreset(*android);
  return Default;
}

VibratorPresets::VibratorPreset VibratorPresets::GetSuitableAndroidPreset(
    AndroidVibrator& vibrator) const {
  std::vector<const AndroidVibratorPreset*> candidates;
  for (const AndroidVibratorPreset& preset : androidPresets)
    if (preset.minApiLevel <= vibrator.ApiLevel()) candidates.push_back(&preset);
  if (candidates.empty()) return Default;
  if (vibrator.HasAmplitudeControl()) {
    std::vector<const AndroidVibratorPreset*> controlled;
    for (const AndroidVibratorPreset* preset : candidates)
      if (preset->supportedAmplitudeControl) controlled.push_back(preset);
    if (!controlled.empty()) {
      for (const AndroidVibratorPreset* preset : controlled)
        if (preset->eventType == OnBuildingVibrationHandler::OnBuyButtonPressed) return *preset;
      return *controlled.front();
    }
  }
  return *candidates.front();
}

}  // namespace Utils::Vibrators
