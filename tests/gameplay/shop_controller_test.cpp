#include "gameplay/shop/shop_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/file_write.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "tests/gameplay/economy_content.h"

namespace gameplay_test {
namespace {

using Common::SyncTime;
using engine::LogLevel;
using engine::PurchaseResult;
using engine::StorePurchase;
using Gameplay::BoostsController;
using Gameplay::ShopController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ShopControllerTest : public EconomyContent {
 protected:
  // The hooks are static and outlive the fixture, while the lambdas put in them capture a test's
  // locals by reference. Clearing them keeps a later test from calling into a dead stack frame.
  ~ShopControllerTest() override {
    ShopController::ShowPurchaseResultModal = {};
    ShopController::LogIAP = {};
  }

  // Starts the game without initialising the shop, so a test can still prepare the store's file or
  // look at the state before Init. The shop pointer is fetched anew on each call, because a second
  // Begin stands for a new process.
  void Begin(bool localSaves) {
    Start(localSaves);
    engine::GameObject::Create("BoostsController")
        .AddComponent<BoostsController>()
        ->Init(&Progress());
    shop_ = ShopController::Instance();
    ASSERT_NE(shop_, nullptr);
  }
  /// Starts the shop and waits until the store is ready.
  void InitShop() {
    shop_->Init();
    ASSERT_TRUE(RunUntil([this] { return Common::InitFramework::IsInitialized(*shop_); }, 1.0));
  }
  // The id must be in the catalogue, since the pointer filled in by TryGet is dereferenced
  // directly.
  const ShopController::ProductEntity& Product(const std::string& id) {
    const ShopController::ProductEntity* product = nullptr;
    shop_->TryGet(id, product);
    return *product;
  }
  /// Buys `id` through the store and waits for its outcome.
  void Buy(const std::string& id) {
    // Purchase only reports that the buying has begun; the outcome arrives while the following
    // frames run.
    ASSERT_TRUE(shop_->Purchase(id));
    RunFor(0.6);
  }

  ShopController* shop_ = nullptr;
};

TEST_F(ShopControllerTest, PromotionWindowsLookAheadByATenthOfASecond) {
  Begin(false);
  SyncClock(true);
  const ShopController::ProductEntity& gems = Product("gems");  // 3600 s
  const ShopController::ProductEntity& pack = Product("pack");  // unlimited
  // A promotion that has not been started reads as starting at the largest signed 32-bit number,
  // far in the future, so it is neither running nor finished.
  EXPECT_FALSE(gems.IsPromoting());
  EXPECT_FALSE(gems.IsPromoFinished());
  EXPECT_DOUBLE_EQ(gems.PromoStartTime(), 2147483647.0);

  const double t = kSyncedStart + 1000;
  const_cast<ShopController::ProductEntity&>(gems).SetPromoStartTime(t);
  struct Case {
    double now;
    bool promoting;
    bool finished;
  };
  // Both edges come 0.1 s early. At t - 0.05 the clock plus 0.1 is t + 0.05, so the promotion
  // runs; at t - 0.2 it is still short of t. At t + 3599.95 the sum is t + 3600.05, past the 3600
  // s duration, so it is finished, while t + 3599.85 gives t + 3599.95 and still runs.
  const std::vector<Case> cases = {
      {t - 0.2, false, false},    {t - 0.05, true, false}, {t + 3599.85, true, false},
      {t + 3599.95, false, true}, {t + 7200, false, true},
  };
  for (const Case& c : cases) {
    SyncTime::SetSyncedTime(c.now);
    EXPECT_EQ(gems.IsPromoting(), c.promoting) << c.now - t;
    EXPECT_EQ(gems.IsPromoFinished(), c.finished) << c.now - t;
  }
  // The look-ahead affects the two questions but not the reported finish time, which is plainly
  // start plus duration.
  EXPECT_DOUBLE_EQ(gems.PromoFinishTime(), t + 3600);

  // The start is stored in whole seconds.
  std::vector<std::string> promoted;
  shop_->OnPromo.AddListener(
      [&](const ShopController::ProductEntity& product) { promoted.push_back(product.Id()); });
  // Three quarters into a second, cutting the fraction off and rounding to the nearest give
  // different whole seconds, so the stored value tells them apart.
  SyncTime::SetSyncedTime(kSyncedStart + 0.75);
  const_cast<ShopController::ProductEntity&>(gems).StartPromo();
  EXPECT_EQ(engine::Storage::Prefs().GetInt("ShopController::PromoStartTime_gems"), 1800000000);
  EXPECT_THAT(promoted, ElementsAre("gems"));

  // A finished promotion reads as finished at once, with a finite or an unlimited duration.
  for (const ShopController::ProductEntity* product : {&gems, &pack}) {
    // The unlimited pack cannot end by elapsed time, so finishing is marked by a start time of -1,
    // and that mark has to win over the duration in both products.
    const_cast<ShopController::ProductEntity*>(product)->FinishPromo();
    EXPECT_DOUBLE_EQ(product->PromoStartTime(), -1.0);
    EXPECT_FALSE(product->IsPromoting()) << product->Id();
    EXPECT_TRUE(product->IsPromoFinished()) << product->Id();
  }
}

TEST_F(ShopControllerTest, TheCatalogueIsInitialisedWhenTheStoreIsAndShowsItsPrices) {
  Begin(false);
  EXPECT_FALSE(Common::InitFramework::IsInitialized(*shop_));
  InitShop();
  std::string price;
  EXPECT_TRUE(shop_->TryGetPrice("pack", price));
  EXPECT_EQ(price, "4,99 €");
  EXPECT_FALSE(shop_->TryGetPrice("ghost", price));
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "Store: the product ghost is not sold"));
  // The log line above shows that ghost gets as far as the store, which does not sell it. Either
  // way the purchase is refused at once, with no outcome to wait for.
  EXPECT_FALSE(shop_->Purchase("ghost"));
  EXPECT_FALSE(shop_->Purchase("nothing"));
}

