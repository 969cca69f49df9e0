// PurchasedProduct: a store product the player has just bought, as the SDK reports it: its
// identifier, ISO currency code, price in that currency and the receipt the store attached
// (a JSON text whose "Payload" is itself JSON with "json" and "signature").
#pragma once

#include <string>

namespace Tolvenex {

struct PurchasedProduct {
  std::string id;
  std::string isoCurrencyCode;
  double localizedPrice = 0;
  std::string receipt;
};

}  // namespace Tolvenex
