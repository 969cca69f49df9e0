#include "ui/hud/widgets/animation_calls_wrapper.h"

#include "engine/core/game_object.h"

ENGINE_REGISTER_TYPE(Utils::AnimationCallsWrapper, "Utils.AnimationCallsWrapper")

namespace Utils {

void AnimationCallsWrapper::Awake() {
  animation_ = engine::Ref<engine::Animation>(gameObject().GetComponent<engine::Animation>());
}

void AnimationCallsWrapper::Play() {
  if (engine::Animation* a = animation_.Get()) a->Play();
}

}  // namespace Utils
