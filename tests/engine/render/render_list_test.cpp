// The order and batching of a frame's draws, as data: no GL context is made here.
#include "engine/render/render_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shader.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "tests/support/engine_fixture.h"

namespace render_test {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::Material;
using engine::RenderList;
using engine::Vector3;

class RenderListOrder : public testing_support::EngineFixture {
 protected:
  RenderListOrder() {
    MainScene();
    cube_ = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
    opaque_.SetProgram("unlit");
    glass_.SetProgram("unlit");
    glass_.SetBlend(engine::BlendMode::Alpha);
    glass_.SetZWrite(false);
    glass_.SetRenderQueue(engine::RenderQueue::Transparent);
  }

  /// A camera at (0, 0, -10) looking along +z.
  Camera& AddCamera(const char* name, float depth) {
    GameObject& go = GameObject::Create(name);
    go.transform().localPosition = {0, 0, -10};
    auto* camera = go.AddComponent<Camera>();
    camera->SetDepth(depth);
    return *camera;
  }

  Material& MakeMaterial(const std::string& name, engine::Shader& shader, int32_t queue = -1) {
    materials_.push_back(std::make_unique<Material>(&shader));
    materials_.back()->SetName(name);
    if (queue >= 0) materials_.back()->SetRenderQueue(queue);
    return *materials_.back();
  }

  engine::MeshRenderer& AddBox(const Vector3& at, Material& material, int32_t sortingOrder = 0) {
    GameObject& go = GameObject::Create("Box");
    go.transform().localPosition = at;
    go.AddComponent<engine::MeshFilter>()->SetSharedMesh(cube_.get());
    auto* renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(&material);
    renderer->SetSortingOrder(sortingOrder);
    return *renderer;
  }

  engine::ParticleSystem& AddBricks(const Vector3& at, Material& material) {
    GameObject& go = GameObject::Create("Bricks");
    go.transform().localPosition = at;
    auto* system = go.AddComponent<engine::ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().keepExpired = true;
    system->emission().enabled = false;
    auto* renderer = go.AddComponent<engine::ParticleSystemRenderer>();
    renderer->SetRenderMode(engine::ParticleSystemRenderMode::Mesh);
    renderer->SetMesh(cube_.get());
    renderer->SetSharedMaterial(&material);
    engine::ParticleEmitParams params;
    params.velocity = Vector3::zero;
    params.startLifetime = 100.0f;
    for (int i = 0; i < 3; ++i) {
      params.position = {static_cast<float>(i), 0, 0};
      system->Emit(params, 1);
    }
    return *system;
  }

  /// The frame's list for `cameras` (in drawing order).
  RenderList& Build(const std::vector<Camera*>& cameras) {
    list_.Begin();
    for (size_t i = 0; i < cameras.size(); ++i)
      list_.AddCamera(*cameras[i], static_cast<uint32_t>(i));
    list_.Finish();
    return list_;
  }

  /// Each draw as "camera:material xcount".
  std::vector<std::string> Draws() const {
    std::vector<std::string> out;
    for (const RenderList::Draw& d : list_.draws())
      out.push_back(std::to_string(d.camera) + ":" + list_.material(d.material).materialName +
                    " x" + std::to_string(d.count));
    return out;
  }

  /// The depth (z) of each mesh instance, in drawing order.
  std::vector<float> InstanceDepths() const {
    std::vector<float> out;
    const std::vector<float>& data = list_.instanceData();
    for (size_t i = 0; i < data.size(); i += RenderList::kInstanceFloats)
      out.push_back(data[i + 14]);  // m23 of the column-major model matrix
    return out;
  }

