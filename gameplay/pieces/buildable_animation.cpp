/*
 * Maps built steps to whole seconds of an animation clip. Awake finds the player, and StepsCount,
 * Seek and OnStep reach the clip's state through State. Seek freezes the clip on a step; an
 * animated OnStep lets it run and leaves FinalizeAnimation to freeze it after `stepDuration`.
 */
#include "gameplay/pieces/buildable_animation.h"

#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_state.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Gameplay {

void BuildableAnimation::Awake() {
  animation = engine::Ref<engine::Animation>(gameObject().GetComponent<engine::Animation>());
}

void BuildableAnimation::Start() {
  StartCoroutine(SeekWhenStarted());
}

engine::Routine BuildableAnimation::SeekWhenStarted() {
  co_await engine::NextFrame{};
  // Step is read after the wait, so steps added during that frame are included.
  Seek(Step());
}

// Null without a player, clip or state; StepsCount is then 0 and the piece counts as complete.
engine::AnimationState* BuildableAnimation::State() const {
  engine::Animation* player = animation.Get();
  if (!player) return nullptr;
  const engine::AnimationClip* clip = player->clip.Get();
  return clip ? player->GetState(clip->name()) : nullptr;
}

int32_t BuildableAnimation::StepsCount() const {
  const engine::AnimationState* state = State();
  // One step per whole second of the clip.
  return state ? static_cast<int32_t>(std::floor(state->length())) : 0;
}

void BuildableAnimation::Seek(int32_t step) {
  engine::Animation* player = animation.Get();
  engine::AnimationState* state = State();
  if (!player || !state) return;
  player->Play(state->name());
  state->SetTime(static_cast<float>(step));
  state->SetSpeed(0.0f);
  player->Sample();
}

void BuildableAnimation::FinalizeAnimation() {
  // Uses the built step, which can be ahead of the step last passed to OnStep while the catch-up
  // routine is running.
  Seek(Step());
}

void BuildableAnimation::OnStep(int32_t step, bool animated) {
  if (!animated) {
    Seek(step);
    return;
  }
  engine::Animation* player = animation.Get();
  engine::AnimationState* state = State();
  if (!player || !state || state->time() >= static_cast<float>(step)) return;
  if (!state->enabled()) player->Play(state->name());
  // Going from time 2 to step 3 in 0.5 s needs speed 2; if step 4 arrives at time 2.5, the speed
  // becomes 3.
  state->SetSpeed((static_cast<float>(step) - state->time()) / stepDuration);
  // Each new step postpones the final seek; an earlier one left pending would cut this motion
  // short.
  CancelInvoke();
  Invoke(&BuildableAnimation::FinalizeAnimation, stepDuration);
}

const std::vector<engine::Ref<engine::Renderer>>& BuildableAnimation::Views() {
  // A flag, not an empty list, marks the collection as done, so a piece without renderers is
  // searched once.
  if (!viewsCollected) {
    viewsCollected = true;
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true))
      views.emplace_back(renderer);
  }
  return views;
}

void BuildableAnimation::SetVisible(bool value) {
  visible = value;
  for (const engine::Ref<engine::Renderer>& view : Views())
    if (engine::Renderer* renderer = view.Get()) renderer->SetEnabled(value);
}

engine::Bounds BuildableAnimation::GetBounds() {
  engine::Bounds all;
  bool any = false;
  for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
    // The first box seeds the union; starting from the default one would stretch the result to the
    // origin.
    if (!any) {
      all = renderer->bounds();
      any = true;
    } else {
      all.Encapsulate(renderer->bounds());
    }
  }
  // Without a renderer: an empty box at the origin.
  return all;
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::BuildableAnimation, "Gameplay.BuildableAnimation")
