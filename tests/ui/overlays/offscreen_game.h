// OffscreenGame: the game against the local services, drawn offscreen for screenshots that a
// test looks at by the share of pixels of a colour in a region. Set TOWER_SCREENSHOT_DIR to keep
// the pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/image/png_file.h"
#include "engine/render/offscreen_renderer.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/pixel_share.h"
#include "ui/hud/loading.h"

namespace ui_overlays_test {

using testing_support::Share;

class OffscreenGame : public gameplay_test::GameOnServices {
 protected:
  OffscreenGame() : GameOnServices(10, Clock::System) {}

  /// On the booted engine (the boot makes a new one), before the game scene loads.
  bool Open() {
    if (offscreen_) return true;
    std::string error;
    offscreen_ = engine::OffscreenRenderer::Create(540, 960, &error);
    EXPECT_TRUE(offscreen_) << error;
    return offscreen_ != nullptr;
  }
  engine::Image Draw(const std::string& name) {
    offscreen_->Render();
    engine::Image image = offscreen_->Capture();
    // The screen is opaque: the framebuffer's alpha is only what blending left there, and a
    // picture viewer would show the page behind it through a window's dim.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.At(x, y).a = 255;
    if (const char* dir = std::getenv("TOWER_SCREENSHOT_DIR"))
      engine::PngFile::Write(std::filesystem::path(dir) / (name + ".png"), image, nullptr);
    return image;
  }
  bool Started() {
    auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
    UI::Loading* screen = UI::Loading::Kept();
    return controller && Common::InitFramework::IsInitialized(*controller) && screen &&
           !screen->gameObject().activeSelf();
  }
  /// Boots with the renderer open until the game has started and `also` holds.
  bool BootAndOpen(const std::function<bool()>& also = {}) {
    return Boot([&] { return !Open() || (Started() && (!also || also())); });
  }

  std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

}  // namespace ui_overlays_test
