/*
 * Switches the building's environment between the default colours and its own, at once or through
 * a flicker routine that ends on the wanted state.
 */
#include "gameplay/decorations/background_colors.h"

#include "gameplay/environment/environment_controller.h"
#include "gameplay/world/building.h"

namespace Gameplay::Decorations {

void BackgroundColors::SetDefault(bool isDefault) {
  if (EnvironmentController* environment = EnvironmentController::Instance())
    environment->SetDefault(GetBuilding(), isDefault);
}

void BackgroundColors::ApplyVisibility(bool visible, bool animated) {
  Decoration::ApplyVisibility(visible, animated);
  if (!animated) {
    SetDefault(!visible);
    return;
  }
  if (visibilityRoutine_) StopCoroutine(visibilityRoutine_);
  visibilityRoutine_ = StartCoroutine(FlickerRoutine());
}

engine::Routine BackgroundColors::FlickerRoutine() {
  for (int i = 0; i < 5; ++i) {
    // Even steps show the final state and odd steps the opposite, so step 4 settles it: when
    // shown, the default flag runs false, true, false, true, false.
    SetDefault(((i % 2) == 1) != !IsVisible());
    co_await engine::WaitForSeconds{i % 2 == 0 ? 0.22f : 0.18f};
  }
  visibilityRoutine_ = {};
}

}  // namespace Gameplay::Decorations

ENGINE_REGISTER_TYPE(Gameplay::Decorations::BackgroundColors,
                     "Gameplay.Decorations.BackgroundColors")
