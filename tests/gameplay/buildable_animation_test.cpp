/*
 * Plays a generated clip through a buildable piece and reads the piece's height to see which
 * second of the clip is shown. The clip rises one unit a second, so height and clip time are the
 * same number and step n must rest at height n. Make has to run before Height, because it sets the
 * piece that Height reads.
 */
#include "gameplay/pieces/buildable_animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "tests/support/engine_fixture.h"

namespace gameplay_test {
namespace {

using Gameplay::BuildableAnimation;

/// A piece whose 3.9-second clip lifts it from 0 to 3.9 units, one unit a second.
class AnimationPieceTest : public testing_support::EngineFixture {
 protected:
  BuildableAnimation& Make() {
    MainScene();
    // The fixture owns the clip and the player only refers to it, so the clip has to outlive the
    // frames a test runs.
    clip_ = std::make_unique<engine::AnimationClip>();
    clip_->SetName("Lift");
    clip_->SetCurve("", "Engine.Transform", "localPosition.y",
                    engine::AnimationCurve::Linear(0.0f, 0.0f, 3.9f, 3.9f));
    engine::GameObject& object = engine::GameObject::Create("Piece");
    // Inactive until the player has its clip, because the piece takes its step count from that
    // clip.
    object.SetActive(false);
    auto* player = object.AddComponent<engine::Animation>();
    player->clip = engine::Ref<engine::AnimationClip>(clip_.get());
    // The piece decides which second is shown; a player that started by itself would move the
    // height with no step added.
    player->playAutomatically = false;
    piece_ = object.AddComponent<BuildableAnimation>();
    object.SetActive(true);
    return *piece_;
  }
  float Height() const { return piece_->transform().localPosition->y; }

  std::unique_ptr<engine::AnimationClip> clip_;
  BuildableAnimation* piece_ = nullptr;
};

// 3.9 seconds hold three whole seconds, so the last 0.9 gives no step and the highest resting
// height is 3.
TEST_F(AnimationPieceTest, EveryWholeSecondOfTheClipIsOneStep) {
  BuildableAnimation& piece = Make();
  EXPECT_EQ(piece.StepsCount(), 3);
  // The saved steps are sought once the piece has started.
  piece.AddSteps(2, false);
  StepFrames(3);
  EXPECT_NEAR(Height(), 2.0f, 1e-4f);
  StepFrames(30);
  EXPECT_NEAR(Height(), 2.0f, 1e-4f);  // held there
}

TEST_F(AnimationPieceTest, AnAnimatedStepPlaysToItsSecondAndSettlesThere) {
  BuildableAnimation& piece = Make();
  StepFrames(3);
  piece.AddSteps(1, true);
  StepFrames(6);  // a tenth of a second at twice the speed
  // At double speed the height should be about 0.2 here. The wide bounds only require that the
  // piece has left 0 and has not yet reached 1.
  EXPECT_GT(Height(), 0.05f);
  EXPECT_LT(Height(), 1.0f);
  RunFor(1.0);
  EXPECT_NEAR(Height(), 1.0f, 1e-4f);
  // Steps beyond the clip are not taken.
  EXPECT_EQ(piece.AddSteps(10, true), 2);
  // Two steps are two seconds of clip, about one second at double speed, so this leaves room to
  // settle.
  RunFor(2.0);
  EXPECT_NEAR(Height(), 3.0f, 1e-4f);
}

// The piece has no renderer, so its views are empty and its bounds centre on zero, but the visible
// flag must still switch.
TEST_F(AnimationPieceTest, VisibilitySwitchesEveryRendererUnderThePiece) {
  BuildableAnimation& piece = Make();
  EXPECT_TRUE(piece.Visible());
  EXPECT_TRUE(piece.Views().empty());
  EXPECT_EQ(piece.GetBounds().center, engine::Vector3());
  piece.SetVisible(false);
  EXPECT_FALSE(piece.Visible());
}

}  // namespace
}  // namespace gameplay_test
