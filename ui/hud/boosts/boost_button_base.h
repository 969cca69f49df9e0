// BoostButtonBase: the base of every boost button. It shows its boost's icon and hands the boost
// to the boosts controller on a click, which opens the boost or roulette window; the kinds decide
// which boost that is and how a click pays.
#pragma once

#include "data/content/boosts/boost.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/pledge.h"

namespace Gameplay {
class BoostsController;
}

namespace UI::Boosts {

class BoostButtonBase : public engine::Behaviour,
                        public Common::IDependOnInit<Gameplay::BoostsController> {
  ENGINE_TYPE(BoostButtonBase, engine::Behaviour)

 public:
  static constexpr float speedRatioMin = 0.618034f;
  static constexpr float speedRatioMax = 1.618034f;

  /// Raised on every hand-over of the boost.
  engine::Event OnInteracted;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::Animator> animator;
  bool isVisible = true;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("OnInteracted", OnInteracted);
    v("icon", icon);
    v("animator", animator);
    v("isVisible", isVisible);
  }

  virtual Data::Boosts::Boost* Boost() const = 0;
  engine::ui::Button* Button() const { return button_.Get(); }
  engine::Animator* Animator() const { return animator.Get(); }
  bool IsVisible() const { return isVisible; }
  /// Shows or hides the icon's object.
  void SetIsVisible(bool value);

  virtual void UpdateUI();
  virtual void Interact();
  /// Raises OnInteracted, then hands the boost to the boosts controller with `cause` as the
  /// payment already made (None lets the player choose).
  void FinishInteract(Common::Pledge cause);

  void Awake() override;
  void OnEnable() override;

 protected:
  virtual void OnBoostsController() { UpdateUI(); }

 private:
  engine::Ref<engine::ui::Button> button_;
};

}  // namespace UI::Boosts
