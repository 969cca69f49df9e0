// BuildableBricks: a box of bricks (a 3D grid of bricksCount cells); every step is one brick
// that flies into its cell as a particle of the piece's emitter, and the complete box is drawn
// as one solid mesh. Brick b rests in cell (b mod X, (b div X) div Z, (b div X) mod Z): x runs
// fastest, then z, then the next layer up, at cell x BrickSize from the piece's position in its
// rotated, unscaled frame. The emitter keeps every landed brick until it is cleared.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/renderer.h"
#include "engine/math/vector3.h"
#include "engine/math/vector3_int.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_system.h"
#include "foundation/events/typed_event.h"
#include "gameplay/pieces/buildable.h"

namespace Gameplay {

class BuildableBricks : public Buildable {
  ENGINE_TYPE(BuildableBricks, Buildable)
 public:
  /// Raised when a batch of bricks has landed: the element and the cell after its last brick.
  inline static Tolvenex::Helpers::Events::TypedEvent<Data::Element*, engine::Vector3>
      OnBrickAnimated;

  /// Bricks along each axis, each at least 1.
  engine::Vector3Int bricksCount{1, 1, 1};
  /// Where a flying brick starts, relative to its cell (world axes).
  engine::Vector3 brickSpawnOffset;

  template <class V>
  void Fields(V& v) {
    Super::Fields(v);
    v("bricksCount", bricksCount);
    v("brickSpawnOffset", brickSpawnOffset);
  }

  void Awake() override;

  int32_t StepsCount() const override;
  bool Visible() const override { return visible; }
  void SetVisible(bool value) override;
  void OnStep(int32_t step, bool animated) override;
  engine::Bounds GetBounds() override;

  engine::Vector3Int BricksCount() const;
  /// The piece's local scale.
  engine::Vector3 Size() const;
  /// Size divided per axis by the brick counts.
  engine::Vector3 BrickSize() const;
  /// The cell of brick `index`.
  engine::Vector3Int Cell(int32_t index) const;
  /// Where brick `index` rests, in the emitter's frame.
  engine::Vector3 RestingPosition(int32_t index) const;

 private:
  engine::Routine FlightRoutine(int32_t targetStep);
  /// The solid mesh replaces the particles.
  void ShowSolid();

  bool visible = true;
  engine::Ref<engine::MeshRenderer> view;
  engine::Ref<engine::ParticleSystem> particles;
  /// The emitter's renderer: the object's renderer that is not the solid mesh's.
  engine::Ref<engine::Renderer> particlesRenderer;
  std::vector<engine::Particle> particlesBuffer;
};

}  // namespace Gameplay
