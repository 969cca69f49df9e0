#include "ui/hud/menu/menu_body_collection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "data/balance/balance.h"
#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "foundation/events/extensions_event.h"
#include "foundation/extensions.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "ui/hud/menu/menu.h"

ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyCollection, "UI.Menu.MenuBodyCollection")
ENGINE_REGISTER_TYPE(UI::Menu::MenuItemBuilding, "UI.Menu.MenuItemBuilding")

namespace UI::Menu {

using Action = MenuItemBuilding::Action;
using Common::Currency;

namespace {

const std::string kNoName;

/// Whether the building in play is complete: a vacant building is owned only then.
bool IsCurrentBuildingComplete() {
  if (Gameplay::GameplayController::IsInstanced())
    if (Gameplay::Building* building = Gameplay::GameplayController::Instance()->CurrentBuilding())
      return building->IsComplete();
  const Data::Progress* p = Data::Progress::Instance();
  return p && !p->OwnedBuildings().empty() && p->IsBuildingComplete(p->OwnedBuildingLast());
}

int32_t ChildCount(const engine::ui::RectTransform* area) {
  return area ? static_cast<int32_t>(area->transform().childCount()) : 0;
}

void SetShown(engine::Component* part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}

/// The decorations the building's set holds: the entries of its template's root.
int32_t DecorSetSize(const Data::Buildings::BuildingInfo& info) {
  const engine::Template* source = info.DecorationsTemplate();
  if (!source) return 0;
  const nlohmann::json& root = source->description();
  const auto components = root.find("components");
  if (components == root.end() || !components->is_array()) return 0;
  for (const nlohmann::json& component : *components) {
    const auto entries = component.find("decorations");
    if (entries == component.end() || !entries->is_array()) continue;
    return static_cast<int32_t>(std::count_if(
        entries->begin(), entries->end(), [](const nlohmann::json& e) { return !e.is_null(); }));
  }
  return 0;
}

}  // namespace

// ---- MenuBodyCollection ----

int32_t MenuBodyCollection::OwnedPlaceItemsCount() const {
  return ChildCount(itemsPlace.Get()) - ownedPlaceChildsCountInitial_;
}

int32_t MenuBodyCollection::VacantPlaceItemsCount() const {
  return ChildCount(vacantPlace.Get()) - vacantPlaceChildsCountInitial_;
}

int32_t MenuBodyCollection::UnavailablePlaceItemsCount() const {
  return ChildCount(unavailablePlace.Get()) - unavailablePlaceChildsCountInitial_;
}

MenuItemBuilding* MenuBodyCollection::Item(std::string_view name) const {
  for (const engine::Ref<MenuItemBuilding>& item : buildingItems_)
    if (MenuItemBuilding* i = item.Get(); i && i->Name() == name) return i;
  return nullptr;
}

void MenuBodyCollection::Init() {
  ownedPlaceChildsCountInitial_ = ChildCount(itemsPlace.Get());
  vacantPlaceChildsCountInitial_ = ChildCount(vacantPlace.Get());
  unavailablePlaceChildsCountInitial_ = ChildCount(unavailablePlace.Get());
  if (const Data::Buildings* definitions = Data::Buildings::Instance();
      definitions && itemTemplate.Get())
    for (const Data::Buildings::BuildingInfo& info : definitions->All()) {
      MenuItemBuilding* item =
          engine::Instantiate<MenuItemBuilding>(*itemTemplate, ItemsTransform());
      if (!item) continue;
      buildingItems_.emplace_back(item);
      item->Init(*this, info);
    }
  Data::Progress* p = Data::Progress::Instance();
  if (p && buildingsLevelsCount.Get())
    Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<const std::string&, int32_t>(
        &p->OnDecorCountChanged, *this,
        [this](const std::string& name, int32_t level) { UpdateBuildingsLevelsCount(name, level); },
        kNoName, 0);
  if (p) {
    p->OnOwnedBuildingsChanged.AddListener(*this, [this](const auto&) { UpdateUI(); });
    p->OnVacantBuildingsChanged.AddListener(*this, [this](const auto&) { UpdateUI(); });
  }
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateUI(); });
  UpdateUI();
}

void MenuBodyCollection::OnEnable() {
  MenuBody::OnEnable();
  UpdateUI();
  ScrollToVacant();
}

void MenuBodyCollection::UpdateBuildingsLevelsCount(const std::string&, int32_t) {
  const Data::Progress* p = Data::Progress::Instance();
  if (engine::ui::Text* t = buildingsLevelsCount.Get(); t && p)
    t->SetText(Common::Extensions::ToPrice(p->GetDecorCount(), Common::Pledge::Star));
}

void MenuBodyCollection::PlaceIn(MenuItemBuilding& item, engine::ui::RectTransform* area) {
  if (area && item.transform().parent() != &area->transform())
    item.transform().SetParent(&area->transform(), false);
}

