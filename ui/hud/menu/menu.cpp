#include "ui/hud/menu/menu.h"

#include <algorithm>
#include <optional>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/toggle_group.h"
#include "foundation/events/extensions_event.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/ads/ads_wrapper.h"
#include "ui/hud/widgets/rect_geometry.h"

ENGINE_REGISTER_TYPE(UI::Menu::Menu, "UI.Menu.Menu")
ENGINE_REGISTER_TYPE(UI::Menu::MenuTab, "UI.Menu.MenuTab")
ENGINE_REGISTER_TYPE(UI::Menu::BuyMultiplierButton, "UI.BuyMultiplierButton")

namespace UI::Menu {

using Common::UI::RectGeometry;

std::string_view TabTypeName(TabType type) {
  switch (type) {
    case TabType::Elements:
      return "Elements";
    case TabType::Upgrades:
      return "Upgrades";
    case TabType::Shop:
      return "Shop";
    case TabType::Collection:
      return "Collection";
    case TabType::Cheats:
      return "Cheats";
  }
  return {};
}

// ---- MenuTab ----

engine::ui::Toggle* MenuTab::Toggle() const {
  return gameObject().GetComponent<engine::ui::Toggle>();
}

engine::ui::RectTransform* MenuTab::Rect() const {
  return gameObject().GetComponent<engine::ui::RectTransform>();
}

bool MenuTab::IsInteractable() const {
  const engine::ui::Toggle* toggle = Toggle();
  return toggle && toggle->interactable() &&
         transform().localScale.get().sqrMagnitude() > 1.0f / 4096.0f;
}

void MenuTab::Init(TabType type, MenuBody* body, bool isOn, engine::Sprite* iconSprite) {
  body_ = engine::Ref<MenuBody>(body);
  type_ = type;
  gameObject().SetName(std::string(TabTypeName(type)));
  if (engine::ui::Toggle* toggle = Toggle()) {
    toggle->onValueChanged().RemoveAllListeners();
    toggle->onValueChanged().AddListener(*this, [this](bool on) { SetShow(on); });
    toggle->onValueChanged().AddListener(*this, [this](bool on) { ShowAds(on); });
    engine::Transform* parent = transform().parent();
    engine::ui::ToggleGroup* group = nullptr;
    for (; parent && !group; parent = parent->parent())
      group = parent->gameObject().GetComponent<engine::ui::ToggleGroup>();
    toggle->SetGroup(group);
    if (toggle->isOn() == isOn)
      SetShow(isOn);
    else
      toggle->SetIsOn(isOn);
  }
  if (engine::ui::Image* image = icon.Get()) image->SetSprite(iconSprite);
  if (Tolvenex::LocalizeText* t = title.Get()) t->SetID(gameObject().name());
  if (engine::Animator* a = animator.Get()) {
    a->SetSpeed(100.0f);
    StartCoroutine(NormalSpeedLater());
  }
  if (Common::UI::MissNote* note = missNote.Get(); note && body) note->Init(*body);
}

engine::Routine MenuTab::NormalSpeedLater() {
  co_await engine::WaitForSeconds(1.0f);
  SetAnimatorNormalSpeed();
}

void MenuTab::SetAnimatorNormalSpeed() {
  if (engine::Animator* a = animator.Get()) a->SetSpeed(1.0f);
}

void MenuTab::SetShow(bool show) {
  if (MenuBody* body = body_.Get()) body->gameObject().SetActive(show);
  if (engine::Animator* a = animator.Get()) a->SetBool("Show", show);
  if (!show) return;
  for (engine::Transform* t = transform().parent(); t; t = t->parent())
    if (Menu* menu = t->gameObject().GetComponent<Menu>()) {
      menu->SetSelectedTab(this);
      return;
    }
}

void MenuTab::ShowAds(bool tabSelected) {
  if (tabSelected && Utils::AdsWrapper::IsInstanced())
    Utils::AdsWrapper::Instance()->ShowInterstitial();
}

// ---- BuyMultiplierButton ----

int32_t BuyMultiplierButton::Multiplier() const {
  if (multipliers.empty()) return 1;
  return multipliers[std::clamp<size_t>(static_cast<size_t>(std::max(multiplierIndex, 0)), 0,
                                        multipliers.size() - 1)];
}

void BuyMultiplierButton::Awake() {
  if (auto* button = gameObject().GetComponent<engine::ui::Button>())
    button->onClick().AddListener(*this, [this] { SwitchMultiplier(); });
  ShowText();
}

void BuyMultiplierButton::SwitchMultiplier() {
  if (multipliers.empty()) multipliers = {1};
  multiplierIndex = (multiplierIndex + 1) % static_cast<int32_t>(multipliers.size());
  ShowText();
  OnMultiplierChanged.Invoke(Multiplier());
}

void BuyMultiplierButton::ShowText() {
  if (engine::ui::Text* t = text.Get()) t->SetText("x" + std::to_string(Multiplier()));
}

// ---- Menu ----

void Menu::Awake() {
  Common::InitFramework::AfterInit<Gameplay::GameplayController>(
      *this, std::function<void(Gameplay::GameplayController*)>(
                 [this](Gameplay::GameplayController* controller) { Build(controller); }));
  // A section takes milliseconds to instantiate: made one a frame while the game loads, the
  // frame that initialises the gameplay only finishes what is left.
  if (!built_) StartCoroutine(PrebuildSections());
}

void Menu::Build(Gameplay::GameplayController* controller) {
  if (!controller) return;
  BuildTabs();
  Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<Gameplay::Building*>(
      &controller->OnCurrentBuildingChanged, *this,
      [this](Gameplay::Building* building) { OnBuildingChanged(building); },
      controller->CurrentBuilding());
}

engine::Routine Menu::PrebuildSections() {
  co_await engine::NextFrame{};
  while (!built_ && AddNextSection())
    co_await engine::NextFrame{};
}

bool Menu::AddNextSection() {
  if (!sectionsAdded_) {
    sectionsAdded_ = true;
    if (AddSections) AddSections(*this);
  }
  if (nextSection_ >= releaseBodies.size()) return false;
  const MenuSectionInfo& section = releaseBodies[nextSection_++];
  engine::Template* tabSource = tabTemplate.Get();
  engine::Template* bodySource = section.Template.Get();
  if (!tabSource || !bodySource) return true;
  MenuTab* tab = engine::Instantiate<MenuTab>(
      *tabSource, tabsContainer.Get() ? &tabsContainer->transform() : nullptr);
  MenuBody* body = engine::Instantiate<MenuBody>(*bodySource, bodiesContainer.Get());
  if (!tab || !body) return true;
  body->Init(*this, section.Type(), section.AllowedResizerPresets);
  // Off until every tab is there: selecting shows a body and may show an advert.
  tab->Init(section.Type(), body, false, section.Icon.Get());
  tabs_.emplace_back(tab);
  return true;
}

void Menu::BuildTabs() {
  if (built_) return;
  while (AddNextSection()) {
  }
  built_ = true;
  if (!tabs_.empty())
    if (engine::ui::Toggle* toggle = tabs_.front()->Toggle()) toggle->SetIsOn(true);
  if (tabsRoutine_) StopCoroutine(tabsRoutine_);
  tabsRoutine_ = StartCoroutine(AnimateTabs());
}

void Menu::OnBuildingChanged(Gameplay::Building* building) {
  for (const engine::Ref<MenuTab>& tab : tabs_)
    if (MenuTab* t = tab.Get())
      if (MenuBody* body = t->Body()) body->SetBuilding(building);
}

MenuBody* Menu::Body(TabType type) const {
  for (const engine::Ref<MenuTab>& tab : tabs_)
    if (MenuTab* t = tab.Get(); t && t->Type() == type) return t->Body();
  return nullptr;
}

void Menu::RetainUIBusy() {
  ++uiBusyCausesCount_;
  OnUIBusy.Invoke(true);
}

void Menu::ReleaseUIBusy() {
  uiBusyCausesCount_ = std::max(uiBusyCausesCount_ - 1, 0);
  if (uiBusyCausesCount_ == 0) OnUIBusy.Invoke(false);
}

void Menu::SelectTab(TabType type) {
  SelectTab(TabTypeName(type));
}

void Menu::SelectTab(std::string_view name) {
  for (const engine::Ref<MenuTab>& tab : tabs_) {
    MenuTab* t = tab.Get();
    if (!t || t->gameObject().name() != name) continue;
    if (t->IsInteractable()) t->Toggle()->SetIsOn(true);
    return;
  }
}

void Menu::SetSelectedTab(MenuTab* tab) {
  selectedTab_ = engine::Ref<MenuTab>(tab);
  if (tabsRoutine_) StopCoroutine(tabsRoutine_);
  tabsRoutine_ = StartCoroutine(AnimateTabs());
  if (tab) OnTabSelected.Invoke(tab->Type());
}

engine::Routine Menu::AnimateTabs() {
  engine::ui::RectTransform* container = tabsContainer.Get();
  const float w = container ? container->rect().width : 1.0f;
  const float h = container ? container->rect().height : 0.0f;
  int32_t n = 0;
  for (const engine::Ref<MenuTab>& tab : tabs_)
    if (MenuTab* t = tab.Get(); t && t->gameObject().activeSelf()) ++n;
  const float d = w > 0.0f ? h * tabDeselectedWidthRatio / w : 0.0f;

  struct Item {
    engine::Ref<engine::ui::RectTransform> rect;
    RectGeometry start;
    RectGeometry target;
  };
  std::vector<Item> items;
  items.reserve(tabs_.size() + 1);
  const MenuTab* selected = selectedTab_.Get();
  std::optional<RectGeometry> selectedTarget;
  float x = 0.0f;
  for (const engine::Ref<MenuTab>& tab : tabs_) {
    MenuTab* t = tab.Get();
    engine::ui::RectTransform* rect = t ? t->Rect() : nullptr;
    if (!rect) continue;
    const float width = !t->gameObject().activeSelf() ? 0.0f
                        : t == selected               ? 1.0f - d * static_cast<float>(n - 1)
                                                      : d;
    RectGeometry target({x, 0.0f}, {x + width, 1.0f});
    x += width;
    if (t == selected) selectedTarget = target;
    items.push_back({engine::Ref<engine::ui::RectTransform>(rect), RectGeometry(*rect), target});
  }
  if (engine::ui::RectTransform* tray = tabTray.Get()) {
    const RectGeometry start(*tray);
    items.push_back(
        {engine::Ref<engine::ui::RectTransform>(tray), start, selectedTarget.value_or(start)});
  }
  for (float elapsed = 0.0f; elapsed < tabsAnimationTime;) {
    elapsed += engine::Time::deltaTime();
    const float q = std::clamp((elapsed / tabsAnimationTime + 1.0f) / 2.0f, 0.0f, 1.0f);
    const float p = 2.0f * (3.0f * q * q - 2.0f * q * q * q) - 1.0f;
    for (const Item& item : items)
      if (engine::ui::RectTransform* rect = item.rect.Get())
        RectGeometry::Lerp(item.start, item.target, p).Apply(*rect);
    co_await engine::NextFrame{};
  }
  tabsRoutine_ = {};
}

void Menu::SetActiveMenuBody(MenuBody* body) {
  activeMenuBody_ = engine::Ref<MenuBody>(body);
  if (!body) return;
  ResizeControllers::RectResizer* resizer = ResizeController();
  if (resizer) resizer->AllowPresetsAndFit(body->AllowedResizerPresets(), true, 0);
  const MenuSectionInfo* match = nullptr;
  for (const MenuSectionInfo& section : releaseBodies)
    if (TabTypeName(section.Type()) == body->gameObject().name()) {
      match = &section;
      break;
    }
  if (resizer) resizer->SetHandlersVisability(match ? match->ResizingHandlerVisability() : true);
  if (engine::GameObject* o = obscureToggle.Get())
    o->SetActive(match ? match->ObscureVisability : true);
  if (engine::GameObject* o = buildingUpgrades.Get())
    o->SetActive(match ? match->BuildingUpgradesVisability : true);
}

ResizeControllers::RectResizer* Menu::ResizeController() {
  if (!resizeController.Get())
    resizeController = engine::Ref<ResizeControllers::RectResizer>(
        gameObject().GetComponent<ResizeControllers::RectResizer>());
  return resizeController.Get();
}

bool Menu::IsMinimized() {
  ResizeControllers::RectResizer* resizer = ResizeController();
  return resizer && resizer->ActivePresetIndex == 0;
}

}  // namespace UI::Menu
