// Screenshots of the progress-conflict, gem shop and special-offer windows over the game screen,
// drawn offscreen, with the offer buttons under the header. Set TOWER_SCREENSHOT_DIR to keep
// the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "foundation/sync_time.h"
#include "gameplay/shop/shop_controller.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/overlays/offscreen_game.h"
#include "ui/overlays/modals/progress_conflict_modal.h"
#include "ui/overlays/modals/shop_modal.h"
#include "ui/overlays/modals/special_offer_modal.h"
#include "ui/overlays/offers/gameplay_offer_button.h"

namespace ui_overlays_test {
namespace {

using engine::Image;
using engine::Rgba8;

class WindowsScreen : public OffscreenGame {
 protected:
  static bool Cream(const Rgba8& p) { return p.r > 225 && p.g > 215 && p.b > 190; }
  void Tap(const engine::GameObject& object) {
    const engine::Vector2 at =
        testing_support::RectCentre(*object.GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(engine::kMousePointerId, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(engine::kMousePointerId, at);
    StepFrames(1);
  }
  UI::SpecialOffers::GameplayOfferButton* OfferButton(const std::string& name) {
    engine::GameObject* offers = Engine().scenes().FindByPath("/UI/Offers");
    engine::Transform* found = offers ? offers->transform().Find(name) : nullptr;
    return found ? found->gameObject().GetComponent<UI::SpecialOffers::GameplayOfferButton>()
                 : nullptr;
  }
  void StartPromo(const std::string& id) {
    for (auto& product : Gameplay::ShopController::Instance()->iapInfos)
      if (product.Id() == id) product.StartPromo();
  }
};

TEST_F(WindowsScreen, TheConflictTheShopAndTheOffers) {
  ASSERT_TRUE(BootAndOpen([] { return Common::SyncTime::IsSynced(); }));
  ASSERT_TRUE(offscreen_);

  // Two copies: this device's and a cloud copy three buildings high.
  Data::Progress& progress = *Data::Progress::Instance();
  auto cloud = std::make_shared<Data::progress::State>(
      Data::progress::StateSource::Remote,
      std::chrono::system_clock::now() - std::chrono::hours(26),
      std::vector<Data::progress::State::SlotText>{
          {"global",
           R"({"version": 6, "money": [0, 240], "ownedBuildings": ["Cottage", "Mill", "Lighthouse"]})"}});
  UI::Modals::ProgressConflictModal::ShowOrHide({progress.CurrentStateShared(), cloud});
  ASSERT_NE(UI::Modals::ProgressConflictModal::Instance(), nullptr);
  RunFor(0.6);
  const Image conflict = Draw("ProgressConflictModal");
  EXPECT_GT(Share(conflict, 0.1, 0.3, 0.9, 0.6, Cream), 0.3) << "the panel and its two cards";
  const auto green = [](const Rgba8& p) { return p.g > 150 && p.r < 120 && p.b < 120; };
  EXPECT_GT(Share(conflict, 0.1, 0.7, 0.9, 0.82, green), 0.05) << "the choose buttons";
  UI::Modals::ProgressConflictModal::ShowOrHide({progress.CurrentStateShared()});
  RunFor(0.6);

  ASSERT_NE(UI::Modals::ShopModal::Show(UI::Modals::ShopModal::Section::MoneyHard), nullptr);
  RunFor(0.6);
  const Image shop = Draw("ShopModal");
  EXPECT_GT(Share(shop, 0.1, 0.2, 0.9, 0.8, Cream), 0.3);
  UI::Modals::ShopModal::Instance()->Hide();
  RunFor(0.6);

  StartPromo("idletower.starter");
  StartPromo("idletower.timemachine");
  StepFrames(30);
  const Image buttons = Draw("OfferButtons");
  const auto gold = [](const Rgba8& p) { return p.r > 220 && p.g > 170 && p.b < 140; };
  EXPECT_GT(Share(buttons, 0.02, 0.17, 0.2, 0.4, gold), 0.03) << "the offer buttons' rings";

  for (const char* name : {"Starter", "TimeMachine"}) {
    SCOPED_TRACE(name);
    auto* button = OfferButton(name);
    ASSERT_NE(button, nullptr);
    Tap(button->gameObject());
    RunFor(0.6);
    auto* window = Engine().scenes().FindObjectOfType<UI::Modals::SpecialOfferModal>();
    ASSERT_NE(window, nullptr);
    const Image offer = Draw(std::string("Offer") + name);
    EXPECT_GT(Share(offer, 0.1, 0.2, 0.9, 0.8, Cream), 0.3);
    window->Hide();
    RunFor(0.6);
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ui_overlays_test
