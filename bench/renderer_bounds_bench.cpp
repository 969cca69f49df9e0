// Renderer bounds: 20,000 mesh renderers under 200 parents that move every frame, each frame
// reading every renderer's world bounds, against plain loops doing the same matrix work on
// arrays. PlainBounds rebuilds each child's matrix from its TRS every frame; the fair baseline,
// PlainBoundsKeepingMatrices, keeps each child's local matrix and world matrix as the transforms
// do (a moved parent's TRS once per frame, then per child the parent's matrix times its kept
// local matrix, stored, and the box through it). The renderers should stay within 1.2x of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/math/matrix4x4.h"
#include "engine/time/clock.h"

namespace renderer_bench {

using engine::Bounds;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

constexpr int kParents = 200;
constexpr int kChildren = 100;

// Places 100 children on a 10 by 10 grid: child 37 is at (7, 3, 0.5).
Vector3 ChildPosition(int i) {
  return {static_cast<float>(i % 10), static_cast<float>(i / 10), 0.5f};
}

// Parents stand 12 apart in rows of 20, so parent 45 has x = 60 and z = 24. The height cycles
// through 0 to 6, so it differs between any two successive frames and no parent ever keeps its old
// position.
Vector3 ParentPosition(int p, int frame) {
  return {static_cast<float>(p % 20) * 12.0f, static_cast<float>(frame % 7),
          static_cast<float>(p / 20) * 12.0f};
}

Quaternion ParentRotation(int frame) {
  return Quaternion::Euler(0.0f, static_cast<float>(frame % 360), 0.0f);
}

void RendererBounds(benchmark::State& state) {
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  // The mesh filters get a raw pointer to this mesh, so it has to live through the whole loop.
  auto cube = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
  std::vector<engine::Transform*> parents;
  std::vector<engine::MeshRenderer*> renderers;
  for (int p = 0; p < kParents; ++p) {
    engine::GameObject& parent = engine::GameObject::Create("Building");
    parents.push_back(&parent.transform());
    for (int c = 0; c < kChildren; ++c) {
      engine::GameObject& piece = engine::GameObject::Create("Piece", &parent.transform());
      piece.transform().localPosition = ChildPosition(c);
      piece.transform().localScale = {0.9f, 0.9f, 0.9f};
      piece.AddComponent<engine::MeshFilter>()->SetSharedMesh(cube.get());
      renderers.push_back(piece.AddComponent<engine::MeshRenderer>());
    }
  }
  int frame = 0;
  float sum = 0.0f;
  for (auto _ : state) {
    ++frame;
    // All parents move before any bounds are read, so one new world matrix per parent can serve
    // all 100 of its children in that frame.
    for (int p = 0; p < kParents; ++p) {
      parents[p]->localPosition = ParentPosition(p, frame);
      parents[p]->localRotation = ParentRotation(frame);
    }
    // Summing one value from every box and passing the sum to DoNotOptimize keeps the compiler
    // from dropping the reads.
    for (engine::MeshRenderer* r : renderers)
      sum += r->bounds().max().y;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kParents * kChildren);
}

// Gives the axis-aligned box around the transformed box without visiting its eight corners. The
// centre goes through the whole matrix; the extents use absolute values of the 3x3 part, as
// negative terms would otherwise cancel positive ones. A quarter turn about Y takes extents (1, 2,
// 3) to (3, 2, 1).
Bounds TransformBounds(const Matrix4x4& m, const Bounds& box) {
  Bounds result;
  result.center = m.MultiplyPoint3x4(box.center);
  const Vector3& e = box.extents;
  result.extents = {
      std::abs(m.m00) * e.x + std::abs(m.m01) * e.y + std::abs(m.m02) * e.z,
      std::abs(m.m10) * e.x + std::abs(m.m11) * e.y + std::abs(m.m12) * e.z,
      std::abs(m.m20) * e.x + std::abs(m.m21) * e.y + std::abs(m.m22) * e.z,
  };
  return result;
}

void PlainBounds(benchmark::State& state) {
  struct Local {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Local> parents(kParents, {Vector3::zero, Quaternion::identity, Vector3::one});
  std::vector<Matrix4x4> parentWorld(kParents);
  std::vector<Local> children;
  // Children are stored parent by parent, and the timed loop relies on that order: i / kChildren
  // finds the parent, so child 250 belongs to parent 2.
  for (int p = 0; p < kParents; ++p)
    for (int c = 0; c < kChildren; ++c)
      children.push_back({ChildPosition(c), Quaternion::identity, {0.9f, 0.9f, 0.9f}});
  // Takes a copy of the box, because the mesh itself is a temporary that is gone after this
  // statement.
  const Bounds mesh = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube)->bounds();
  int frame = 0;
  float sum = 0.0f;
  for (auto _ : state) {
    ++frame;
    for (int p = 0; p < kParents; ++p) {
      parents[p].position = ParentPosition(p, frame);
      parents[p].rotation = ParentRotation(frame);
      parentWorld[p] = Matrix4x4::TRS(parents[p].position, parents[p].rotation, parents[p].scale);
    }
    for (size_t i = 0; i < children.size(); ++i) {
      const Local& child = children[i];
      // The parent's matrix stands on the left, so a point goes through the child's TRS first and
      // then the parent's.
      const Matrix4x4 world =
          parentWorld[i / kChildren] * Matrix4x4::TRS(child.position, child.rotation, child.scale);
      sum += TransformBounds(world, mesh).max().y;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Counts the same items as RendererBounds, so the two rates compare directly.
  state.SetItemsProcessed(state.iterations() * kParents * kChildren);
}

void PlainBoundsKeepingMatrices(benchmark::State& state) {
  std::vector<Matrix4x4> parentWorld(kParents);
  std::vector<Matrix4x4> childLocal, childWorld(size_t{kParents} * kChildren);
  for (int p = 0; p < kParents; ++p)
    for (int c = 0; c < kChildren; ++c)
      childLocal.push_back(
          Matrix4x4::TRS(ChildPosition(c), Quaternion::identity, {0.9f, 0.9f, 0.9f}));
  const Bounds mesh = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube)->bounds();
  int frame = 0;
  float sum = 0.0f;
  for (auto _ : state) {
    ++frame;
    for (int p = 0; p < kParents; ++p)
      parentWorld[p] =
          Matrix4x4::TRS(ParentPosition(p, frame), ParentRotation(frame), Vector3::one);
    for (size_t i = 0; i < childLocal.size(); ++i) {
      childWorld[i] = parentWorld[i / kChildren] * childLocal[i];
      sum += TransformBounds(childWorld[i], mesh).max().y;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(childWorld.data());
  }
  state.SetItemsProcessed(state.iterations() * kParents * kChildren);
}

BENCHMARK(RendererBounds)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainBoundsKeepingMatrices)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainBounds)->Unit(benchmark::kMillisecond);

}  // namespace renderer_bench
