#include "ui/overlays/offers/offer_products.h"

namespace UI::SpecialOffers {

Gameplay::ShopController::ProductEntity* FindProduct(std::string_view productId) {
  Gameplay::ShopController* shop = Gameplay::ShopController::Instance();
  if (!shop || productId.empty()) return nullptr;
  for (Gameplay::ShopController::ProductEntity& product : shop->iapInfos)
    if (product.Id() == productId) return &product;
  return nullptr;
}

}  // namespace UI::SpecialOffers
