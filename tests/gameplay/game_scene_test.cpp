// The game as a player starts it: the boot scene, the game scene and the default content,
// against the local services in-process, on a fresh data directory; then a restart on the same
// data directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/storage.h"
#include "engine/platform/local_product_store.h"
#include "engine/web/web_client.h"
#include "engine/web/web_service.h"
#include "foundation/init/init_framework.h"
#include "gameplay/pieces/buildable.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tools/local-services/local_services.h"

namespace gameplay_test {
namespace {

using engine::LogLevel;
using Gameplay::Building;
using Gameplay::GameplayController;

class GameScene : public testing_support::EngineFixture {
 protected:
  GameScene() {
    local_services::Options options;
    options.gameServerPort = 0;
    options.webApiPort = 0;
    options.tlsDirectory = state_.Path() / "tls";
    options.databaseFile = state_.Path() / "services.sqlite3";
    std::string error;
    services_ = local_services::LocalServices::Start(std::move(options), &error);
    EXPECT_NE(services_, nullptr) << error;
    // The game's own content, pointed at the services' ports.
    std::filesystem::copy("content", content_.Path(), std::filesystem::copy_options::recursive);
    Write("resources/User/UserController.json",
          R"({"type": "User.UserController", "scheme": "https", "host": "127.0.0.1", "port": )" +
              std::to_string(services_->GameServerPort()) +
              R"(, "serverKey": "idletowerdevkey1", "timeoutSeconds": 10})");
    Write("resources/Common/SyncTime.json",
          R"({"name": "SyncTime", "components": [{"type": "Common.SyncTime", "timeServiceHost": )"
          R"("http://127.0.0.1:)" +
              std::to_string(services_->WebApiPort()) + R"(", "requestTimeout": 10}]})");
  }
  ~GameScene() override {
    ResetEngine(content_.Path());
    services_.reset();
  }

  void Write(const std::string& path, const std::string& text) {
    std::ofstream(content_.Path() / path) << text;
  }

  /// Boots the game as the executable does and runs it until the start-up is over.
  bool Boot() {
    ResetEngine(content_.Path());
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    engine::ProductStore::Install(Engine(),
                                  engine::LocalProductStore::FromContent(Engine(), data_.Path()));
    engine::Web()->SetCaFile(services_->CertificateFile());
    if (!Engine().scenes().LoadBuildList() || !Engine().scenes().LoadScene(0)) return false;
    return Pump([] {
      auto* controller = engine::Engine::Current()->scenes().FindObjectOfType<GameplayController>();
      return controller && Common::InitFramework::IsInitialized(*controller);
    });
  }
  /// Within 20 s of real time: a start against the local services is slow under sanitizers.
  bool Pump(const std::function<bool()>& done) { return PumpUntil(done, 20.0); }

  Building* Current() {
    auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
    return controller ? controller->CurrentBuilding() : nullptr;
  }
  static int PieceSteps(Building& building) {
    int steps = 0;
    for (auto* piece : building.gameObject().GetComponentsInChildren<Gameplay::Buildable>(true))
      steps += piece->Step();
    return steps;
  }

  testing_support::TempDir state_;
  testing_support::TempDir content_;
  testing_support::TempDir data_;
  std::unique_ptr<local_services::LocalServices> services_;
};

TEST_F(GameScene, AFreshStartShowsTheFirstBuildingAndARestartShowsTheStepsAddedToIt) {
  ASSERT_TRUE(Boot());
  for (const char* line :
       {"Waiting for Balance...", "Initializing Progress", "Loading buildings",
        "Loading scene Cottage...", "Searching for Building", "Initializing GameplayCamera",
        "Initializing ObscureController", "Initializing SyncTime"})
    EXPECT_TRUE(log_.Has(LogLevel::Info, line)) << line;
  Building* cottage = Current();
  ASSERT_NE(cottage, nullptr);
  EXPECT_EQ(cottage->name(), "Cottage");
  EXPECT_EQ(cottage->Step(), 0);
  EXPECT_EQ(cottage->StepsCount(), 90);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);

  EXPECT_EQ(cottage->AddSteps(50, true, true), 50);
  EXPECT_EQ(Data::Progress::Instance()->GetBuildingStep("Cottage"), 50);
  // The pieces show their steps over the next frames.
  ASSERT_TRUE(Pump([&] { return PieceSteps(*cottage) == 50; }));
  // The slot is written on a worker within a save period.
  EXPECT_TRUE(Pump([&] {
    return testing_support::ReadFileText(data_ / "Cottage.slot").find("step") != std::string::npos;
  }));
  Engine().Quit();

  ASSERT_TRUE(Boot());
  cottage = Current();
  ASSERT_NE(cottage, nullptr);
  EXPECT_EQ(cottage->Step(), 50);
  EXPECT_EQ(PieceSteps(*cottage), 50);
}

}  // namespace
}  // namespace gameplay_test
