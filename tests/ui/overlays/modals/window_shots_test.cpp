// The decoration, settings, feedback, rating and channel windows drawn offscreen over the game
// screen. Set TOWER_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "engine/image/png_file.h"
#include "engine/render/offscreen_renderer.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "ui/hud/loading.h"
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

class WindowShots : public gameplay_test::GameOnServices {
 protected:
  WindowShots() : GameOnServices(10, Clock::System) {}
  bool Open() {
    if (offscreen_) return true;
    std::string error;
    offscreen_ = engine::OffscreenRenderer::Create(540, 960, &error);
    EXPECT_TRUE(offscreen_) << error;
    return offscreen_ != nullptr;
  }
  Image Draw(const std::string& name) {
    offscreen_->Render();
    Image image = offscreen_->Capture();
    if (const char* dir = std::getenv("TOWER_SCREENSHOT_DIR"))
      engine::PngFile::Write(std::filesystem::path(dir) / (name + ".png"), image, nullptr);
    return image;
  }
  /// Share of the pixels of the middle of the screen in the windows' cream.
  static double Cream(const Image& image) {
    int hits = 0, total = 0;
    for (int y = image.height() * 2 / 5; y < image.height() * 3 / 5; ++y)
      for (int x = image.width() / 10; x < image.width() * 9 / 10; ++x, ++total) {
        const Rgba8 p = image.At(x, y);
        hits += p.r > 225 && p.g > 215 && p.b > 190 && p.b < p.r ? 1 : 0;
      }
    return total > 0 ? static_cast<double>(hits) / total : 0.0;
  }
  std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

TEST_F(WindowShots, EveryWindowOpensOverTheGameWithItsPanel) {
  ASSERT_TRUE(Boot([&] {
    if (!Open()) return true;
    auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
    UI::Loading* screen = UI::Loading::Kept();
    return controller && Common::InitFramework::IsInitialized(*controller) && screen &&
           !screen->gameObject().activeSelf();
  }));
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
      {"DecorModal",
       [] {
         return UI::Modals::DecorModal::Show(*(*Data::Buildings::Instance())["Cottage"]) !=
                nullptr;
       }},
      {"SettingsModal", [] { return UI::Modals::SettingsModal::Show() != nullptr; }},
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
    EXPECT_GT(Cream(Draw(shot.name)), 0.5) << "the window's panel covers the middle";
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
