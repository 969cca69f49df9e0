/*
 * Reads the length through the clip reference on each call, so a clip that is gone or has no
 * length gives 0 rather than a division by zero.
 */
#include "engine/animation/animation_state.h"

namespace engine {

AnimationState::AnimationState(std::string name, AnimationClip& clip, WrapMode wrapMode)
    : name_(std::move(name)), clip_(&clip), wrapMode_(wrapMode) {}

float AnimationState::length() const {
  const AnimationClip* c = clip_.Get();
  return c ? c->length() : 0.0f;
}

float AnimationState::normalizedTime() const {
  const float l = length();
  return l > 0.0f ? time_ / l : 0.0f;
}

}  // namespace engine
