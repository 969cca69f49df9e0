/*
 * Separates the two counts a piece keeps: the step it has reached, which changes at once, and the
 * step it shows, which may follow over several frames. TestPiece records each shown step with its
 * animated flag in shown, so a test can read the whole catch-up afterwards. Steps added without
 * animation are shown within the call.
 */
#include "gameplay/pieces/buildable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/gameplay/test_piece.h"
#include "tests/support/engine_fixture.h"

namespace gameplay_test {
namespace {

class BuildableTest : public testing_support::EngineFixture {
 protected:
  TestPiece& MakePiece(int steps) {
    MainScene();
    engine::GameObject& object = engine::GameObject::Create("Piece");
    TestPiece* piece = object.AddComponent<TestPiece>();
    piece->stepsCount = steps;
    return *piece;
  }
};

TEST_F(BuildableTest, AnimatedStepsAreTakenAtOnceAndShownAtLeastOnePerFrame) {
  TestPiece& piece = MakePiece(10);
  // 100 are asked but 10 are free, and the return value is the number taken.
  EXPECT_EQ(piece.AddSteps(100, true), 10);
  EXPECT_EQ(piece.Step(), 10);
  EXPECT_TRUE(piece.IsComplete());
  // The limit of 30 frames ends the loop even if the catch-up never arrives; the checks below then
  // fail instead of hanging.
  for (int frame = 0; frame < 30 && (piece.shown.empty() || piece.shown.back().first < 10); ++frame)
    StepFrames(1);
  ASSERT_GE(piece.shown.size(), 2u);
  EXPECT_EQ(piece.shown.back().first, 10);
  for (size_t i = 0; i < piece.shown.size(); ++i) {
    EXPECT_TRUE(piece.shown[i].second);
    // Each entry must exceed the one before, so no frame shows a step twice or goes back.
    if (i > 0) {
      EXPECT_GT(piece.shown[i].first, piece.shown[i - 1].first);
    }
  }
  // Nothing more is shown once caught up; a later addition starts a new catch-up.
  const size_t shown = piece.shown.size();
  StepFrames(5);
  EXPECT_EQ(piece.shown.size(), shown);
}

TEST_F(BuildableTest, TheCatchUpClosesTheGapAtTheGoldenRatePerSecond) {
  TestPiece& piece = MakePiece(1000);
  StepFrames(20);  // a settled smoothed frame time of 1/60 s
  piece.AddSteps(600, true);
  // 600 behind at 1/60 s a frame: round(600 / 60 * 1.618034) = 16 at once.
  ASSERT_EQ(piece.shown.size(), 1u);
  EXPECT_EQ(piece.shown[0].first, 16);
}

// Adding -2 takes nothing but still shows step 3 again, which is why (3, false) is recorded twice.
// SetStep limits 9 to 5 and -1 to 0.
TEST_F(BuildableTest, StepsWithoutAnimationAreShownAtOnceAndClamped) {
  TestPiece& piece = MakePiece(5);
  EXPECT_EQ(piece.AddSteps(3, false), 3);
  EXPECT_EQ(piece.AddSteps(-2, false), 0);
  piece.SetStep(9);
  EXPECT_EQ(piece.Step(), 5);
  piece.SetStep(-1);
  EXPECT_EQ(piece.Step(), 0);
  EXPECT_THAT(piece.shown, ::testing::ElementsAre(std::pair(3, false), std::pair(3, false),
                                                  std::pair(5, false), std::pair(0, false)));
  EXPECT_TRUE(piece.AddStep());
  EXPECT_EQ(piece.shown.back(), std::pair(1, true));
  // One step of five.
  EXPECT_FLOAT_EQ(piece.CompleteProgress(), 0.2f);
}

// Progress has to be 1 here, since dividing 0 by 0 would give no usable number.
TEST_F(BuildableTest, APieceWithoutStepsIsComplete) {
  TestPiece& piece = MakePiece(0);
  EXPECT_TRUE(piece.IsComplete());
  EXPECT_EQ(piece.CompleteProgress(), 1.0f);
  EXPECT_FALSE(piece.AddStep());
  EXPECT_EQ(piece.AddSteps(4, true), 0);
}

}  // namespace
}  // namespace gameplay_test