  std::unique_ptr<engine::Mesh> cube_;
  engine::Shader opaque_, glass_;
  std::vector<std::unique_ptr<Material>> materials_;
  engine::MaterialCache cache_;
  RenderList list_{cache_};
};

using ::testing::ElementsAre;

TEST_F(RenderListOrder, CamerasThenQueuesThenSortingOrderThenTransparentBackToFront) {
  Camera& first = AddCamera("First", 0);
  Camera& second = AddCamera("Second", 1);
  Material& ground = MakeMaterial("Ground", opaque_, engine::RenderQueue::Background);
  Material& wall = MakeMaterial("Wall", opaque_);
  Material& nearGlass = MakeMaterial("NearGlass", glass_);
  Material& farGlass = MakeMaterial("FarGlass", glass_);
  Material& overlay = MakeMaterial("Overlay", glass_);
  // Added against the expected order, so that nothing passes by the order of adding.
  AddBox({0, 0, 20}, overlay, 5);  // the farthest, but last by its sorting order
  AddBox({0, 0, 1}, nearGlass);
  AddBox({0, 0, 8}, farGlass);
  AddBox({0, 0, 0}, wall);
  AddBox({0, 0, 30}, ground);
  Build({&first, &second});
  EXPECT_THAT(Draws(), ElementsAre("0:Ground x1", "0:Wall x1", "0:FarGlass x1", "0:NearGlass x1",
                                   "0:Overlay x1", "1:Ground x1", "1:Wall x1", "1:FarGlass x1",
                                   "1:NearGlass x1", "1:Overlay x1"));
  // A negative sorting order goes first within its queue, whatever its depth.
  AddBox({0, 0, 0.5f}, overlay, -3);
  Build({&first});
  EXPECT_THAT(Draws(), ElementsAre("0:Ground x1", "0:Wall x1", "0:Overlay x1", "0:FarGlass x1",
                                   "0:NearGlass x1", "0:Overlay x1"));
}

TEST_F(RenderListOrder, EqualOpaqueDrawsMergeFrontToBackAndTransparentOnesBackToFront) {
  Camera& camera = AddCamera("Camera", 0);
  Material& wall = MakeMaterial("Wall", opaque_);
  Material& glass = MakeMaterial("Glass", glass_);
  for (float z : {6.0f, 2.0f, 9.0f, 4.0f}) {
    AddBox({0, 0, z}, wall);
    AddBox({1, 0, z}, glass);
  }
  Build({&camera});
  EXPECT_THAT(Draws(), ElementsAre("0:Wall x4", "0:Glass x4"));
  EXPECT_THAT(InstanceDepths(), ElementsAre(2, 4, 6, 9, 9, 6, 4, 2));
  // Out of the view: not listed at all.
  AddBox({500, 0, 0}, wall);
  Build({&camera});
  EXPECT_EQ(list_.stats().culled, 1);
  EXPECT_EQ(list_.stats().renderers, 8);
}

TEST_F(RenderListOrder, ParticleSystemsSharingMeshAndMaterialShareOneDraw) {
  Camera& camera = AddCamera("Camera", 0);
  Material& brick = MakeMaterial("Brick", opaque_);
  Material& roof = MakeMaterial("Roof", opaque_);
  AddBricks({-3, 0, 0}, brick);
  AddBricks({3, 0, 0}, brick);
  engine::ParticleSystem& other = AddBricks({0, 2, 0}, roof);
  Build({&camera});
  EXPECT_THAT(Draws(), ElementsAre("0:Brick x6", "0:Roof x3"));
  EXPECT_EQ(list_.stats().particleSystems, 3);
  // World-space centres: the second system's bricks sit three units right of its object.
  const std::vector<float>& data = list_.particleData();
  ASSERT_EQ(data.size(), 9 * RenderList::kParticleFloats);
  std::vector<float> xs;
  for (size_t i = 0; i < 6; ++i)
    xs.push_back(data[i * RenderList::kParticleFloats]);
  EXPECT_THAT(xs, ::testing::UnorderedElementsAre(-3, -2, -1, 3, 4, 5));
  // A renderer turned off is no longer listed.
  other.gameObject().GetComponent<engine::ParticleSystemRenderer>()->SetEnabled(false);
  Build({&camera});
  EXPECT_THAT(Draws(), ElementsAre("0:Brick x6"));
}

}  // namespace
}  // namespace render_test
