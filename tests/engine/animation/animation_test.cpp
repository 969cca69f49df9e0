// The clip player against values worked out by hand: each clip below is a straight line or a
// constant, so the value at a time is read off the line (Linear(0, 0, 1, 2) is 2t).
#include "engine/animation/animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "tests/engine/math/math_test_support.h"
#include "tests/support/engine_fixture.h"

namespace animation_test {

// A component with animatable fields that records what it saw.
class Animated : public engine::Behaviour {
  // The full name a clip uses for this type, "Tests.Animation.Animated", comes from the
  // registration further down, not from this macro's arguments.
  ENGINE_TYPE(Animated, engine::Behaviour)

 public:
  // Four fields of different types, so that the curves in
  // WritesRegisteredFieldsAndThenCallsTheHook go through a plain float write, rounding, a
  // threshold and a write to one colour component.
  float altitude = 0.0f;
  int32_t count = 0;
  bool flag = false;
  engine::Color tint = engine::Color::white;
  // One entry per hook call, holding the altitude at that moment, so the size counts the passes
  // and the values show what each pass had written.
  std::vector<float> applied;
  std::vector<std::string> calls;

  // A curve finds its field through these strings, not through the C++ member names. A renamed
  // string makes the curves that use it miss, as the curve on "missing" does. The two recording
  // vectors are left out, so no curve or content can reach them.
  template <class V>
  void Fields(V& v) {
    v("altitude", altitude);
    v("count", count);
    v("flag", flag);
    v("tint", tint);
  }
  // Clip events and the after-pass hook find their method by the string given here. An event whose
  // name is not listed finds no receiver on this component.
  static void Describe(engine::TypeBuilder<Animated>& t) {
    t.Method("Ping", &Animated::Ping);
    t.Method("Hit", &Animated::Hit);
    t.Method("Say", &Animated::Say);
    t.Method("OnDidApplyAnimationProperties", &Animated::OnDidApplyAnimationProperties);
  }
  void OnDidApplyAnimationProperties() { applied.push_back(altitude); }
  void Ping() { calls.push_back("Ping@" + std::to_string(transform().localPosition->y)); }
  void Hit(float strength) { calls.push_back("Hit " + std::to_string(strength)); }
  void Say(std::string text) { calls.push_back("Say " + text); }
};

// Records the height of the animated child as Update and LateUpdate see it.
class Watcher : public engine::Behaviour {
  ENGINE_TYPE(Watcher, engine::Behaviour)

 public:
  // Must be set before the first frame: Update and LateUpdate dereference it without a check.
  engine::Transform* watched = nullptr;
  std::vector<float> inUpdate;
  std::vector<float> inLateUpdate;
  void Update() override { inUpdate.push_back(watched->localPosition->y); }
  void LateUpdate() override { inLateUpdate.push_back(watched->localPosition->y); }
};

// The strings are what curves and JSON content give as "type"; they have to match those texts
// exactly.
ENGINE_REGISTER_TYPE(Animated, "Tests.Animation.Animated")
ENGINE_REGISTER_TYPE(Watcher, "Tests.Animation.Watcher")

}  // namespace animation_test

namespace {

using animation_test::Animated;
using animation_test::Watcher;
using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;
using engine::Vector3;
using engine::WrapMode;

class AnimationPlayer : public testing_support::EngineFixture {
 protected:
  // A clip asset owned by the resources, as content clips are.
  AnimationClip& Clip(const std::string& name, WrapMode mode = WrapMode::Default) {
    // The resources take ownership and the caller gets a reference to the same object, so a test
    // can go on adding curves and events after the clip is stored. The downcast holds because the
    // object was created as an AnimationClip just above.
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    clip->wrapMode = mode;
    return *static_cast<AnimationClip*>(Engine().resources().Add("Clips/" + name, std::move(clip)));
  }

  // A root with a child "Arm"; the player is on the root.
  GameObject& Rig() {
    // Clip paths are relative to the object that carries the player: "" is this root and "Arm" its
    // child.
    GameObject& root = GameObject::Create("Rig");
    GameObject::Create("Arm", &root.transform());
    return root;
  }

