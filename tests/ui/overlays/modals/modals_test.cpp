// Windows on the modal stack: created from templates in the resources, ordered by the stack,
// animated in and out.
#include "ui/overlays/modals/modals.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/log/log.h"
#include "tests/support/engine_fixture.h"
#include "ui/overlays/modals/animated_modal.h"
#include "ui/overlays/modals/modal.h"

namespace ui_overlays_test {

class PlainWindow : public UI::Modals::Modal<PlainWindow> {
  ENGINE_TYPE(PlainWindow, UI::Modals::Modal<PlainWindow>)
 public:
  template <class V>
  void Fields(V& v) {
    Modal::Fields(v);
  }
};

class AnimatedWindow : public UI::Modals::AnimatedModal<AnimatedWindow> {
  ENGINE_TYPE(AnimatedWindow, UI::Modals::AnimatedModal<AnimatedWindow>)
 public:
  template <class V>
  void Fields(V& v) {
    Modal::Fields(v);
  }
  int willHide = 0;
  /// While set, a hide is held back (answered without hiding), as a spinning roulette does.
  bool holding = false;

 protected:
  void OnWillHide() override { ++willHide; }
  bool TryHideAnimated() override {
    if (holding) return true;
    return AnimatedModal::TryHideAnimated();
  }
};

}  // namespace ui_overlays_test

ENGINE_REGISTER_TYPE(ui_overlays_test::PlainWindow, "Tests.Modals.PlainWindow")
ENGINE_REGISTER_TYPE(ui_overlays_test::AnimatedWindow, "Tests.Modals.AnimatedWindow")

