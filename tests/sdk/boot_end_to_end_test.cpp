// The first scene end to end, as a player meets it on the desktop: the stand-ins talk to the
// local services (advert server and test collector) running in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/io/storage.h"
#include "engine/platform/ad_mediation_client.h"
#include "engine/platform/desktop/desktop_ad_mediation_client.h"
#include "engine/platform/desktop/desktop_sdk_clients.h"
#include "engine/ui/event_system.h"
#include "sdk/consent/tolvenex_consent_dialog.h"
#include "sdk/tolvenex_plugin.h"
#include "sdk/tools/tolvenex_settings.h"
#include "tests/sdk/sdk_fixture.h"
#include "tools/local-services/advert_server.h"
#include "tools/local-services/analytics_collector.h"
#include "tools/local-services/local_services.h"

namespace sdk_test {
namespace {

class BootEndToEnd : public SdkFixture {
 protected:
  BootEndToEnd() {
    local_services::Options options = local_services::Options::Ephemeral(state_.Path());
    options.adverts.durationSeconds = 1;
    std::string error;
    services_ = local_services::LocalServices::Start(std::move(options), &error);
    EXPECT_NE(services_, nullptr) << error;
  }

  /// A fresh start of the game on the same data directory, with `sim` as the SIM country.
  void Start(std::optional<std::string> sim) {
    ResetEngine("content");
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    const std::string host = "http://127.0.0.1:" + std::to_string(services_->WebApiPort());
    UseApiHost(host);
    engine::InstallDesktopSdkClients(Engine(), host, sim, "device-e2e");
    ASSERT_TRUE(Engine().scenes().LoadBuildList());
    ASSERT_TRUE(Engine().scenes().LoadScene(0));
  }

  bool InGameScene() {
    const engine::Scene* active = Engine().scenes().activeScene();
    return active && active->path() == "Scenes/Game";
  }

  bool CollectorHolds(const std::string& client, const std::string& kind, const std::string& name) {
    const auto lines = services_->Collector().Dump();
    const std::string needle = "\"client\":\"" + client + "\"";
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(needle) != std::string::npos &&
             line.find("\"kind\":\"" + kind + "\"") != std::string::npos &&
             line.find("\"name\":\"" + name + "\"") != std::string::npos;
    });
  }

  testing_support::TempDir state_;
  std::unique_ptr<local_services::LocalServices> services_;
};

TEST_F(BootEndToEnd, FreshInstallUnderTheLawAsksThenStartsEverythingAndReusesTheAnswer) {
  Start("FR");
  ASSERT_TRUE(PumpUntil([this] { return DialogPart("PrivacyPage") != nullptr; }));
  EXPECT_FALSE(InGameScene());
  Tap(*DialogPart("PrivacyPage/AcceptButton"));
  const std::string variant = Tolvenex::TolvenexConsentDialog::PersonalizationVariantName();
  ASSERT_NE(DialogPart(variant), nullptr);
  RunFor(3.5);
  Tap(*DialogPart(variant + "/AllowButton"));
  ASSERT_TRUE(PumpUntil([this] { return InGameScene(); }, 15));
  Tolvenex::TolvenexPlugin* plugin = Tolvenex::TolvenexPlugin::instance();
  ASSERT_NE(plugin, nullptr);
  EXPECT_NE(plugin->adsManager(), nullptr);
  EXPECT_EQ(plugin->analyticsManager()->analyticsNetworksWrappers().size(), 3u);

  ASSERT_TRUE(PumpUntil(
      [this] {
        return CollectorHolds("tolvenex", "logEvent", "show_pers") &&
               CollectorHolds("tolvenex", "logEvent", "enable_pers") &&
               CollectorHolds("amplitude", "userProperty", "session_id");
      },
      15));

  // A rewarded advert from the advert server, watched to its end.
  ASSERT_TRUE(PumpUntil([plugin] { return plugin->IsRewardedVideoLoaded(); }, 15));
  const auto mainThread = std::this_thread::get_id();
  bool rewarded = false, closed = false, rewardOnMain = false;
  plugin->ShowRewardedVideoAd(
      [&] {
        rewarded = true;
        rewardOnMain = std::this_thread::get_id() == mainThread;
      },
      [&] { closed = true; });
  auto* client =
      static_cast<engine::DesktopAdMediationClient*>(engine::AdMediationClient::Current());
  ASSERT_NE(client->Window(), nullptr);
  RunFor(1.2);
  Tap(*client->Window()->FindChild("Panel/CloseButton"));
  ASSERT_TRUE(PumpUntil([&] { return rewarded && closed; }));
  EXPECT_TRUE(rewardOnMain);
  EXPECT_EQ(client->Window(), nullptr);

  // The next start reuses the stored answer without a dialog.
  log_.Clear();
  Start("FR");
  bool dialogSeen = false;
  ASSERT_TRUE(PumpUntil(
      [&] {
        dialogSeen = dialogSeen || DialogPart("PrivacyPage") || DialogPart(variant);
        return InGameScene();
      },
      15));
  EXPECT_FALSE(dialogSeen);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "Use GDPR from player prefs"));
}

TEST_F(BootEndToEnd, RewardedAdvertClosedEarlyPaysNothing) {
  Start("US");
  ASSERT_TRUE(PumpUntil([this] { return InGameScene(); }, 15));
  Tolvenex::TolvenexPlugin* plugin = Tolvenex::TolvenexPlugin::instance();
  ASSERT_TRUE(PumpUntil([plugin] { return plugin->IsRewardedVideoLoaded(); }, 15));
  bool rewarded = false, closed = false;
  plugin->ShowRewardedVideoAd([&] { rewarded = true; }, [&] { closed = true; });
  auto* client =
      static_cast<engine::DesktopAdMediationClient*>(engine::AdMediationClient::Current());
  ASSERT_NE(client->Window(), nullptr);
  Tap(*client->Window()->FindChild("Panel/CloseButton"));
  ASSERT_TRUE(PumpUntil([&] { return closed; }));
  RunFor(0.5);
  EXPECT_FALSE(rewarded);
}

TEST_F(BootEndToEnd, NoFillAndFailuresOfTheAdvertServerLeaveNothingLoaded) {
  local_services::AdvertServer::Settings settings = services_->Adverts().settings();
  settings.fillRate = 0;
  services_->Adverts().SetSettings(settings);
  Start("US");
  ASSERT_TRUE(PumpUntil(
      [this] {
        return log_.HasPart(engine::LogLevel::Info,
                            "MopubNetwork rewarded ads failed to load... no fill");
      },
      15));
  settings.fillRate = 1;
  settings.errorStatus = 503;
  services_->Adverts().SetSettings(settings);
  RunFor(31);
  ASSERT_TRUE(PumpUntil(
      [this] {
        return log_.HasPart(engine::LogLevel::Info, "rewarded ads failed to load... HTTP 503");
      },
      15));
  EXPECT_FALSE(Tolvenex::TolvenexPlugin::instance()->IsRewardedVideoLoaded());
}

}  // namespace
}  // namespace sdk_test
