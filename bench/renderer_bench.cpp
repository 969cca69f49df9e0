// Renderer frame time on this machine's GL (Mesa's software rasteriser through EGL, offscreen at
// 540x960), against clearing the same target only: a tower of ten buildings of 200 pieces each
// (2,000 mesh renderers in 8 materials and 16 block colours), and the same tower with 50,000
// bricks drawn as small mesh renderers, or as particles (50 brick pieces of 100 bricks a
// building, one particle system each, as the tower's brick pieces are). Draw calls, instances
// and culled renderers per frame are reported as counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/material_property_block.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shader.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/time/clock.h"

namespace renderer_bench {

constexpr int kBuildings = 10;
constexpr int kPiecesPerBuilding = 200;
constexpr int kBricksPerBuilding = 5000;
// Must divide kBricksPerBuilding evenly, since the constructor uses integer division and a
// remainder would be left undrawn. Here 5000 / 50 gives 100 bricks a piece.
constexpr int kBrickPiecesPerBuilding = 50;

enum class Bricks { None, MeshRenderers, Particles };

struct World {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::OffscreenRenderer> offscreen;
  engine::Shader lit, transparent;
  std::unique_ptr<engine::Mesh> cube;
  // Renderers are given raw pointers to the materials. Holding each through its own unique_ptr
  // keeps its address fixed while the vector grows.
  std::vector<std::unique_ptr<engine::Material>> materials;

  // Sets up the engine and a scene before any game object is created. Without an offscreen context
  // it returns early and leaves offscreen null, which Run checks. With tower false only the camera
  // exists, so a frame has nothing to draw beyond the clear.
  explicit World(bool tower, Bricks bricks) {
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
    engine->scenes().CreateScene("Scenes/Bench");
    std::string error;
    offscreen = engine::OffscreenRenderer::Create(540, 960, &error);
    if (!offscreen) return;
    lit.SetProgram("lit");
    transparent.SetProgram("lit");
    transparent.SetBlend(engine::BlendMode::Alpha);
    transparent.SetZWrite(false);
    transparent.SetRenderQueue(engine::RenderQueue::Transparent);
    cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
    // The first seven materials are opaque and the last is transparent. Colours step with i:
    // material 0 is (0.3, 0.8, 0.5, 1) and material 7 is (1.0, 0.45, 0.5, 0.6).
    for (int i = 0; i < 8; ++i) {
      materials.push_back(std::make_unique<engine::Material>(i < 7 ? &lit : &transparent));
      materials.back()->SetColor({0.3f + 0.1f * i, 0.8f - 0.05f * i, 0.5f, i < 7 ? 1.0f : 0.6f});
    }
    engine::GameObject& eye = engine::GameObject::Create("Camera");
    eye.transform().localPosition = {0, 25, -60};
    eye.transform().LookAt({0, 20, 0});
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // The tower stays within about 70 units of the camera, so the far plane doesn't cut it.
    camera->SetFarClipPlane(200);
    if (!tower) return;
    std::vector<engine::MaterialPropertyBlock> blocks(16);
    for (int c = 0; c < 16; ++c)
      blocks[c].SetColor("_Color", {c / 16.0f, 1.0f - c / 16.0f, 0.5f, 1.0f});
    for (int b = 0; b < kBuildings; ++b) {
      engine::GameObject& building = engine::GameObject::Create("Building");
      building.transform().localPosition = {0, 5.0f * b, 0};
      // Fills a grid 10 wide, 5 high and 4 deep. Piece 137 lands at x = -4.5 + 7 = 2.5, y = 13 % 5
      // = 3, z = -2 + 2 = 0, with material 1 and block 9. Where p is a multiple of 3 no block is
      // passed, so the tower mixes pieces with and without a property block.
      for (int p = 0; p < kPiecesPerBuilding; ++p)
        Add(building, {-4.5f + p % 10, (p / 10) % 5 * 1.0f, -2.0f + p / 50}, 0.9f,
            *materials[p % 8], p % 3 ? &blocks[p % 16] : nullptr);
      if (bricks == Bricks::MeshRenderers) {
        // The modulus is 7 and not 8 so that bricks take only the opaque materials; the particle
        // branch does the same.
        for (int k = 0; k < kBricksPerBuilding; ++k)
          Add(building, BrickAt(k), 0.18f, *materials[k % 7], &blocks[k % 16]);
      } else if (bricks == Bricks::Particles) {
        const int perPiece = kBricksPerBuilding / kBrickPiecesPerBuilding;
        // Each piece covers its own run of brick indices: piece 7 starts at 700 and ends at 799,
        // so the pieces together cover every brick once.
        for (int piece = 0; piece < kBrickPiecesPerBuilding; ++piece)
          AddBricks(building, piece * perPiece, perPiece, *materials[piece % 7],
                    blocks[piece % 16]);
      }
    }
  }

