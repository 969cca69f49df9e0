// VibratorPresets: the device presets from which the vibration controller picks one at start:
// on Android the first suitable Android preset, elsewhere (and without a suitable one) Default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/type_registration.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Utils::Vibrators {

class AndroidVibrator;

enum class OnBuildingVibrationHandler : int32_t {
  None = 0,
  OnStepDone = 1,
  OnBuyButtonPressed = 2
};

class VibratorPresets
    : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<VibratorPresets> {
  ENGINE_TYPE(VibratorPresets,
              Tolvenex::Helpers::Singletons::SingletonScriptableObject<VibratorPresets>)
 public:
  struct VibratorPreset {
    std::string name;
    float power = 1.0f;
    int64_t duration = 0;
    OnBuildingVibrationHandler eventType = OnBuildingVibrationHandler::None;
    float Power() const { return power < 0.0f ? 0.0f : power > 1.0f ? 1.0f : power; }
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("power", power);
      v("duration", duration);
      v("eventType", eventType);
    }
  };
  struct AndroidVibratorPreset : VibratorPreset {
    int32_t minApiLevel = 21;
    bool supportedAmplitudeControl = false;
    template <class V>
    void Fields(V& v) {
      VibratorPreset::Fields(v);
      v("minApiLevel", minApiLevel);
      v("supportedAmplitudeControl", supportedAmplitudeControl);
    }
  };

  static const VibratorPreset Default;

  std::vector<AndroidVibratorPreset> androidPresets;
  template <class V>
  void Fields(V& v) {
    v("androidPresets", androidPresets);
  }

  /// The Android preset for `vibrator` when it is one, else Default.
  VibratorPreset GetSuitablePreset() const;
  VibratorPreset GetSuitableAndroidPreset(AndroidVibrator& vibrator) const;
};

}  // namespace Utils::Vibrators
