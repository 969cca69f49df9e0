// The purchase crash child: the game's shop on the desktop store stand-in and the local save
// files, for the kill tests of tests/gameplay. It loads the saves, starts the shop (which takes
// the store's pending purchases), and then, by mode:
//   check             prints "hard <amount> pending <count>" and ends cleanly;
//   stop-before-grant buys "gems" and, once the store reports it completed, prints "completed"
//                     and waits to be killed before the shop hears of it;
//   stop-at-confirm   buys "gems" and, once the shop confirms the saved grant, prints
//                     "confirming" and waits to be killed before the store hears of it.
//
// Usage: purchase_crash_child <content root> <data directory> <mode>
// Exits 2 on bad usage, 3 when the saves or the shop do not come up.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "data/balance/balance.h"
#include "data/progress/distributor.h"
#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/io/file_write.h"
#include "engine/io/storage.h"
#include "engine/platform/desktop/local_product_store.h"
#include "engine/time/clock.h"
#include "foundation/init/init_framework.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/shop/shop_controller.h"

namespace {

void Say(const std::string& text) {
  const std::string line = text + "\n";
  if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) _exit(4);
}

[[noreturn]] void WaitToBeKilled() {
  while (true)
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

/// The stand-in with a stop in one of the two places a crash can hit.
class StoppingStore : public engine::ProductStore {
 public:
  StoppingStore(std::unique_ptr<engine::LocalProductStore> inner, std::string mode)
      : inner_(std::move(inner)), mode_(std::move(mode)) {
    inner_->OnInitialized.AddListener([this](bool ok) { OnInitialized.Invoke(ok); });
    inner_->OnPurchase.AddListener([this](const engine::StorePurchase& purchase) {
      if (mode_ == "stop-before-grant" && bought_) {
        Say("completed");
        WaitToBeKilled();
      }
      OnPurchase.Invoke(purchase);
    });
  }
  void Initialize(std::vector<std::string> ids) override { inner_->Initialize(std::move(ids)); }
  bool IsInitialized() const override { return inner_->IsInitialized(); }
  std::vector<engine::StoreProduct> Products() const override { return inner_->Products(); }
  bool TryGetProduct(std::string_view id, engine::StoreProduct& product) const override {
    return inner_->TryGetProduct(id, product);
  }
  bool StartPurchase(std::string_view id) override {
    bought_ = true;
    return inner_->StartPurchase(id);
  }
  bool ConfirmPendingPurchase(std::string_view transactionId) override {
    if (mode_ == "stop-at-confirm" && bought_) {
      Say("confirming");
      WaitToBeKilled();
    }
    return inner_->ConfirmPendingPurchase(transactionId);
  }
  void Update(double realtimeSeconds) override { inner_->Update(realtimeSeconds); }

 private:
  std::unique_ptr<engine::LocalProductStore> inner_;
  std::string mode_;
  bool bought_ = false;
};

bool StepUntil(engine::Engine& engine, const std::function<bool()>& done) {
  for (int frame = 0; frame < 20000; ++frame) {
    if (done()) return true;
    engine.Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: purchase_crash_child <content root> <data directory> <mode>\n";
    return 2;
  }
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const std::string mode = argv[3];

  engine::Engine::Options options;
  options.contentRoot = argv[1];
  engine::Engine engine(std::make_unique<engine::ManualClock>(), options);
  engine::Storage::SetDataDirectory(engine, argv[2]);
  engine::ProductStore::Install(
      engine, std::make_unique<StoppingStore>(
                  std::make_unique<engine::LocalProductStore>(
                      argv[2], std::vector<engine::StoreProduct>{{"gems", "1 €", "EUR", 1}}, 0.1),
                  mode));

  Data::Progress* progress = Data::Progress::Instance();
  if (!progress || !Data::Balance::Instance()) return 3;
  progress->SetDistributionFactory([](Data::Progress& owner) {
    return Data::Progress::Distributor::CreateDefault(owner, nullptr);
  });
  if (!StepUntil(engine, [&] { return Common::InitFramework::IsInitialized(*progress); })) {
    std::cerr << "purchase crash child: the saves did not load\n";
    return 3;
  }
  engine::GameObject::Create("BoostsController")
      .AddComponent<Gameplay::BoostsController>()
      ->Init(progress);
  Gameplay::ShopController* shop = Gameplay::ShopController::Instance();
  if (!shop) return 3;
  shop->Init();
  if (!StepUntil(engine, [&] { return Common::InitFramework::IsInitialized(*shop); })) {
    std::cerr << "purchase crash child: the store did not come up\n";
    return 3;
  }
  engine.Step(1.0 / 60.0);

  if (mode == "check") {
    int pending = 0;
    if (auto text = engine::ReadFile(std::filesystem::path(argv[2]) / "store-purchases.json");
        text.status.Ok())
      for (size_t at = text.bytes.find("transactionId"); at != std::string::npos;
           at = text.bytes.find("transactionId", at + 1))
        ++pending;
    Say("hard " + std::to_string(static_cast<int64_t>(progress->GetMoney(Common::Currency::Hard))) +
        " pending " + std::to_string(pending));
    engine.Quit();
    return 0;
  }
  if (!shop->Purchase("gems")) {
    std::cerr << "purchase crash child: the purchase did not start\n";
    return 3;
  }
  StepUntil(engine, [] { return false; });
  return 3;
}
