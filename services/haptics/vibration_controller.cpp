#include "services/haptics/vibration_controller.h"

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "gameplay/pieces/buildable_bricks.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/haptics/vibrator.h"

ENGINE_REGISTER_TYPE(Utils::Vibrators::VibrationController, "Utils.Vibrators.VibrationController")

namespace Utils::Vibrators {

namespace {
Gameplay::Building* CurrentBuilding() {
  if (!Gameplay::GameplayController::IsInstanced()) return nullptr;
  return Gameplay::GameplayController::Instance()->CurrentBuilding();
}
}  // namespace

void VibrationController::Start() {
  StartCoroutine(EndOfFrames());
}

void VibrationController::Init() {
  if (!subscribed_) {
    subscribed_ = true;
    Gameplay::Building::OnComplete.AddListener(
        *this, [this](Gameplay::Building* building) { OnBuildingComplete(building); });
    if (Data::Progress* progress =
            Data::Progress::IsInstanced() ? Data::Progress::Instance() : nullptr)
      progress->OnElementStepChanged.AddListener(
          *this, [this](const std::string& name, Data::Element* element, int32_t step) {
            OnElementStepChanged(name, element, step);
          });
    Gameplay::BuildableBricks::OnBrickAnimated.AddListener(
        *this, [this](Data::Element*, engine::Vector3) { OnStepDone(); });
    OnRepeatChanged.AddListener(*this, [this](bool value) { OnBuyElementButtonPressed(value); });
  }
  // A content without presets is no error: the default preset stands in.
  engine::Engine* engine = engine::Engine::Current();
  VibratorPresets* presets =
      VibratorPresets::IsInstanced() ||
              (engine && engine->resources().Load<VibratorPresets>(VibratorPresets::AssetPath()))
          ? VibratorPresets::Instance()
          : nullptr;
  activePreset_ = presets ? presets->GetSuitablePreset() : VibratorPresets::Default;
  engine::Log::Info("[VibrationController] active preset: " + activePreset_.name);
}

bool VibrationController::ActiveElementIsDone() const {
  return activeElement_ && activeElementStep_ >= activeElementTotalSteps_;
}

bool VibrationController::CurrentBuildingIsComplete() const {
  Gameplay::Building* building = CurrentBuilding();
  return building && building->IsComplete();
}

void VibrationController::OnElementStepChanged(const std::string&, Data::Element* element,
                                               int32_t currentStep) {
  activeElementStep_ = currentStep;
  if (element != activeElement_) {
    activeElement_ = element;
    Gameplay::Building* building = CurrentBuilding();
    activeElementTotalSteps_ = building ? building->GetStepsCount(element) : 0;
  }
  if (currentStep == activeElementTotalSteps_) vibrationSet_.insert(Action::ElementDone);
}

void VibrationController::OnStepDone() {
  if (activePreset_.eventType == OnBuildingVibrationHandler::OnStepDone && !ActiveElementIsDone() &&
      !CurrentBuildingIsComplete())
    vibrationSet_.insert(Action::Short);
}

void VibrationController::OnBuyElementButtonPressed(bool value) {
  if (activePreset_.eventType == OnBuildingVibrationHandler::OnBuyButtonPressed &&
      !ActiveElementIsDone() && !CurrentBuildingIsComplete())
    vibrationSet_.insert(value ? Action::Long : Action::StopAll);
}

void VibrationController::OnBuildingComplete(Gameplay::Building*) {
  vibrationSet_.insert(Action::BuildingDone);
}

void VibrationController::Run(Action action) {
  switch (action) {
    case Action::Short:
    case Action::Long:
      Vibrator::Vibrate(activePreset_.duration, activePreset_.Power());
      break;
    case Action::StopAll:
      Vibrator::Stop();
      break;
    case Action::BuildingDone:
      Vibrator::Vibrate(onBuildingDonePattern, -1, 1.0f);
      break;
    case Action::ElementDone:
      Vibrator::Vibrate(onElementDonePattern, -1, 1.0f);
      break;
  }
}

void VibrationController::Flush() {
  const std::set<Action> queued = std::move(vibrationSet_);
  vibrationSet_.clear();
  for (Action action : queued)
    Run(action);
}

engine::Routine VibrationController::EndOfFrames() {
  for (;;) {
    co_await engine::WaitForEndOfFrame{};
    Flush();
  }
}

}  // namespace Utils::Vibrators