TEST_F(ShopControllerTest, ACompletedPurchaseIsGrantedSavedAndConfirmedBeforeItsWindowsShow) {
  Begin(true);
  InitShop();
  std::vector<std::string> calls;
  // The balance and the pending count are read when the window opens, not after the purchase, so
  // the recorded text proves that the grant and the confirmation came first.
  ShopController::ShowPurchaseResultModal = [&](const ShopController::ProductEntity& product,
                                                Data::Boosts::Boost& boost) {
    // The grant is in the saved game and the store holds nothing pending any more.
    calls.push_back("window " + product.Id() + " " + boost.name() + " hard " +
                    std::to_string(static_cast<int>(Hard())) + " pending " +
                    std::to_string(Store()->Pending().size()));
  };
  ShopController::LogIAP = [&](const ShopController::ProductEntity& product, bool restoration) {
    calls.push_back("iap " + product.Id() + (restoration ? " restored" : ""));
  };
  shop_->OnPurchased.AddListener([&](const ShopController::ProductEntity& product) {
    calls.push_back("purchased " + product.Id());
  });
  const double hard = Hard();
  Buy("pack");
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
  EXPECT_EQ(Progress().GetBoostTokens(Data::Boosts::BoostType::IncomeRate), 2);
  const std::string h = std::to_string(static_cast<int>(hard + 25));
  // The pack holds two boosts and opens a window for each, followed by one log call and one event
  // for the whole product. The log entry has no "restored" suffix, so this counts as a fresh
  // purchase.
  EXPECT_THAT(calls, ElementsAre("window pack Hard hard " + h + " pending 0",
                                 "window pack Tokens hard " + h + " pending 0", "iap pack",
                                 "purchased pack"));
  // Buying a product also ends its promotion, which leaves the finished mark of -1.
  EXPECT_DOUBLE_EQ(Product("pack").PromoStartTime(), -1.0);
  // Granted with the pledge Real.
  EXPECT_EQ(engine::Storage::Prefs().GetInt("BoostsController_Data.Boosts.MoneyHard_Real_Count"),
            1);
  EXPECT_TRUE(Store()->Pending().empty());
}

