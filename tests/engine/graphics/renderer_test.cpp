#include "engine/graphics/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Bounds;
using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Holds the cube, shader and material that the renderers borrow. MainScene comes first in the
// constructor so that there is a scene for the objects the tests create.
class RendererTest : public testing_support::EngineFixture {
 protected:
  RendererTest() {
    MainScene();
    cube_ = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
    shader_.SetName("Lit");
    shared_ = std::make_unique<Material>(&shader_);
    shared_->SetName("Stone");
    shared_->SetColor({0.5f, 0.5f, 0.5f, 1});
  }
  // Makes an object with a filter and a renderer that borrow the fixture's cube and material. The
  // returned reference is valid only while the object exists, as the object owns its components. A
  // parent is optional, and without one the object stands at the root.
  MeshRenderer& MakeRenderer(engine::Transform* parent = nullptr) {
    auto& go = engine::GameObject::Create("Piece", parent);
    go.AddComponent<engine::MeshFilter>()->SetSharedMesh(cube_.get());
    auto* renderer = go.AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared_.get());
    return *renderer;
  }
  std::unique_ptr<engine::Mesh> cube_;
  // Members are destroyed in reverse order, so the material goes before the shader it points to.
  // Keep the shader declared first.
  engine::Shader shader_;
  std::unique_ptr<Material> shared_;
};

TEST_F(RendererTest, MaterialMakesOneOwnedCopyOnFirstUse) {
  MeshRenderer& renderer = MakeRenderer();
  EXPECT_EQ(renderer.sharedMaterial(), shared_.get());
  Material* own = renderer.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared_.get());
  // A second call returns the copy made by the first. A new copy on each call would lose changes
  // made through the earlier pointer.
  EXPECT_EQ(renderer.material(), own);
  // The copy takes the place of the shared material in the slot, so both accessors now give the
  // same object.
  EXPECT_EQ(renderer.sharedMaterial(), own);
  EXPECT_EQ(own->name(), "Stone (Instance)");
  own->SetColor({1, 0, 0, 1});
  EXPECT_EQ(shared_->color(), Color(0.5f, 0.5f, 0.5f, 1));
  // Assigning a shared material drops the copy.
  engine::Ref<Material> copy(own);
  // The renderer owned the copy, so replacing it destroys it and the handle turns null. The raw
  // pointer from material() must not be used after this.
  renderer.SetSharedMaterial(shared_.get());
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(renderer.sharedMaterial(), shared_.get());
}

TEST_F(RendererTest, HandedOverMaterialsLiveUntilReplaced) {
  MeshRenderer& renderer = MakeRenderer();
  auto cut = std::make_unique<Material>(&shader_);
  engine::Ref<Material> handle(cut.get());
  // Ownership moves into the renderer and the local pointer is left empty, so the handle made
  // before the move is used to follow the material.
  renderer.SetMaterial(std::move(cut));
  EXPECT_EQ(renderer.sharedMaterial(), handle.Get());
  // A material handed over is already the renderer's own, so asking for its own one returns it
  // without another copy.
  EXPECT_EQ(renderer.material(), handle.Get());
  renderer.SetSharedMaterial(shared_.get());
  EXPECT_EQ(handle, nullptr);
  // Clearing leaves a renderer without a material; asking for its own copy then gives none.
  renderer.SetMaterial(static_cast<Material*>(nullptr));
  EXPECT_EQ(renderer.sharedMaterial(), nullptr);
  EXPECT_EQ(renderer.material(), nullptr);
  // The owned copy goes with its renderer.
  renderer.SetSharedMaterial(shared_.get());
  engine::Ref<Material> last(renderer.material());
  // The renderer goes at once with its object, and the material it owned goes too, without waiting
  // for the end of the frame.
  engine::Object::DestroyImmediate(&renderer.gameObject());
  EXPECT_EQ(last, nullptr);
}

TEST_F(RendererTest, SeveralMaterialSlots) {
  MeshRenderer& renderer = MakeRenderer();
  Material second(&shader_);
  renderer.SetSharedMaterials({shared_.get(), &second});
  EXPECT_EQ(renderer.materialCount(), 2);
  // Only the slot asked for is copied. Slot 0 still holds the shared material, as the list below
  // shows.
  Material* own = renderer.GetMaterial(1);
  EXPECT_NE(own, &second);
  EXPECT_EQ(renderer.sharedMaterials(), (std::vector<Material*>{shared_.get(), own}));
  // Reassigning the list with the copy in its slot keeps the copy.
  renderer.SetSharedMaterials(renderer.sharedMaterials());
  // The list passed in contains the renderer's own copy. Releasing owned materials before looking
  // at the new list would destroy it and leave a dangling pointer in the slot.
  EXPECT_EQ(renderer.GetSharedMaterial(1), own);
}