namespace ui_overlays_test {
namespace {

using UI::Modals::Modals;

class ModalsTest : public testing_support::EngineFixture {
 protected:
  ModalsTest() {
    MainScene();
    AddWindow("Tests/Modals/PlainWindow", "Tests.Modals.PlainWindow", false);
    AddWindow("Tests/Modals/AnimatedWindow", "Tests.Modals.AnimatedWindow", true);
    AddWindow("Tests/Modals/Still", "Tests.Modals.AnimatedWindow", false);
  }
  void AddWindow(const std::string& path, const std::string& type, bool animated) {
    nlohmann::json components = nlohmann::json::array({{{"type", "Engine.UI.RectTransform"}},
                                                       {{"type", "Engine.UI.Canvas"}},
                                                       {{"type", "Engine.UI.CanvasGroup"}}});
    if (animated) {
      for (const char* name : {"WindowShow", "WindowHide"}) {
        auto clip = std::make_unique<engine::AnimationClip>();
        engine::AnimationCurve curve;
        curve.AddKey(0.0f, 0.0f);
        curve.AddKey(0.5f, 1.0f);
        clip->SetCurve("", "Engine.UI.CanvasGroup", "alpha", curve);
        Engine().resources().Add(std::string("Tests/Clips/") + name, std::move(clip));
      }
      components.push_back(
          {{"type", "Engine.Animation"},
           {"playAutomatically", false},
           {"animations",
            {{{"asset", "Tests/Clips/WindowShow"}}, {{"asset", "Tests/Clips/WindowHide"}}}}});
    }
    components.push_back({{"type", type}});
    nlohmann::json window = {{"name", "Window"}, {"components", components}};
    Engine().resources().Add(path, std::make_unique<engine::Template>(path, window));
  }
  static int Order(engine::Component* window) {
    return window->gameObject().GetComponent<engine::ui::Canvas>()->sortingOrder();
  }
};

TEST_F(ModalsTest, WindowsStackAtSortingOrdersFromAThousandAndRenumberWhenOneCloses) {
  // The events are static: the listeners leave with the test.
  int shown = 0, hidden = 0;
  const auto showToken = PlainWindow::OnShow.AddListener([&](PlainWindow*) { ++shown; });
  const auto hideToken = PlainWindow::OnHide.AddListener([&](PlainWindow*) { ++hidden; });
  PlainWindow* a = PlainWindow::Instantiate();
  PlainWindow* b = PlainWindow::Instantiate();
  PlainWindow* c = PlainWindow::Instantiate();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(Modals::Count(), 3);
  EXPECT_EQ(Order(a), 1000);
  EXPECT_EQ(Order(b), 1100);
  EXPECT_EQ(Order(c), 1200);
  EXPECT_EQ(a->gameObject().name(), "Window(0)");
  EXPECT_EQ(b->gameObject().name(), "Window(1)");
  EXPECT_EQ(c->gameObject().name(), "Window(2)");

  b->Hide();
  StepFrames(1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(Order(c), 1100);
  EXPECT_EQ(c->gameObject().name(), "Window(1)");

  // Pushing a window that is on the stack moves it to the top; placing one first moves it down.
  a->RiseUp();
  EXPECT_EQ(Order(c), 1000);
  EXPECT_EQ(Order(a), 1100);
  c->RiseUp();
  PlainWindow* d = PlainWindow::Instantiate();
  d->PlaceFirst();
  EXPECT_EQ(Order(d), 1000);
  EXPECT_EQ(Order(a), 1100);
  EXPECT_EQ(Order(c), 1200);
  // A canvas that is not on the stack changes nothing.
  engine::GameObject& stray = engine::GameObject::Create("Stray");
  auto* canvas = stray.AddComponent<engine::ui::Canvas>();
  canvas->SetSortingOrder(7);
  Modals::Pop(canvas);
  EXPECT_EQ(canvas->sortingOrder(), 7);
  EXPECT_EQ(stray.name(), "Stray");
  EXPECT_EQ(d->gameObject().name(), "Window(0)");
  PlainWindow::OnShow.RemoveListener(showToken);
  PlainWindow::OnHide.RemoveListener(hideToken);
}

TEST_F(ModalsTest, AMissingTemplateIsLoggedAndGivesNoWindow) {
  EXPECT_EQ(PlainWindow::Instantiate("Tests/Modals/Missing"), nullptr);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "There is no PlainWindow at Tests/Modals/Missing"));
  EXPECT_EQ(PlainWindow::DefaultPath(), "Tests/Modals/PlainWindow");
  EXPECT_EQ(Modals::Count(), 0);
}

TEST_F(ModalsTest, AnAnimatedWindowHidesOnceAfterItsClipLessOneSmoothedFrame) {
  StepFrames(3);
  AnimatedWindow* window = AnimatedWindow::Instantiate();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->GetAnimation()->IsPlaying("WindowShow"));
  EXPECT_TRUE(window->IsInteractable());
  window->Hide();
  window->Hide();  // the hide is under way: nothing more
  EXPECT_EQ(window->willHide, 1);
  EXPECT_FALSE(window->IsInteractable());
  EXPECT_TRUE(window->GetAnimation()->IsPlaying("WindowHide"));
  engine::Ref<AnimatedWindow> held(window);
  // 0.5 s less one smoothed frame (1/60 s): gone after 29 frames, not after 28.
  StepFrames(28);
  EXPECT_TRUE(held);
  StepFrames(1);
  EXPECT_FALSE(held);
  EXPECT_EQ(Modals::Count(), 0);
}

TEST_F(ModalsTest, AHideHeldBackHasNotBegunSoALaterHideStillHides) {
  AnimatedWindow* window = AnimatedWindow::Instantiate();
  ASSERT_NE(window, nullptr);
  window->holding = true;
  window->Hide();
  EXPECT_FALSE(window->IsHiding());
  window->holding = false;
  window->Hide();
  EXPECT_TRUE(window->IsHiding());
  EXPECT_EQ(window->willHide, 2);
}

TEST_F(ModalsTest, AWindowWithoutAnimationIsWarnedAndDestroyedAtOnce) {
  AnimatedWindow* window = AnimatedWindow::Instantiate("Tests/Modals/Still");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Warning,
                       "Window(0) uses AnimatedModal without Animation component"));
  engine::Ref<AnimatedWindow> held(window);
  window->Hide();
  StepFrames(1);
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace ui_overlays_test
