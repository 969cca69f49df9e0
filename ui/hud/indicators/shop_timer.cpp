#include "ui/hud/indicators/shop_timer.h"

#include <functional>

#include "foundation/events/extensions_event.h"
#include "foundation/init/init_framework.h"

ENGINE_REGISTER_TYPE(UI::ShopTimer, "UI.ShopTimer")

namespace UI {

using Gameplay::ShopController;

void ShopTimer::Awake() {
  OnTimeOut().AddListener(*this, [this] { CheckTimer(); });
  Common::InitFramework::AfterInit<ShopController>(
      *this, std::function<void(ShopController*)>([this](ShopController* shop) {
        if (!shop || !shop->TryGet(productId, productEntity_)) return;
        Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<
            const ShopController::ProductEntity&>(
            &shop->OnPromo, *this,
            [this](const ShopController::ProductEntity& product) {
              if (product.Id() == productId) CheckTimer();
            },
            *productEntity_);
      }));
}

void ShopTimer::CheckTimer() {
  if (productEntity_ && productEntity_->IsPromoting())
    Run(productEntity_->PromoFinishTime());
  else
    Stop();
}

}  // namespace UI