TEST_F(RendererTest, PropertyBlocksAreCopiedIn) {
  MeshRenderer& renderer = MakeRenderer();
  EXPECT_FALSE(renderer.HasPropertyBlock());
  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", {0, 0, 1, 1});
  const uint64_t before = renderer.version();
  renderer.SetPropertyBlock(block);
  EXPECT_GT(renderer.version(), before);
  // The caller's block is changed after it was handed over, and the renderer must still read blue.
  // One block can therefore be refilled and used for several renderers.
  block.SetColor("_Color", {1, 1, 1, 1});
  engine::MaterialPropertyBlock read;
  renderer.GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color(0, 0, 1, 1));
  // Clearing removes the block altogether, so the renderer reports none, just as before the first
  // one was set.
  renderer.ClearPropertyBlock();
  EXPECT_FALSE(renderer.HasPropertyBlock());
}

TEST_F(RendererTest, WorldBoundsFollowTheTransformChain) {
  // The unit cube under a parent at (10, 0, 0) turned 90 about y and scaled (2, 1, 1), the
  // child at local (0, 0, 1) scaled (1, 3, 1). The child's centre: the parent's scale leaves
  // (0, 0, 1) alone, the turn takes it to (1, 0, 0), the move to (11, 0, 0). Its size: the
  // child's x (1) is doubled by the parent's x scale and turned onto world z (2); its y stays
  // 3; its z (1) turns onto world x.
  auto& parent = engine::GameObject::Create("Parent");
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
  parent.transform().localScale = {2, 1, 1};
  MeshRenderer& renderer = MakeRenderer(&parent.transform());
  renderer.transform().localPosition = {0, 0, 1};
  renderer.transform().localScale = {1, 3, 1};
  const Bounds b = renderer.bounds();
  ExpectNear(b.center, {11, 0, 0});
  ExpectNear(b.size(), {1, 3, 2});
  // Out from under the parent, keeping its local values: only its own are left.
  renderer.transform().SetParent(nullptr, false);
  // The second argument keeps the local values instead of the world position. The renderer
  // therefore moves to (0, 0, 1) with its own scale, and going back under the parent restores the
  // earlier box. Bounds remembered from before either change would be wrong here.
  ExpectNear(renderer.bounds().center, {0, 0, 1});
  ExpectNear(renderer.bounds().size(), {1, 3, 1});
  renderer.transform().SetParent(&parent.transform(), false);
  ExpectNear(renderer.bounds().center, {11, 0, 0});
  // Turning 45 about y makes a unit square's footprint sqrt 2 wide.
  auto& single = engine::GameObject::Create("Turned");
  single.transform().localRotation = engine::Quaternion::Euler(0, 45, 0);
  MeshRenderer& turned = MakeRenderer(&single.transform());
  // The box stays aligned to the world axes, so its width is cos 45 + sin 45 = 1.4142, and the
  // height along the turning axis stays 1.
  ExpectNear(turned.bounds().size(), {1.4142135f, 1, 1.4142135f});
}

// The renderer keeps the box it read until some mesh or filter changes: each of those must reach
// it, and a freed mesh leaves an empty box.
TEST_F(RendererTest, LocalBoundsFollowTheMeshItsFilterHolds) {
  MeshRenderer& renderer = MakeRenderer();
  ExpectNear(renderer.bounds().size(), {1, 1, 1});
  cube_->SetBounds(Bounds({0, 0, 0}, {2, 4, 6}));
  ExpectNear(renderer.bounds().size(), {2, 4, 6});
  auto other = std::make_unique<engine::Mesh>();
  other->SetBounds(Bounds({1, 0, 0}, {1, 1, 1}));
  renderer.gameObject().GetComponent<engine::MeshFilter>()->SetSharedMesh(other.get());
  ExpectNear(renderer.bounds().center, {1, 0, 0});
  other.reset();
  ExpectNear(renderer.bounds().size(), {0, 0, 0});
}

TEST_F(RendererTest, ARendererWithoutAMeshHasAnEmptyBoxAtItsPosition) {
  auto& go = engine::GameObject::Create("Empty");
  go.transform().localPosition = {1, 2, 3};
  // No filter is added, so there is no mesh to measure. The box then has no size but still follows
  // the object.
  auto* renderer = go.AddComponent<MeshRenderer>();
  ExpectNear(renderer->bounds().center, {1, 2, 3});
  ExpectNear(renderer->bounds().size(), {0, 0, 0});
}

