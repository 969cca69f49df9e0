// AnimatorState: a state of an animator controller: its name and tag, the clip it plays (its
// wrap mode decides whether it loops), its speed, and the behaviours attached to it.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/state_behaviour_description.h"
#include "engine/core/ref.h"

namespace engine {

struct AnimatorState {
  std::string name;
  std::string tag;
  Ref<AnimationClip> motion;
  float speed = 1.0f;
  std::vector<StateBehaviourDescription> behaviours;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("tag", tag);
    v("motion", motion);
    v("speed", speed);
    v("behaviours", behaviours);
  }
};

}  // namespace engine
