// The decoration lesson drawn offscreen: the pointer under the game view's star button, then on
// the first free decoration of the window. Set TOWER_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/overlays/offscreen_game.h"
#include "ui/overlays/modals/decor_item.h"
#include "ui/overlays/modals/decor_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/tutorial/pointer_hint.h"
#include "ui/overlays/tutorial/tutorial_modal.h"

namespace ui_overlays_test {
namespace {

using engine::Image;
using engine::Rgba8;

class DecorLessonScreen : public OffscreenGame {
 protected:
  void Tap(const engine::GameObject& target) {
    const engine::Vector2 at =
        testing_support::RectCentre(*target.GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  /// The region of an object's rect in fractions of the screen, top down.
  struct Region {
    double x0, y0, x1, y1;
  };
  static Region RegionOf(const engine::GameObject& object, const Image& image) {
    std::array<engine::Vector3, 4> corners;
    object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
    return {corners[0].x / image.width(), 1.0 - corners[1].y / image.height(),
            corners[2].x / image.width(), 1.0 - corners[0].y / image.height()};
  }
  std::vector<UI::Tutorials::PointerHint*> Pointers() {
    return Engine().scenes().FindObjectsOfType<UI::Tutorials::PointerHint>(false);
  }
};

TEST_F(DecorLessonScreen, ThePointerUnderTheStarButtonThenOnTheFreeDecoration) {
  std::erase(finishedScenarios_, "HowToDecorate");
  std::filesystem::create_directories(data_.Path());
  std::ofstream(data_.Path() / "global.slot")
      << R"({"version": 6, "money": [1000, 0], "ownedBuildings": ["Cottage"]})";
  std::ofstream(data_.Path() / "Cottage.slot")
      << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 24}}]})";
  ASSERT_TRUE(BootAndOpen([this] {
    return !Engine().scenes().FindObjectsOfType<UI::Modals::TutorialModal>(false).empty();
  }));
  ASSERT_TRUE(offscreen_);
  RunFor(0.6);
  const auto* lesson = Engine().scenes().FindObjectsOfType<UI::Modals::TutorialModal>().front();
  Tap(*lesson->gameObject().FindChild("Panel/Button"));
  ASSERT_TRUE(RunUntil([this] { return Pointers().size() == 1; }, 2.0));
  RunFor(0.6);
  const Image onButton = Draw("DecorLessonButton");
  const engine::GameObject* decor = engine::GameObject::Find("/UI/GameplayView/Decor");
  ASSERT_NE(decor, nullptr);
  const Region button = RegionOf(*decor, onButton);
  // The button's pink ring, and the pointer's yellow hand over its lower half.
  const auto pink = [](const Rgba8& p) { return p.r > 225 && p.g > 180 && p.g < 220 && p.b > 215; };
  EXPECT_GT(Share(onButton, button.x0, button.y0, button.x1, button.y1, pink), 0.15);
  const auto yellow = [](const Rgba8& p) { return p.r > 220 && p.g > 170 && p.b < 90; };
  const double size = button.y1 - button.y0;
  EXPECT_GT(
      Share(onButton, button.x0, button.y1, button.x1 + size / 2, button.y1 + size / 2, yellow),
      0.05)
      << "the hand under the button";

  Tap(*decor);
  auto* window = Engine().scenes().FindObjectOfType<UI::Modals::DecorModal>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunUntil(
      [&] {
        return Pointers().size() == 1 && &Pointers().front()->transform().parent()->gameObject() ==
                                             &window->Items()[0]->OwnForFree()->gameObject();
      },
      2.0));
  RunFor(0.6);
  const Image onItem = Draw("DecorLessonItem");
  const Region free = RegionOf(window->Items()[0]->OwnForFree()->gameObject(), onItem);
  const double height = free.y1 - free.y0;
  EXPECT_GT(Share(onItem, free.x0, free.y0 + height / 2, free.x1, free.y1 + height, yellow), 0.05)
      << "the hand over the lower half of the free button, above the window";
}

}  // namespace
}  // namespace ui_overlays_test
