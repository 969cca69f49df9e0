#include "engine/platform/desktop/local_product_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/file_write.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::LocalProductStore;
using engine::PurchaseResult;
using engine::StorePurchase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LocalProductStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<LocalProductStore> Open(const std::filesystem::path& directory) {
    auto store = std::make_unique<LocalProductStore>(
        directory, std::vector<engine::StoreProduct>{{"gems", "0,99 €", "EUR", 0.99}}, 1.0);
    store->OnPurchase.AddListener([this](const StorePurchase& p) { seen_.push_back(p); });
    store->OnInitialized.AddListener([this](bool ok) { ready_.push_back(ok); });
    store->Initialize({"gems", "other"});
    store->Update(now_);
    return store;
  }
  /// Starts buying and steps the store's time past the confirmation.
  void Buy(LocalProductStore& store) {
    ASSERT_TRUE(store.StartPurchase("gems"));
    EXPECT_FALSE(store.StartPurchase("gems"));  // one at a time
    store.Update(now_ += 0.1);
    store.Update(now_ += 0.5);
    EXPECT_EQ(seen_.size(), seenBefore_);
    store.Update(now_ += 0.6);
    seenBefore_ = seen_.size();
  }

  testing_support::TempDir dir_;
  testing_support::LogCapture log_;
  std::vector<StorePurchase> seen_;
  std::vector<bool> ready_;
  size_t seenBefore_ = 0;
  double now_ = 10.0;
};

TEST_F(LocalProductStoreTest, SellsOnlyItsCatalogueAfterInitialisation) {
  LocalProductStore store(dir_.Path(), {{"gems", "0,99 €", "EUR", 0.99}}, 1.0);
  EXPECT_FALSE(store.StartPurchase("gems"));
  store.Initialize({"gems", "other"});
  EXPECT_FALSE(store.IsInitialized());
  store.Update(0.0);
  EXPECT_TRUE(store.IsInitialized());
  ASSERT_EQ(store.Products().size(), 1u);
  engine::StoreProduct product;
  EXPECT_TRUE(store.TryGetProduct("gems", product));
  EXPECT_EQ(product.localizedPrice, "0,99 €");
  EXPECT_FALSE(store.TryGetProduct("other", product));
  EXPECT_FALSE(store.StartPurchase("other"));
}

TEST_F(LocalProductStoreTest, CompletedPurchasesAreDeliveredAgainAtEveryStartUntilConfirmed) {
  std::string transaction;
  {
    auto store = Open(dir_.Path());
    EXPECT_THAT(ready_, ElementsAre(true));
    Buy(*store);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].result, PurchaseResult::Completed);
    EXPECT_EQ(seen_[0].productId, "gems");
    transaction = seen_[0].transactionId;
    EXPECT_TRUE(transaction.starts_with("local-"));
    EXPECT_TRUE(std::filesystem::exists(store->FilePath()));
  }
  for (int start = 0; start < 2; ++start) {
    seen_.clear();
    auto store = Open(dir_.Path());
    ASSERT_EQ(seen_.size(), 1u) << start;
    EXPECT_EQ(seen_[0].transactionId, transaction);
    EXPECT_EQ(seen_[0].result, PurchaseResult::Completed);
  }
  {
    seen_.clear();
    auto store = Open(dir_.Path());
    EXPECT_TRUE(store->ConfirmPendingPurchase(transaction));
    EXPECT_TRUE(store->ConfirmPendingPurchase("unknown"));
  }
  seen_.clear();
  auto store = Open(dir_.Path());
  EXPECT_THAT(seen_, IsEmpty());
}

TEST_F(LocalProductStoreTest, CancelledAndFailedPurchasesLeaveNothingPending) {
  auto store = Open(dir_.Path());
  store->SetNextOutcome(PurchaseResult::Cancelled);
  Buy(*store);
  store->SetNextOutcome(PurchaseResult::Failed);
  Buy(*store);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].result, PurchaseResult::Cancelled);
  EXPECT_EQ(seen_[1].result, PurchaseResult::Failed);
  EXPECT_TRUE(seen_[1].transactionId.empty());
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(LocalProductStoreTest, APurchaseThatCannotBeRecordedFailsAndIsNeverReported) {
  // The data directory is a file: nothing can be written there.
  const auto blocked = dir_.Path() / "blocked";
  std::ofstream(blocked) << "x";
  auto store = Open(blocked);
  Buy(*store);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].result, PurchaseResult::Failed);
  EXPECT_EQ(seen_[0].error, "the purchase could not be recorded");
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(LocalProductStoreTest, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> texts = {
      "not json", R"({"pending": 3})", R"({"pending": [{"transactionId": 4}]})",
      R"({"pending": [{"transactionId": "", "productId": "gems"}]})"};
  for (const std::string& text : texts) {
    std::filesystem::remove_all(dir_.Path());
    std::filesystem::create_directories(dir_.Path());
    ASSERT_TRUE(engine::WriteFileAtomic(dir_.Path() / "store-purchases.json", text).Ok());
    seen_.clear();
    auto store = Open(dir_.Path());
    EXPECT_THAT(seen_, IsEmpty()) << text;
    EXPECT_FALSE(std::filesystem::exists(store->FilePath())) << text;
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      kept =
          kept || entry.path().filename().string().starts_with("store-purchases.json.unreadable-");
    EXPECT_TRUE(kept) << text;
  }
}

}  // namespace
