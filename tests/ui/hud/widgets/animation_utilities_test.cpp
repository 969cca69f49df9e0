// The small animation components against the clip player and the frame clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "tests/support/engine_fixture.h"
#include "ui/hud/widgets/animation_as_sequence.h"
#include "ui/hud/widgets/auto_rotation.h"
#include "ui/hud/widgets/curve_based_auto_position.h"
#include "ui/hud/widgets/destroy_self.h"

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;

class AnimationUtilities : public testing_support::EngineFixture {
 protected:
  AnimationUtilities() { MainScene(); }

  AnimationClip& Clip(const std::string& name, float length) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    clip->SetCurve("", "Engine.Transform", "localPosition.x",
                   AnimationCurve::Linear(0, 0, length, 1));
    return *static_cast<AnimationClip*>(Engine().resources().Add("Clips/" + name, std::move(clip)));
  }
};

TEST_F(AnimationUtilities, SequencePlaysItsClipsBackToBack) {
  GameObject& go = GameObject::Create("Sequence");
  go.SetActive(false);
  auto& player = *go.AddComponent<engine::Animation>();
  player.animations = {&Clip("A", 1.0f), &Clip("B", 2.0f), &Clip("C", 0.5f)};
  auto& sequence = *go.AddComponent<Utils::AnimationAsSequence>();
  go.SetActive(true);
  EXPECT_FALSE(player.playAutomatically);
  StepFrames(1, 0.25);  // Start: A begins
  EXPECT_TRUE(player.IsPlaying("A"));
  RunFor(1.0, 0.25);
  EXPECT_TRUE(player.IsPlaying("B"));
  RunFor(2.0, 0.25);
  EXPECT_TRUE(player.IsPlaying("C"));
  EXPECT_TRUE(sequence.IsPlaying());
  RunFor(0.5, 0.25);
  EXPECT_FALSE(sequence.IsPlaying()) << "done 3.5 seconds after it began";

  GameObject& empty = GameObject::Create("Empty");
  empty.AddComponent<engine::Animation>();
  auto& none = *empty.AddComponent<Utils::AnimationAsSequence>();
  StepFrames(1);
  EXPECT_FALSE(none.IsPlaying()) << "no clips: it ends at once";
}

TEST_F(AnimationUtilities, AutoRotationTurnsAtARateChosenOnceAtStart) {
  engine::Random::InitState(7);
  GameObject& go = GameObject::Create("Spinner");
  go.SetActive(false);
  auto& spin = *go.AddComponent<Utils::AutoRotation>();
  spin.rotationVelocity = {0, 30, 0};
  spin.randomizeVelocity = {0, 90, -5};
  go.SetActive(true);
  StepFrames(1, 0.1);
  const float rate = spin.rotationVelocity.y;
  EXPECT_GE(rate, 30.0f);
  EXPECT_LE(rate, 120.0f);
  EXPECT_FLOAT_EQ(spin.rotationVelocity.z, 0.0f) << "a negative spread counts as none";
  const float before = go.transform().localEulerAngles().y;
  StepFrames(2, 0.1);
  EXPECT_NEAR(go.transform().localEulerAngles().y - before, rate * 0.2f, 1e-2f);
  EXPECT_FLOAT_EQ(spin.rotationVelocity.y, rate);
}

TEST_F(AnimationUtilities, CurvesMoveFromTheStartPositionAndDestroySelfRemovesTheObject) {
  GameObject& go = GameObject::Create("Bob");
  go.transform().localPosition = engine::Vector3(5, 0, 0);
  go.SetActive(false);
  auto& bob = *go.AddComponent<Utils::CurveBasedAutoPosition>();
  bob.curveAxisY = AnimationCurve::Linear(0, 0, 1, 2);
  bob.wrapModeAxisY = engine::WrapMode::PingPong;
  auto& destroy = *go.AddComponent<Utils::DestroySelf>();
  go.SetActive(true);
  EXPECT_EQ(bob.curveAxisY.postWrapMode, engine::WrapMode::PingPong);
  RunFor(1.5, 0.25);
  EXPECT_FLOAT_EQ(go.transform().localPosition->x, 5.0f);
  EXPECT_NEAR(go.transform().localPosition->y, 1.0f, 1e-4f) << "ping-pong: back to half way";
  engine::Ref<GameObject> ref(&go);
  destroy.Destroy();
  StepFrames(1);
  EXPECT_EQ(ref, nullptr);
}

}  // namespace
