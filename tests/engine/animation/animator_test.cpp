/*
 * Drives animators through a small state machine and checks the current state, the height its clip
 * writes and the order of the enter and exit callbacks. The fixture reads the controller from
 * JSON, stores it in the resources and then gives three of its states a clip; Make puts an
 * animator on that shared controller. Tests change parameters and then step a frame, since
 * transitions are taken during the frame and not in the setter. The state recorders append to one
 * journal for the whole process, which is why SetUp clears it first.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json_utility.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "tests/support/engine_fixture.h"

namespace animator_test {

// Shared because the recorders are created by the animators, out of the tests' reach. The static
// local is built on first use, and the returned reference lets callers both append and clear.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Writes "<label> enter <state>" and "<label> exit <state>".
class StateRecorder : public engine::StateMachineBehaviour {
  ENGINE_TYPE(StateRecorder, engine::StateMachineBehaviour)

 public:
  std::string label = "?";
  // Counts for this instance alone, unlike the journal, so it shows whether an animator kept its
  // recorder or made a new one.
  int entered = 0;

  // Lists label but not entered: the label comes from the controller's JSON, and the count starts
  // at 0 for a new instance.
  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  // The label tells which state's recorder was called and the name which state it was told about,
  // so a callback sent to the wrong recorder would show up as "h enter Shown".
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info, int32_t) override {
    ++entered;
    Journal().push_back(label + " enter " + Name(info));
  }
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& info, int32_t) override {
    Journal().push_back(label + " exit " + Name(info));
  }

 private:
  static std::string Name(const engine::AnimatorStateInfo& info) {
    // The info is asked about one candidate name after another. A state outside this list, such as
    // Hot, comes out as "?".
    for (const char* name : {"Hidden", "Shown", "Pressed"})
      if (info.IsName(name)) return name;
    return "?";
  }
};

// This string is the "type" that the behaviours in kController name; the two must stay the same.
ENGINE_REGISTER_TYPE(StateRecorder, "Tests.Animation.StateRecorder")

}  // namespace animator_test

namespace {

using animator_test::Journal;
using animator_test::StateRecorder;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

// Parameters Show (bool), Press (trigger), Level (int), Heat (float). States: Hidden (y = 0),
// Shown (y = 1), Pressed (y rises 0 to 2 over 1 s), Hot. Transitions: Hidden -> Shown if Show,
// Shown -> Hidden if not Show, any -> Pressed on Press, Pressed -> Shown at its end, any -> Hot
// when Level > 2 and Heat < 0.5.
constexpr const char* kController = R"({
  "parameters": [{"name": "Show", "type": 4}, {"name": "Press", "type": 9},
                 {"name": "Level", "type": 3, "defaultInt": 1},
                 {"name": "Heat", "type": 1, "defaultFloat": 0.25}],
  "states": [
    {"name": "Hidden", "behaviours": [{"type": "Tests.Animation.StateRecorder", "label": "h"}]},
    {"name": "Shown", "tag": "Visible",
     "behaviours": [{"type": "Tests.Animation.StateRecorder", "label": "s"}]},
    {"name": "Pressed", "speed": 2},
    {"name": "Hot"}],
  "transitions": [
    {"from": "Hidden", "to": "Shown", "conditions": [{"mode": 1, "parameter": "Show"}]},
    {"from": "Shown", "to": "Hidden", "conditions": [{"mode": 2, "parameter": "Show"}]},
    {"from": "", "to": "Pressed", "conditions": [{"mode": 1, "parameter": "Press"}]},
    {"from": "Pressed", "to": "Shown", "hasExitTime": true, "exitTime": 1},
    {"from": "", "to": "Hot", "conditions": [{"mode": 3, "parameter": "Level", "threshold": 2},
                                             {"mode": 4, "parameter": "Heat", "threshold": 0.5}]}]
})";

class AnimatorTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    Journal().clear();
    auto controller = std::make_unique<AnimatorController>();
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
    // half-built controller.
    ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(kController, *controller, &error)) << error;
    // Taken before the move below, which leaves the unique_ptr empty. From then on the resources
    // own the controller and this pointer just refers to it.
    controller_ = controller.get();
    Engine().resources().Add("Controllers/Button", std::move(controller));
    // The indices follow the order of "states" in kController: 0 Hidden, 1 Shown, 2 Pressed.
    // Reordering the JSON would put the clips on the wrong states. Hot, at 3, gets no clip.
    controller_->states[0].motion = Clip("Hidden", AnimationCurve::Constant(0, 1, 0));
    controller_->states[1].motion = Clip("Shown", AnimationCurve::Constant(0, 1, 1));
    controller_->states[2].motion = Clip("Pressed", AnimationCurve::Linear(0, 0, 1, 2));
  }

  engine::Ref<AnimationClip> Clip(const std::string& name, AnimationCurve curve) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    // The empty path animates the animator's own object, which is where Y reads the height.
    clip->SetCurve("", "Engine.Transform", "localPosition.y", std::move(curve));
    return engine::Ref<AnimationClip>(
        static_cast<AnimationClip*>(Engine().resources().Add("Clips/" + name, std::move(clip))));
  }

  // Calls in the same test give separate objects that share one controller, so a state or
  // parameter that differs between them must be held by the animator.
  Animator& Make() {
    GameObject& go = GameObject::Create("Button");
    auto* animator = go.AddComponent<Animator>();
    animator->runtimeAnimatorController = controller_;
    return *animator;
  }

  static float Y(const Animator& a) { return a.transform().localPosition->y; }

  AnimatorController* controller_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsParameters) {
  Animator& a = Make();
  // The first frame enters the default state. The JSON names none, and the first one listed,
  // Hidden, is taken.
  StepFrames(1, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
  // The same state answers to its short name and to the name with its layer in front.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Hidden"));
  EXPECT_EQ(Y(a), 0.0f);

  a.SetBool("Show", true);
  StepFrames(1, 0.1);
  const engine::AnimatorStateInfo shown = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(shown.IsName("Shown"));
  EXPECT_TRUE(shown.IsTag("Visible"));
  EXPECT_EQ(Y(a), 1.0f) << "the new state's clip is written in the pass that enters it";
  // The condition on Show stays true, but it leads out of Hidden, and the way out of Shown needs
  // Show to be false, so nothing moves.
  StepFrames(3, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shown")) << "a bool holds";

  // Set by hash here and by name above; both reach the same parameter.
  a.SetBool(Animator::StringToHash("Show"), false);
  StepFrames(1, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
  // The old state's exit comes before the new state's enter in each change.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"h enter Hidden", "h exit Hidden", "s enter Shown",
                                                 "s exit Shown", "h enter Hidden"}));
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndExitTimesWait) {
  Animator& a = Make();
  StepFrames(1, 0.1);
  a.SetTrigger("Press");
  // A trigger reads as true through GetBool from the moment it is set until a transition takes it.
  EXPECT_TRUE(a.GetBool("Press"));
  // The frame that enters Pressed does not advance it, so y is still 0 although 0.1 s went by.
  StepFrames(1, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Pressed"));
  EXPECT_FALSE(a.GetBool("Press")) << "the transition used the trigger";
  EXPECT_EQ(Y(a), 0.0f);
  // Pressed runs at speed 2 under an animator speed of 1: 0.1 s of frame is 0.2 s of clip.
  StepFrames(1, 0.1);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);
  EXPECT_FLOAT_EQ(Y(a), 0.4f) << "y = 2t at t = 0.2";
  a.SetSpeed(2.0f);
  StepFrames(1, 0.1);
  // The animator's speed multiplies the state's own: 0.2 + 0.1 x 2 x 2 = 0.6 of a clip that lasts
  // 1 s.
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f) << "+ 0.1 x 2 x 2";
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).speedMultiplier, 2.0f);
  // Another 0.4 brings the time to 1.0. This transition has no conditions, so the exit time alone
  // triggers it, and Shown's clip is written in the same frame.
  StepFrames(1, 0.1);  // 1.0: the exit time is reached
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shown"));
  EXPECT_EQ(Y(a), 1.0f);
}

TEST_F(AnimatorTest, NumberConditionsAndPlay) {
  Animator& a = Make();
  StepFrames(1, 0.1);
  // Neither value was set by the test; both come from the defaults in the JSON.
  EXPECT_EQ(a.GetInteger("Level"), 1);
  EXPECT_FLOAT_EQ(a.GetFloat("Heat"), 0.25f);
  a.SetInteger("Level", 2);
  StepFrames(1, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hidden")) << "2 is not above 2";
  a.SetInteger("Level", 3);
  // Level now passes, but all conditions of a transition must hold, so Heat at its threshold still
  // blocks the way to Hot.
  a.SetFloat("Heat", 0.5f);
  StepFrames(1, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hidden")) << "0.5 is not below 0.5";
  a.SetFloat("Heat", 0.1f);
  StepFrames(1, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hot"));
  // The transition from any state to Hot still has its conditions met in these frames, yet it does
  // not lead from Hot back into Hot.
  StepFrames(2, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hot")) << "no transition to itself";

  // Must come before Play: with Level still at 3 and Heat at 0.1, the transition from any state
  // would carry the animator back to Hot.
  a.SetInteger("Level", 0);
  a.Play("Pressed", -1, 0.5f);
  // The entering frame does not advance here either: 0.1 s at speed 2 would have given t = 0.7 and
  // y = 1.4 instead of 1.
  StepFrames(1, 0.1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Pressed"));
  EXPECT_FLOAT_EQ(Y(a), 1.0f) << "entered at half its length: y = 2 x 0.5";
  a.Play("Nowhere");
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Warning, "has no state"));
  // Setting a parameter as the wrong kind, or one that does not exist, gives a warning and lets
  // the test go on.
  a.SetBool("Level", true);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Warning, "is of type integer, not bool"));
  a.SetFloat("Missing", 1.0f);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Warning, "has no float parameter"));
}

TEST_F(AnimatorTest, DisablingLeavesTheStateAndEnablingStartsAgain) {
  Animator& a = Make();
  // Set before the first frame, and kept through the disabling below, so one frame after enabling
  // is enough to pass through Hidden into Shown.
  a.SetBool("Show", true);
  StepFrames(2, 0.1);
  ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shown"));
  a.SetEnabled(false);
  StepFrames(1, 0.1);
  a.SetEnabled(true);
  StepFrames(1, 0.1);
  // Back at the default state, then at once on to Shown: Show kept its value.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shown"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"h enter Hidden", "h exit Hidden", "s enter Shown",
                                                 "s exit Shown", "h enter Hidden", "h exit Hidden",
                                                 "s enter Shown"}));
  // Each animator has its own behaviour instances, read from the controller's description.
  StateRecorder* recorder = a.GetBehaviour<StateRecorder>();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->label, "h");
  EXPECT_EQ(recorder->entered, 2);
  Animator& other = Make();
  StepFrames(1, 0.1);
  EXPECT_NE(other.GetBehaviour<StateRecorder>(), recorder);
}

TEST_F(AnimatorTest, ControllerContentIsCheckedStrictly) {
  AnimatorController c;
  std::string error;
  // Engine.Transform is a known type but of the wrong kind, so knowing the name is not enough for
  // a behaviour.
  EXPECT_FALSE(engine::JsonUtility::FromJsonOverwrite(
      R"({"states": [{"name": "A", "behaviours": [{"type": "Engine.Transform"}]}]})", c, &error));
  EXPECT_NE(error.find("is not a state machine behaviour type"), std::string::npos) << error;
  // The type is right here, but the label is a number. The behaviour's own fields are thus checked
  // when the controller is read, not later when an animator creates the instance.
  EXPECT_FALSE(engine::JsonUtility::FromJsonOverwrite(
      R"({"states": [{"name": "A", "behaviours": [{"type": "Tests.Animation.StateRecorder",
                                                    "label": 3}]}]})",
      c, &error));
  EXPECT_TRUE(c.states.empty()) << "nothing changes on an error";
}

}  // namespace
