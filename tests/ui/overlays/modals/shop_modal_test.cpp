// The gem shop window from the game's own template: one at a time, brought to the top when
// opened again, closed by a granted product or its close button.
#include "ui/overlays/modals/shop_modal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/progress/progress.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "tests/ui/overlays/modals/window_fixture.h"
#include "ui/hud/boosts/shop_boost_button.h"
#include "ui/overlays/modals/message_modal.h"
#include "ui/overlays/modals/modals.h"

namespace ui_overlays_test {
namespace {

using UI::Modals::Modals;
using UI::Modals::ShopModal;

class ShopWindow : public WindowFixture {
 protected:
  static int Order(ShopModal* window) { return window->Canvas()->sortingOrder(); }
  static engine::ui::RectTransform& Close(ShopModal* window) {
    return *window->transform()
                .Find("Panel/Close")
                ->gameObject()
                .GetComponent<engine::ui::RectTransform>();
  }
};

TEST_F(ShopWindow, OpeningAgainBringsTheOpenWindowToTheTopAndMakesNoSecond) {
  ShopModal* shop = ShopModal::Show(ShopModal::Section::MoneyHard);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(ShopModal::Instance(), shop);
  ASSERT_NE(UI::Modals::MessageModal::Show("Message_NotAvailable", ""), nullptr);
  EXPECT_EQ(Order(shop), 1000);
  EXPECT_EQ(ShopModal::Show(ShopModal::Section::MoneyHard), shop);
  EXPECT_EQ(Order(shop), 1100);
  EXPECT_EQ(Modals::Count(), 2);
}

TEST_F(ShopWindow, AGrantedProductClosesItAndTheNextOpeningMakesANewOne) {
  Gameplay::ShopController& catalogue = *Gameplay::ShopController::Instance();
  ASSERT_FALSE(catalogue.ProductEntities().empty());
  ShopModal* shop = ShopModal::Show(ShopModal::Section::MoneyHard);
  ASSERT_NE(shop, nullptr);
  // Opened twice: still one listener, so one grant hides it once.
  ASSERT_EQ(ShopModal::Show(ShopModal::Section::MoneyHard), shop);
  engine::Ref<ShopModal> held(shop);
  catalogue.OnPurchased.Invoke(catalogue.ProductEntities().front());
  EXPECT_TRUE(shop->IsHiding());
  EXPECT_EQ(ShopModal::Instance(), nullptr) << "forgotten as soon as it starts hiding";
  ShopModal* next = ShopModal::Show(ShopModal::Section::MoneyHard);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, shop);
  RunFor(1.0);
  EXPECT_FALSE(held);
  EXPECT_EQ(ShopModal::Instance(), next);

  Tap(Close(next));
  EXPECT_EQ(ShopModal::Instance(), nullptr);
  RunFor(1.0);
  EXPECT_EQ(Modals::Count(), 0);
}

TEST_F(ShopWindow, TouchingAnyOfItsBoostButtonsClosesIt) {
  // The game's window with a boost sold for one crystal in its list.
  nlohmann::json window =
      nlohmann::json::parse(std::ifstream("content/resources/UI/Modals/ShopModal.json"));
  nlohmann::json* list = nullptr;
  for (auto& child : window["children"])
    if (child["name"] == "Panel")
      for (auto& part : child["children"])
        if (part["name"] == "Content") list = &part;
  ASSERT_NE(list, nullptr);
  list->at("children")
      .push_back({{"name", "ForOneCrystal"},
                  {"components",
                   {{{"type", "Engine.UI.RectTransform"}, {"sizeDelta", {{"x", 0}, {"y", 190}}}},
                    {{"type", "Engine.UI.LayoutElement"}, {"preferredHeight", 190}},
                    {{"type", "Engine.UI.Image"}},
                    {{"type", "Engine.UI.Button"}},
                    {{"type", "UI.Boosts.ShopBoostButton"},
                     {"boost", {{"asset", "Data/Boosts/MoneySoft"}}},
                     {"behaviour", 2},
                     {"preactivateHardPrice", 1}}}}});
  Engine().resources().Add("UI/Modals/ShopModal",
                           std::make_unique<engine::Template>("UI/Modals/ShopModal", window));
  Data::Progress& progress = *Data::Progress::Instance();
  progress.SetCurrentState(std::make_shared<Data::progress::State>(
      Data::progress::StateSource::Local, Data::progress::State::TimePoint{}));
  progress.AddMoney(Common::Currency::Hard, 5);

  ShopModal* shop = ShopModal::Show(ShopModal::Section::MoneyHard);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(ShopModal::Show(ShopModal::Section::MoneyHard), shop);
  RunFor(0.5);
  auto* offer = shop->transform().Find("Panel/Content/ForOneCrystal");
  ASSERT_NE(offer, nullptr);
  int interacted = 0;
  offer->gameObject().GetComponent<UI::Boosts::ShopBoostButton>()->OnInteracted.AddListener(
      [&] { ++interacted; });
  const double hard = progress.GetMoney(Common::Currency::Hard);
  Tap(*offer->gameObject().GetComponent<engine::ui::RectTransform>());
  EXPECT_EQ(interacted, 1);
  EXPECT_EQ(progress.GetMoney(Common::Currency::Hard), hard - 1);
  EXPECT_EQ(ShopModal::Instance(), nullptr);
  EXPECT_TRUE(shop->IsHiding());
}

}  // namespace
}  // namespace ui_overlays_test