TEST_F(ShopControllerTest, CancelledFailedAndUnknownPurchasesGrantNothing) {
  Begin(false);
  InitShop();
  int purchased = 0;
  shop_->OnPurchased.AddListener([&](const ShopController::ProductEntity&) { ++purchased; });
  const double hard = Hard();
  // The outcome applies to the next purchase, so it is set again before each one.
  Store()->SetNextOutcome(PurchaseResult::Cancelled);
  Buy("gems");
  Store()->SetNextOutcome(PurchaseResult::Failed);
  Buy("gems");
  // Handed straight to the shop, because this id cannot be bought through Purchase; it stands for
  // a store reporting a product the catalogue lacks.
  shop_->ProcessPurchase({"ghost2", "t-1", PurchaseResult::Completed, {}});
  EXPECT_DOUBLE_EQ(Hard(), hard);
  EXPECT_EQ(purchased, 0);
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Purchase of gems cancelled"));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Purchase of gems failed: the store refused the purchase"));
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Purchase of the unknown product ghost2 grants nothing"));
}

TEST_F(ShopControllerTest, APurchaseGrantedButNotConfirmedIsGrantedOnceAfterARestart) {
  // The grant is saved; the process ends before the store hears of it.
  Begin(true);
  InitShop();
  const double hard = Hard();
  shop_->ProcessPurchase({"gems", "crash-1", PurchaseResult::Completed, {}});
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
  // The stand-in had recorded it as pending (written before it reported the purchase).
  ASSERT_TRUE(
      engine::WriteFileAtomic(Store()->FilePath(),
                              R"({"pending": [{"transactionId": "crash-1", "productId": "gems"}]})")
          .Ok());
  Progress().AddGrantedPurchase("crash-1");
  ASSERT_TRUE(Progress().SaveLocalNow());

  // Next start: the store delivers it again, the saved game knows it, the store is told.
  Begin(true);
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
  InitShop();
  RunFor(0.2);
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
  EXPECT_TRUE(Store()->Pending().empty());
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Purchase crash-1 of gems was granted before"));
  // Kept while this run's store might deliver it again; dropped once a start's deliveries no
  // longer hold it.
  RunFor(2.0);
  EXPECT_TRUE(Progress().IsPurchaseGranted("crash-1"));
  Begin(true);
  InitShop();
  RunFor(0.2);
  EXPECT_FALSE(Progress().IsPurchaseGranted("crash-1"));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Purchase crash-1 is no longer delivered by the store"));
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
}

// A real store may deliver one transaction twice in one start; the first confirmation used to
// drop the ledger's record, so the second copy was granted again.
TEST_F(ShopControllerTest, ATransactionDeliveredTwiceInOneRunIsGrantedOnce) {
  Begin(true);
  InitShop();
  const double hard = Hard();
  int purchased = 0;
  shop_->OnPurchased.AddListener([&](const ShopController::ProductEntity&) { ++purchased; });
  for (int copy = 0; copy < 3; ++copy)
    shop_->ProcessPurchase({"gems", "twice-1", PurchaseResult::Completed, {}});
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
  EXPECT_EQ(purchased, 1);
  EXPECT_TRUE(Progress().IsPurchaseGranted("twice-1"));
}

TEST_F(ShopControllerTest, APurchaseCompletedButNotGrantedIsGrantedAtTheNextStart) {
  Begin(true);
  const double hard = Hard();
  // Written after Begin, which provides the store and its path, but before InitShop, so the
  // purchase is already pending when the shop connects.
  ASSERT_TRUE(
      engine::WriteFileAtomic(Store()->FilePath(),
                              R"({"pending": [{"transactionId": "t-9", "productId": "gems"}]})")
          .Ok());
  InitShop();
  RunFor(0.2);
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
  EXPECT_TRUE(Store()->Pending().empty());
  // And it stays granted once: a further start changes nothing.
  Begin(true);
  InitShop();
  RunFor(0.2);
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
}

}  // namespace
}  // namespace gameplay_test
