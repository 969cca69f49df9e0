// The tutorial's hints and windows from the game's own templates, on a screen of 1000 x 1000
// pixels, touched through pointer events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/hud/widgets/widget_fixture.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/overlays/modals/message_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/tutorial/holdable_button_hint.h"
#include "ui/overlays/tutorial/pointer_hint.h"
#include "ui/overlays/tutorial/progress_bubble.h"
#include "ui/overlays/tutorial/tutorial_modal.h"

namespace tutorial_test {
namespace {

using UI::Tutorials::HoldableButtonHint;
using UI::Tutorials::PointerHint;
using UI::Tutorials::ProgressBubble;

class Hints : public widget_test::WidgetFixture {
 protected:
  template <class T>
  T* Make(const char* path, engine::Transform* parent) {
    const auto* source = Engine().resources().Load<engine::Template>(path);
    EXPECT_NE(source, nullptr) << path;
    return source ? engine::Instantiate<T>(*source, parent) : nullptr;
  }
  /// A spot of the screen to hang a hint under, centred at `x`.
  engine::Transform* Spot(float x) {
    return &ui_test::MakeRect("Spot", canvas->rectTransform(), {0, 0}, {0, 0}, {10, 10}, {x, 500})
                .transform();
  }
  static float Angle(const engine::Transform& t) {
    float angle = 0;
    engine::Vector3 axis;
    t.localRotation.get().ToAngleAxis(angle, axis);
    return axis.z < 0 ? -angle : angle;
  }
};

TEST_F(Hints, ABubbleLeansTowardTheCentreWithItsTailOnTheSpot) {
  struct Case {
    float x;
    float pivot;
  } cases[] = {{0, 0.075f}, {500, 0.5f}, {1000, 0.925f}};
  for (const Case& c : cases) {
    ProgressBubble* bubble = Make<ProgressBubble>("UI/Tutorial/ProgressBubble", Spot(c.x));
    ASSERT_NE(bubble, nullptr);
    bubble->Place(engine::Vector2{0, 0}, engine::Vector2{0.5f, 0.5f});
    StepFrames(2);
    const auto* rect = bubble->gameObject().GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(rect->pivot().x, c.pivot, 1e-4f) << c.x;
    EXPECT_EQ(rect->pivot().y, 0.0f);
    EXPECT_NEAR(bubble->tail->anchorMin().x, c.pivot, 1e-4f);
    EXPECT_NEAR(bubble->tail->anchorMax().x, c.pivot, 1e-4f);
    EXPECT_NEAR(bubble->transform().position().x, c.x, 0.5f) << "the pivot stays on the spot";
    engine::Object::Destroy(&bubble->gameObject());
  }
}

TEST_F(Hints, ABubbleGrowsElasticallyClampsItsProgressAndFinishesJustBelowOne) {
  ProgressBubble* bubble = Make<ProgressBubble>("UI/Tutorial/ProgressBubble", Spot(500));
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->Progress(), 0.0f);
  EXPECT_GT(bubble->gameObject().GetComponent<engine::ui::Canvas>()->sortingOrder(),
            canvas->sortingOrder());
  RunFor(0.2);
  EXPECT_GT(bubble->transform().localScale.get().x, 1.0f) << "the elastic overshoot";
  RunFor(0.4);
  EXPECT_EQ(bubble->transform().localScale.get(), engine::Vector3::one);
  bubble->SetProgress(2.0f);
  EXPECT_EQ(bubble->Progress(), 1.0f);
  bubble->SetProgress(0.99975f);
  EXPECT_FALSE(bubble->IsFinished());
  bubble->AddProgress(0.00001f);
  EXPECT_TRUE(bubble->IsFinished());
  bubble->AddProgress(-5.0f);
  EXPECT_EQ(bubble->Progress(), 0.0f);
  bubble->SetMessage("Tutorial_HowToBuildMore", Tolvenex::LocalizeText::CaseType::Capitalize,
                     {380});
  EXPECT_EQ(bubble->localizeText->Text()->text(), "380 more steps to go");
}

TEST_F(Hints, APointerSwingsInTapsAndSwingsOutDestroyingItself) {
  PointerHint* pointer = Make<PointerHint>("UI/Tutorial/PointerHint", Spot(500));
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->tapAnimationName, "PointerTap");
  EXPECT_EQ(pointer->pressAnimationName, "PointerPress");
  pointer->Place(std::nullopt, std::nullopt, 100.0f);
  pointer->ShowTap();
  StepFrames(1);
  EXPECT_GT(Angle(pointer->transform()), 100.0f) << "it starts turned further";
  RunFor(0.6);
  EXPECT_NEAR(Angle(pointer->transform()), 100.0f, 1e-3f);
  EXPECT_EQ(pointer->transform().localScale.get(), engine::Vector3::one);
  EXPECT_TRUE(pointer->gameObject().GetComponent<engine::Animation>()->IsPlaying("PointerTap"));
  // Enabled again, it plays the gesture it showed.
  pointer->gameObject().SetActive(false);
  pointer->gameObject().SetActive(true);
  EXPECT_TRUE(pointer->gameObject().GetComponent<engine::Animation>()->IsPlaying("PointerTap"));