void MenuBodyCollection::UpdateUI() {
  if (buildingItems_.empty()) return;
  Data::Progress* p = Data::Progress::Instance();
  const Data::Buildings* definitions = Data::Buildings::Instance();
  if (!p || !definitions) return;
  if (Tolvenex::LocalizeText* t = title.Get())
    t->SetArgument(
        0, std::to_string(p->OwnedBuildings().size()) + "/" + std::to_string(definitions->Count()),
        false);
  const bool currentComplete = IsCurrentBuildingComplete();

  for (const engine::Ref<MenuItemBuilding>& ref : buildingItems_) {
    MenuItemBuilding* item = ref.Get();
    if (!item) continue;
    item->SetIsOwned(p->IsBuildingOwned(item->Name()));
    item->SetIsVacant(!item->IsOwned() && p->IsBuildingVacant(item->Name()));
    if (item->IsOwned()) {
      const bool complete = p->IsBuildingComplete(item->Name());
      PlaceIn(*item, complete ? itemsPlace.Get() : vacantPlace.Get());
      item->SetAction(complete ? Action::None : Action::ContinueBuilding);
      item->UpdateProgress(!complete,
                           complete ? 1.0f : p->GetBuildingCompleteProgress(item->Name()));
    } else if (item->IsVacant()) {
      PlaceIn(*item, vacantPlace.Get());
      item->SetAction(currentComplete ? Action::OwnBuilding : Action::None);
      item->UpdateProgress(false, 0.0f);
    } else {
      PlaceIn(*item, unavailablePlace.Get());
      item->UpdateProgress(false, 0.0f);
    }
  }
  Sort();

  int32_t free = 0;
  int32_t ads = 0;
  int32_t hard = 0;
  const int32_t freeCount = definitions->SequentialAccessFreeCount();
  const int32_t adsCount = definitions->SequentialAccessAdsCount();
  for (size_t j = 0; j < buildingItems_.size(); ++j) {
    MenuItemBuilding* item = buildingItems_[j].Get();
    if (!item || item->IsAvailable() || !item->Info()) continue;
    const Data::Buildings::BuildingInfo& info = *item->Info();
    if (info.Access() == Data::Buildings::Access::Stars) {
      item->SetIsVacant(p->GetDecorCount() >= info.AccessThreshold());
      item->SetAction(item->IsVacant() && currentComplete ? Action::OwnBuilding : Action::None);
      item->SetAccess(Data::Buildings::Access::Stars, info.AccessThreshold());
    } else {
      if (free < freeCount) {
        item->SetIsVacant(true);
        item->SetAction(currentComplete ? Action::OwnBuilding : Action::None);
        ++free;
      } else if (ads < adsCount) {
        item->SetAction(Action::UnlockForAds);
        ++ads;
      } else {
        item->UpdateHard(hard);
        item->SetAction(Action::UnlockForHard);
        ++hard;
      }
      item->SetAccess(Data::Buildings::Access::Sequential, static_cast<int32_t>(j) - freeCount + 1);
    }
    if (item->IsVacant()) PlaceIn(*item, vacantPlace.Get());
  }
  Sort();

  SetShown(itemsPlace.Get(), OwnedPlaceItemsCount() > 0);
  SetShown(vacantPlace.Get(), VacantPlaceItemsCount() > 0);
  SetShown(unavailablePlace.Get(), UnavailablePlaceItemsCount() > 0);
  SetShown(finishHint.Get(), UnavailablePlaceItemsCount() > 0);
}

void MenuBodyCollection::Sort() {
  std::sort(buildingItems_.begin(), buildingItems_.end(),
            [](const engine::Ref<MenuItemBuilding>& a, const engine::Ref<MenuItemBuilding>& b) {
              return a.Get() && b.Get() && MenuItemBuilding::Compare(a.Get(), b.Get()) < 0;
            });
  int32_t finished = 0;
  int32_t available = 0;
  for (const engine::Ref<MenuItemBuilding>& item : buildingItems_)
    if (const MenuItemBuilding* i = item.Get()) {
      const engine::Transform* parent = i->transform().parent();
      if (itemsPlace.Get() && parent == &itemsPlace->transform()) ++finished;
      if (vacantPlace.Get() && parent == &vacantPlace->transform()) ++available;
    }
  for (size_t i = 0; i < buildingItems_.size(); ++i) {
    MenuItemBuilding* item = buildingItems_[i].Get();
    if (!item || !item->transform().parent()) continue;
    const engine::Transform* parent = item->transform().parent();
    int32_t index = static_cast<int32_t>(i);
    if (itemsPlace.Get() && parent == &itemsPlace->transform()) {
      index += ownedPlaceChildsCountInitial_;
    } else if (vacantPlace.Get() && parent == &vacantPlace->transform()) {
      index += vacantPlaceChildsCountInitial_ - finished;
    } else {
      index += unavailablePlaceChildsCountInitial_ - finished - available;
    }
    const int32_t last = static_cast<int32_t>(parent->childCount()) - 1;
    item->transform().SetSiblingIndex(static_cast<size_t>(std::clamp(index, 0, std::max(last, 0))));
  }
}

