// The decoration, settings, feedback, rating and channel windows drawn offscreen over the game
// screen. Set TOWER_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "tests/ui/overlays/offscreen_game.h"
#include "ui/overlays/modals/decor_modal.h"
#include "ui/overlays/modals/discord_promotion_modal.h"
#include "ui/overlays/modals/feedback_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/modals/settings_modal.h"

namespace ui_overlays_test {
namespace {

using engine::Image;
using engine::Rgba8;

class WindowShots : public OffscreenGame {};

TEST_F(WindowShots, EveryWindowOpensOverTheGameWithItsPanel) {
  ASSERT_TRUE(BootAndOpen());
  ASSERT_TRUE(offscreen_);
  // Half built, one decoration placed, the second free, the rest still locked.
  Data::Progress& progress = *Data::Progress::Instance();
  for (const auto& element : (*Data::Buildings::Instance())["Cottage"]->elements)
    progress.SetElementStep("Cottage", element.Element(), element.StepsCount() / 2 + 1);
  progress.OwnDecor("Cottage", 0);
  StepFrames(30);

  struct Shot {
    const char* name;
    std::function<bool()> open;
  };
  const std::vector<Shot> shots = {
      {"SettingsModal", [] { return UI::Modals::SettingsModal::Show() != nullptr; }},
      {"DecorModal",
       [] {
         return UI::Modals::DecorModal::Show(*(*Data::Buildings::Instance())["Cottage"]) != nullptr;
       }},
      {"FeedbackModal",
       [] {
         return UI::Modals::FeedbackModal::Show(UI::Modals::FeedbackModal::ReportType::Feedback,
                                                nullptr) != nullptr;
       }},
      {"RateUsModal", [] { return UI::Modals::RateUsModal::Show(true) != nullptr; }},
      {"DiscordPromotionModal",
       [] { return UI::Modals::DiscordPromotionModal::Show() != nullptr; }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    ASSERT_TRUE(shot.open());
    RunFor(0.5);
    const Image picture = Draw(shot.name);
    // The panel's cream edge beside the centre, and the game dimmed at the screen's corners.
    const auto cream = [](const Rgba8& p) {
      return p.r > 225 && p.g > 215 && p.b > 190 && p.b < p.r;
    };
    EXPECT_GT(Share(picture, 0.067, 0.45, 0.073, 0.55, cream), 0.9) << "the panel";
    const auto dimmed = [](const Rgba8& p) { return p.r < 120 && p.g < 120 && p.b < 130; };
    EXPECT_GT(Share(picture, 0.0, 0.96, 0.03, 1.0, dimmed), 0.9) << "the dimmed game";
    while (UI::Modals::Modals::Count() > 0) {
      for (const auto& entry : UI::Modals::Modals::Stack())
        if (engine::ui::Canvas* canvas = entry.Get())
          engine::Object::Destroy(&canvas->gameObject());
      StepFrames(1);
    }
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ui_overlays_test
