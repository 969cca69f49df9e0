// Screenshots of the first scene's SDK screens drawn offscreen as a player meets them with a
// French SIM: the privacy page, a personalisation variant, and a rewarded advert of the local
// advert server in the game scene. Set TOWER_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/io/storage.h"
#include "engine/platform/ad_mediation_client.h"
#include "engine/platform/desktop/desktop_ad_mediation_client.h"
#include "engine/platform/desktop/desktop_sdk_clients.h"
#include "engine/ui/rect_transform.h"
#include "engine/web/web_service.h"
#include "sdk/consent/tolvenex_consent_dialog.h"
#include "sdk/tolvenex_plugin.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/overlays/offscreen_game.h"
#include "tools/local-services/advert_settings.h"

namespace ui_overlays_test {
namespace {

using engine::Image;
using engine::Rgba8;

class SdkScreens : public OffscreenGame {
 protected:
  /// A fresh install started as the executable starts it, with a French SIM.
  bool Start() {
    if (!services_) return false;
    ResetEngine(content_.Path());
    if (!Open()) return false;
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    engine::Web()->SetCaFile(services_->CertificateFile());
    engine::InstallDesktopSdkClients(Engine(),
                                     "http://127.0.0.1:" + std::to_string(services_->WebApiPort()),
                                     "FR", "device-screens");
    return Engine().scenes().LoadBuildList() && Engine().scenes().LoadScene(0);
  }

  engine::GameObject* DialogPart(const std::string& path) const {
    engine::GameObject* part = engine::GameObject::Find("/ConsentDialog/" + path);
    return part && part->activeInHierarchy() ? part : nullptr;
  }

  void Tap(const engine::GameObject& object) {
    StepFrames(1);
    const engine::Vector2 at =
        testing_support::RectCentre(*object.GetComponent<engine::ui::RectTransform>());
    auto& input = *engine::Input::State();
    input.PointerDown(0, at);
    StepFrames(1);
    input.PointerUp(0, at);
    StepFrames(1);
  }

  /// Distinct colours of a region, roughly: text and art show many, a flat panel few.
  static size_t Colours(const Image& image, double x0, double y0, double x1, double y1) {
    std::set<uint32_t> seen;
    for (int y = static_cast<int>(y0 * image.height()); y < y1 * image.height(); ++y)
      for (int x = static_cast<int>(x0 * image.width()); x < x1 * image.width(); ++x) {
        const Rgba8 p = image.At(x, y);
        seen.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
      }
    return seen.size();
  }
};

TEST_F(SdkScreens, PrivacyPagePersonalisationVariantAndARewardedAdvert) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(PumpUntil([this] { return DialogPart("PrivacyPage") != nullptr; }, 15));
  StepFrames(10);
  const Image privacy = Draw("ConsentPrivacyPage");
  EXPECT_GT(Colours(privacy, 0.1, 0.1, 0.9, 0.9), 20u) << "the privacy page's text";

  Tap(*DialogPart("PrivacyPage/AcceptButton"));
  const std::string variant = Tolvenex::TolvenexConsentDialog::PersonalizationVariantName();
  ASSERT_NE(DialogPart(variant), nullptr);
  RunFor(3.5);  // past a variant's held-back deny button
  const Image personalisation = Draw("ConsentPersonalisation" + variant.substr(15));
  EXPECT_GT(Colours(personalisation, 0.1, 0.1, 0.9, 0.9), 20u) << "the variant's text";

  Tap(*DialogPart(variant + "/AllowButton"));
  ASSERT_TRUE(PumpUntil(
      [this] {
        const engine::Scene* active = Engine().scenes().activeScene();
        return active && active->path() == "Scenes/Game";
      },
      15));
  Tolvenex::TolvenexPlugin* plugin = Tolvenex::TolvenexPlugin::instance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(PumpUntil([plugin] { return plugin->IsRewardedVideoLoaded(); }, 15));
  plugin->ShowRewardedVideoAd([] {}, [] {});
  auto* client =
      static_cast<engine::DesktopAdMediationClient*>(engine::AdMediationClient::Current());
  ASSERT_NE(client->Window(), nullptr);
  StepFrames(5);
  const Image advert = Draw("AdvertWindow");
  // The advert covers the whole screen: no sky of the game shows at its top.
  const auto sky = [](const Rgba8& p) { return p.b > p.r + 40 && p.b > 150; };
  EXPECT_LT(Share(advert, 0, 0, 1, 0.05, sky), 0.05);
  EXPECT_GT(Colours(advert, 0.1, 0.1, 0.9, 0.9), 20u) << "the advert's art and title";
  RunFor(local_services::AdvertSettings{}.durationSeconds + 0.2);
  const Image watched = Draw("AdvertWindowWatched");
  // Once watched, the close button turns from grey to green.
  const auto green = [](const Rgba8& p) { return p.g > p.r + 60 && p.g > p.b + 60; };
  EXPECT_LT(Share(advert, 0.3, 0.9, 0.7, 0.94, green), 0.1);
  EXPECT_GT(Share(watched, 0.3, 0.9, 0.7, 0.94, green), 0.5);
}

}  // namespace
}  // namespace ui_overlays_test