TEST_F(RendererTest, MeshFilterMakesItsOwnCopyOnFirstUse) {
  MeshRenderer& renderer = MakeRenderer();
  auto* filter = renderer.gameObject().GetComponent<engine::MeshFilter>();
  // As with materials, the first request copies the shared mesh and puts the copy in the filter,
  // so the edits below leave the fixture's cube at 24 vertices.
  engine::Mesh* own = filter->mesh();
  EXPECT_NE(own, cube_.get());
  EXPECT_EQ(filter->sharedMesh(), own);
  own->SetVertices({{0, 0, 0}, {4, 0, 0}, {0, 2, 0}});
  EXPECT_EQ(cube_->vertexCount(), 24);
  // The renderer is not told about the new vertices. Its bounds must still follow them, from 0 to
  // 4 in x and 0 to 2 in y, with no depth.
  ExpectNear(renderer.bounds().size(), {4, 2, 0});
  filter->SetSharedMesh(cube_.get());
  ExpectNear(renderer.bounds().size(), {1, 1, 1});
}

TEST_F(RendererTest, TheDrawnMeshFollowsEveryChangeOfTheFilter) {
  // Boxes of distinct sizes name the mesh a renderer draws through its bounds.
  auto box = [](float size) {
    auto mesh = std::make_unique<engine::Mesh>();
    // The first two vertices are opposite corners, so the box measures the given size on each
    // axis. The third lies inside those limits and does not change it.
    mesh->SetVertices({{0, 0, 0}, {size, size, size}, {0, size, 0}});
    return mesh;
  };
  auto two = box(2);
  MeshRenderer& renderer = MakeRenderer();
  engine::GameObject& go = renderer.gameObject();
  // The bounds are asked for again on each call, so a box kept from an earlier mesh would show up
  // as a wrong number.
  auto size = [&] { return renderer.bounds().size().x; };
  EXPECT_EQ(size(), 1);
  go.GetComponent<engine::MeshFilter>()->SetSharedMesh(two.get());
  EXPECT_EQ(size(), 2);
  // The filter is handed this mesh to own, unlike the one before it, which the test keeps.
  go.GetComponent<engine::MeshFilter>()->SetMesh(box(3));
  EXPECT_EQ(size(), 3);
  go.GetComponent<engine::MeshFilter>()->SetSharedMesh(cube_.get());
  EXPECT_EQ(size(), 1);
  two->SetVertices({{0, 0, 0}, {5, 5, 5}});  // another mesh's change is not this one's
  EXPECT_EQ(size(), 1);
  // The mesh is edited in place while the filter keeps the same pointer, so comparing pointers
  // alone would miss this change.
  cube_->SetVertices({{0, 0, 0}, {4, 4, 4}});
  EXPECT_EQ(size(), 4);
  // Removing the filter leaves the renderer without a mesh, so its box shrinks to nothing instead
  // of keeping the last size.
  engine::Object::DestroyImmediate(go.GetComponent<engine::MeshFilter>());
  EXPECT_EQ(size(), 0);
  go.AddComponent<engine::MeshFilter>()->SetSharedMesh(two.get());
  // The size is 5 and not the original 2, because this mesh was edited while no filter was using
  // it.
  EXPECT_EQ(size(), 5);
  EXPECT_EQ(renderer.drawnMesh(), two.get());
  // The mesh is destroyed while the filter is still set to it. The renderer must then report no
  // mesh and an empty box, not follow a pointer to freed memory.
  two.reset();
  EXPECT_EQ(renderer.drawnMesh(), nullptr);
  EXPECT_EQ(size(), 0);
}

TEST_F(RendererTest, EnabledRenderersOnActiveObjectsAreListed) {
  // The renderers are collected afresh on each call and sorted by address, so the test depends on
  // which ones are listed and not on their order.
  auto listed = [] {
    std::vector<engine::Renderer*> all;
    engine::Renderer::ForEachEnabled([&](engine::Renderer& r) { all.push_back(&r); });
    std::sort(all.begin(), all.end());
    return all;
  };
  auto sorted = [](std::vector<engine::Renderer*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  MeshRenderer& a = MakeRenderer();
  MeshRenderer& b = MakeRenderer();
  MeshRenderer& c = MakeRenderer();
  EXPECT_EQ(listed(), sorted({&a, &b, &c}));
  a.SetEnabled(false);
  EXPECT_EQ(listed(), sorted({&b, &c}));
  // An inactive object takes its renderer off the list although the renderer's own enabled flag
  // was not touched. Activating it again is enough to bring it back.
  c.gameObject().SetActive(false);
  EXPECT_EQ(listed(), sorted({&b}));
  a.SetEnabled(true);
  c.gameObject().SetActive(true);
  // A destroyed renderer must leave the list at once, or the next walk would visit a component
  // that no longer exists.
  engine::Object::DestroyImmediate(&b.gameObject());
  EXPECT_EQ(listed(), sorted({&a, &c}));
  // The count is kept in step with the list: a and c remain, so it is 2.
  EXPECT_EQ(engine::Renderer::enabledCount(), 2u);
}

}  // namespace
