// ButtonStateDisabled: attached to the disabled state of a button's animator, it recolours the
// button's body, its face (the child "Face"), its texts and its images while the state lasts and
// gives them back their enabled colours when the state is left. The enabled colours are read
// from the button the first time the state is entered or left; texts and images replaced
// meanwhile are found again.
#pragma once

#include <vector>

#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace UI::Buttons {

class ButtonStateDisabled : public engine::StateMachineBehaviour {
  ENGINE_TYPE(ButtonStateDisabled, engine::StateMachineBehaviour)

 public:
  struct StateInfo {
    engine::Color colorFace;
    engine::Color colorSide;
    engine::Color colorText;
    engine::Color colorImage;

    template <class V>
    void Fields(V& v) {
      v("colorFace", colorFace);
      v("colorSide", colorSide);
      v("colorText", colorText);
      v("colorImage", colorImage);
    }
  };

  /// Filled from the button itself on first use.
  StateInfo enabled;
  /// Set on the state; of `colorImage` only the alpha counts.
  StateInfo disabled;
  bool initialized = false;

  template <class V>
  void Fields(V& v) {
    v("disabled", disabled);
  }

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                    int32_t layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                   int32_t layerIndex) override;

  void Init(engine::Animator& animator);
  void Refill(engine::Animator& animator);
  /// False when a listed text or image no longer exists.
  bool Apply(const StateInfo& info);

 private:
  void Show(engine::Animator& animator, const StateInfo& info);

  engine::Ref<engine::ui::Graphic> side_;
  engine::Ref<engine::ui::Graphic> face_;
  std::vector<engine::Ref<engine::ui::Text>> texts_;
  std::vector<engine::Ref<engine::ui::Image>> images_;
};

}  // namespace UI::Buttons
