// Screenshots of the game screen drawn offscreen: the loading screen, the header after the
// start-up, a toast, the boosts panel and the menu's shop tab minimised, at its default size and
// tall, the element rows' pictures, every button and indicator of the game screen shown at once.
// Set TOWER_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress/progress.h"
#include "engine/input/input.h"
#include "engine/math/color32.h"
#include "engine/math/rect.h"
#include "engine/ui/image.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/world/building.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/overlays/offscreen_game.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/overlays/modals/message_modal.h"

namespace ui_overlays_test {
namespace {

using engine::Image;
using engine::Rgba8;

class GameScreen : public OffscreenGame {};

TEST_F(GameScreen, TheLoadingScreenTheHeaderAfterStartUpAndAToast) {
  int frames = 0;
  bool loadingDrawn = false;
  ASSERT_TRUE(Boot([&] {
    if (!Open()) return true;
    if (++frames == 5) {
      const Image loading = Draw("LoadingScreen");
      // The whole screen is the loading screen's blue; its bar and caption sit low.
      const auto blue = [](const Rgba8& p) { return p.b > 200 && p.r < 140 && p.g > 120; };
      EXPECT_GT(Share(loading, 0, 0, 1, 0.3, blue), 0.8);
      const auto white = [](const Rgba8& p) { return p.r > 230 && p.g > 230 && p.b > 230; };
      EXPECT_GT(Share(loading, 0.1, 0.28, 0.9, 0.38, white), 0.03) << "the title";
      loadingDrawn = true;
    }
    return Started();
  }));
  ASSERT_TRUE(offscreen_);
  EXPECT_TRUE(loadingDrawn);
  StepFrames(30);
  const Image header = Draw("Header");
  // The header's pills (dark) with the coin, gem and star icons along the top; sky below.
  const auto dark = [](const Rgba8& p) { return p.r < 110 && p.g < 110 && p.b < 140; };
  EXPECT_GT(Share(header, 0.03, 0.015, 0.35, 0.05, dark), 0.3) << "the soft currency pill";
  const auto gold = [](const Rgba8& p) { return p.r > 200 && p.g > 150 && p.b < 110; };
  EXPECT_GT(Share(header, 0.0, 0.0, 0.2, 0.07, gold), 0.01) << "the coin";
  const auto sky = [](const Rgba8& p) { return p.b > p.r + 40 && p.b > p.g; };
  EXPECT_GT(Share(header, 0, 0.16, 1, 0.2, sky), 0.5) << "the sky under the header";

  ASSERT_NE(UI::Modals::MessageModal::Show("Message_AdsUnavailable"), nullptr);
  StepFrames(60);
  const Image toast = Draw("Toast");
  // The toast's panel (dark violet) across the upper middle.
  const auto violet = [](const Rgba8& p) { return p.b > p.g + 10 && p.r < 90 && p.g < 80; };
  EXPECT_GT(Share(toast, 0.15, 0.2, 0.85, 0.26, violet), 0.3);
}

TEST_F(GameScreen, TheBoostsPanelAndTheShopTabMinimisedAtItsDefaultSizeAndTall) {
  ASSERT_TRUE(BootAndOpen());
  ASSERT_TRUE(offscreen_);
  StepFrames(60);
  const Image panel = Draw("BoostsPanel");
  // Three cream buttons down the right edge under the header.
  const auto cream = [](const Rgba8& p) { return p.r > 235 && p.g > 225 && p.b > 200; };
  for (double top : {0.185, 0.285, 0.385})
    EXPECT_GT(Share(panel, 0.89, top, 0.93, top + 0.02, cream) +
                  Share(panel, 0.84, top + 0.03, 0.86, top + 0.05, cream),
              0.2)
        << top;

  engine::GameObject* tab = Engine().scenes().FindByPath("/UI/Menu/Tabs/Shop");
  ASSERT_NE(tab, nullptr);
  const engine::Vector2 at =
      testing_support::RectCentre(*tab->GetComponent<engine::ui::RectTransform>());
  engine::Input::State()->PointerDown(0, at);
  StepFrames(1);
  engine::Input::State()->PointerUp(0, at);
  StepFrames(60);
  const Image shop = Draw("ShopTab");
  // The products' green price buttons down the right of the panel.
  const auto green = [](const Rgba8& p) { return p.g > 150 && p.r < 130 && p.b < 120; };
  EXPECT_GT(Share(shop, 0.65, 0.6, 0.98, 1.0, green), 0.03);

  auto* menu = Engine().scenes().FindObjectOfType<UI::Menu::Menu>();
  ASSERT_NE(menu, nullptr);
  menu->ResizeController()->SetPresetIndex(0, false);
  StepFrames(30);
  const Image minimised = Draw("ShopMinimised");
  const auto sky = [](const Rgba8& p) { return p.b > p.r + 40 && p.b > p.g; };
  EXPECT_GT(Share(minimised, 0, 0.45, 0.6, 0.5, sky), 0.5) << "the sky above the low panel";
  menu->ResizeController()->SetPresetIndex(2, false);
  StepFrames(30);
  const Image tall = Draw("ShopTall");
  EXPECT_LT(Share(tall, 0, 0.45, 0.6, 0.5, sky), 0.1) << "the tall panel covers the sky";
  EXPECT_GT(Share(tall, 0.65, 0.3, 0.98, 1.0, green), 0.03);
}

// Both offers promoted and both timed boosts running, as after a purchase and a long time away:
// no button, pill or label of the screen lies over another.
TEST_F(GameScreen, EveryButtonAndIndicatorShownAtOnceKeepsClearOfTheOthers) {
  ASSERT_TRUE(BootAndOpen());
  ASSERT_TRUE(offscreen_);
  for (std::string_view offer : {"Starter", "TimeMachine"})
    Engine().scenes().FindByPath("/UI/Offers")->FindChild(offer)->SetActive(true);
  Gameplay::BoostsController* boosts = Gameplay::BoostsController::Instance();
  ASSERT_NE(boosts, nullptr);
  for (const char* name : {"OfflineIncome", "RemoveAds"}) {
    Data::Boosts::Boost* boost = nullptr;
    ASSERT_TRUE(boosts->TryGet(name, boost)) << name;
    Data::Progress::Instance()->AddBoost(*static_cast<Data::Boosts::TemporalBoost*>(boost));
  }
  StepFrames(60);
  const Image screen = Draw("EveryButton");

  const std::vector<std::string_view> shown = {"/UI/Header/Bar/Flow",
                                               "/UI/Header/Bar/Progress",
                                               "/UI/Header/Bar/Settings",
                                               "/UI/GameplayBoosts/Timed/OfflineIncome/Pill",
                                               "/UI/GameplayBoosts/Timed/RemoveAds/Pill",
                                               "/UI/GameplayBoosts/IncomeRate",
                                               "/UI/GameplayBoosts/TimeMachine",
                                               "/UI/GameplayBoosts/Roulette",
                                               "/UI/Offers/Starter",
                                               "/UI/Offers/TimeMachine",
                                               "/UI/GameplayView/ObscureToggle",
                                               "/UI/GameplayView/Decor",
                                               "/UI/Menu"};
  std::vector<engine::Rect> rects;
  for (std::string_view path : shown) {
    engine::GameObject* object = Engine().scenes().FindByPath(std::string(path));
    ASSERT_NE(object, nullptr) << path;
    EXPECT_TRUE(object->activeInHierarchy()) << path;
    rects.push_back(
        testing_support::ScreenRect(*object->GetComponent<engine::ui::RectTransform>()));
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(rects[i].Overlaps(rects[j])) << shown[i] << " and " << shown[j];
  // The pills' white countdowns on the header's dark band, right of the income label.
  const auto white = [](const Rgba8& p) { return p.r > 230 && p.g > 230 && p.b > 230; };
  EXPECT_GT(Share(screen, 0.46, 0.065, 0.83, 0.098, white), 0.01);
}

TEST_F(GameScreen, EachElementRowShowsItsMaterialsPictureInTheBuildingsColour) {
  ASSERT_TRUE(BootAndOpen());
  ASSERT_TRUE(offscreen_);
  StepFrames(60);
  const Image rows = Draw("ElementRows");
  int seen = 0;
  for (const auto* row : Engine().scenes().FindObjectsOfType<UI::Menu::MenuBodyRowElement>()) {
    const engine::ui::Image* icon = row->icon.Get();
    ASSERT_NE(icon, nullptr);
    SCOPED_TRACE(row->gameObject().name());
    const engine::Vector2 at = testing_support::RectCentre(*icon->rectTransform());
    const double x = at.x / rows.width();
    const double y = 1.0 - at.y / rows.height();
    if (x < 0 || x > 1 || y < 0 || y > 1) continue;
    ++seen;
    // A white picture tinted by the colour: most of the middle of the icon is that colour.
    const engine::Color32 tint(icon->color());
    const auto tinted = [&](const Rgba8& p) {
      return std::abs(p.r - tint.r) < 14 && std::abs(p.g - tint.g) < 14 &&
             std::abs(p.b - tint.b) < 14;
    };
    EXPECT_GT(Share(rows, x - 0.03, y - 0.015, x + 0.03, y + 0.015, tinted), 0.2);
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace ui_overlays_test