  // Looks the child up by name on each call and dereferences the result, so the object passed in
  // must have a child "Arm", from Rig or from a template.
  float ArmY(GameObject& root) { return root.transform().Find("Arm")->localPosition->y; }
};

// Pins down the timing the other tests build on: the first frame after a start shows t = 0 and
// does not advance, so frame n samples t = (n - 1) x step.
TEST_F(AnimationPlayer, PlaysFromItsStartThenAdvancesAndStopsAtTheEnd) {
  AnimationClip& rise = Clip("Rise");
  rise.SetCurve("Arm", "Engine.Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 2));
  GameObject& root = Rig();
  auto* player = root.AddComponent<Animation>();
  // Set before any frame is stepped, because the player starts its default clip in its first
  // frame.
  player->clip = rise;

  // Frame 1: Start plays the default clip; the pass shows its first frame (t = 0). Each later
  // frame adds 0.25 s: y = 2t.
  const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f};
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    // One frame per round, so that the pose can be read between frames. Frame 5 reaches t = 1 and
    // y = 2; frame 6 still reads 2 because the stopped clip does not put the arm back.
    StepFrames(1, 0.25);
    EXPECT_FLOAT_EQ(ArmY(root), expected[frame]) << "frame " << frame + 1;
  }
  // At t = 1 the clip ended: the state stopped and went back to 0; its last values stay.
  EXPECT_FALSE(player->IsPlaying("Rise"));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->GetState("Rise")->time(), 0.0f);
}

TEST_F(AnimationPlayer, WrapModes) {
  struct Case {
    WrapMode mode;
    std::vector<float> values;  // y after each frame of 0.25 s; y = t on [0, 1]
    bool playingAfter;
    const char* derivation;
  };
  // The first four frames are alike in all modes. They part at frame 5 (t = 1), where Loop is back
  // at 0 and the others reach 1, and at frame 6 (t = 1.25), where PingPong has turned round to 2 -
  // 1.25 = 0.75.
  const std::vector<Case> cases = {
      {WrapMode::Loop, {0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f}, true, "t mod 1"},
      {WrapMode::PingPong, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f}, true, "1.25 -> 0.75"},
      {WrapMode::ClampForever, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, true, "held, still playing"},
      {WrapMode::Once, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, false, "held, stopped at 1"},
  };
  for (const Case& c : cases) {
    // The mode's number keeps the asset names apart, since all four clips are added to the same
    // engine: Loop gives "Wrap2".
    AnimationClip& clip = Clip("Wrap" + std::to_string(static_cast<int>(c.mode)), c.mode);
    clip.SetCurve("Arm", "Engine.Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    // Rigs of earlier rounds are not removed and keep being stepped; reading through this round's
    // own root keeps them out of the result.
    GameObject& root = Rig();
    auto* player = root.AddComponent<Animation>();
    player->clip = clip;
    for (size_t frame = 0; frame < c.values.size(); ++frame) {
      StepFrames(1, 0.25);
      EXPECT_NEAR(ArmY(root), c.values[frame], 1e-5f) << c.derivation << ", frame " << frame + 1;
    }
    // ClampForever and Once write the same heights, so this flag is the one thing here that tells
    // them apart.
    EXPECT_EQ(player->isPlaying(), c.playingAfter) << c.derivation;
  }
}