  engine::Ref<PointerHint> held(pointer);
  pointer->Dispose();
  RunFor(0.1);
  ASSERT_TRUE(held);
  EXPECT_LT(held->transform().localScale.get().x, 1.0f);
  EXPECT_LT(Angle(held->transform()), 100.0f);
  RunFor(0.3);
  EXPECT_FALSE(held);
}

TEST_F(Hints, AHintOnAnInactiveObjectShowsAtFullSizeAndHidingDestroysItAtOnce) {
  PointerHint* pointer = Make<PointerHint>("UI/Tutorial/PointerHint", Spot(500));
  ASSERT_NE(pointer, nullptr);
  StepFrames(1);
  pointer->gameObject().SetActive(false);
  pointer->transform().localScale = engine::Vector3::zero;
  pointer->SetAppearance(true);
  EXPECT_EQ(pointer->transform().localScale.get(), engine::Vector3::one);
  EXPECT_FALSE(pointer->IsAppearing());
  engine::Ref<PointerHint> held(pointer);
  pointer->Dispose();
  StepFrames(1);
  EXPECT_FALSE(held);
}

TEST_F(Hints, AGestureStateOfAnotherNameIsWarnedAbout) {
  auto& object = ui_test::MakeRect("Hand", canvas->rectTransform()).gameObject();
  object.SetActive(false);
  auto* animation = object.AddComponent<engine::Animation>();
  auto* wave =
      Engine().resources().Load<engine::AnimationClip>("Animations/UI/Tutorial/PointerTap");
  ASSERT_NE(wave, nullptr);
  animation->AddClip(*wave, "Wave");
  object.AddComponent<PointerHint>();
  object.SetActive(true);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Warning, "Unknown hint gesture animation Wave"));
}

TEST_F(Hints, ElevenQuickReleasesOfAHoldButtonShowTheHoldMessageOnce) {
  HoldableButtonHint::relaxRatio = 1.0f;
  auto& button = Widget<Common::UI::HoldableButton>("Buy", {500, 500});
  auto* hint = button.gameObject().AddComponent<HoldableButtonHint>();
  StepFrames(1);
  size_t shown = 0;
  UI::Modals::MessageModal::OnShow.AddListener(*hint, [&shown](auto*) { ++shown; });
  auto toasts = [&shown] { return shown; };
  for (int tap = 1; tap <= 11; ++tap) {
    Tap({500, 500});
    if (tap == 10) {
      EXPECT_EQ(toasts(), 0u) << "ten taps are within the allowance";
    }
  }
  ASSERT_EQ(toasts(), 1u);
  EXPECT_EQ(UI::Modals::MessageModal::Messages().front()->messageTitle->ID(), "Message_Hold_Title");
  EXPECT_FALSE(
      UI::Modals::MessageModal::Messages().front()->messageBody->gameObject().activeSelf());
  EXPECT_LT(hint->tapsCount, 1.0f) << "the count starts again";
  EXPECT_NEAR(HoldableButtonHint::relaxRatio, 0.618034f, 1e-6f);
  // Taps slower than the count drains never add up.
  for (int tap = 0; tap < 30; ++tap) {
    Tap({500, 500});
    RunFor(0.6);
  }
  EXPECT_EQ(toasts(), 1u);
  HoldableButtonHint::relaxRatio = 1.0f;
}

TEST_F(Hints, ATutorialWindowComesFromItsTemplateAndItsButtonClosesIt) {
  int hidden = 0;
  UI::Modals::TutorialModal* window =
      UI::Modals::TutorialModal::Show("GameGoal", [&hidden] { ++hidden; });
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(UI::Modals::TutorialModal::PathOf("GameGoal"), "UI/Modals/Tutorial/GameGoal");
  EXPECT_EQ(UI::Modals::Modals::Count(), 1);
  ASSERT_EQ(window->texts.size(), 2u);
  RunFor(0.5);
  EXPECT_EQ(window->texts[0]->text(), "Build the tallest tower!");
  window->SetTextLocalized({"Tutorial_HowToDecorate_Button"});
  EXPECT_EQ(window->texts[0]->text(), "Show me");
  window->SetText({"a", "b", "c"});
  EXPECT_EQ(window->texts[1]->text(), "b");
  window->SetInteractable({false});
  EXPECT_FALSE(window->selectables[0]->interactable());
  window->SetInteractable({true});

  engine::Ref<UI::Modals::TutorialModal> held(window);
  auto* button = window->selectables[0]->gameObject().GetComponent<engine::ui::RectTransform>();
  Tap(testing_support::RectCentre(*button));
  EXPECT_EQ(hidden, 1);
  RunFor(0.5);
  EXPECT_FALSE(held);
  EXPECT_EQ(UI::Modals::Modals::Count(), 0);
  EXPECT_EQ(UI::Modals::TutorialModal::Show("NoSuchWindow"), nullptr);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error,
                       "There is no TutorialModal at UI/Modals/Tutorial/NoSuchWindow"));
}

}  // namespace
}  // namespace tutorial_test
