#include "ui/hud/widgets/animator_starter.h"

#include "engine/core/game_object.h"

ENGINE_REGISTER_TYPE(Utils::AnimatorStarter, "Utils.AnimatorStarter")

namespace Utils {

void AnimatorStarter::Start() {
  animator_ = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  if (engine::Animator* a = animator_.Get()) a->SetEnabled(false);
  Invoke(&AnimatorStarter::Play, delay);
}

void AnimatorStarter::Play() {
  if (engine::Animator* a = animator_.Get()) a->SetEnabled(true);
}

}  // namespace Utils
