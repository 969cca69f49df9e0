// LocalStoreCatalogue: what the desktop stand-in of the product store sells, as content
// ("Platform/LocalStoreCatalogue"): the products with their prices, and how long the stand-in's
// confirmation takes before a purchase completes.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"
#include "engine/platform/store_product.h"

namespace engine {

class LocalStoreCatalogue : public DataAsset {
  ENGINE_TYPE(LocalStoreCatalogue, DataAsset)
 public:
  static constexpr std::string_view kResourcePath = "Platform/LocalStoreCatalogue";

  std::vector<StoreProduct> products;
  double confirmationSeconds = 1.0;

  template <class V>
  void Fields(V& v) {
    v("products", products);
    v("confirmationSeconds", confirmationSeconds);
  }
};

}  // namespace engine
