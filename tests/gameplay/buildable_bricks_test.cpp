/*
 * Follows bricks from particles in flight to the finished solid mesh. Added steps appear as
 * particles drawn by one renderer, and once the box is complete and the last bricks have landed,
 * the other renderer shows the solid mesh and the particles go. Make builds the object inactive,
 * so the brick counts and emitter settings are in place when the component wakes. The tests then
 * read the particles, both renderers and the reported landing positions.
 */
#include "gameplay/pieces/buildable_bricks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/particles/particle_system.h"
#include "tests/support/engine_fixture.h"

namespace gameplay_test {
namespace {

using Gameplay::BuildableBricks;

/// A box of bricks 2 x 1 x 2 units at (10, 0, 0), with its solid mesh and emitter; bricks
/// fly for half a second from 3 units above.
class BricksTest : public testing_support::EngineFixture {
 protected:
  BuildableBricks& Make(engine::Vector3Int count) {
    MainScene();
    engine::GameObject& object = engine::GameObject::Create("Bricks");
    object.SetActive(false);
    object.transform().localPosition = {10, 0, 0};
    object.transform().localScale = {2, 1, 2};
    object.AddComponent<engine::MeshFilter>();
    solid_ = object.AddComponent<engine::MeshRenderer>();
    emitter_ = object.AddComponent<engine::ParticleSystem>();
    emitter_->main().startLifetime = 0.5f;
    emitter_->main().playOnAwake = false;
    emitter_->main().scalingMode = engine::ParticleSystemScalingMode::Shape;
    // The emitter's renderer is the object's other renderer.
    flying_ = object.AddComponent<engine::MeshRenderer>();
    BuildableBricks* bricks = object.AddComponent<BuildableBricks>();
    bricks->bricksCount = count;
    bricks->brickSpawnOffset = {0, 3, 0};
    object.SetActive(true);
    return *bricks;
  }
  std::vector<engine::Particle> Particles() {
    // The buffer is given its size first, because GetParticles fills the elements it is handed.
    std::vector<engine::Particle> all(static_cast<size_t>(emitter_->particleCount()));
    emitter_->GetParticles(all);
    return all;
  }

