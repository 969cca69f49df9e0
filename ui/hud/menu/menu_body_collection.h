// MenuBodyCollection: the collection tab, one item per building of the game in three areas:
// finished, available now (the one under construction and the vacant ones) and not yet
// available. Sequential buildings unlock in order (a few free, a few for an advert each, the
// rest for a rising hard price), star buildings by the decorations owned in total.
// MenuItemBuilding: one building's card with the action its access offers now; an unlocked
// building is owned, and becomes the new top of the tower, once the current one is complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localize_text.h"
#include "ui/hud/menu/menu_body.h"

namespace UI::Menu {

class MenuItemBuilding;

class MenuBodyCollection : public MenuBody {
  ENGINE_TYPE(MenuBodyCollection, MenuBody)

 public:
  engine::Ref<engine::ui::RectTransform> vacantPlace;
  engine::Ref<engine::ui::RectTransform> unavailablePlace;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::Text> finishHint;
  engine::Ref<engine::Template> itemTemplate;
  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::Text> buildingsLevelsCount;

  template <class V>
  void Fields(V& v) {
    MenuBody::Fields(v);
    v("vacantPlace", vacantPlace);
    v("unavailablePlace", unavailablePlace);
    v("scrollRect", scrollRect);
    v("finishHint", finishHint);
    v("itemTemplate", itemTemplate);
    v("title", title);
    v("buildingsLevelsCount", buildingsLevelsCount);
  }

  void Init() override;
  void Refill(Gameplay::Building*) override {}
  void Sort() override;
  void OnEnable() override;

  void UpdateUI();
  void UpdateBuildingsLevelsCount(const std::string& buildingName, int32_t level);
  void ScrollToVacant();

  engine::ui::RectTransform* OwnedPlace() const { return itemsPlace.Get(); }
  int32_t OwnedPlaceItemsCount() const;
  int32_t VacantPlaceItemsCount() const;
  int32_t UnavailablePlaceItemsCount() const;
  const std::vector<engine::Ref<MenuItemBuilding>>& Items() const { return buildingItems_; }
  /// The item of the building `name`, or null.
  MenuItemBuilding* Item(std::string_view name) const;

 private:
  engine::Routine ScrollToVacantRoutine();
  void PlaceIn(MenuItemBuilding& item, engine::ui::RectTransform* area);

  int32_t ownedPlaceChildsCountInitial_ = 0;
  int32_t vacantPlaceChildsCountInitial_ = 0;
  int32_t unavailablePlaceChildsCountInitial_ = 0;
  std::vector<engine::Ref<MenuItemBuilding>> buildingItems_;
  engine::Coroutine scrollToVacantRoutine_;
};

class MenuItemBuilding : public engine::Behaviour {
  ENGINE_TYPE(MenuItemBuilding, engine::Behaviour)

 public:
  enum class Action : int32_t {
    None = 0,
    OwnBuilding = 1,
    ContinueBuilding = 2,
    UnlockForAds = 3,
    UnlockForHard = 4,
  };

  /// The decoration window of an owned building (its scene name).
  inline static engine::PerEngineHook<void(const std::string& buildingName)> ShowDecorModal;
  /// The shop window at its hard-currency section, when an unlock cannot be paid.
  inline static engine::PerEngineHook<void()> ShowShopHardModal;
  /// A message window with only a title key.
  inline static engine::PerEngineHook<void(const std::string& titleKey)> ShowMessage;

  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> stepsCount;
  engine::Ref<engine::ui::Button> mainButton;
  engine::Ref<engine::ui::Button> continueBuilding;
  engine::Ref<engine::ui::Button> ownToBuild;
  engine::Ref<engine::ui::Button> unlockForAds;
  engine::Ref<engine::ui::Button> unlockForHard;
  engine::Ref<engine::ui::Text> unlockForHardPrice;
  engine::Ref<engine::ui::Slider> completeProgress;
  engine::Ref<engine::Transform> unavailableUI;
  engine::Ref<Tolvenex::LocalizeText> unavailableCause;
  engine::Ref<engine::Material> unownedIconMaterial;
  engine::Color unownedIconColor{0.3f, 0.3f, 0.36f, 1.0f};
  engine::Ref<engine::ui::RectTransform> decorPlace;
  engine::Ref<engine::ui::Text> decorCount;
  engine::Ref<engine::GameObject> uiAccessStars;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("title", title);
    v("icon", icon);
    v("stepsCount", stepsCount);
    v("mainButton", mainButton);
    v("continueBuilding", continueBuilding);
    v("ownToBuild", ownToBuild);
    v("unlockForAds", unlockForAds);
    v("unlockForHard", unlockForHard);
    v("unlockForHardPrice", unlockForHardPrice);
    v("completeProgress", completeProgress);
    v("unavailableUI", unavailableUI);
    v("unavailableCause", unavailableCause);
    v("unownedIconMaterial", unownedIconMaterial);
    v("unownedIconColor", unownedIconColor);
    v("decorPlace", decorPlace);
    v("decorCount", decorCount);
    v("uiAccessStars", uiAccessStars);
  }

  void Init(MenuBody& body, const Data::Buildings::BuildingInfo& buildingInfo);
  void SetAction(Action state);
  void SetAccess(Data::Buildings::Access access, int32_t threshold);
  void UpdateHard(int32_t hardPriceOrder);
  void UpdateProgress(bool show, float progress);
  void UpdateAvailability();
  void SetLevel(const std::string& buildingName, int32_t level);

  void DoMainAction();
  void ContinueBuilding();
  void OwnBuilding();
  void UnlockForAds();
  void UnlockForHard();
  void ApplyUnlock();

  /// Available (owned or vacant) first, owned before vacant, owned ones in the order they were
  /// owned, all others in catalogue order.
  static int Compare(MenuItemBuilding* left, MenuItemBuilding* right);

  Action ActionState() const { return actionState_; }
  bool IsVacant() const { return isVacant_; }
  void SetIsVacant(bool value);
  bool IsOwned() const { return isOwned_; }
  void SetIsOwned(bool value);
  bool IsAvailable() const { return isOwned_ || isVacant_; }
  const Data::Buildings::BuildingInfo* Info() const { return info_; }
  const std::string& Name() const;
  int32_t UnlockForHardPriceAmount() const { return unlockForHardPriceAmount_; }

 private:
  void SelectElementsTab();

  Action actionState_ = Action::None;
  bool isVacant_ = false;
  bool isOwned_ = false;
  engine::Ref<MenuBody> body_;
  const Data::Buildings::BuildingInfo* info_ = nullptr;
  int32_t unlockForHardPriceAmount_ = 0;
};

}  // namespace UI::Menu
