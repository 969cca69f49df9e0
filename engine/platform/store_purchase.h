// StorePurchase: the outcome of one purchase as the platform's store reports it. A completed
// purchase carries the store's transaction id; the store delivers it again at every start until
// the game confirms it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class PurchaseResult : int32_t {
  Completed = 0,  ///< Paid: grant it, then confirm the transaction.
  Cancelled = 1,  ///< The player backed out; nothing was paid.
  Failed = 2,     ///< The store could not sell it; nothing was paid.
};

struct StorePurchase {
  std::string productId;
  std::string transactionId;  ///< Empty unless completed.
  PurchaseResult result = PurchaseResult::Failed;
  std::string error;  ///< Why it failed; empty otherwise.
};

}  // namespace engine
