// The shop's product buttons and promotion timer on a small economy whose store stand-in sells
// two of its products: prices as the store gives them, tidied; a tap buys through the store.
#include "ui/hud/menu/shop_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/shop/shop_controller.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/gameplay/economy_content.h"
#include "ui/hud/indicators/shop_timer.h"

namespace menu_test {
namespace {

using Gameplay::ShopController;
using UI::ShopButton;

TEST(ShopButtonPrice, RoublesBecomeTheSignAndAZeroDecimalPartGoes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"99,00 руб.", "99 ₽"},
      {"$4.00", "$4"},
      {"$1,000.00", "$1,000"},
      {"1 490,00 RUB", "1 490 ₽"},
      {"149 р.", "149 ₽"},
      {"RUR 75.00", "₽ 75"},
      {"149\u00a0руб.", "149\u00a0₽"},
      {"€4.99", "€4.99"},
      {"¥1,000", "¥1,000"},
      {"1.000,00 €", "1.000 €"},
      {"$10.005", "$10.005"},
      {"41,99 грн.", "41,99 грн."},
      {"", ""},
  };
  for (const auto& [store, shown] : cases)
    EXPECT_EQ(ShopButton::PriceText(store), shown) << store;
}

class ShopButtons : public gameplay_test::EconomyContent {
 protected:
  ShopButtons() {
    Write("Gameplay/ShopController", R"({"type": "Gameplay.ShopController", "iapInfos": [
      {"id": "gems", "content": [{"asset": "Data/Boosts/Hard"}], "promoDuration": 3600},
      {"id": "pack", "content": [{"asset": "Data/Boosts/Hard"}, {"asset": "Data/Boosts/Tokens"},
                                 {"asset": "Data/Boosts/Offline"}]},
      {"id": "ghost", "content": [{"asset": "Data/Boosts/Hard"}]}]})");
    Start();
    SyncClock(true);
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    canvas_ = &ui_test::MakeCanvas("Canvas");
    canvas_->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    engine::GameObject::Create("BoostsController")
        .AddComponent<Gameplay::BoostsController>()
        ->Init(&Progress());
    ShopController::Instance()->Init();
  }

  engine::ui::Text* Label(const std::string& name, engine::GameObject& parent) {
    auto& rt = ui_test::MakeRect(name, parent.GetComponent<engine::ui::RectTransform>());
    auto* text = rt.gameObject().AddComponent<engine::ui::Text>();
    text->SetText("-");
    return text;
  }
  /// A button of `id` at `center` with a price label and two boost slots.
  ShopButton& Button(const std::string& id, engine::Vector2 center) {
    auto& rt = ui_test::MakeRect(id, canvas_->rectTransform(), {0, 0}, {0, 0}, {100, 100}, center);
    engine::GameObject& go = rt.gameObject();
    go.SetActive(false);
    go.AddComponent<engine::ui::Image>();
    go.AddComponent<engine::ui::Button>();
    auto& button = *go.AddComponent<ShopButton>();
    button.productId = id;
    button.price = engine::Ref<engine::ui::Text>(Label("Price", go));
    for (int i = 0; i < 2; ++i) {
      ShopButton::ProductStuffUI slot;
      slot.title = engine::Ref<engine::ui::Text>(Label("Title" + std::to_string(i), go));
      slot.hint = engine::Ref<engine::ui::Text>(Label("Hint" + std::to_string(i), go));
      button.productStuff.push_back(slot);
    }
    go.SetActive(true);
    return button;
  }
  Data::Boosts::Boost* Named(const std::string& name) {
    Data::Boosts::Boost* boost = nullptr;
    Gameplay::BoostsController::Instance()->TryGet(name, boost);
    return boost;
  }
  void Tap(engine::Vector2 at) {
    engine::Input::State()->PointerDown(engine::kMousePointerId, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(engine::kMousePointerId, at);
    StepFrames(1);
  }

  engine::ui::Canvas* canvas_ = nullptr;
};

TEST_F(ShopButtons, AStoreProductShowsItsPriceAndATapBuysIt) {
  ShopButton& gems = Button("gems", {300, 500});
  ShopButton& ghost = Button("ghost", {700, 500});
  ASSERT_TRUE(RunUntil(
      [] { return Common::InitFramework::IsInitialized(*ShopController::Instance()); }, 1.0));
  EXPECT_EQ(gems.price->text(), "0,99 €");
  EXPECT_TRUE(gems.Button()->interactable());
  EXPECT_EQ(gems.productStuff[0].title->text(), Named("Hard")->ButtonTitle());
  EXPECT_EQ(gems.productStuff[1].title->text(), "-") << "a slot beyond the content keeps its text";
  // The store does not sell it: no price, and nothing to tap.
  EXPECT_EQ(ghost.price->text(), "-");
  EXPECT_FALSE(ghost.Button()->interactable());

  const double before = Hard();
  Tap({700, 500});
  RunFor(0.6);
  EXPECT_DOUBLE_EQ(Hard(), before);
  Tap({300, 500});
  RunFor(0.6);  // the stand-in's confirmation
  EXPECT_DOUBLE_EQ(Hard(), before + 25.0) << "granted by the shop controller";
}

TEST_F(ShopButtons, AProductOfThreeBoostsOnTwoSlotsShowsTheFirstTwo) {
  ShopButton& pack = Button("pack", {500, 500});
  EXPECT_EQ(pack.productStuff[0].title->text(), Named("Hard")->ButtonTitle());
  EXPECT_EQ(pack.productStuff[1].title->text(), Named("Tokens")->ButtonTitle());
  EXPECT_EQ(pack.productStuff[1].hint->text(), Named("Tokens")->ButtonHint());
  // Another product: its own boosts and price.
  pack.SetProductId("gems");
  EXPECT_EQ(pack.price->text(), "0,99 €");
  EXPECT_EQ(pack.productStuff[0].title->text(), Named("Hard")->ButtonTitle());
}

TEST_F(ShopButtons, TheShopTimerRunsWhileItsProductIsPromoted) {
  engine::GameObject& go = engine::GameObject::Create("Timer", &canvas_->transform());
  go.SetActive(false);
  auto& timer = *go.AddComponent<UI::ShopTimer>();
  timer.productId = "gems";
  go.SetActive(true);
  ASSERT_TRUE(RunUntil(
      [] { return Common::InitFramework::IsInitialized(*ShopController::Instance()); }, 1.0));
  EXPECT_FALSE(timer.IsRunning()) << "never promoted";
  ShopController::ProductEntity* gems = &ShopController::Instance()->iapInfos.front();
  ASSERT_EQ(gems->Id(), "gems");
  gems->StartPromo();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_DOUBLE_EQ(timer.FinishTime(), gems->PromoFinishTime());
  gems->FinishPromo();
  EXPECT_FALSE(timer.IsRunning());
}

}  // namespace
}  // namespace menu_test
