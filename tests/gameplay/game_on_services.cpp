#include "tests/gameplay/game_on_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/platform/desktop/desktop_sdk_clients.h"
#include "engine/platform/desktop/local_product_store.h"
#include "engine/web/web_service.h"

namespace gameplay_test {

GameOnServices::GameOnServices(int timeRequestTimeout, Clock clock) {
  local_services::Options options;
  options.gameServerPort = 0;
  options.webApiPort = 0;
  options.tlsDirectory = state_.Path() / "tls";
  options.databaseFile = state_.Path() / "services.sqlite3";
  if (clock == Clock::Test) options.now = [this] { return serverTime_.load(); };
  std::string error;
  services_ = local_services::LocalServices::Start(std::move(options), &error);
  EXPECT_NE(services_, nullptr) << error;
  std::filesystem::copy("content", content_.Path(), std::filesystem::copy_options::recursive);
  Write("resources/User/UserController.json",
        R"({"type": "User.UserController", "scheme": "https", "host": "127.0.0.1", "port": )" +
            std::to_string(services_->GameServerPort()) +
            R"(, "serverKey": "idletowerdevkey1", "timeoutSeconds": 10})");
  Write("resources/Common/SyncTime.json",
        R"({"name": "SyncTime", "components": [{"type": "Common.SyncTime", "timeServiceHost": )"
        R"("http://127.0.0.1:)" +
            std::to_string(services_->WebApiPort()) + R"(", "requestTimeout": )" +
            std::to_string(timeRequestTimeout) + "}]}");
  // The SDK's region check and currency rates go to the same web API.
  Write("resources/TolvenexSettings.json",
        R"({"type": "Tolvenex.TolvenexSettings", "apiHost": "http://127.0.0.1:)" +
            std::to_string(services_->WebApiPort()) + R"(", "currencyAccessKey": "test"})");
}

const std::vector<std::string>& GameOnServices::TutorialScenarios() {
  static const std::vector<std::string> names = {
      "GameGoal",     "HowToBuild",       "HowToBuildMore", "HowToEarn",
      "HowToUpgrade", "HowToUseBoosters", "HowToDecorate",  "MakingOffers"};
  return names;
}

void GameOnServices::UseDesktopSdkClients(std::string deviceId) {
  if (!services_) return;
  beforeLoad_ = [this, deviceId = std::move(deviceId)] {
    engine::InstallDesktopSdkClients(
        Engine(), "http://127.0.0.1:" + std::to_string(services_->WebApiPort()), "US", deviceId);
  };
}

// The engine is reset first, so the game has let go of the services before they are destroyed.
GameOnServices::~GameOnServices() {
  ResetEngine(content_.Path());
  services_.reset();
}

// Unlike in EconomyContent::Write, the path carries its extension and its directory must exist
// already.
void GameOnServices::Write(const std::string& path, const std::string& text) {
  std::ofstream(content_.Path() / path) << text;
}

bool GameOnServices::Boot(const std::function<bool()>& ready) {
  ResetEngine(content_.Path());
  engine::Storage::SetDataDirectory(Engine(), data_.Path());
  for (const std::string& scenario : finishedScenarios_)
    engine::Storage::Prefs().SetInt("tutor_" + scenario, 1);
  engine::ProductStore::Install(Engine(),
                                engine::LocalProductStore::FromContent(Engine(), data_.Path()));
  engine::Web()->SetCaFile(services_->CertificateFile());
  if (beforeLoad_) beforeLoad_();
  if (!Engine().scenes().LoadBuildList() || !Engine().scenes().LoadScene(0)) return false;
  return Pump(ready);
}

}  // namespace gameplay_test
