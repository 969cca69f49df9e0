// ProductStore: the platform's store for products bought with real money. It is initialised
// with the game's product ids and answers their localised prices; a purchase is started and its
// outcome arrives later through OnPurchase. As stores do for consumables, a completed purchase
// stays pending, and is delivered again after every initialisation, until the game confirms it
// with ConfirmPendingPurchase: the game confirms only after its grant is saved, so that a
// purchase is never lost, and recognises a delivered transaction it already granted.
//
// One store per engine, installed by the app (or a test) with Install; its Update runs every
// frame in the routine phase. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/store_product.h"
#include "engine/platform/store_purchase.h"

namespace engine {

class Engine;

class ProductStore {
 public:
  virtual ~ProductStore() = default;

  /// Raised once initialisation ends: true when the products are known.
  TypedEvent<bool> OnInitialized;
  /// Raised for every outcome, and for every pending purchase after initialisation.
  TypedEvent<const StorePurchase&> OnPurchase;
  /// Raised once the pending purchases of an initialisation have all been delivered (at once
  /// after OnInitialized when none is pending): a transaction not delivered by then is one the
  /// store no longer holds.
  TypedEvent<> OnPendingDelivered;

  /// Asks for `productIds`; ids the store does not sell are left out of Products.
  virtual void Initialize(std::vector<std::string> productIds) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::vector<StoreProduct> Products() const = 0;
  /// The product `id`; false when the store does not sell it (or is not initialised).
  virtual bool TryGetProduct(std::string_view id, StoreProduct& product) const = 0;
  /// Starts buying `productId`; false (and nothing raised) when no purchase can start: not
  /// initialised, an unknown product, or another purchase under way.
  virtual bool StartPurchase(std::string_view productId) = 0;
  /// The game has granted the transaction durably: the store stops delivering it. False when
  /// that could not be recorded; the purchase is then delivered again.
  virtual bool ConfirmPendingPurchase(std::string_view transactionId) = 0;
  /// Called every frame with the engine's real time.
  virtual void Update(double realtimeSeconds) = 0;

  /// The running engine's store; null when none is installed.
  static ProductStore* Current();
  /// Makes `store` the engine's store for the rest of its life.
  static void Install(Engine& engine, std::unique_ptr<ProductStore> store);
};

}  // namespace engine