void MenuBodyCollection::ScrollToVacant() {
  if (scrollToVacantRoutine_) StopCoroutine(scrollToVacantRoutine_);
  scrollToVacantRoutine_ = {};
  if (isActiveAndEnabled()) scrollToVacantRoutine_ = StartCoroutine(ScrollToVacantRoutine());
}

engine::Routine MenuBodyCollection::ScrollToVacantRoutine() {
  engine::ui::ScrollRect* scroll = scrollRect.Get();
  if (!scroll) co_return;
  float previous = std::numeric_limits<float>::max();
  while (true) {
    co_await engine::NextFrame{};
    engine::ui::RectTransform* area = vacantPlace.Get();
    engine::ui::RectTransform* viewport = scroll->viewport();
    if (!area || !viewport) break;
    // The speed that the scroll view's own deceleration brings to rest with the area centred.
    std::array<engine::Vector3, 4> corners;
    area->GetWorldCorners(corners);
    const engine::Vector3 centre =
        viewport->transform().InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    const engine::Vector2 offset = engine::Vector2{centre.x, centre.y} - viewport->rect().center();
    const engine::Vector2 velocity = offset * std::log(scroll->decelerationRate());
    scroll->SetVelocity(velocity);
    const float speed = velocity.sqrMagnitude();
    if (speed > previous || speed <= 1000.0f) break;
    previous = speed;
  }
  scrollToVacantRoutine_ = {};
}

// ---- MenuItemBuilding ----

const std::string& MenuItemBuilding::Name() const {
  return info_ ? info_->Name() : kNoName;
}

void MenuItemBuilding::Init(MenuBody& body, const Data::Buildings::BuildingInfo& buildingInfo) {
  body_ = engine::Ref<MenuBody>(body);
  info_ = &buildingInfo;
  gameObject().SetName(buildingInfo.Name());
  if (engine::ui::Image* i = icon.Get()) i->SetSprite(buildingInfo.Icon());
  if (Tolvenex::LocalizeText* t = title.Get()) t->SetID(buildingInfo.Name());
  const auto bind = [this](engine::ui::Button* button, void (MenuItemBuilding::*handler)()) {
    if (button) button->onClick().AddListener(*this, [this, handler] { (this->*handler)(); });
  };
  bind(mainButton.Get(), &MenuItemBuilding::DoMainAction);
  bind(continueBuilding.Get(), &MenuItemBuilding::ContinueBuilding);
  bind(ownToBuild.Get(), &MenuItemBuilding::OwnBuilding);
  bind(unlockForAds.Get(), &MenuItemBuilding::UnlockForAds);
  bind(unlockForHard.Get(), &MenuItemBuilding::UnlockForHard);
  if (engine::ui::Text* t = stepsCount.Get())
    t->SetText(Common::Extensions::ToStringGrouped(buildingInfo.StepsCount()));
  if (Data::Progress* p = Data::Progress::Instance())
    Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<const std::string&, int32_t>(
        &p->OnDecorCountChanged, *this,
        [this](const std::string& name, int32_t level) { SetLevel(name, level); },
        buildingInfo.Name(), p->GetDecorCount(buildingInfo.Name()));
  UpdateAvailability();
}

void MenuItemBuilding::SetIsVacant(bool value) {
  isVacant_ = value;
  UpdateAvailability();
}

void MenuItemBuilding::SetIsOwned(bool value) {
  isOwned_ = value;
  UpdateAvailability();
}

void MenuItemBuilding::SetAction(Action state) {
  actionState_ = state;
  SetShown(continueBuilding.Get(), state == Action::ContinueBuilding);
  SetShown(ownToBuild.Get(), state == Action::OwnBuilding);
  SetShown(unlockForAds.Get(), state == Action::UnlockForAds);
  SetShown(unlockForHard.Get(), state == Action::UnlockForHard);
}

void MenuItemBuilding::SetAccess(Data::Buildings::Access access, int32_t threshold) {
  if (engine::GameObject* stars = uiAccessStars.Get())
    stars->SetActive(access == Data::Buildings::Access::Stars);
  if (Tolvenex::LocalizeText* cause = unavailableCause.Get()) {
    cause->SetID(access == Data::Buildings::Access::Stars ? "Building_Access_Stars"
                                                          : "Building_Access_Sequential");
    cause->SetArguments(std::vector<Common::FormatArgument>{threshold});
    cause->UpdateText();
  }
}

