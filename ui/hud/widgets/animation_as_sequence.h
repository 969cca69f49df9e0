// AnimationAsSequence: plays every clip of the clip player on its object once, in the player's
// order, each after the previous one's length.
#pragma once

#include "engine/animation/animation.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"

namespace Utils {

class AnimationAsSequence : public engine::Behaviour {
  ENGINE_TYPE(AnimationAsSequence, engine::Behaviour)

 public:
  void Awake() override;
  void Start() override;
  /// Whether the sequence is still under way.
  bool IsPlaying() const { return static_cast<bool>(sequence_); }

 private:
  engine::Routine Sequence();

  engine::Ref<engine::Animation> animation_;
  engine::Coroutine sequence_;
};

}  // namespace Utils
