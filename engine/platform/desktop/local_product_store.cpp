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

std::string Serialise(const std::vector<StorePurchase>& pending) {
  nlohmann::json list = nlohmann::json::array();
  for (const StorePurchase& p : pending)
    list.push_back({{"transactionId", p.transactionId}, {"productId", p.productId}});
  return nlohmann::json{{"pending", list}}.dump(2);
}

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
    undelivered_ = pending_;
    delivered_ = 0;
    deliveringPending_ = true;
    OnInitialized.Invoke(true);
  }
  // Pending ones first, a few a frame: the game learns of what it was owed before anything
  // new, and thousands of them never stall a frame.
  if (deliveringPending_) {
    const std::size_t end = std::min(undelivered_.size(), delivered_ + kDeliveriesPerFrame);
    while (delivered_ < end)
      OnPurchase.Invoke(undelivered_[delivered_++]);
    if (delivered_ < undelivered_.size()) return;
    deliveringPending_ = false;
    std::vector<StorePurchase>().swap(undelivered_);
    OnPendingDelivered.Invoke();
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
  RemoveStaleTemporaryFiles(directory_, kFileName);
  ReadFileResult read = ReadFile(file_, kMaxFileBytes);
  if (!read.status.Ok()) {
    if (read.status.errorNumber != ENOENT)
      Log::Error("Store: " + file_.string() + " cannot be read: " + read.status.message);
    SetAsideIfUnusable(file_, read.status);
    return;
  }
  const nlohmann::json document = nlohmann::json::parse(read.bytes, nullptr, false);
  if (!document.is_object() || !document.contains("pending") || !document["pending"].is_array()) {
    Log::Error("Store: " + file_.string() + " is not a list of purchases; it is set aside");
    SetFileAside(file_, "unreadable");
    return;
  }
  std::vector<StorePurchase> pending;
  std::size_t bad = 0, repeated = 0;
  for (const nlohmann::json& entry : document["pending"]) {
    if (!entry.is_object() || !entry.contains("transactionId") || !entry.contains("productId") ||
        !entry["transactionId"].is_string() || !entry["productId"].is_string() ||
        entry["transactionId"].get<std::string>().empty()) {
      ++bad;
      continue;
    }
    const std::string id = entry["transactionId"].get<std::string>();
    // One transaction is one payment, however often the file names it.
    if (std::any_of(pending.begin(), pending.end(),
                    [&](const StorePurchase& p) { return p.transactionId == id; })) {
      ++repeated;
      continue;
    }
    pending.push_back({entry["productId"].get<std::string>(), id, PurchaseResult::Completed, {}});
  }
  if (repeated > 0)
    Log::Warning("Store: " + file_.string() + " names " + std::to_string(repeated) +
                 " transactions more than once; each is delivered once");
  if (bad > 0) {
    // The valid purchases stay pending; the file as it was is kept for a human.
    std::filesystem::path kept;
    const FileResult copy = KeepFileCopy(file_, "unreadable", &kept);
    Log::Error("Store: " + std::to_string(bad) + " entries of " + file_.string() +
               " are not purchases and are dropped; " +
               (copy.Ok() ? "the file as it was is kept as " + kept.string()
                          : "the file could not be kept: " + copy.message));
  }
  if ((bad > 0 || repeated > 0) && !Store(pending))
    Log::Warning("Store: the purchases of " + file_.string() + " are delivered as they were read");
  pending_ = std::move(pending);
}

bool LocalProductStore::Store(const std::vector<StorePurchase>& pending) const {
  const std::string text = Serialise(pending);
  // A file the next start would refuse to read would lose every purchase in it.
  if (text.size() > kMaxFileBytes) {
    Log::Error("Store: " + file_.string() + " would grow beyond " + std::to_string(kMaxFileBytes) +
               " bytes; nothing more is recorded until pending purchases are confirmed");
    return false;
  }
  if (FileResult created = DataDirectory::Create(directory_); !created.Ok()) {
    Log::Error("Store: " + directory_.string() + " cannot be created: " + created.message);
    return false;
  }
  const FileResult written = WriteFileAtomic(file_, text, 0600);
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
