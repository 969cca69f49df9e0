// UIController: the game screen's interface root (scene-bound). It holds the header and the
// bottom menu's object, keeps `showAfterInitObjects` invisible until the game has started, and,
// when the start-up calls Init, connects the game's events to the windows: offline income, a
// new building, a completed building's finale, save conflicts, save errors, the obscure switch
// and the timed boosts. It owns the interstitial policy (UpdateAdsPolitics). ConnectHooks
// installs the hooks through which the HUD and the gameplay reach the overlays.
//
// Listeners on persistent objects (the progress, the building's static events) are added with
// this controller as their owner, so a controller rebuilt with the game scene never finds its
// predecessor's listeners still answering.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "foundation/singletons/singleton_behaviour.h"
#include "ui/hud/header.h"

namespace Gameplay {
class Building;
class GameplayController;
class IncomeController;
}  // namespace Gameplay

namespace UI {

class UIController : public Tolvenex::Helpers::Singletons::SingletonBehaviour<UIController> {
  ENGINE_TYPE(UIController, Tolvenex::Helpers::Singletons::SingletonBehaviour<UIController>)

 public:
  /// Seconds since the last rewarded advert under which interstitials stay off.
  static constexpr int32_t rewardedVideoQuietDuration = 86401;
  static constexpr int32_t minOwnedBuildingsForInterstitials = 2;

  engine::Ref<engine::ui::Toggle> obscureToggle;
  engine::Ref<Header> header;
  engine::Ref<engine::GameObject> menu;
  std::vector<engine::Ref<engine::Transform>> showAfterInitObjects;
  /// How many times the channel promotion may ever be shown.
  int32_t allowedCountOfDicordPromotions = 1;
  /// Owned buildings needed before the channel promotion is shown.
  int32_t minOwnedBuildingsCountForPromotion = 3;
  bool isAdsFullyDisabled = false;

  static constexpr std::string_view keyDiscordPromotionsCount =
      "DiscordPromotionModal::SuccessPromotionsCount";

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("obscureToggle", obscureToggle);
    v("header", header);
    v("menu", menu);
    v("showAfterInitObjects", showAfterInitObjects);
    v("allowedCountOfDicordPromotions", allowedCountOfDicordPromotions);
    v("minOwnedBuildingsCountForPromotion", minOwnedBuildingsCountForPromotion);
  }

  bool Destroyable() const override { return true; }
  void Awake() override;
  void Start() override;

  /// The start-up wiring; called once per controller by the game scene's start-up.
  void Init(Gameplay::GameplayController* gameplay, Gameplay::IncomeController* income,
            Data::Progress* progress);
  /// Whether the advert wrapper may show interstitials at all.
  void UpdateAdsPolitics();
  /// The toast "Message_<error>" (its title and body).
  void ShowWarningModal(Data::Progress::ErrorType error);
  void SetObscureLookThrough(bool value);
  /// Starts the finale of a complete building.
  void ShowBuildingFinalization(Gameplay::Building* building);
  /// Local scale one (show) or zero (hide) on every object waiting for the start-up.
  void SetShowAfterInitObjects(bool show);
  /// Only records whether an advert-removal boost runs; the next UpdateAdsPolitics uses it.
  void OnTemporalBoostsChanged(const Data::Progress::Boosts& boosts);

  /// The held controller's header, or null.
  static Header* CurrentHeader();
  /// Opens the decoration window of the building the camera focuses.
  void ShowDecorModal();
  /// Shows the channel promotion once enough buildings are owned, as often as allowed.
  void ShowDiscordChannelModal();
  static int32_t TotalDiscordPromotionsCount();
  /// Connects the hooks; idempotent.
  static void ConnectHooks();

 private:
  void ConnectOfflineIncome(Gameplay::IncomeController* income);
  void ConnectNewBuilding(Data::Progress* progress);
  void ConnectBuildingFinalization(Gameplay::GameplayController* gameplay);
  void ConnectObscureToggle();
};

}  // namespace UI
