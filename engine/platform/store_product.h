// StoreProduct: one product as the platform's store sells it: its identifier and its price as
// the store shows it in the player's currency.
#pragma once

#include <string>

namespace engine {

struct StoreProduct {
  std::string id;
  std::string localizedPrice;  ///< As shown to the player ("4,99 €").
  std::string isoCurrencyCode;
  double price = 0;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("localizedPrice", localizedPrice);
    v("isoCurrencyCode", isoCurrencyCode);
    v("price", price);
  }
};

}  // namespace engine
