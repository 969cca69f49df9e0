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
    // The screen is opaque; the framebuffer's alpha is only what blending left there.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.At(x, y).a = 255;
    if (const char* dir = std::getenv("TOWER_SCREENSHOT_DIR"))
      engine::PngFile::Write(std::filesystem::path(dir) / (name + ".png"), image, nullptr);
    return image;
  }
  /// Share of the pixels of a band of the screen (fractions of the height) that hold.
  template <class F>
  static double Share(const Image& image, double y0, double y1, double x0, double x1, F&& holds) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(y0 * image.height()); y < y1 * image.height(); ++y)
      for (int x = static_cast<int>(x0 * image.width()); x < x1 * image.width(); ++x, ++total)
        hits += holds(image.At(x, y)) ? 1 : 0;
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
    EXPECT_GT(Share(picture, 0.45, 0.55, 0.067, 0.073, cream), 0.9) << "the panel";
    const auto dimmed = [](const Rgba8& p) { return p.r < 120 && p.g < 120 && p.b < 130; };
    EXPECT_GT(Share(picture, 0.96, 1.0, 0.0, 0.03, dimmed), 0.9) << "the dimmed game";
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