  engine::MeshRenderer* solid_ = nullptr;
  engine::ParticleSystem* emitter_ = nullptr;
  engine::Renderer* flying_ = nullptr;
};

// With two bricks along each axis a layer holds 2 x 2 = 4. Index 4 therefore opens the second
// layer at (0, 1, 0), and index 7 is the last cell, (1, 1, 1).
TEST_F(BricksTest, BricksFillTheGridAlongXThenZThenUp) {
  BuildableBricks& bricks = Make({2, 2, 2});
  EXPECT_EQ(bricks.StepsCount(), 8);
  const std::vector<std::pair<int, engine::Vector3Int>> cells = {{0, {0, 0, 0}}, {1, {1, 0, 0}},
                                                                 {2, {0, 0, 1}}, {3, {1, 0, 1}},
                                                                 {4, {0, 1, 0}}, {7, {1, 1, 1}}};
  for (const auto& [index, cell] : cells) {
    EXPECT_EQ(bricks.Cell(index).x, cell.x) << index;
    EXPECT_EQ(bricks.Cell(index).y, cell.y) << index;
    EXPECT_EQ(bricks.Cell(index).z, cell.z) << index;
  }
  // The size is the object's scale divided by the count: 2 / 2, 1 / 2 and 2 / 2.
  EXPECT_EQ(bricks.BrickSize(), engine::Vector3(1, 0.5f, 1));
  // Cell (0, 1, 0) times the brick size. The object's own position at x = 10 is not part of it, so
  // resting positions are local and compare directly with particle positions.
  EXPECT_EQ(bricks.RestingPosition(4), engine::Vector3(0, 0.5f, 0));
  // One particle per brick at most; both renderers start hidden.
  EXPECT_EQ(emitter_->main().maxParticles, 8);
  EXPECT_FALSE(solid_->enabled());
  EXPECT_FALSE(flying_->enabled());
}

TEST_F(BricksTest, StepsShownAtOnceAreBricksInPlaceUntilTheBoxIsCompleteAndSolid) {
  BuildableBricks& bricks = Make({2, 2, 2});
  bricks.AddSteps(3, false);
  ASSERT_EQ(emitter_->particleCount(), 3);
  const auto placed = Particles();
  // Particle i has to be brick i; the order of the particles is part of what is checked.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(placed[static_cast<size_t>(i)].position, bricks.RestingPosition(i));
    EXPECT_EQ(placed[static_cast<size_t>(i)].velocity, engine::Vector3());
  }
  EXPECT_TRUE(flying_->enabled());
  EXPECT_FALSE(solid_->enabled());
  RunFor(1.0);
  EXPECT_EQ(emitter_->particleCount(), 3);  // kept after their tiny lifetime
  // 3 + 5 = 8 completes the box. Without animation there is no flight to wait for, so the swap to
  // the solid mesh happens within the call.
  bricks.AddSteps(5, false);
  EXPECT_EQ(emitter_->particleCount(), 0);
  EXPECT_FALSE(flying_->enabled());
  EXPECT_TRUE(solid_->enabled());
}

TEST_F(BricksTest, FlyingBricksArriveInTheirCellsAndReportTheCellAfterTheBatch) {
  BuildableBricks& bricks = Make({2, 2, 2});
  // Landings are reported in world space, with the object's x = 10 included. Bricks may land in
  // more than one batch, so only the last entry is compared.
  std::vector<engine::Vector3> landed;
  BuildableBricks::OnBrickAnimated.AddListener(
      bricks, [&](Data::Element*, engine::Vector3 at) { landed.push_back(at); });
  StepFrames(10);
  // Three steps behind at 1/60 s give 3 / 60 x 1.618, which rounds to 0, so the minimum of one
  // step a frame applies: one particle now, two after the next frame.
  bricks.AddSteps(3, true);
  // The catch-up shows them over a few frames, its first step at once.
  ASSERT_EQ(emitter_->particleCount(), 1);
  StepFrames(1);
  ASSERT_EQ(emitter_->particleCount(), 2);
  // Waits until the third brick has been emitted and a landing reported. The extra second then
  // outlasts the half-second flight of the bricks still in the air.
  RunUntil([&] { return landed.size() >= 1 && emitter_->particleCount() == 3; }, 3.0);
  RunFor(1.0);
  ASSERT_EQ(emitter_->particleCount(), 3);
  const auto placed = Particles();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(placed[static_cast<size_t>(i)].position, bricks.RestingPosition(i)) << i;
    EXPECT_EQ(placed[static_cast<size_t>(i)].velocity, engine::Vector3()) << i;
  }
  ASSERT_FALSE(landed.empty());
  // The last batch ended with brick 2: the next cell is brick 3's, (1, 0, 1) x (1, 0.5, 1).
  EXPECT_EQ(landed.back(), engine::Vector3(11, 0, 1));
  EXPECT_FALSE(solid_->enabled());
}

// Four bricks in two batches, the second 0.3 s after the first. At about 0.6 s the first batch has
// landed, while the second, due after 0.8 s, still flies. Counting the wait from the first batch
// would show the solid mesh too early.
TEST_F(BricksTest, TheSolidMeshTakesOverOnlyWhenTheCompletingBatchHasLanded) {
  BuildableBricks& bricks = Make({2, 1, 2});
  StepFrames(10);
  bricks.AddSteps(2, true);
  RunFor(0.3);
  bricks.AddSteps(2, true);  // complete, the last bricks still to fly
  RunFor(0.3);               // the first batch has landed
  EXPECT_FALSE(solid_->enabled());
  EXPECT_TRUE(flying_->enabled());
  RunFor(1.0);
  EXPECT_TRUE(solid_->enabled());
  EXPECT_FALSE(flying_->enabled());
  EXPECT_EQ(emitter_->particleCount(), 0);
}

}  // namespace
}  // namespace gameplay_test
