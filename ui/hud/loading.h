// Loading: the loading screen. Persistent across scene loads, it follows the start-up progress
// of every game scene's controller (from 0 for each new one) and is shown exactly while that
// progress is below 1. A second loading screen (a reloaded scene brings its own) gives way to
// the one already kept.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/slider.h"

namespace Gameplay {
class GameplayController;
}

namespace UI {

class Loading : public engine::Behaviour {
  ENGINE_TYPE(Loading, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Slider> progressBar;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("progressBar", progressBar);
  }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Follow(Gameplay::GameplayController* controller);
  void Show(float progress);

  inline static engine::Ref<Loading> kept_;

 public:
  /// The loading screen kept across loads, or null.
  static Loading* Kept() { return kept_.Get(); }
};

}  // namespace UI
