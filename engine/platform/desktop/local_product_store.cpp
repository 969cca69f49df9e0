#include "engine/platform/desktop/local_product_store.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/io/data_directory.h"
#include "engine/io/file_write.h"
#include "engine/log/log.h"
#include "engine/platform/desktop/local_store_catalogue.h"

namespace engine {

namespace {

/// A transaction file that is larger than this is not one the stand-in wrote.
constexpr std::size_t kMaxFileBytes = 1 << 20;

}  // namespace

LocalProductStore::LocalProductStore(std::filesystem::path directory,
                                     std::vector<StoreProduct> catalogue,
                                     double confirmationSeconds)
    : directory_(std::move(directory)),
      file_(directory_ / std::string(kFileName)),
      catalogue_(std::move(catalogue)),
      confirmationSeconds_(confirmationSeconds) {}

std::unique_ptr<LocalProductStore> LocalProductStore::FromContent(Engine& engine,
                                                                  std::filesystem::path directory) {
  const auto* catalogue =
      engine.resources().Load<LocalStoreCatalogue>(LocalStoreCatalogue::kResourcePath);
  if (!catalogue)
    Log::Error("Store: no " + std::string(LocalStoreCatalogue::kResourcePath) +
               " in the content; nothing is sold");
  return std::make_unique<LocalProductStore>(
      std::move(directory), catalogue ? catalogue->products : std::vector<StoreProduct>{},
      catalogue ? catalogue->confirmationSeconds : 1.0);
}

void LocalProductStore::Initialize(std::vector<std::string> productIds) {
  products_.clear();
  for (const std::string& id : productIds) {
    const auto found = std::find_if(catalogue_.begin(), catalogue_.end(),
                                    [&](const StoreProduct& p) { return p.id == id; });
    if (found == catalogue_.end()) {
      Log::Warning("Store: the product " + id + " is not sold");
      continue;
    }
    if (std::none_of(products_.begin(), products_.end(),
                     [&](const StoreProduct& p) { return p.id == id; }))
      products_.push_back(*found);
  }
  initialized_ = false;
  initializing_ = true;
}

bool LocalProductStore::TryGetProduct(std::string_view id, StoreProduct& product) const {
  for (const StoreProduct& p : products_)
    if (p.id == id) {
      product = p;
      return true;
    }
  return false;
}

bool LocalProductStore::StartPurchase(std::string_view productId) {
  StoreProduct product;
  if (!initialized_ || running_ || !TryGetProduct(productId, product)) return false;
  running_ = Running{std::string(productId), nextOutcome_, std::nullopt};
  nextOutcome_ = PurchaseResult::Completed;
  return true;
}

bool LocalProductStore::ConfirmPendingPurchase(std::string_view transactionId) {
  std::vector<StorePurchase> rest = pending_;
  const auto removed =
      std::erase_if(rest, [&](const StorePurchase& p) { return p.transactionId == transactionId; });
  if (removed == 0) return true;
  if (!Store(rest)) return false;
  pending_ = std::move(rest);
  Log::Info("Store: transaction " + std::string(transactionId) + " confirmed");
  return true;
}

void LocalProductStore::Update(double realtimeSeconds) {
  if (initializing_) {
    initializing_ = false;
    Load();
    initialized_ = true;
    OnInitialized.Invoke(true);
    // Pending ones first: the game learns of what it was owed before anything new.
    const std::vector<StorePurchase> pending = pending_;
    for (const StorePurchase& purchase : pending)
      OnPurchase.Invoke(purchase);
  }
  if (!running_) return;
  if (!running_->due) {
    running_->due = realtimeSeconds + confirmationSeconds_;
    return;
  }
  if (realtimeSeconds < *running_->due) return;
  Running done = std::move(*running_);
  running_.reset();
  StorePurchase purchase{done.productId, {}, done.outcome, {}};
  if (done.outcome == PurchaseResult::Completed) {
    purchase.transactionId = NewTransactionId();
    std::vector<StorePurchase> next = pending_;
    next.push_back(purchase);
    // Only a recorded transaction is reported: one that could be lost was never paid for.
    if (Store(next)) {
      pending_ = std::move(next);
    } else {
      purchase.result = PurchaseResult::Failed;
      purchase.transactionId.clear();
      purchase.error = "the purchase could not be recorded";
    }
  } else if (done.outcome == PurchaseResult::Failed) {
    purchase.error = "the store refused the purchase";
  }
  OnPurchase.Invoke(purchase);
}

void LocalProductStore::Load() {
  pending_.clear();
  ReadFileResult read = ReadFile(file_, kMaxFileBytes);
  if (!read.status.Ok()) {
    if (read.status.errorNumber != ENOENT)
      Log::Error("Store: " + file_.string() + " cannot be read: " + read.status.message);
    if (read.status.errorNumber == EFBIG) SetFileAside(file_, "unreadable");
    return;
  }
  const nlohmann::json document = nlohmann::json::parse(read.bytes, nullptr, false);
  std::vector<StorePurchase> pending;
  bool valid =
      document.is_object() && document.contains("pending") && document["pending"].is_array();
  if (valid) {
    for (const nlohmann::json& entry : document["pending"]) {
      if (!entry.is_object() || !entry.contains("transactionId") || !entry.contains("productId") ||
          !entry["transactionId"].is_string() || !entry["productId"].is_string() ||
          entry["transactionId"].get<std::string>().empty()) {
        valid = false;
        break;
      }
      pending.push_back({entry["productId"].get<std::string>(),
                         entry["transactionId"].get<std::string>(),
                         PurchaseResult::Completed,
                         {}});
    }
  }
  if (!valid) {
    Log::Error("Store: " + file_.string() + " is not a list of purchases; it is set aside");
    SetFileAside(file_, "unreadable");
    return;
  }
  pending_ = std::move(pending);
}

bool LocalProductStore::Store(const std::vector<StorePurchase>& pending) const {
  nlohmann::json list = nlohmann::json::array();
  for (const StorePurchase& p : pending)
    list.push_back({{"transactionId", p.transactionId}, {"productId", p.productId}});
  const nlohmann::json document = {{"pending", list}};
  if (FileResult created = DataDirectory::Create(directory_); !created.Ok()) {
    Log::Error("Store: " + directory_.string() + " cannot be created: " + created.message);
    return false;
  }
  const FileResult written = WriteFileAtomic(file_, document.dump(2), 0600);
  if (!written.Ok()) {
    Log::Error("Store: " + file_.string() + " cannot be written: " + written.message);
    return false;
  }
  return true;
}

std::string LocalProductStore::NewTransactionId() {
  // Unique across restarts without a counter on disk: the wall clock in milliseconds.
  Engine* engine = Engine::Current();
  const auto now = engine ? engine->clock().UtcNow() : std::chrono::system_clock::now();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return "local-" + std::to_string(ms) + "-" + std::to_string(++counter_);
}

}  // namespace engine
