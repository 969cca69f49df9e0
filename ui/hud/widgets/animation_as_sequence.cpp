#include "ui/hud/widgets/animation_as_sequence.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"

ENGINE_REGISTER_TYPE(Utils::AnimationAsSequence, "Utils.AnimationAsSequence")

namespace Utils {

void AnimationAsSequence::Awake() {
  animation_ = engine::Ref<engine::Animation>(gameObject().GetComponent<engine::Animation>());
  if (engine::Animation* a = animation_.Get()) a->playAutomatically = false;
}

void AnimationAsSequence::Start() {
  sequence_ = StartCoroutine(Sequence());
}

engine::Routine AnimationAsSequence::Sequence() {
  std::vector<std::string> names;
  if (engine::Animation* player = animation_.Get())
    for (const auto& state : player->states())
      names.push_back(state->name());
  for (const std::string& name : names) {
    engine::Animation* player = animation_.Get();
    engine::AnimationState* state = player ? player->GetState(name) : nullptr;
    if (!state) continue;
    player->Play(name);
    co_await engine::WaitForSeconds{state->length()};
  }
  sequence_ = {};
}

}  // namespace Utils
