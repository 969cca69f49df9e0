#include "tests/gameplay/economy_content.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "data/balance/balance.h"
#include "data/progress/distributor.h"
#include "data/progress/state.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/io/storage.h"
#include "engine/web/web_service.h"
#include "foundation/init/init_framework.h"
#include "tests/support/http_server.h"

namespace gameplay_test {

namespace {

// Refers to an element by its resource path: "Stone" becomes {"asset": "Data/Elements/Stone"}. The
// name goes in unescaped, so it must not hold quotes or backslashes.
std::string Element(const char* name) {
  return std::string(R"({"asset": "Data/Elements/)") + name + R"("})";
}

// std::to_string writes six decimals: 0.03125 becomes 0.031250 and keeps its value, but a much
// smaller profit such as 0.0000001 would be written as zero.
std::string ElementBalance(const char* name, double profit) {
  return R"({"element": )" + Element(name) +
         R"(, "price": {"Base": 10, "Rate": 1, "Delta": 0, "Multiplier": 1}, "profit": )" +
         std::to_string(profit) + "}";
}

std::string Value(double base) {
  return R"({"value": {"Base": )" + std::to_string(base) +
         R"(, "Rate": 1, "Delta": 0, "Multiplier": 1}, "upgradePrice": {"Base": 10, "Rate": 1,)"
         R"( "Delta": 0, "Multiplier": 1}, "upgradesCount": 3})";
}

}  // namespace

EconomyContent::EconomyContent()
    : server_(std::make_unique<testing_support::HttpServer>([this](httplib::Server& s) {
        s.Get(std::string(Common::SyncTime::urlTimeStamp),
              [this](const httplib::Request&, httplib::Response& r) {
                std::lock_guard lock(mutex_);
                r.status = status_;
                r.set_content(reply_, "text/plain");
              });
      })) {
  Write("Data/Elements", R"({"type": "Data.Elements"})");
  Write("Data/Elements/Stone", R"({"type": "Data.Element"})");
  Write("Data/Elements/Wood", R"({"type": "Data.Element"})");
  Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
    {"scene": "Alpha", "elements": [{"element": )" +
                              Element("Stone") + R"(, "stepsCount": 10}, {"element": )" +
                              Element("Wood") +
                              R"(, "stepsCount": 10}]},
    {"scene": "Beta", "elements": [{"element": )" +
                              Element("Stone") +
                              R"(, "stepsCount": 10}]},
    {"scene": "Gamma", "elements": [{"element": )" +
                              Element("Stone") + R"(, "stepsCount": 10}]}]})");
  Write("Data/Balance", R"({"type": "Data.Balance", "fetchBehaviour": 0, "bankRate": 0.5,
    "bankTime": )" + Value(3600) +
                            R"(, "buildingIncomeRates": [1, 2, 3, 5, 7, 11],
    "buildings": [
      {"name": "Alpha", "moneySoftIncrement": )" +
                            Value(5) + R"(, "elements": [)" + ElementBalance("Stone", 1) + ", " +
                            ElementBalance("Wood", 2) + R"(]},
      {"name": "Beta", "moneySoftIncrement": )" +
                            Value(50) + R"(, "elements": [)" + ElementBalance("Stone", 10) +
                            R"(]},
      {"name": "Gamma", "moneySoftIncrement": )" +
                            Value(1) + R"(, "elements": [)" + ElementBalance("Stone", 0.03125) +
                            "]}]}");
  Write("Data/Progress", R"({"type": "Data.Progress", "version": 6})");
  Write("Data/Boosts/IncomeX2",
        R"({"type": "Data.Boosts.IncomeRate", "rate": 2, "duration": 600})");
  Write("Data/Boosts/IncomeX3",
        R"({"type": "Data.Boosts.IncomeRate", "rate": 3, "duration": 600})");
  Write("Data/Boosts/Offline",
        R"({"type": "Data.Boosts.OfflineIncome", "addDuration": 1800, "duration": 600})");
  Write("Data/Boosts/Hard", R"({"type": "Data.Boosts.MoneyHard", "amount": 25})");
  Write("Data/Boosts/Passive", R"({"type": "Data.Boosts.PassiveIncome", "duration": 60})");
  Write("Data/Boosts/Tokens", R"({"type": "Data.Boosts.BoostToken", "tokensCount": 2,
    "referenceBoost": {"asset": "Data/Boosts/IncomeX2"}})");
  Write("Data/Boosts/Spin", R"({"type": "Data.Boosts.Roulette",
    "prizes": [{"outcomesCount": 1, "boost": {"asset": "Data/Boosts/Hard"}}]})");
  Write("Gameplay/ShopController", R"({"type": "Gameplay.ShopController", "iapInfos": [
    {"id": "gems", "content": [{"asset": "Data/Boosts/Hard"}], "promoDuration": 3600},
    {"id": "pack", "content": [{"asset": "Data/Boosts/Hard"}, {"asset": "Data/Boosts/Tokens"}]},
    {"id": "ghost", "content": [{"asset": "Data/Boosts/Hard"}]}]})");
}

EconomyContent::~EconomyContent() {
  // The engine goes first: its client's idle connections would hold the server's workers.
  ResetEngine("content");
}

// The path is relative to the resources directory and has no extension: "Data/Balance" ends up in
// resources/Data/Balance.json. Missing directories are created and an existing file is replaced,
// so the last write before Start counts.
void EconomyContent::Write(const std::string& path, const std::string& json) {
  const auto file = content_.Path() / "resources" / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << json;
}

void EconomyContent::Start(bool localSaves) {
  {
    const auto file = content_.Path() / "scenes" / "Game.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"objects": []})";
    std::ofstream(content_.Path() / "build.json") << R"({"scenes": ["Scenes/Game"]})";
  }
  ResetEngine(content_.Path());
  engine::Storage::SetDataDirectory(Engine(), data_.Path());
  {
    auto store = std::make_unique<engine::LocalProductStore>(
        data_.Path(),
        std::vector<engine::StoreProduct>{{"gems", "0,99 €", "EUR", 0.99},
                                          {"pack", "4,99 €", "EUR", 4.99}},
        0.5);
    store_ = store.get();
    engine::ProductStore::Install(Engine(), std::move(store));
  }
  Engine().scenes().LoadBuildList();
  Engine().scenes().LoadScene("Game");
  StepFrames(1, 0.0);
  Common::SyncTime::syncTimeDelta = 0.0;
  clock_ = engine::GameObject::Create("SyncTime").AddComponent<Common::SyncTime>();
  clock_->timeServiceHost = "http://127.0.0.1:" + std::to_string(server_->Port());
  clock_->requestTimeout = 2;
  clock_->gameObject().SetActive(false);
  Data::Balance::Instance();
  if (localSaves) {
    Progress().SetDistributionFactory([](Data::Progress& owner) {
      return Data::Progress::Distributor::CreateDefault(owner, nullptr);
    });
    PumpUntil([this] { return Common::InitFramework::IsInitialized(Progress()); });
  } else {
    auto state = std::make_shared<Data::Progress::State>(Data::Progress::StateSource::Local,
                                                         Data::Progress::State::TimePoint{});
    state->Global().ownedBuildings = {"Alpha"};
    Progress().SetCurrentState(state);
  }
  Data::Balance::Instance()->UpdateMultipliers(Progress().OwnedBuildings());
}

void EconomyContent::SyncClock(bool ok) {
  {
    std::lock_guard lock(mutex_);
    reply_ = ok ? std::to_string(static_cast<int64_t>(kSyncedStart)) : "unavailable";
    status_ = ok ? 200 : 503;
  }
  clock_->gameObject().SetActive(true);
  const std::size_t before = server_->RequestCount();
  clock_->Sync();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server_->RequestCount() == before || engine::Web()->InFlight() > 0) {
    if (std::chrono::steady_clock::now() >= end) break;
    Engine().Step(0.0);
    engine::Web()->Wait(5);
  }
  Engine().Step(0.0);
  clock_->gameObject().SetActive(false);
}

}  // namespace gameplay_test
