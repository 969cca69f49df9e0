/*
 * Drives a piece that grows by moving a cut plane through its mesh. Before the first step the
 * renderer is off and has no material; while building it uses a material with the cut shader, and
 * on completion it gets its original material back. Cut moves over several frames towards the
 * target for the current step, so the tests step frames and compare it with positions inside
 * cutRange.
 */
#include "gameplay/pieces/buildable_slice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shader.h"
#include "tests/support/engine_fixture.h"

namespace gameplay_test {
namespace {

using Gameplay::BuildableSlice;

/// A slice of the game's content: the cut shader, an opaque material of its own.
class SliceTest : public testing_support::EngineFixture {
 protected:
  BuildableSlice& Make(int steps, engine::Vector2 range) {
    MainScene();
    engine::GameObject& object = engine::GameObject::Create("Slice");
    // Mesh, material, range and shader are all set before activation, so the component finds them
    // when it wakes and can put the original material aside.
    object.SetActive(false);
    object.AddComponent<engine::MeshFilter>()->SetSharedMesh(
        Engine().resources().Load<engine::Mesh>("Meshes/Cube"));
    renderer_ = object.AddComponent<engine::MeshRenderer>();
    // Kept so that completion can be checked by pointer: the very same shared material must
    // return, not a copy.
    original_ = Engine().resources().Load<engine::Material>("Materials/SolidOpaque");
    renderer_->SetSharedMaterial(original_);
    BuildableSlice* slice = object.AddComponent<BuildableSlice>();
    slice->stepsCount = steps;
    slice->cutRange = range;
    slice->sliceShader = engine::Ref<engine::Shader>(engine::Shader::Find("Slice"));
    object.SetActive(true);
    return *slice;
  }
  engine::MeshRenderer* renderer_ = nullptr;
  engine::Material* original_ = nullptr;
};

// Step 5 of 10 is the middle of -1 to 1, so the cut heads for 0. Right after the call it lies
// between -1 and 0, which shows the sweep has begun without jumping to its end.
TEST_F(SliceTest, HiddenUntilTheFirstStepThenCutUntilComplete) {
  BuildableSlice& slice = Make(10, {-1, 1});
  EXPECT_FALSE(renderer_->enabled());
  EXPECT_EQ(renderer_->sharedMaterial(), nullptr);
  StepFrames(10);
  slice.AddSteps(5, false);
  EXPECT_TRUE(renderer_->enabled());
  ASSERT_NE(renderer_->sharedMaterial(), nullptr);
  EXPECT_EQ(renderer_->sharedMaterial()->shader(), slice.sliceShader.Get());
  // Steps shown without animation still sweep the cut from the start.
  EXPECT_GT(slice.Cut(), -1.0f);
  EXPECT_LT(slice.Cut(), 0.0f);
  // Tolerance 2 / 10 / 25 = 0.008; the cut ends exactly on the target.
  RunFor(3.0);
  EXPECT_EQ(slice.Cut(), 0.0f);
  slice.AddSteps(5, true);
  RunFor(3.0);
  EXPECT_EQ(renderer_->sharedMaterial(), original_);
  // A complete piece has no cut, reported as NaN. NaN is unequal even to itself, so an equality
  // check could not test this.
  EXPECT_TRUE(std::isnan(slice.Cut()));
}

// Two of four steps over 0 to 8 put the target at 4. An unlimited step would move 10 / 3 x 4,
// about 13.3, far past it, so the share of the gap covered in one frame has to stop at 1.
TEST_F(SliceTest, ALongFrameLandsOnTheTargetInsteadOfPassingIt) {
  BuildableSlice& slice = Make(4, {0, 8});
  StepFrames(10);
  slice.AddSteps(2, true);
  StepFrames(1, 1.0 / 3.0);  // 10 x frame time would be 3.3 times the gap
  EXPECT_NEAR(slice.Cut(), 4.0f, 1e-5f);
  StepFrames(1);
  // The tolerance here is 8 / 4 / 25 = 0.08. The cut is already within it, so the next frame sets
  // the exact target.
  EXPECT_EQ(slice.Cut(), 4.0f);
}

TEST_F(SliceTest, VisibilitySwitchesTheRenderer) {
  BuildableSlice& slice = Make(10, {-1, 1});
  // Nothing is built yet: shown, it still draws nothing.
  slice.SetVisible(true);
  EXPECT_FALSE(renderer_->enabled());
  // With one step built the renderer depends on visibility alone, so hiding and showing must
  // switch it off and on.
  slice.AddSteps(1, false);
  slice.SetVisible(false);
  EXPECT_FALSE(renderer_->enabled());
  EXPECT_FALSE(slice.Visible());
  slice.SetVisible(true);
  EXPECT_TRUE(renderer_->enabled());
  EXPECT_TRUE(slice.Visible());
}

// A direction of length 0.01 is too short to be used and falls back to up, while one of length 2
// is scaled to length 1.
TEST_F(SliceTest, AShortCutDirectionReadsAsUp) {
  BuildableSlice& slice = Make(10, {-1, 1});
  slice.cutDirection = {0.01f, 0.0f, 0.0f};
  EXPECT_EQ(slice.CutDirection(), engine::Vector3(0, 1, 0));
  slice.cutDirection = {2.0f, 0.0f, 0.0f};
  EXPECT_EQ(slice.CutDirection(), engine::Vector3(1, 0, 0));
}

}  // namespace
}  // namespace gameplay_test
