// CollectionPopup: a small panel floating in the 3D view just above the top building of the
// tower. While that building is under construction it names it; once it is complete it offers
// the next buildings, each owned at once for free or for a rewarded advert. It follows the
// building's top, comes down as the building nears completion, fades out near the top of the
// screen and hides while the collection tab is open. CollectionPopupItem: one offered building.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/localisation/localize_text.h"

namespace Gameplay {
class Building;
class GameplayController;
}  // namespace Gameplay

namespace UI {

namespace Menu {
class Menu;
}

class CollectionPopupItem : public engine::Behaviour {
  ENGINE_TYPE(CollectionPopupItem, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::Text> stepsCount;
  engine::Ref<engine::ui::Button> ownForFree;
  engine::Ref<engine::ui::Button> ownForAds;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("icon", icon);
    v("title", title);
    v("stepsCount", stepsCount);
    v("ownForFree", ownForFree);
    v("ownForAds", ownForAds);
  }

  void Awake() override;
  void Init(const std::string& buildingName, bool isFree);
  void OwnForFree();
  void OwnForAds();
  const Data::Buildings::BuildingInfo* Info() const { return info_; }

 private:
  const Data::Buildings::BuildingInfo* info_ = nullptr;
  std::string name_;
};

class CollectionPopup : public engine::Behaviour,
                        public Common::IDependOnInit<Gameplay::GameplayController> {
  ENGINE_TYPE(CollectionPopup, engine::Behaviour)

 public:
  engine::Ref<engine::ui::CanvasGroup> popupGroup;
  engine::Ref<Tolvenex::LocalizeText> completeHint;
  engine::Ref<engine::ui::RectTransform> buildingButtonsPlace;
  int32_t buttonsCount = 2;
  /// Makes the items that the place lacks.
  engine::Ref<engine::Template> buttonTemplate;
  std::vector<engine::Ref<engine::GameObject>> availableUI;
  std::vector<engine::Ref<engine::GameObject>> unavailableUI;
  std::vector<engine::Ref<engine::GameObject>> finishedUI;
  /// The bottom menu whose collection tab hides the popup; found in the scene when not set.
  engine::Ref<Menu::Menu> menu;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("popupGroup", popupGroup);
    v("completeHint", completeHint);
    v("buildingButtonsPlace", buildingButtonsPlace);
    v("buttonsCount", buttonsCount);
    v("buttonTemplate", buttonTemplate);
    v("availableUI", availableUI);
    v("unavailableUI", unavailableUI);
    v("finishedUI", finishedUI);
    v("menu", menu);
  }

  void Awake() override;
  void LateUpdate() override;

  bool IsAvailable() const { return isAvailable_; }
  void SetIsAvailable(bool value);
  void UpdateBuildings(const std::vector<std::string>& ownedBuildings,
                       const std::vector<std::string>& vacantBuildings);
  void CheckBuildingComplete(bool force);
  void OnCurrentBuildingChanged(Gameplay::Building* building);

  int32_t ActiveButtonsCount() const { return activeButtonsCount_; }
  const std::vector<engine::Ref<CollectionPopupItem>>& BuildingButtons() const {
    return buildingButtons_;
  }
  bool IsFullCollectionVisible() const { return isFullCollectionVisible_; }
  /// The target alpha at a screen height (pixels from the bottom) on a screen of `height`.
  static float TargetAlpha(float screenY, float screenHeight);
  /// Half heights above the top of the building's bounds at a completion of `progress`.
  static float HeightAboveTop(float progress);

 private:
  void Start(Gameplay::GameplayController* controller);

  std::vector<engine::Ref<CollectionPopupItem>> buildingButtons_;
  engine::Ref<Gameplay::Building> topBuilding_;
  bool isFullCollectionVisible_ = false;
  int32_t activeButtonsCount_ = 0;
  bool isAvailable_ = false;
};

}  // namespace UI
