// VibrationController: collects the vibrations that bricks, element and building completion and
// the hold-to-repeat buy button ask for during a frame, and plays each distinct one once at the
// end of the frame, following the preset chosen at Init.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/content/element.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/events/typed_event.h"
#include "foundation/singletons/singleton_behaviour.h"
#include "services/haptics/vibrator_presets.h"

namespace Gameplay {
class Building;
}

namespace Utils::Vibrators {

class VibrationController
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<VibrationController> {
  ENGINE_TYPE(VibrationController,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<VibrationController>)
 public:
  /// The menu's hold-to-repeat buy button: true when a repeat starts, false when it stops. The
  /// menu row raises it.
  inline static Tolvenex::Helpers::Events::TypedEvent<bool> OnRepeatChanged;

  std::vector<int64_t> onElementDonePattern{0, 150, 50, 300};
  std::vector<int64_t> onBuildingDonePattern{0, 450, 100, 150};

  template <class V>
  void Fields(V& v) {
    v("onElementDonePattern", onElementDonePattern);
    v("onBuildingDonePattern", onBuildingDonePattern);
  }

  void Init();
  const VibratorPresets::VibratorPreset& ActivePreset() const { return activePreset_; }

  void OnElementStepChanged(const std::string& buildingName, Data::Element* element,
                            int32_t currentStep);
  void OnStepDone();
  void OnBuyElementButtonPressed(bool value);
  void OnBuildingComplete(Gameplay::Building* building);
  /// Runs the queued actions once each and empties the queue (at the end of every frame).
  void Flush();

  void Start() override;

 private:
  enum class Action { Short, Long, StopAll, BuildingDone, ElementDone };
  bool ActiveElementIsDone() const;
  bool CurrentBuildingIsComplete() const;
  engine::Routine EndOfFrames();
  void Run(Action action);

  VibratorPresets::VibratorPreset activePreset_ = VibratorPresets::Default;
  std::set<Action> vibrationSet_;
  const Data::Element* activeElement_ = nullptr;
  int32_t activeElementStep_ = 0;
  int32_t activeElementTotalSteps_ = 0;
  bool subscribed_ = false;
};

}  // namespace Utils::Vibrators
