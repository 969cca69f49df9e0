// The gem shop window from the game's own template: one at a time, brought to the top when
// opened again, closed by a granted product or its close button.
#include "ui/overlays/modals/shop_modal.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/ui/overlays/modals/window_fixture.h"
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

}  // namespace
}  // namespace ui_overlays_test
