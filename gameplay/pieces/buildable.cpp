/*
 * Counts built steps and passes them to the piece's own OnStep for display. `step` is what is
 * built and `currentAnimationStep` what the catch-up routine has shown, trailing behind after an
 * animated AddSteps. AddSteps without animation and SetStep make both equal, so a running routine
 * finds no gap and ends.
 */
#include "gameplay/pieces/buildable.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "foundation/rough_rgba_comparer.h"

namespace Gameplay {

float Buildable::CompleteProgress() const {
  const int32_t count = StepsCount();
  // A piece without steps has nothing left to build.
  if (count <= 0) return 1.0f;
  return static_cast<float>(step) / static_cast<float>(count);
}

int32_t Buildable::AddSteps(int32_t steps, bool animated) {
  // With 7 of 10 built, a request for 5 takes 3 and a negative one takes 0. The inner max keeps
  // the clamp's bounds in order if `step` exceeds the count.
  const int32_t taken = std::clamp(steps, 0, std::max(0, StepsCount() - step));
  step += taken;
  if (!animated) {
    currentAnimationStep = step;
    OnStep(step, false);
  } else if (!animateStepsRoutine && currentAnimationStep < step) {
    animateStepsRoutine = StartCoroutine(AnimateStepsRoutine());
  }
  return taken;
}

bool Buildable::AddStep() {
  if (step >= StepsCount()) return false;
  ++step;
  OnStep(step, true);
  return true;
}

void Buildable::SetStep(int32_t value) {
  step = currentAnimationStep = std::clamp(value, 0, std::max(0, StepsCount()));
  OnStep(step, false);
}

// AddSteps starts a routine only while this handle is empty, so a stopped routine's handle would
// block later animations.
void Buildable::OnDisable() {
  // Deactivation stops the routines; disabling alone does not.
  if (!gameObject().activeInHierarchy()) animateStepsRoutine = {};
}

const engine::MaterialPropertyBlock& Buildable::GetPropertyBlock() const {
  static const Common::RoughRGBAComparer comparer(6);
  const int32_t key = comparer.GetHashCode(color);
  auto found = propertyBlocks.find(key);
  if (found == propertyBlocks.end()) {
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", color);
    // The first colour to reach a key fills the block for later ones. Map references survive
    // rehashing, so blocks already returned stay valid.
    found = propertyBlocks.emplace(key, std::move(block)).first;
  }
  return found->second;
}

engine::Routine Buildable::AnimateStepsRoutine() {
  while (currentAnimationStep < step) {
    const int32_t gap = step - currentAnimationStep;
    const float rate = engine::Time::smoothDeltaTime() * static_cast<float>(gap) * 1.618034f;
    // At 0.02 s a gap of 100 gives 3.236, so 3 steps; a gap of 10 gives 0.32, raised to 1. The
    // upper bound stops a long frame from passing `step`.
    currentAnimationStep += std::clamp(engine::Mathf::RoundToInt(rate), 1, gap);
    OnStep(currentAnimationStep, true);
    co_await engine::NextFrame{};
  }
  animateStepsRoutine = {};
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::Buildable, "Gameplay.Buildable")
