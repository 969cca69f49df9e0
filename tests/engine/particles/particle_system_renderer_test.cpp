/*
 * Checks the boxes that a particle renderer reports, in local and world space, and the settings it
 * reads from content. The fixture emits two particles of known size and place; the tests then
 * move, turn or scale the object, rewrite the particles or take the mesh away, and compare the box
 * again. No test here steps a frame, so the bounds have to follow such changes without one.
 */
#include "engine/particles/particle_system_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/graphics/material_property_block.h"
#include "engine/graphics/mesh.h"
#include "engine/math/quaternion.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/engine_fixture.h"

namespace particles_test {
namespace {

using engine::Bounds;
using engine::ParticleSystem;
using engine::ParticleSystemRenderer;
using engine::ParticleSystemRenderMode;
using engine::Vector3;

class ParticleRenderer : public testing_support::EngineFixture {
 protected:
  ParticleRenderer() { MainScene(); }

  /// A system with its renderer, two particles: a size 2 one at the origin and
  /// a size 1 one at (4, 0, 0).
  ParticleSystemRenderer& MakeRendered(const std::function<void(ParticleSystem&)>& setup = {}) {
    ParticleSystem& system = MakeSystem(setup);
    auto& renderer = *system.gameObject().AddComponent<ParticleSystemRenderer>();
    // The two particles give their size in different ways, one number here and a vector below, and
    // both must reach the bounds. They are emitted in this order, so the one at x = 4 has index 1
    // when a test reads them back.
    auto first = At({0, 0, 0}, {}, 10.0f);
    first.startSize = 2.0f;
    auto second = At({4, 0, 0}, {}, 10.0f);
    second.startSize3D = Vector3(1, 1, 1);
    system.Emit(first, 1);
    system.Emit(second, 1);
    return renderer;
  }

