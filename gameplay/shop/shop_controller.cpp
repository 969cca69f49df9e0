#include "gameplay/shop/shop_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/progress/progress.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/product_store.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"

namespace Gameplay {

namespace {

// The product id is part of the key, so a product whose id changes loses its stored promotion
// start.
std::string PromoKey(const std::string& id) {
  return std::string(ShopController::ProductEntity::promoStartTimeKey) + id;
}

/// Tells the store the grant is saved. The ledger keeps the id: a store may deliver the same
/// transaction again in this run; it is dropped once a start's deliveries leave it out.
void Confirm(const std::string& transactionId) {
  engine::ProductStore* store = engine::ProductStore::Current();
  if (store && store->ConfirmPendingPurchase(transactionId)) return;
  engine::Log::Warning("Purchase " + transactionId +
                       " is granted but not confirmed; the store delivers it again");
}

}  // namespace

// --- ProductEntity ---

double ShopController::ProductEntity::PromoStartTime() const {
  // A missing key reads as 2147483647, a start so far ahead that the product is neither promoting
  // nor finished.
  return engine::Storage::Prefs().GetInt(PromoKey(id), static_cast<int32_t>(neverStarted));
}

void ShopController::ProductEntity::SetPromoStartTime(double value) {
  // The clamp comes before the cast because casting a double outside the int32 range is undefined.
  // 12.9 is stored as 12, and infinity becomes 2147483647, which means never started.
  const double whole = std::isnan(value) ? neverStarted : std::trunc(value);
  const auto stored = static_cast<int32_t>(std::clamp(whole, -2147483648.0, neverStarted));
  engine::Storage::Prefs().SetInt(PromoKey(id), stored);
  // Raised after the write, so a listener that reads PromoStartTime gets the new value.
  if (ShopController* shop = ShopController::Instance()) shop->OnPromo.Invoke(*this);
}

double ShopController::ProductEntity::NearFuture() {
  return Common::SyncTime::SyncedTime() + 0.1;
}

bool ShopController::ProductEntity::IsPromoting() const {
  const double start = PromoStartTime();
  // A finished promotion stays finished, also with the unlimited duration.
  if (start == finished) return false;
  // With start 100 and duration 60 this holds for times after 99.9 and before 159.9. The
  // look-ahead lets a promotion started at exactly the current time count at once, despite the
  // strict comparison.
  const double near = NearFuture();
  return start < near && near < start + static_cast<double>(promoDuration);
}

bool ShopController::ProductEntity::IsPromoFinished() const {
  const double start = PromoStartTime();
  if (start == finished) return true;
  // With an unlimited duration the sum is infinite, so only the stored -1 can finish such a
  // promotion.
  return start + static_cast<double>(promoDuration) < NearFuture();
}

void ShopController::ProductEntity::StartPromo() {
  SetPromoStartTime(std::trunc(Common::SyncTime::SyncedTime()));
}

// --- ShopController ---

void ShopController::OnEnable() {
  // The map holds indices into iapInfos, so it must be rebuilt when entries are added, removed or
  // reordered. For a duplicate id the first entry wins.
  namedIapInfos_.clear();
  for (size_t i = 0; i < iapInfos.size(); ++i)
    if (!namedIapInfos_.emplace(iapInfos[i].id, i).second)
      engine::Log::Error("ShopController: a second product " + iapInfos[i].id + " is ignored");
}

void ShopController::Init() {
  if (initStarted_) return;
  engine::ProductStore* store = engine::ProductStore::Current();
  if (!store) {
    engine::Log::Error("ShopController: there is no product store; nothing can be bought");
    return;
  }
  initStarted_ = true;
  store->OnInitialized.AddListener(*this, [this](bool ready) {
    if (ready)
      Common::InitFramework::SetInitialized(*this);
    else
      engine::Log::Error("ShopController: the product store is not available");
  });
  store->OnPurchase.AddListener(*this, [this](const engine::StorePurchase& purchase) {
    if (!purchase.transactionId.empty()) delivered_.insert(purchase.transactionId);
    ProcessPurchase(purchase);
  });
  store->OnPendingDelivered.AddListener(*this, [this] { DropUndelivered(); });
  std::vector<std::string> ids;
  for (const ProductEntity& product : iapInfos)
    ids.push_back(product.id);
  store->Initialize(std::move(ids));
}

bool ShopController::TryGet(std::string_view productId, const ProductEntity*& iapInfo) const {
  const auto found = namedIapInfos_.find(productId);
  // The pointer goes into iapInfos and is valid only while that vector is unchanged.
  iapInfo = found != namedIapInfos_.end() ? &iapInfos[found->second] : nullptr;
  return iapInfo != nullptr;
}

bool ShopController::TryGetPrice(std::string_view productId, std::string& localizedPrice) const {
  engine::ProductStore* store = engine::ProductStore::Current();
  engine::StoreProduct product;
  if (!store || !store->TryGetProduct(productId, product)) return false;
  localizedPrice = product.localizedPrice;
  return true;
}

bool ShopController::Purchase(std::string_view productId) {
  engine::ProductStore* store = engine::ProductStore::Current();
  const ProductEntity* product = nullptr;
  // True means only that the purchase has started; nothing is granted here.
  return store && TryGet(productId, product) && store->StartPurchase(productId);
}

void ShopController::DropUndelivered() {
  Data::Progress* progress = Data::Progress::Instance();
  if (!progress || !Common::InitFramework::IsInitialized(*progress) || !progress->CurrentState())
    return;
  for (const std::string& id : progress->GrantedPurchases())
    if (!delivered_.contains(id)) {
      progress->RemoveGrantedPurchase(id);
      engine::Log::Info("Purchase " + id + " is no longer delivered by the store");
    }
}

void ShopController::ProcessPurchase(const engine::StorePurchase& purchase) {
  if (purchase.result != engine::PurchaseResult::Completed) {
    engine::Log::Info("Purchase of " + purchase.productId +
                      (purchase.result == engine::PurchaseResult::Cancelled
                           ? " cancelled"
                           : " failed: " + purchase.error));
    return;
  }
  const auto found = namedIapInfos_.find(purchase.productId);
  if (found == namedIapInfos_.end()) {
    // Left pending: a later catalogue that sells it grants it.
    engine::Log::Error("Purchase of the unknown product " + purchase.productId + " grants nothing");
    return;
  }
  Data::Progress* progress = Data::Progress::Instance();
  if (!progress || !Common::InitFramework::IsInitialized(*progress) || !progress->CurrentState()) {
    engine::Log::Error("Purchase " + purchase.transactionId +
                       " waits: the saved game is not loaded; the store delivers it again");
    return;
  }
  if (progress->IsPurchaseGranted(purchase.transactionId)) {
    engine::Log::Info("Purchase " + purchase.transactionId + " of " + purchase.productId +
                      " was granted before");
    Confirm(purchase.transactionId);
    return;
  }
  ProductEntity& product = iapInfos[found->second];
  BoostsController* boosts = BoostsController::Instance();
  for (const engine::Ref<Data::Boosts::Boost>& boost : product.content)
    if (boost && boosts) boosts->Activate(boost.Get(), Common::Pledge::Real);
  progress->AddGrantedPurchase(purchase.transactionId);
  product.SetPromoStartTime(ProductEntity::finished);
  engine::Log::Info("Purchase " + purchase.transactionId + " of " + product.id + " granted");
  if (progress->SaveLocalNow())
    Confirm(purchase.transactionId);
  else
    engine::Log::Warning("Purchase " + purchase.transactionId +
                         " is not saved yet; it is confirmed when the store delivers it again");
  for (const engine::Ref<Data::Boosts::Boost>& boost : product.content)
    if (Data::Boosts::Boost* live = boost.Get(); live && ShowPurchaseResultModal)
      ShowPurchaseResultModal(product, *live);
  if (LogIAP) LogIAP(product, false);
  OnPurchased.Invoke(product);
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::ShopController, "Gameplay.ShopController")
