// ShopTimer: the countdown of a shop product's promotion, running while the product is promoted.
#pragma once

#include <string>

#include "engine/core/type_registration.h"
#include "foundation/init/i_depend_on_init.h"
#include "gameplay/shop/shop_controller.h"
#include "ui/hud/widgets/timer.h"

namespace UI {

class ShopTimer : public Common::UI::Timer, public Common::IDependOnInit<Gameplay::ShopController> {
  ENGINE_TYPE(ShopTimer, Common::UI::Timer)

 public:
  std::string productId;

  template <class V>
  void Fields(V& v) {
    Common::UI::Timer::Fields(v);
    v("productId", productId);
  }

  void CheckTimer();
  void Awake() override;

 private:
  const Gameplay::ShopController::ProductEntity* productEntity_ = nullptr;
};

}  // namespace UI