void MenuItemBuilding::UpdateHard(int32_t hardPriceOrder) {
  const Data::Balance* balance = Data::Balance::Instance();
  const double price = balance ? balance->MoneyHardNextBuilding().At(hardPriceOrder) : 0.0;
  unlockForHardPriceAmount_ = static_cast<int32_t>(std::floor(price + 0.5));
  if (engine::ui::Text* t = unlockForHardPrice.Get())
    t->SetText(std::to_string(unlockForHardPriceAmount_));
}

void MenuItemBuilding::UpdateAvailability() {
  if (engine::ui::Image* i = icon.Get()) {
    i->SetMaterial(isOwned_ ? nullptr : unownedIconMaterial.Get());
    i->SetColor(isOwned_ ? engine::Color::white : unownedIconColor);
  }
  if (engine::Transform* t = unavailableUI.Get()) t->gameObject().SetActive(!IsAvailable());
  SetShown(decorPlace.Get(), isOwned_);
}

void MenuItemBuilding::UpdateProgress(bool show, float progress) {
  if (engine::ui::Slider* s = completeProgress.Get()) {
    s->gameObject().SetActive(show);
    s->SetValueWithoutNotify(progress);
  }
}

void MenuItemBuilding::SetLevel(const std::string& buildingName, int32_t level) {
  engine::ui::Text* t = decorCount.Get();
  if (!t || !info_ || buildingName != info_->Name()) return;
  const int32_t small = static_cast<int32_t>(std::lround(t->fontSize() * 0.618034));
  t->SetText(std::to_string(level) + "<size=" + std::to_string(small) + ">/" +
             std::to_string(DecorSetSize(*info_)) + "</size>");
}

void MenuItemBuilding::DoMainAction() {
  if (isOwned_) {
    if (ShowDecorModal) ShowDecorModal(Name());
    return;
  }
  for (engine::ui::Button* button : {ownToBuild.Get(), unlockForAds.Get(), unlockForHard.Get()})
    if (button && button->isActiveAndEnabled() && button->interactable()) {
      button->onClick().Invoke();
      return;
    }
  if (isVacant_ && ShowMessage) ShowMessage("Building_Vacant_Hint");
}

void MenuItemBuilding::SelectElementsTab() {
  if (MenuBody* body = body_.Get())
    if (Menu* menu = body->GetMenu()) menu->SelectTab(TabType::Elements);
}

void MenuItemBuilding::ContinueBuilding() {
  SelectElementsTab();
}

void MenuItemBuilding::OwnBuilding() {
  if (Data::Progress* p = Data::Progress::Instance()) p->OwnBuilding(Name());
  SelectElementsTab();
}

void MenuItemBuilding::UnlockForAds() {
  if (!Utils::AdsWrapper::IsInstanced()) return;
  const engine::Ref<MenuItemBuilding> self(this);
  Utils::AdsWrapper::Instance()->ShowRewardedVideo(
      "Collection",
      [self] {
        if (MenuItemBuilding* item = self.Get()) item->ApplyUnlock();
      },
      nullptr);
}

void MenuItemBuilding::UnlockForHard() {
  Data::Progress* p = Data::Progress::Instance();
  if (!p) return;
  const int32_t price = unlockForHardPriceAmount_;
  if (!p->TryPayMoney(Currency::Hard, price)) {
    if (ShowShopHardModal) ShowShopHardModal();
    return;
  }
  const std::string name = Name();
  ApplyUnlock();
  Utils::Analytics::LogHardSpend("Collection", name, price);
}

void MenuItemBuilding::ApplyUnlock() {
  Data::Progress* p = Data::Progress::Instance();
  if (!p) return;
  const std::string name = Name();
  p->AddVacantBuilding(name);
  if (IsCurrentBuildingComplete()) {
    p->OwnBuilding(name);
    SelectElementsTab();
  }
}

int MenuItemBuilding::Compare(MenuItemBuilding* left, MenuItemBuilding* right) {
  if (left->IsAvailable() != right->IsAvailable()) return left->IsAvailable() ? -1 : 1;
  if (left->IsAvailable() && left->isOwned_ != right->isOwned_) return left->isOwned_ ? -1 : 1;
  int32_t a = 0;
  int32_t b = 0;
  if (left->isOwned_ && right->isOwned_) {
    const Data::Progress* p = Data::Progress::Instance();
    a = p ? p->GetBuildingOwnedIndex(left->Name()) : 0;
    b = p ? p->GetBuildingOwnedIndex(right->Name()) : 0;
  } else {
    a = left->info_ ? left->info_->Index() : 0;
    b = right->info_ ? right->info_->Index() : 0;
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace UI::Menu
