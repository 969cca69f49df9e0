#include "ui/hud/boosts/boost_button_base.h"

#include <functional>

#include "engine/random/random.h"
#include "foundation/init/init_framework.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/boosts/boosts_controller.h"

ENGINE_REGISTER_TYPE(UI::Boosts::BoostButtonBase, "UI.Boosts.BoostButtonBase")

namespace UI::Boosts {

void BoostButtonBase::Awake() {
  button_ = engine::Ref<engine::ui::Button>(gameObject().GetComponent<engine::ui::Button>());
  if (engine::ui::Button* b = button_.Get())
    b->onClick().AddListener(*this, [this] { Interact(); });
  if (!animator.Get())
    animator = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  // Buttons side by side should not pulse in step.
  if (engine::Animator* a = animator.Get())
    a->SetFloat("ActivatableSpeedRatio", engine::Random::Range(speedRatioMin, speedRatioMax));
  Common::InitFramework::AfterInit<Gameplay::BoostsController>(
      *this, std::function<void()>([this] { OnBoostsController(); }));
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateUI(); });
}

void BoostButtonBase::OnEnable() {
  if (Gameplay::BoostsController::IsInstanced() &&
      Common::InitFramework::IsInitialized(*Gameplay::BoostsController::Instance()))
    UpdateUI();
}

void BoostButtonBase::SetIsVisible(bool value) {
  isVisible = value;
  if (engine::ui::Image* i = icon.Get()) i->gameObject().SetActive(value);
}

void BoostButtonBase::UpdateUI() {
  const Data::Boosts::Boost* shown = Boost();
  if (engine::ui::Image* i = icon.Get()) i->SetSprite(shown ? shown->Icon() : nullptr);
}

void BoostButtonBase::Interact() {
  FinishInteract(Common::Pledge::None);
}

void BoostButtonBase::FinishInteract(Common::Pledge cause) {
  OnInteracted.Invoke();
  Gameplay::BoostsController::Interact(Boost(), cause);
}

}  // namespace UI::Boosts
