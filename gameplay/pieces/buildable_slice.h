// BuildableSlice: a mesh revealed by a moving cut plane: every step moves the cut by an equal
// share of cutRange along cutDirection. While it builds the piece is drawn with a cut material
// made from sliceShader; once complete it gets back the material it was authored with.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "gameplay/pieces/buildable.h"

namespace Gameplay {

class BuildableSlice : public Buildable {
  ENGINE_TYPE(BuildableSlice, Buildable)
 public:
  static constexpr std::string_view propCut = "_Cut";
  static constexpr std::string_view propCutDirection = "_CutDirection";

  int32_t stepsCount = 10;
  engine::Vector2 cutRange{-1.0f, 1.0f};
  /// Kept normalised; shorter than 1/64 reads as up.
  engine::Vector3 cutDirection{0.0f, 1.0f, 0.0f};
  engine::Ref<engine::Shader> sliceShader;

  template <class V>
  void Fields(V& v) {
    Super::Fields(v);
    v("stepsCount", stepsCount);
    v("cutRange", cutRange);
    v("cutDirection", cutDirection);
    v("sliceShader", sliceShader);
  }

  void Awake() override;
  void OnDisable() override;

  int32_t StepsCount() const override { return stepsCount; }
  bool Visible() const override;
  void SetVisible(bool value) override;
  void OnStep(int32_t step, bool animated) override;
  engine::Bounds GetBounds() override;

  /// The normalised cut direction (up for one shorter than 1/64).
  engine::Vector3 CutDirection() const;
  /// The cut the material holds now; NaN without a cut material.
  float Cut() const;

 private:
  engine::Routine BuildRoutine();
  engine::Renderer* View();

  engine::Ref<engine::Renderer> view;
  engine::Ref<engine::Material> originalMaterial;
  engine::Coroutine buildRoutine;
  bool building = false;
};

}  // namespace Gameplay
