// Screenshots of the boost windows drawn offscreen over the game scene: the free offer, the
// paid offers, the passive income's bigger offers, the roulette before and during its spin, and
// a bought product's result. Set TOWER_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/png_file.h"
#include "engine/render/offscreen_renderer.h"
#include "gameplay/shop/shop_controller.h"
#include "tests/support/pixel_share.h"
#include "tests/ui/overlays/modals/boost_windows.h"
#include "ui/overlays/modals/boost_modal.h"
#include "ui/overlays/modals/boost_passive_income_modal.h"
#include "ui/overlays/modals/boost_roulette_modal.h"

namespace ui_overlays_test {
namespace {

using testing_support::Share;

using engine::Image;
using engine::Rgba8;

class BoostWindowsScreen : public BoostWindows {
 protected:
  bool Boot() {
    return GameOnServices::Boot([this] {
             if (!offscreen_) {
               std::string error;
               offscreen_ = engine::OffscreenRenderer::Create(540, 960, &error);
               EXPECT_TRUE(offscreen_) << error;
               if (!offscreen_) return true;
             }
             return Ready();
           }) &&
           offscreen_ && Build();
  }
  Image Draw(const std::string& name) {
    offscreen_->Render();
    Image image = offscreen_->Capture();
    if (const char* dir = std::getenv("TOWER_SCREENSHOT_DIR"))
      engine::PngFile::Write(std::filesystem::path(dir) / (name + ".png"), image, nullptr);
    return image;
  }
  void CloseAll() {
    while (UI::Modals::Modals::Count() > 0) {
      engine::Object::Destroy(&UI::Modals::Modals::Stack().back()->gameObject());
      StepFrames(1);
    }
  }
  std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

TEST_F(BoostWindowsScreen, EveryBoostWindowOverTheGame) {
  ASSERT_TRUE(Boot());
  StepFrames(30);
  const auto cream = [](const Rgba8& p) { return p.r > 230 && p.g > 220 && p.b > 200; };
  const auto green = [](const Rgba8& p) { return p.g > 150 && p.r < 120 && p.b < 120; };

  Interact<UI::Modals::BoostModal>("IncomeRate");
  const Image free = Draw("BoostModal_Free");
  EXPECT_GT(Share(free, 0.3, 0.45, 0.7, 0.5, cream), 0.5) << "the window's panel";
  EXPECT_GT(Share(free, 0.35, 0.7, 0.65, 0.74, green), 0.5) << "the free button";
  CloseAll();

  Usage(Boost("IncomeRate"))->Use(Pledge::Free);
  Interact<UI::Modals::BoostModal>("IncomeRate");
  Draw("BoostModal_Paid");
  CloseAll();

  Usage(Boost("OfflineIncome"))->Use(Pledge::Free);
  Usage(Boost("OfflineIncome"))->Use(Pledge::Ads);
  Controller().CheckActivatables();
  Interact<UI::Modals::BoostModal>("OfflineIncome");
  Draw("BoostModal_AdsCooldown");
  CloseAll();

  Interact<UI::Modals::BoostModal>("RemoveAds");
  Draw("BoostRemoveAdsModal");
  CloseAll();

  Usage(Boost("MoneySoft"))->Use(Pledge::Free);
  Interact<UI::Modals::BoostPassiveIncomeModal>("MoneySoft");
  Draw("BoostPassiveIncomeModal");
  CloseAll();

  Interact<UI::Modals::BoostModal>("OfflineIncome", Pledge::Hard);
  Draw("BoostModal_Claim");
  CloseAll();

  auto* roulette = Interact<UI::Modals::BoostRouletteModal>("Roulette");
  ASSERT_NE(roulette, nullptr);
  Draw("BoostRouletteModal");
  Tap(roulette->activateForFree.Get());
  RunFor(1.5);
  Draw("BoostRouletteModal_Spinning");
  ASSERT_TRUE(PlayUntil([this] { return !Open<UI::Modals::BoostRouletteModal>(); }, 10.0));
  StepFrames(20);
  Draw("BoostRouletteModal_Prize");
  CloseAll();

  for (const auto& [id, boost] : std::vector<std::pair<std::string, std::string>>{
           {"idletower.timemachine", "OfflineIncome"}, {"idletower.noads", "RemoveAds"}}) {
    const Gameplay::ShopController::ProductEntity* product = nullptr;
    ASSERT_TRUE(Gameplay::ShopController::Instance()->TryGet(id, product)) << id;
    Gameplay::ShopController::ShowPurchaseResultModal(*product, *Boost(boost));
    StepFrames(20);
    Draw("InappBoostPurchaseResultModal_" + boost);
    CloseAll();
  }
}

}  // namespace
}  // namespace ui_overlays_test
