// AnimatedModal<T>: a window with a legacy Animation component that plays its state ending in
// "Show" when created and its state ending in "Hide" before it is destroyed: the destruction
// is scheduled the clip's length less one smoothed frame time after the hide begins, so the
// last frame of the clip is the last frame the window draws. Without the component (warned)
// or without a "Hide" state the window is destroyed at once.
#pragma once

#include <string_view>

#include "engine/animation/animation.h"
#include "engine/animation/animation_state.h"
#include "engine/core/time.h"
#include "ui/overlays/modals/modal.h"

namespace UI::Modals {

template <class T>
class AnimatedModal : public Modal<T> {
 public:
  static constexpr std::string_view animationShow = "Show";
  static constexpr std::string_view animationHide = "Hide";

  engine::Animation* GetAnimation() const { return animation.Get(); }

  /// Plays the first state (in stored order) whose name ends with `animationName`; null when
  /// there is no animation component or no such state.
  engine::AnimationState* Animate(std::string_view animationName) {
    engine::Animation* player = animation.Get();
    if (!player) return nullptr;
    for (const auto& state : player->states()) {
      const std::string& name = state->name();
      if (name.size() >= animationName.size() &&
          std::string_view(name).substr(name.size() - animationName.size()) == animationName) {
        player->Play(name);
        return state.get();
      }
    }
    return nullptr;
  }

  void DestroySelf() { engine::Object::Destroy(&this->gameObject()); }

  void Awake() override {
    Modal<T>::Awake();
    animation = this->gameObject().template GetComponent<engine::Animation>();
    if (!animation)
      engine::Log::Warning(this->gameObject().name() +
                           " uses AnimatedModal without Animation component");
    Animate(animationShow);
  }

 protected:
  bool TryHideAnimated() override {
    engine::AnimationState* hide = Animate(animationHide);
    if (!hide) return false;
    this->MarkHideUnderWay();
    this->Invoke(&AnimatedModal::DestroySelf, hide->length() - engine::Time::smoothDeltaTime());
    return true;
  }

 private:
  engine::Ref<engine::Animation> animation;
};

}  // namespace UI::Modals