TEST_F(AnimationPlayer, StatesByNameWithTimeSpeedAndNormalizedTime) {
  AnimationClip& show = Clip("UIShow");
  show.SetCurve("Arm", "Engine.Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 2, 4));
  AnimationClip& hide = Clip("UIHide");
  // Lasts 0.5 s at a constant -1, a height that UIShow (0 to 4) cannot produce, so the arm's y
  // tells which clip wrote it.
  hide.SetCurve("Arm", "Engine.Transform", "localPosition.y",
                AnimationCurve::Constant(0, 0.5f, -1));
  GameObject& root = Rig();
  auto* player = root.AddComponent<Animation>();
  // With automatic play off, a frame step starts nothing by itself, and the times below count from
  // the explicit Play calls.
  player->playAutomatically = false;
  // The list's order is the order of states(). The default clip stays unset, which is why Play()
  // without a name returns false below.
  player->animations = {engine::Ref<AnimationClip>(show), engine::Ref<AnimationClip>(hide)};

  // An assertion rather than an expectation, because the next two lines index into the list.
  ASSERT_EQ(player->states().size(), 2u);
  EXPECT_EQ(player->states()[0]->name(), "UIShow");
  EXPECT_EQ(player->states()[1]->name(), "UIHide");
  EXPECT_EQ(player->GetState("Missing"), nullptr);
  EXPECT_FALSE(player->Play("Missing"));
  EXPECT_FALSE(player->Play()) << "no default clip";

  // Fetched once and used across later Play calls: the state belongs to the clip's entry in the
  // player, not to one run of it.
  engine::AnimationState* state = (*player)["UIShow"];
  EXPECT_FLOAT_EQ(state->length(), 2.0f);
  ASSERT_TRUE(player->Play("UIShow"));
  StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(ArmY(root), 0.0f);
  // Takes effect from the next frame: 0.25 s x 2 = 0.5 s of clip. Over a length of 2 that is 0.25
  // normalised, and y = 2t = 1.
  state->SetSpeed(2.0f);
  StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(state->time(), 0.5f) << "0.25 s at speed 2";
  EXPECT_FLOAT_EQ(state->normalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(ArmY(root), 1.0f);

  // A seek: speed 0 holds the time that was set.
  state->SetTime(1.5f);
  // A speed of 0 freezes the time but does not stop the state, so three more frames keep y = 2 x
  // 1.5 = 3 and IsPlaying stays true.
  state->SetSpeed(0.0f);
  StepFrames(3, 0.25);
  EXPECT_FLOAT_EQ(ArmY(root), 3.0f);
  EXPECT_TRUE(player->IsPlaying("UIShow"));

  // Playing another state stops this one (and rewinds it).
  ASSERT_TRUE(player->Play("UIHide"));
  EXPECT_FALSE(player->IsPlaying("UIShow"));
  EXPECT_EQ(state->time(), 0.0f);
  // The first frame after Play shows t = 0, and the clip is constant, so the step's size does not
  // matter here.
  StepFrames(1, 0.1);
  EXPECT_FLOAT_EQ(ArmY(root), -1.0f);

  // Sample writes at once.
  player->Stop();
  player->Play("UIShow");
  (*player)["UIShow"]->SetNormalizedTime(0.25f);
  // The seek comes after Play, because a stopped state starts at 0 again. 0.25 of a length of 2 is
  // t = 0.5, and no frame is stepped before the height is read.
  player->Sample();
  EXPECT_FLOAT_EQ(ArmY(root), 1.0f) << "t = 0.5: y = 2t";
}

TEST_F(AnimationPlayer, WritesRegisteredFieldsAndThenCallsTheHook) {
  AnimationClip& clip = Clip("Fields", WrapMode::ClampForever);
  // Slope 1.2 gives 0, 0.3, 0.6 and 0.9 at the four passes, the values the hook is expected to
  // see.
  clip.SetCurve("", "Tests.Animation.Animated", "altitude", AnimationCurve::Linear(0, 0, 1, 1.2f));
  clip.SetCurve("", "Tests.Animation.Animated", "count", AnimationCurve::Linear(0, 0, 1, 10));
  clip.SetCurve("", "Tests.Animation.Animated", "flag", AnimationCurve::Linear(0, 0, 1, 1));
  clip.SetCurve("", "Tests.Animation.Animated", "tint.a", AnimationCurve::Linear(0, 1, 1, 0));
  // Neither this property nor the child "Nobody" below exists. The rest of the clip must still be
  // written, which the checks on the other four fields show.
  clip.SetCurve("", "Tests.Animation.Animated", "missing", AnimationCurve::Linear(0, 0, 1, 1));
  clip.SetCurve("Nobody", "Engine.Transform", "localPosition.x",
                AnimationCurve::Linear(0, 0, 1, 1));
  GameObject& go = GameObject::Create("Finale");
  auto* animated = go.AddComponent<Animated>();
  go.AddComponent<Animation>()->clip = clip;

  StepFrames(1, 0.25);  // t = 0
  StepFrames(1, 0.25);  // t = 0.25
  EXPECT_FLOAT_EQ(animated->altitude, 0.3f);
  // Together with the check at 7.5 this fixes the rounding rule: half up would give 3 here, half
  // down would give 7 there; half to even gives 2 and 8.
  EXPECT_EQ(animated->count, 2) << "2.5 rounds to the even 2";
  EXPECT_FALSE(animated->flag) << "0.25 is not above 0.5";
  EXPECT_FLOAT_EQ(animated->tint.a, 0.75f);
  StepFrames(2, 0.25);  // t = 0.75
  EXPECT_EQ(animated->count, 8) << "7.5 rounds to the even 8";
  EXPECT_TRUE(animated->flag);
  // The hook runs after every pass, seeing that pass's values.
  const std::vector<float> seen = {0.0f, 0.3f, 0.6f, 0.9f};
  // Four passes give four entries although four curves write to this component, so the hook runs
  // per pass and not per curve. The size is asserted because the loop indexes both vectors.
  ASSERT_EQ(animated->applied.size(), seen.size());
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(animated->applied[i], seen[i], 1e-6f);
}

TEST_F(AnimationPlayer, ActiveAndEnabledFlags) {
  AnimationClip& clip = Clip("Flags");
  // Above 0.5 is on: the arm goes off at once, the watcher's behaviour from t = 0.5 on.
  clip.SetCurve("Arm", "Engine.GameObject", "active", AnimationCurve::Constant(0, 1, 0));
  // Falls as 1 - t. At t = 0 it is 1, so the watcher starts enabled.
  clip.SetCurve("", "Tests.Animation.Watcher", "enabled", AnimationCurve::Linear(0, 1, 1, 0));
  GameObject& root = Rig();
  auto* watcher = root.AddComponent<Watcher>();
  // Needed although this test reads none of the recorded heights: Update dereferences it while the
  // watcher is enabled.
  watcher->watched = root.transform().Find("Arm");
  root.AddComponent<Animation>()->clip = clip;
  StepFrames(1, 0.25);
  // Find still returns the child after it was switched off, so an inactive object can be looked up
  // by path.
  EXPECT_FALSE(root.transform().Find("Arm")->gameObject().activeSelf());
  EXPECT_TRUE(watcher->enabled());
  StepFrames(2, 0.25);  // t = 0.5: 1 - 0.5 is not above 0.5
  EXPECT_FALSE(watcher->enabled());
}

TEST_F(AnimationPlayer, SamplingRunsAfterUpdateAndBeforeLateUpdate) {
  AnimationClip& clip = Clip("Order");
  // With y = t, each recorded height is the clip time at which the pose was sampled.
  clip.SetCurve("Arm", "Engine.Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
  GameObject& root = Rig();
  auto* watcher = root.AddComponent<Watcher>();
  watcher->watched = root.transform().Find("Arm");
  root.AddComponent<Animation>()->clip = clip;
  // The frames sample t = 0, 0.25 and 0.5. In frame 3, Update still reads 0.25 from frame 2, and
  // LateUpdate already reads 0.5.
  StepFrames(3, 0.25);
  // Update sees the previous frame's pose, LateUpdate this frame's.
  EXPECT_EQ(watcher->inUpdate, (std::vector<float>{0.0f, 0.0f, 0.25f}));
  EXPECT_EQ(watcher->inLateUpdate, (std::vector<float>{0.0f, 0.25f, 0.5f}));
}

TEST_F(AnimationPlayer, RotationAndScaleCurves) {
  AnimationClip& clip = Clip("Turn");
  // At t = 0.5 the angle is 90 x 0.5 = 45 degrees and the z scale below is 1 + 2 x 0.5 = 2.
  clip.SetCurve("Arm", "Engine.Transform", "localEulerAngles.y",
                AnimationCurve::Linear(0, 0, 1, 90));
  clip.SetCurve("Arm", "Engine.Transform", "localScale.z", AnimationCurve::Linear(0, 1, 1, 3));
  // A quaternion written per component is normalised: (0, 0, 1, 1) is 90 degrees about z.
  clip.SetCurve("", "Engine.Transform", "localRotation.z", AnimationCurve::Constant(0, 1, 1));
  // Two separate curves make up one rotation, so it can be normalised properly once both
  // components are in. The root turns too, but the arm is compared in local space and is not
  // affected.
  clip.SetCurve("", "Engine.Transform", "localRotation.w", AnimationCurve::Constant(0, 1, 1));
  GameObject& root = Rig();
  root.AddComponent<Animation>()->clip = clip;
  StepFrames(3, 0.25);  // t = 0.5
  engine::Transform& arm = *root.transform().Find("Arm");
  EXPECT_TRUE(
      math_testing::RotatesAlike(arm.localRotation.get(), engine::Quaternion::Euler(0, 45, 0)));
  EXPECT_FLOAT_EQ(arm.localScale->z, 2.0f);
  EXPECT_TRUE(math_testing::RotatesAlike(root.transform().localRotation.get(),
                                         engine::Quaternion::Euler(0, 0, 90)));
}

TEST_F(AnimationPlayer, EventsCallRegisteredMethodsOncePerPass) {
  AnimationClip& clip = Clip("Beat", WrapMode::Loop);
  // With y = t, the height that Ping records is the clip time at which it was called.
  clip.SetCurve("", "Engine.Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
  engine::AnimationEvent ping;
  ping.time = 0.5f;
  ping.functionName = "Ping";
  // The events are added in the order 0.5, 0, 1, yet the calls below come in time order.
  clip.AddEvent(ping);
  engine::AnimationEvent hit;
  hit.time = 0.0f;
  hit.functionName = "Hit";
  hit.floatParameter = 2.5f;
  clip.AddEvent(hit);
  engine::AnimationEvent say;
  say.time = 1.0f;
  say.functionName = "Say";
  say.stringParameter = "end";
  clip.AddEvent(say);
  GameObject& go = GameObject::Create("Drum");
  auto* animated = go.AddComponent<Animated>();
  go.AddComponent<Animation>()->clip = clip;

  StepFrames(1, 0.25);  // t = 0: the event at 0 is due at the start
  // The frame that lands exactly on an event's time fires it; it does not wait for the time to be
  // passed.
  StepFrames(2, 0.25);  // 0.5: reaches Ping
  // One frame holds both the end of a pass and the start of the next, so Say and the second Hit
  // come from the same step, the old pass's event first.
  StepFrames(2, 0.25);  // 1.0: the end (Say), then the next pass's 0 (Hit)
  // Events run after the pass wrote its values: Ping sees y at t = 0.5.
  EXPECT_EQ(animated->calls,
            (std::vector<std::string>{"Hit 2.500000", "Ping@0.500000", "Say end", "Hit 2.500000"}));

  // Added while the clip is playing, and still picked up by the next frames. Animated registers no
  // method "Nobody", so the event ends in a logged error that names both the event and the object.
  engine::AnimationEvent nobody;
  nobody.time = 1.3f;
  nobody.functionName = "Nobody";
  clip.AddEvent(nobody);
  StepFrames(2, 0.25);  // 1.5: passes 1.3
  EXPECT_TRUE(
      log_.Has(engine::LogLevel::Error, "Animation event \"Nobody\" on \"Drum\" has no receiver."));
}

TEST_F(AnimationPlayer, ClipsAndPlayersReadFromContent) {
  const std::filesystem::path root =
      std::filesystem::path(testing::TempDir()) / "animation_content";
  // The folder has a fixed name under the temporary directory, so files of an earlier run could
  // still be there.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "resources" / "Animations");
  std::filesystem::create_directories(root / "resources" / "Templates");
  {
    // Both streams live in this block so that they are closed, and their text is on disk, before
    // the engine is reset onto the folder.
    std::ofstream clip(root / "resources" / "Animations" / "Bob.json");
    // The later key comes first in the list, so the curve comes out right only if the keys are put
    // in time order on reading.
    clip << R"({"type": "Engine.AnimationClip", "frameRate": 30, "wrapMode": 2,
      "curves": [{"path": "Arm", "type": "Engine.Transform", "property": "localPosition.y",
                  "curve": {"keys": [{"time": 1, "value": 2, "inTangent": 2},
                                     {"time": 0, "value": 0, "outTangent": 2}]}}],
      "events": [{"time": 0.5, "functionName": "Ping"}]})";
    std::ofstream templ(root / "resources" / "Templates" / "Bobber.json");
    templ << R"({"name": "Bobber",
      "components": [{"type": "Tests.Animation.Animated"},
                     {"type": "Engine.Animation", "clip": {"asset": "Animations/Bob"}}],
      "children": [{"name": "Arm"}]})";
  }
  // Has to come after the files are written and before the first Load, which looks in the new
  // root.
  ResetEngine(root);
  Engine().resources().SetStrict(true);
  auto* templ = Engine().resources().Load<engine::Template>("Templates/Bobber");
  ASSERT_NE(templ, nullptr);
  GameObject* bobber = engine::Instantiate(*templ);
  ASSERT_NE(bobber, nullptr);
  auto* clip = Engine().resources().Load<AnimationClip>("Animations/Bob");
  ASSERT_NE(clip, nullptr);
  // The JSON gives no name; it comes from the file name "Bob.json".
  EXPECT_EQ(clip->name(), "Bob");
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
  StepFrames(1, 0.25);
  StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(ArmY(*bobber), 0.5f) << "slopes 2 at both ends: the line y = 2t";
  // The steps to t = 0.5 and t = 0.75 reach the event at 0.5 once, which leaves a single recorded
  // call.
  StepFrames(2, 0.25);
  EXPECT_EQ(bobber->GetComponent<Animated>()->calls.size(), 1u);
}

}  // namespace
