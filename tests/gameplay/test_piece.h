// TestPiece: a piece whose shown steps are only recorded, for the tests of what a building and
// the piece base do with steps. Its bounds are set in content in the frame of its object.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/math/bounds.h"
#include "gameplay/pieces/buildable.h"

namespace gameplay_test {

class TestPiece : public Gameplay::Buildable {
  ENGINE_TYPE(TestPiece, Gameplay::Buildable)
 public:
  int32_t stepsCount = 1;
  engine::Bounds bounds;
  bool visible = true;
  /// Every OnStep: the step shown and whether it was animated.
  std::vector<std::pair<int32_t, bool>> shown;

  template <class V>
  void Fields(V& v) {
    Super::Fields(v);
    v("stepsCount", stepsCount);
    v("bounds", bounds);
  }

  int32_t StepsCount() const override { return stepsCount; }
  bool Visible() const override { return visible; }
  void SetVisible(bool value) override { visible = value; }
  void OnStep(int32_t step, bool animated) override { shown.emplace_back(step, animated); }
  engine::Bounds GetBounds() override {
    return engine::Bounds(transform().TransformPoint(bounds.center), bounds.size());
  }
};

}  // namespace gameplay_test
