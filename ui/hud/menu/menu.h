// Menu: the bottom menu of the game screen, a strip of tabs above the resizable panel showing
// one body per tab. It builds a tab and a body per configured section once the gameplay has
// started, animates the tab widths on every selection, hands the shown body's presets to the
// panel, refills every body when the current building changes and counts what keeps the
// interface busy (a held buy button).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/localisation/localize_text.h"
#include "ui/hud/menu/menu_body.h"
#include "ui/hud/widgets/miss_note.h"
#include "ui/hud/widgets/rect_resizer.h"

namespace Gameplay {
class GameplayController;
class Building;
}  // namespace Gameplay

namespace UI::Menu {

enum class TabType : int32_t {
  Elements = 0,
  Upgrades = 1,
  Shop = 2,
  Collection = 3,
  Cheats = INT32_MIN,
};

/// The member's name: the object name of the tab and its body and the tab title's key.
std::string_view TabTypeName(TabType type);

struct MenuSectionInfo {
  TabType type = TabType::Elements;
  engine::Ref<engine::Template> Template;
  engine::Ref<engine::Sprite> Icon;
  bool ObscureVisability = false;
  bool BuildingUpgradesVisability = false;
  std::vector<int32_t> AllowedResizerPresets{0};

  TabType Type() const { return type; }
  bool ResizingHandlerVisability() const { return AllowedResizerPresets.size() > 1; }

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("Template", Template);
    v("Icon", Icon);
    v("ObscureVisability", ObscureVisability);
    v("BuildingUpgradesVisability", BuildingUpgradesVisability);
    v("AllowedResizerPresets", AllowedResizerPresets);
  }
};

class MenuTab : public engine::Behaviour {
  ENGINE_TYPE(MenuTab, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::Animator> animator;
  engine::Ref<Common::UI::MissNote> missNote;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("icon", icon);
    v("title", title);
    v("animator", animator);
    v("missNote", missNote);
  }

  void Init(TabType type, MenuBody* body, bool isOn, engine::Sprite* iconSprite);
  void SetShow(bool show);
  void ShowAds(bool tabSelected);
  void SetAnimatorNormalSpeed();

  MenuBody* Body() const { return body_.Get(); }
  TabType Type() const { return type_; }
  engine::ui::Toggle* Toggle() const;
  engine::ui::RectTransform* Rect() const;
  /// The toggle is interactable and the tab is not scaled to nothing.
  bool IsInteractable() const;

 private:
  engine::Routine NormalSpeedLater();

  engine::Ref<MenuBody> body_;
  TabType type_ = TabType::Elements;
};

class BuyMultiplierButton : public engine::Behaviour {
  ENGINE_TYPE(BuyMultiplierButton, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Text> text;
  std::vector<int32_t> multipliers{1};
  int32_t multiplierIndex = 0;
  engine::TypedEvent<int32_t> OnMultiplierChanged;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("text", text);
    v("multipliers", multipliers);
    v("multiplierIndex", multiplierIndex);
    v("OnMultiplierChanged", OnMultiplierChanged);
  }

  int32_t Multiplier() const;
  void SwitchMultiplier();
  void Awake() override;

 private:
  void ShowText();
};

class Menu : public engine::Behaviour, public Common::IDependOnInit<Gameplay::GameplayController> {
  ENGINE_TYPE(Menu, engine::Behaviour)

 public:
  engine::Ref<engine::ui::RectTransform> tabsContainer;
  engine::Ref<engine::ui::RectTransform> tabTray;
  engine::Ref<engine::Template> tabTemplate;
  float tabsAnimationTime = 0.25f;
  float tabDeselectedWidthRatio = 1.0f;
  engine::Ref<engine::Transform> bodiesContainer;
  std::vector<MenuSectionInfo> releaseBodies;
  engine::Ref<BuyMultiplierButton> multiplierButton;
  engine::Ref<engine::GameObject> obscureToggle;
  engine::Ref<engine::GameObject> buildingUpgrades;
  engine::Ref<ResizeControllers::RectResizer> resizeController;

  engine::TypedEvent<TabType> OnTabSelected;
  engine::TypedEvent<bool> OnUIBusy;

  /// Sections the running game adds before the menu builds its tabs (the developer cheats).
  inline static std::function<void(Menu&)> AddSections;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("tabsContainer", tabsContainer);
    v("tabTray", tabTray);
    v("tabTemplate", tabTemplate);
    v("tabsAnimationTime", tabsAnimationTime);
    v("tabDeselectedWidthRatio", tabDeselectedWidthRatio);
    v("bodiesContainer", bodiesContainer);
    v("releaseBodies", releaseBodies);
    v("multiplierButton", multiplierButton);
    v("obscureToggle", obscureToggle);
    v("buildingUpgrades", buildingUpgrades);
    v("resizeController", resizeController);
  }

  void Awake() override;

  bool IsUIBusy() const { return uiBusyCausesCount_ > 0; }
  int32_t UIBusyCausesCount() const { return uiBusyCausesCount_; }
  void RetainUIBusy();
  void ReleaseUIBusy();

  void SelectTab(TabType type);
  void SelectTab(std::string_view name);
  MenuTab* SelectedTab() const { return selectedTab_.Get(); }
  void SetSelectedTab(MenuTab* tab);
  MenuBody* ActiveMenuBody() const { return activeMenuBody_.Get(); }
  void SetActiveMenuBody(MenuBody* body);
  ResizeControllers::RectResizer* ResizeController();
  BuyMultiplierButton* MultiplierButton() const { return multiplierButton.Get(); }
  bool IsMinimized();
  const std::vector<engine::Ref<MenuTab>>& Tabs() const { return tabs_; }
  /// The body of the tab named after `type`, or null.
  MenuBody* Body(TabType type) const;
  bool IsBuilt() const { return built_; }
  /// Creates what is left of the tabs and bodies of `releaseBodies`, once, and selects the first
  /// tab.
  void BuildTabs();

 private:
  void Build(Gameplay::GameplayController* controller);
  void OnBuildingChanged(Gameplay::Building* building);
  engine::Routine AnimateTabs();
  engine::Routine PrebuildSections();
  /// Instantiates the next of `releaseBodies`' sections, its tab off; false when none is left.
  bool AddNextSection();

  engine::Ref<MenuBody> activeMenuBody_;
  std::vector<engine::Ref<MenuTab>> tabs_;
  engine::Ref<MenuTab> selectedTab_;
  int32_t uiBusyCausesCount_ = 0;
  engine::Coroutine tabsRoutine_;
  bool built_ = false;
  bool sectionsAdded_ = false;  // the running game's own sections, asked for once
  size_t nextSection_ = 0;
};

}  // namespace UI::Menu
