#include "engine/platform/desktop/local_product_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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
  const std::vector<std::string> texts = {"not json", R"({"pending": 3})", R"([1, 2])"};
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

bool HasKeptCopy(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("store-purchases.json.unreadable-"))
      return true;
  return false;
}

std::vector<std::string> Transactions(const std::vector<StorePurchase>& purchases) {
  std::vector<std::string> ids;
  for (const StorePurchase& p : purchases)
    ids.push_back(p.transactionId);
  return ids;
}

struct HostileStoreFile {
  const char* name;
  std::string text;
  std::vector<std::string> delivered;  ///< Once each, in the file's order.
  bool keptCopy;                       ///< The file as it was is kept for a human.
};

class LocalProductStoreFiles : public LocalProductStoreTest,
                               public ::testing::WithParamInterface<HostileStoreFile> {};

// Whatever the file holds, each transaction is delivered at most once (a second grant of one
// payment), and what is sound in it stays pending (a bad neighbour used to set aside them all).
TEST_P(LocalProductStoreFiles, DeliverEachSoundTransactionOnce) {
  const HostileStoreFile& c = GetParam();
  ASSERT_TRUE(engine::WriteFileAtomic(dir_.Path() / "store-purchases.json", c.text).Ok());
  std::vector<StorePurchase> again;
  {
    auto store = Open(dir_.Path());
    for (int frame = 0; frame < 10; ++frame)
      store->Update(now_ += 0.016);
    EXPECT_EQ(Transactions(seen_), c.delivered);
    EXPECT_EQ(Transactions(store->Pending()), c.delivered);
  }
  EXPECT_EQ(HasKeptCopy(dir_.Path()), c.keptCopy);
  // The file now holds just those: the next start delivers the same.
  seen_.clear();
  auto store = Open(dir_.Path());
  for (int frame = 0; frame < 10; ++frame)
    store->Update(now_ += 0.016);
  EXPECT_EQ(Transactions(seen_), c.delivered);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, LocalProductStoreFiles,
    ::testing::Values(
        HostileStoreFile{"DuplicatedTransactions",
                         R"({"pending": [{"transactionId": "t-1", "productId": "gems"},
                                         {"transactionId": "t-2", "productId": "gems"},
                                         {"transactionId": "t-1", "productId": "gems"},
                                         {"transactionId": "t-1", "productId": "other"}]})",
                         {"t-1", "t-2"},
                         false},
        HostileStoreFile{"ABadEntryAmongSoundOnes",
                         R"({"pending": [{"transactionId": "t-1", "productId": "gems"},
                                         {"transactionId": 4}, "x", {"productId": "gems"},
                                         {"transactionId": "", "productId": "gems"},
                                         {"transactionId": "t-2", "productId": "gems"}]})",
                         {"t-1", "t-2"},
                         true},
        HostileStoreFile{"OnlyBadEntries", R"({"pending": [{"transactionId": 4}]})", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalProductStoreTest, ThousandsPendingAreDeliveredAFewAFrame) {
  nlohmann::json pending = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i)
    pending.push_back({{"transactionId", "t-" + std::to_string(i)}, {"productId", "gems"}});
  ASSERT_TRUE(engine::WriteFileAtomic(dir_.Path() / "store-purchases.json",
                                      nlohmann::json{{"pending", pending}}.dump())
                  .Ok());
  LocalProductStore store(dir_.Path(), {{"gems", "0,99 €", "EUR", 0.99}}, 1.0);
  int delivered = 0, done = 0, frames = 0;
  store.OnPurchase.AddListener([&](const StorePurchase&) { ++delivered; });
  store.OnPendingDelivered.AddListener([&] { ++done; });
  store.Initialize({"gems"});
  for (; done == 0 && frames < 1000; ++frames) {
    const int before = delivered;
    store.Update(now_ += 0.016);
    EXPECT_LE(delivered - before, int(LocalProductStore::kDeliveriesPerFrame));
  }
  EXPECT_EQ(delivered, 1000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(frames, int((1000 + LocalProductStore::kDeliveriesPerFrame - 1) /
                        LocalProductStore::kDeliveriesPerFrame));
  store.Update(now_ += 0.016);
  EXPECT_EQ(done, 1);
}

// The store reads at most kMaxFileBytes; it used to write more, and the next start set every
// paid purchase in it aside. A purchase whose record would not fit now fails before payment.
TEST_F(LocalProductStoreTest, TheFileNeverGrowsBeyondWhatTheStoreReads) {
  // Filled to 20 bytes short of the limit: no further record fits.
  const std::string longId(2000, 'x');
  nlohmann::json pending = nlohmann::json::array();
  const auto size = [&] { return nlohmann::json{{"pending", pending}}.dump(2).size(); };
  while (size() + 4000 < LocalProductStore::kMaxFileBytes)
    pending.push_back(
        {{"transactionId", longId + std::to_string(pending.size())}, {"productId", "gems"}});
  pending.push_back({{"transactionId", "y"}, {"productId", "gems"}});
  pending.back()["transactionId"] =
      std::string(1 + LocalProductStore::kMaxFileBytes - 20 - size(), 'y');
  ASSERT_EQ(size(), LocalProductStore::kMaxFileBytes - 20);
  ASSERT_TRUE(engine::WriteFileAtomic(dir_.Path() / "store-purchases.json",
                                      nlohmann::json{{"pending", pending}}.dump(2))
                  .Ok());
  auto store = Open(dir_.Path());
  for (int frame = 0; frame < 1000 && seen_.size() < pending.size(); ++frame)
    store->Update(now_ += 0.016);
  ASSERT_EQ(seen_.size(), pending.size());
  seenBefore_ = seen_.size();
  Buy(*store);
  ASSERT_EQ(seen_.size(), pending.size() + 1);
  EXPECT_EQ(seen_.back().result, PurchaseResult::Failed);
  EXPECT_LE(std::filesystem::file_size(store->FilePath()), LocalProductStore::kMaxFileBytes);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "would grow beyond 1048576 bytes"));
  // Every recorded purchase is still delivered at the next start.
  seen_.clear();
  store = Open(dir_.Path());
  for (int frame = 0; frame < 1000 && seen_.size() < pending.size(); ++frame)
    store->Update(now_ += 0.016);
  EXPECT_EQ(seen_.size(), pending.size());
}

TEST_F(LocalProductStoreTest, StartingRemovesTemporaryFilesOfDeadWritersAndRefusesAFifo) {
  std::ofstream(dir_.Path() / "store-purchases.json.tmp-999999-0") << "{";
  ASSERT_EQ(::mkfifo((dir_.Path() / "store-purchases.json").c_str(), 0600), 0);
  auto store = Open(dir_.Path());
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "store-purchases.json.tmp-999999-0"));
  EXPECT_THAT(seen_, IsEmpty());
  EXPECT_THAT(ready_, ElementsAre(true));
  EXPECT_TRUE(HasKeptCopy(dir_.Path()));
  Buy(*store);
  EXPECT_EQ(seen_.back().result, PurchaseResult::Completed);
  EXPECT_TRUE(std::filesystem::is_regular_file(store->FilePath()));
}

}  // namespace
