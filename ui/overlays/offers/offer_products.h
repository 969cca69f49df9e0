// Lookups of the shop catalogue shared by the offer views.
#pragma once

#include <string_view>

#include "gameplay/shop/shop_controller.h"

namespace UI::SpecialOffers {

/// The catalogue's product `productId`, changeable (its promotion can be finished); null when
/// the catalogue is not loaded or does not know it.
Gameplay::ShopController::ProductEntity* FindProduct(std::string_view productId);

}  // namespace UI::SpecialOffers
