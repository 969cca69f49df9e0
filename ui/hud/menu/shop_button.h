// ShopButton: one product of the shop catalogue: the title, hint and icon of each boost it
// holds, and its price as the platform's store gives it, tidied for display. A click buys it
// through the store; the shop controller grants it once the store reports the purchase.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/init/i_depend_on_init.h"

namespace Gameplay {
class ShopController;
}

namespace UI {

class ShopButton : public engine::Behaviour,
                   public Common::IDependOnInit<Gameplay::ShopController> {
  ENGINE_TYPE(ShopButton, engine::Behaviour)

 public:
  /// The labels of one boost of the product.
  struct ProductStuffUI {
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> hint;
    engine::Ref<engine::ui::Image> icon;

    template <class V>
    void Fields(V& v) {
      v("title", title);
      v("hint", hint);
      v("icon", icon);
    }
  };

  std::string productId;
  engine::Ref<engine::ui::Text> price;
  std::vector<ProductStuffUI> productStuff;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("productId", productId);
    v("price", price);
    v("productStuff", productStuff);
  }

  const std::string& ProductId() const { return productId; }
  void SetProductId(std::string value);
  void UpdateAll();
  void UpdateProductStuff();
  void UpdateProduct();
  engine::ui::Button* Button() const { return button_.Get(); }

  /// The store's price text as shown: roubles as "₽", a zero decimal part dropped
  /// ("99,00 руб." shows "99 ₽", "$1,000.00" "$1,000").
  static std::string PriceText(std::string_view storePrice);

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Ref<engine::ui::Button> button_;
};

}  // namespace UI
