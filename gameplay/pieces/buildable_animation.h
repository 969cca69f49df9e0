// BuildableAnimation: a piece shown by an animation clip; every step is one second of the
// clip (a 3.9-second clip has 3 steps). Steps shown at once seek the clip; animated steps play
// it forward to the step at a speed that takes stepDuration, then seek exactly there.
#pragma once

#include <vector>

#include "engine/animation/animation.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/renderer.h"
#include "gameplay/pieces/buildable.h"

namespace Gameplay {

class BuildableAnimation : public Buildable {
  ENGINE_TYPE(BuildableAnimation, Buildable)
 public:
  float stepDuration = 0.5f;

  template <class V>
  void Fields(V& v) {
    Super::Fields(v);
    v("stepDuration", stepDuration);
  }

  static void Describe(engine::TypeBuilder<BuildableAnimation>& t) {
    t.Method("FinalizeAnimation", &BuildableAnimation::FinalizeAnimation);
  }

  void Awake() override;
  void Start() override;

  int32_t StepsCount() const override;
  bool Visible() const override { return visible; }
  void SetVisible(bool value) override;
  void OnStep(int32_t step, bool animated) override;
  engine::Bounds GetBounds() override;

  /// The renderers under the piece, collected on first use.
  const std::vector<engine::Ref<engine::Renderer>>& Views();
  /// Seeks to the piece's step.
  void FinalizeAnimation();

 private:
  engine::Routine SeekWhenStarted();
  engine::AnimationState* State() const;
  void Seek(int32_t step);

  std::vector<engine::Ref<engine::Renderer>> views;
  bool viewsCollected = false;
  bool visible = true;
  engine::Ref<engine::Animation> animation;
};

}  // namespace Gameplay