  // The tolerance absorbs the rounding of the square roots and the rotation.
  static void ExpectBox(const Bounds& box, const Vector3& min, const Vector3& max) {
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(box.min()[axis], min[axis], 1e-5f) << "min axis " << axis;
      EXPECT_NEAR(box.max()[axis], max[axis], 1e-5f) << "max axis " << axis;
    }
  }
};

TEST_F(ParticleRenderer, BillboardBoundsHoldEachSquareHoweverItTurns) {
  ParticleSystemRenderer& renderer = MakeRendered();
  // A square of side s turns within a sphere of radius s / sqrt(2).
  const float big = std::sqrt(2.0f), small = std::sqrt(2.0f) / 2.0f;
  ExpectBox(renderer.localBounds(), {-big, -big, -big}, {4 + small, big, big});
  // The object moved by (10, 0, 0) and scaled by 2 (Hierarchy mode keeps the
  // scale).
  renderer.system()->main().scalingMode = engine::ParticleSystemScalingMode::Hierarchy;
  // World x runs from 10 - 2 * 1.414 = 7.172 to 10 + 2 * 4.707 = 19.414: the scale applies to a
  // particle's place as well as its size.
  renderer.transform().SetPosition({10, 0, 0});
  renderer.transform().localScale = {2, 2, 2};
  ExpectBox(renderer.bounds(), {10 - 2 * big, -2 * big, -2 * big},
            {10 + 2 * (4 + small), 2 * big, 2 * big});
  // Turned by 90 degrees about y, +x goes to -z.
  renderer.transform().localScale = Vector3::one;
  // Local x from -1.414 to 4.707 becomes world z from -4.707 to 1.414, and local z, which is
  // symmetric, becomes world x around 10.
  renderer.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  ExpectBox(renderer.bounds(), {10 - big, -big, -(4 + small)}, {10 + big, big, big});
}

TEST_F(ParticleRenderer, MeshBoundsScaleTheMeshBoxByEachParticlesSize) {
  const auto cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
  ParticleSystem& system = MakeSystem();
  auto& renderer = *system.gameObject().AddComponent<ParticleSystemRenderer>();
  renderer.SetRenderMode(ParticleSystemRenderMode::Mesh);
  renderer.SetMesh(cube.get());
  ParticleSystem::EmitParams brick = At({1, 1, 1}, {}, 10.0f);
  brick.startSize3D = Vector3(1, 2, 3);
  system.Emit(brick, 1);
  // The unit cube about the origin, times (1, 2, 3), at (1, 1, 1).
  ExpectBox(renderer.bounds(), {0.5f, 0.0f, -0.5f}, {1.5f, 2.0f, 2.5f});
  // Without a mesh nothing is drawn around the points.
  renderer.SetMesh(nullptr);
  // The size only scales the mesh box, so without a mesh the bounds shrink to the particle's
  // position and the (1, 2, 3) has no effect.
  ExpectBox(renderer.bounds(), {1, 1, 1}, {1, 1, 1});
}

TEST_F(ParticleRenderer, WorldSpaceBoundsStayWhereTheParticlesAre) {
  ParticleSystemRenderer& renderer = MakeRendered([](ParticleSystem& s) {
    s.main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  });
  // Moved after the emission: a box still built from the object's transform would be off by 100 in
  // x.
  renderer.transform().SetPosition({100, 0, 0});
  const float big = std::sqrt(2.0f), small = std::sqrt(2.0f) / 2.0f;
  ExpectBox(renderer.bounds(), {-big, -big, -big}, {4 + small, big, big});
}

TEST_F(ParticleRenderer, BoundsFollowTheParticles) {
  ParticleSystemRenderer& renderer = MakeRendered();
  const float big = std::sqrt(2.0f), small = std::sqrt(2.0f) / 2.0f;
  ExpectBox(renderer.bounds(), {-big, -big, -big}, {4 + small, big, big});
  std::vector<ParticleSystem::Particle> particles(2);
  renderer.system()->GetParticles(particles);
  particles[1].position = {8, 0, 0};
  // The buffer of two matches the particle count, so both are written back; only the far side
  // moves, from 4.707 to 8.707.
  renderer.system()->SetParticles(particles);
  ExpectBox(renderer.bounds(), {-big, -big, -big}, {8 + small, big, big});
  renderer.system()->Clear();
  // With no particles left the box is a point at the object, and a position off the origin tells
  // that apart from a point at the world's origin.
  renderer.transform().SetPosition({3, 2, 1});
  EXPECT_EQ(renderer.bounds().center, Vector3(3, 2, 1));
  EXPECT_EQ(renderer.bounds().size(), Vector3::zero);
}

TEST_F(ParticleRenderer, WithoutASystemTheBoundsAreEmptyAtTheObject) {
  engine::GameObject& go = engine::GameObject::Create("Lonely");
  go.transform().SetPosition({1, 2, 3});
  auto& renderer = *go.AddComponent<ParticleSystemRenderer>();
  EXPECT_EQ(renderer.system(), nullptr);
  EXPECT_EQ(renderer.bounds().center, Vector3(1, 2, 3));
  EXPECT_EQ(renderer.bounds().size(), Vector3::zero);
}

TEST_F(ParticleRenderer, TheRenderModeAndTheBaseSettingsAreReadFromContent) {
  // The renderer is switched off and given a sorting order here so that values left at their
  // defaults would show in the checks.
  const auto description = nlohmann::json::parse(R"({
    "name": "Bricks",
    "components": [{"type": "Engine.ParticleSystem", "main": {"playOnAwake": false}},
                   {"type": "Engine.ParticleSystemRenderer", "enabled": false, "renderMode": 4,
                    "sortingOrder": 3}]})");
  engine::Template bricks("bricks", description);
  auto* root = engine::Instantiate(bricks);
  ASSERT_NE(root, nullptr);
  auto* renderer = root->GetComponent<ParticleSystemRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->renderMode(), ParticleSystemRenderMode::Mesh);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_EQ(renderer->sortingOrder(), 3);
  EXPECT_EQ(renderer->system(), root->GetComponent<ParticleSystem>());
  // A renderer is found by its base type too.
  EXPECT_EQ(root->GetComponent<engine::Renderer>(), renderer);
}

}  // namespace
}  // namespace particles_test
