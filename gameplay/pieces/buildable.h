// Buildable: one piece of a building, of one element, with a number of steps of which `Step` are
// built. The piece shows its built steps through its kind's OnStep; an animated addition is
// shown by a catch-up routine that closes the gap between the shown and the built step at
// 1.618034 times the gap per second, at least one step per frame.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "data/content/element.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material_property_block.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"

namespace Gameplay {

class Buildable : public engine::Behaviour {
  ENGINE_TYPE(Buildable, engine::Behaviour)
 public:
  enum class PlacementType : int32_t { Interior = 0, Exterior = 1 };

  /// None for a piece that belongs to no element (it still counts towards the building).
  engine::Ref<Data::Element> element;
  engine::Color color{1.0f, 0.0f, 1.0f, 1.0f};
  PlacementType placement = PlacementType::Interior;

  template <class V>
  void Fields(V& v) {
    v("element", element);
    v("color", color);
    v("placement", placement);
  }

  virtual int32_t StepsCount() const = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool value) = 0;
  /// Shows `step` built steps, at once or (animated) through the kind's own motion.
  virtual void OnStep(int32_t step, bool animated) = 0;
  /// World-space box of what the piece draws.
  virtual engine::Bounds GetBounds() = 0;

  Data::Element* Element() const { return element.Get(); }
  const engine::Color& Color() const { return color; }
  PlacementType Placement() const { return placement; }
  int32_t Step() const { return step; }
  /// Step / StepsCount; 1 for a piece without steps.
  float CompleteProgress() const;
  bool IsComplete() const { return step >= StepsCount(); }

  /// Takes at most the free steps; returns how many were taken.
  int32_t AddSteps(int32_t steps, bool animated);
  /// One animated step; false when the piece is complete.
  bool AddStep();
  /// Sets the built and the shown step (clamped to 0..StepsCount) and shows it at once.
  void SetStep(int32_t value);
  /// The block with "_Color" set to the piece's colour, shared by every piece whose colour
  /// falls on the same 6-bit levels per channel.
  const engine::MaterialPropertyBlock& GetPropertyBlock() const;

  void OnDisable() override;

 protected:
  int32_t step = 0;
  int32_t currentAnimationStep = 0;

 private:
  engine::Routine AnimateStepsRoutine();

  engine::Coroutine animateStepsRoutine;
  /// Rough colour code (RoughRGBAComparer, 6 bits per channel) -> shared block.
  inline static std::unordered_map<int32_t, engine::MaterialPropertyBlock> propertyBlocks;
};

}  // namespace Gameplay