  // Both brick modes take their positions from here, which keeps the two benchmarks comparable.
  // The grid is 50 by 20 by 5, exactly 5,000 places. Brick 1234 has column 34, row 24 % 20 = 4 and
  // layer 1, giving (1.8, 1.0, -1.7).
  static engine::Vector3 BrickAt(int k) {
    return {-5.0f + (k % 50) * 0.2f, (k / 50) % 20 * 0.25f, -2.5f + (k / 1000) * 0.8f};
  }

  void AddBricks(engine::GameObject& parent, int first, int count, engine::Material& material,
                 const engine::MaterialPropertyBlock& block) {
    engine::GameObject& go = engine::GameObject::Create("Bricks", &parent.transform());
    auto* system = go.AddComponent<engine::ParticleSystem>();
    // The bricks come only from the explicit Emit calls below, so the system isn't left to start
    // by itself.
    system->main().playOnAwake = false;
    system->main().keepExpired = true;
    // The limit equals the number emitted below, so it has to follow count if that changes.
    system->main().maxParticles = count;
    auto* renderer = go.AddComponent<engine::ParticleSystemRenderer>();
    renderer->SetRenderMode(engine::ParticleSystemRenderMode::Mesh);
    renderer->SetMesh(cube.get());
    renderer->SetSharedMaterial(&material);
    renderer->SetPropertyBlock(block);
    engine::ParticleEmitParams params;
    // Zero velocity keeps each brick at its grid position.
    params.velocity = engine::Vector3::zero;
    params.startLifetime = 1.0f / 4096;
    params.startSize = 0.18f;
    for (int k = first; k < first + count; ++k) {
      params.position = BrickAt(k);
      system->Emit(params, 1);
    }
  }

  // The position is local to the parent, so the building's height of 5 * b carries over to its
  // pieces. A null block means that none is set on the renderer.
  void Add(engine::GameObject& parent, const engine::Vector3& at, float size,
           engine::Material& material, const engine::MaterialPropertyBlock* block) {
    engine::GameObject& go = engine::GameObject::Create("Piece", &parent.transform());
    go.transform().localPosition = at;
    go.transform().localScale = {size, size, size};
    go.AddComponent<engine::MeshFilter>()->SetSharedMesh(cube.get());
    auto* renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(&material);
    if (block) renderer->SetPropertyBlock(*block);
  }
};

// Shared body of the four benchmarks. The world is built anew on each call and before the loop, so
// its construction isn't timed. The engine is never stepped here: the loop measures rendering of a
// still scene.
void Run(benchmark::State& state, bool tower, Bricks bricks) {
  World world(tower, bricks);
  // Reports the missing context as a skipped benchmark and returns before the timed loop, which
  // would otherwise dereference a null pointer.
  if (!world.offscreen) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  world.offscreen->Render();  // uploads
  for (auto _ : state)
    world.offscreen->Render();
  const engine::RenderStats& stats = world.offscreen->stats();
  // The counters are plain values read once after the loop, neither summed over iterations nor
  // divided by them.
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = static_cast<double>(stats.instances);
  state.counters["renderers"] = stats.renderers;
  state.counters["culled"] = stats.culled;
}

void BM_ClearOnly(benchmark::State& state) {
  Run(state, false, Bricks::None);
}
void BM_Tower2000MeshRenderers(benchmark::State& state) {
  Run(state, true, Bricks::None);
}
void BM_TowerWith50000BricksAsMeshRenderers(benchmark::State& state) {
  Run(state, true, Bricks::MeshRenderers);
}

void BM_TowerWith50000BricksAsParticles(benchmark::State& state) {
  Run(state, true, Bricks::Particles);
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tower2000MeshRenderers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TowerWith50000BricksAsMeshRenderers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TowerWith50000BricksAsParticles)->Unit(benchmark::kMillisecond);

}  // namespace renderer_bench
