// LocalProductStore: the product store's stand-in on the desktop. It sells the products of its
// catalogue at the catalogue's prices; a purchase completes once a short confirmation has
// passed (the time a real store's payment sheet takes). A completed transaction is written to
// "store-purchases.json" in the data directory (an atomic, durable write) before it is
// reported, and removed from it when the game confirms it; every initialisation reports the
// pending ones again, a few a frame, each transaction once however often the file names it.
// A file that cannot be read is set aside and the store starts empty; entries that are not
// purchases are dropped from it (the file as it was is kept beside it), the others stay. A
// purchase whose record would make the file larger than the store reads fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/product_store.h"
#include "engine/platform/store_product.h"
#include "engine/platform/store_purchase.h"

namespace engine {

class LocalProductStore : public ProductStore {
 public:
  static constexpr std::string_view kFileName = "store-purchases.json";
  /// The largest file the store reads, and so the largest it writes.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
  /// Pending purchases delivered in one frame after an initialisation.
  static constexpr std::size_t kDeliveriesPerFrame = 8;

  LocalProductStore(std::filesystem::path directory, std::vector<StoreProduct> catalogue,
                    double confirmationSeconds);
  /// With the products of the content's LocalStoreCatalogue (none, logged, when it is missing).
  static std::unique_ptr<LocalProductStore> FromContent(Engine& engine,
                                                        std::filesystem::path directory);

  void Initialize(std::vector<std::string> productIds) override;
  bool IsInitialized() const override { return initialized_; }
  std::vector<StoreProduct> Products() const override { return products_; }
  bool TryGetProduct(std::string_view id, StoreProduct& product) const override;
  bool StartPurchase(std::string_view productId) override;
  bool ConfirmPendingPurchase(std::string_view transactionId) override;
  void Update(double realtimeSeconds) override;

  /// How the next purchase ends (Completed unless told otherwise); for trying the other paths.
  void SetNextOutcome(PurchaseResult result) { nextOutcome_ = result; }
  /// The transactions completed and not confirmed, oldest first.
  std::vector<StorePurchase> Pending() const { return pending_; }
  const std::filesystem::path& FilePath() const { return file_; }

 private:
  struct Running {
    std::string productId;
    PurchaseResult outcome = PurchaseResult::Completed;
    std::optional<double> due;  ///< Set at the first Update after the start.
  };

  void Load();
  bool Store(const std::vector<StorePurchase>& pending) const;
  std::string NewTransactionId();

  std::filesystem::path directory_;
  std::filesystem::path file_;
  std::vector<StoreProduct> catalogue_;
  double confirmationSeconds_ = 1.0;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<StoreProduct> products_;
  std::vector<StorePurchase> pending_;
  /// Pending purchases of the last initialisation still to be delivered, next first.
  std::vector<StorePurchase> undelivered_;
  std::size_t delivered_ = 0;
  bool deliveringPending_ = false;
  std::optional<Running> running_;
  PurchaseResult nextOutcome_ = PurchaseResult::Completed;
  uint64_t counter_ = 0;
};

}  // namespace engine
