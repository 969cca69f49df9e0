// BoostWindows: the game scene booted against the local services with its clock synchronised,
// for the boost windows' tests, with the helpers a player's touches need.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/content/boosts/boost.h"
#include "data/content/boosts/passive_income.h"
#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/platform/ad_mediation_client.h"
#include "engine/platform/desktop/desktop_ad_mediation_client.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "ui/overlays/modals/boost_modal_base.h"
#include "ui/overlays/modals/modals.h"

namespace ui_overlays_test {

using Common::Currency;
using Common::Pledge;
using Data::Boosts::BoostType;
using Gameplay::BoostsController;

class BoostWindows : public gameplay_test::GameOnServices {
 protected:
  BoostWindows() : GameOnServices(10, Clock::System) {
    // Rewarded adverts from the local advert server.
    UseDesktopSdkClients("device-boosts");
  }

  /// The game scene is up on the synchronised clock.
  bool Ready() {
    auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
    return controller && Common::InitFramework::IsInitialized(*controller) &&
           Common::SyncTime::IsSynced();
  }
  /// A few steps of the current building, so that instant income pays something.
  bool Build() {
    auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
    Gameplay::Building* building = controller ? controller->CurrentBuilding() : nullptr;
    if (!building || building->Elements().empty()) return false;
    Progress().SetElementStep(controller->CurrentBuildingName(), building->Elements().front(), 5);
    auto* money = dynamic_cast<Data::Boosts::PassiveIncome*>(Boost("MoneySoft"));
    return PlayUntil([money] { return money && money->MoneySoftAmount() > 0; }, 5.0);
  }
  bool Boot() {
    if (!GameOnServices::Boot([this] { return Ready(); }) || !Build()) return false;
    engine::ui::UIScreen::SetSize({540, 960});
    StepFrames(2);
    return true;
  }
  static Data::Progress& Progress() { return *Data::Progress::Instance(); }
  static BoostsController& Controller() { return *BoostsController::Instance(); }
  static Data::Boosts::Boost* Boost(const std::string& name) {
    Data::Boosts::Boost* boost = nullptr;
    BoostsController::Instance()->TryGet(name, boost);
    return boost;
  }
  static BoostsController::UsageInfo* Usage(Data::Boosts::Boost* boost) {
    BoostsController::UsageInfo* usage = nullptr;
    BoostsController::Instance()->TryGet(boost, usage);
    return usage;
  }
  template <class T>
  T* Open() {
    return Engine().scenes().FindObjectOfType<T>();
  }
  /// Opens the boost's window the way its button does, and lets the show clip play.
  template <class T>
  T* Interact(const std::string& name, Pledge cause = Pledge::None) {
    BoostsController::Interact(Boost(name), cause);
    StepFrames(20);
    return Open<T>();
  }
  void Tap(engine::ui::RectTransform& rect) {
    const engine::Vector2 at = testing_support::RectCentre(rect);
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  void Tap(engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().Path();
    Tap(*button->gameObject().GetComponent<engine::ui::RectTransform>());
  }
  static bool Shown(engine::ui::Button* button) {
    return button && button->gameObject().activeInHierarchy();
  }
  /// How long the local advert server's adverts play.
  static constexpr double kAdvertSeconds = 5;
  /// Watches the local advert server's advert to its end.
  bool WatchAdvert() {
    auto* client =
        static_cast<engine::DesktopAdMediationClient*>(engine::AdMediationClient::Current());
    if (!client || !PlayUntil([client] { return client->Window() != nullptr; }, 10.0)) return false;
    RunFor(kAdvertSeconds + 0.2);
    engine::GameObject* close = client->Window()->FindChild("Panel/CloseButton");
    if (!close) return false;
    Tap(*close->GetComponent<engine::ui::RectTransform>());
    return PlayUntil([client] { return client->Window() == nullptr; }, 10.0);
  }
  bool Running(BoostType type) {
    for (const auto& boost : Progress().TemporalBoosts())
      if (boost.type == type) return true;
    return false;
  }
  bool Closed() {
    return PlayUntil([] { return UI::Modals::Modals::Count() == 0; }, 5.0);
  }
};

}  // namespace ui_overlays_test
