#include "ui/hud/collection_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/content/style.h"
#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_screen.h"
#include "foundation/events/extensions_event.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/ads/ads_wrapper.h"
#include "ui/hud/menu/menu.h"

ENGINE_REGISTER_TYPE(UI::CollectionPopup, "UI.CollectionPopup")
ENGINE_REGISTER_TYPE(UI::CollectionPopupItem, "UI.CollectionPopupItem")

namespace UI {

namespace {

void OwnBuilding(const std::string& name) {
  if (Data::Progress* p = Data::Progress::Instance()) p->OwnBuilding(name);
}

std::string HexRGB(const engine::Color& color) {
  const auto channel = [](float c) {
    return static_cast<unsigned>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
  };
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g),
                channel(color.b));
  return hex;
}

void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const engine::Ref<engine::GameObject>& o : objects)
    if (o.Get()) o->SetActive(active);
}

}  // namespace

// ---- CollectionPopupItem ----

void CollectionPopupItem::Awake() {
  if (engine::ui::Button* b = ownForFree.Get())
    b->onClick().AddListener(*this, [this] { OwnForFree(); });
  if (engine::ui::Button* b = ownForAds.Get())
    b->onClick().AddListener(*this, [this] { OwnForAds(); });
}

void CollectionPopupItem::Init(const std::string& buildingName, bool isFree) {
  name_ = buildingName;
  const Data::Buildings* definitions = Data::Buildings::Instance();
  info_ = definitions ? (*definitions)[buildingName] : nullptr;
  if (engine::ui::Button* b = ownForFree.Get()) b->gameObject().SetActive(isFree);
  if (engine::ui::Button* b = ownForAds.Get()) b->gameObject().SetActive(!isFree);
  if (Tolvenex::LocalizeText* t = title.Get()) t->SetID(buildingName);
  if (engine::ui::Image* i = icon.Get()) i->SetSprite(info_ ? info_->Icon() : nullptr);
  if (engine::ui::Text* t = stepsCount.Get())
    t->SetText(Common::Extensions::ToStringGrouped(info_ ? info_->StepsCount() : 0));
}

void CollectionPopupItem::OwnForFree() {
  OwnBuilding(name_);
}

void CollectionPopupItem::OwnForAds() {
  if (!Utils::AdsWrapper::IsInstanced()) return;
  Utils::AdsWrapper::Instance()->ShowRewardedVideo(
      "CollectionPopup", [name = name_] { OwnBuilding(name); }, nullptr);
}

// ---- CollectionPopup ----

float CollectionPopup::TargetAlpha(float screenY, float screenHeight) {
  if (screenHeight <= 0.0f) return 0.0f;
  return std::clamp((0.875f - screenY / screenHeight) * 8.0f, 0.0f, 1.0f);
}

float CollectionPopup::HeightAboveTop(float progress) {
  return 1.25f - std::pow(std::clamp(progress, 0.0f, 1.0f), 10.0f);
}

void CollectionPopup::Awake() {
  SetIsAvailable(false);
  Common::InitFramework::AfterInit<Gameplay::GameplayController>(
      *this, std::function<void(Gameplay::GameplayController*)>(
                 [this](Gameplay::GameplayController* controller) { Start(controller); }));
}

void CollectionPopup::Start(Gameplay::GameplayController* controller) {
  if (!controller) return;
  Tolvenex::Localizator::OnLanguageChanged.AddListener(
      *this, [this] { OnCurrentBuildingChanged(topBuilding_.Get()); });
  Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<Gameplay::Building*>(
      &controller->OnCurrentBuildingChanged, *this,
      [this](Gameplay::Building* building) { OnCurrentBuildingChanged(building); },
      controller->CurrentBuilding());
  if (Data::Progress* p = Data::Progress::Instance()) {
    p->OnOwnedBuildingsChanged.AddListener(*this, [this](const Data::Progress::Names& owned) {
      UpdateBuildings(owned, Data::Progress::Instance()->VacantBuildings());
    });
    p->OnVacantBuildingsChanged.AddListener(*this, [this](const Data::Progress::Names& vacant) {
      UpdateBuildings(Data::Progress::Instance()->OwnedBuildings(), vacant);
    });
    UpdateBuildings(p->OwnedBuildings(), p->VacantBuildings());
  }
  Gameplay::Building::OnComplete.AddListener(
      *this, [this](Gameplay::Building*) { CheckBuildingComplete(false); });
  if (!menu.Get())
    if (engine::Engine* engine = engine::Engine::Current())
      menu = engine::Ref<Menu::Menu>(engine->scenes().FindObjectOfType<Menu::Menu>());
  if (Menu::Menu* m = menu.Get()) {
    m->OnTabSelected.AddListener(*this, [this](Menu::TabType type) {
      isFullCollectionVisible_ = type == Menu::TabType::Collection;
    });
    const Menu::MenuTab* selected = m->SelectedTab();
    isFullCollectionVisible_ = selected && selected->Type() == Menu::TabType::Collection;
  }
}

void CollectionPopup::UpdateBuildings(const std::vector<std::string>& ownedBuildings,
                                      const std::vector<std::string>& vacantBuildings) {
  const Data::Buildings* definitions = Data::Buildings::Instance();
  if (!definitions) return;
  std::vector<std::string> candidates;
  for (const Data::Buildings::BuildingInfo& info : definitions->All())
    if (std::find(ownedBuildings.begin(), ownedBuildings.end(), info.Name()) ==
        ownedBuildings.end())
      candidates.push_back(info.Name());
  activeButtonsCount_ = 0;
  const int32_t freeCount = definitions->SequentialAccessFreeCount();
  const int32_t shown = std::min(buttonsCount, freeCount + definitions->SequentialAccessAdsCount());
  engine::ui::RectTransform* place = buildingButtonsPlace.Get();
  for (int32_t index = 0; index < shown && place; ++index) {
    CollectionPopupItem* item = nullptr;
    if (static_cast<size_t>(index) < place->transform().childCount()) {
      item = place->transform().GetChild(index).gameObject().GetComponent<CollectionPopupItem>();
    } else if (engine::Template* source = buttonTemplate.Get()) {
      item = engine::Instantiate<CollectionPopupItem>(*source, &place->transform());
    }
    if (!item) break;
    if (std::find(buildingButtons_.begin(), buildingButtons_.end(),
                  engine::Ref<CollectionPopupItem>(item)) == buildingButtons_.end())
      buildingButtons_.emplace_back(item);
    const bool exists = static_cast<size_t>(index) < candidates.size();
    item->gameObject().SetActive(exists);
    if (!exists) continue;
    const std::string& name = candidates[index];
    const bool isFree =
        index < freeCount ||
        std::find(vacantBuildings.begin(), vacantBuildings.end(), name) != vacantBuildings.end();
    item->Init(name, isFree);
    ++activeButtonsCount_;
  }
  CheckBuildingComplete(true);
}

void CollectionPopup::OnCurrentBuildingChanged(Gameplay::Building* building) {
  topBuilding_ = engine::Ref<Gameplay::Building>(building);
  if (Tolvenex::LocalizeText* hint = completeHint.Get()) {
    std::string name = building ? Tolvenex::Localizator::ToLocalized(building->name()) : "";
    name = Common::Extensions::FirstCapitalized(name);
    const Data::Style* style = Data::Style::Instance();
    const std::string hex = HexRGB(style ? style->ColorEmphasis() : engine::Color::white);
    hint->SetArgument(0, "<b><color=#" + hex + ">" + name + "</color></b>", true);
    hint->UpdateText();
  }
  CheckBuildingComplete(false);
}

void CollectionPopup::CheckBuildingComplete(bool force) {
  const Gameplay::Building* top = topBuilding_.Get();
  const bool complete = top && top->IsComplete();
  if (complete != isAvailable_ || force) SetIsAvailable(complete);
}

void CollectionPopup::SetIsAvailable(bool value) {
  isAvailable_ = value;
  SetAllActive(unavailableUI, !value);
  SetAllActive(availableUI, value && activeButtonsCount_ > 0);
  SetAllActive(finishedUI, value && activeButtonsCount_ == 0);
}

void CollectionPopup::LateUpdate() {
  if (!Gameplay::GameplayCamera::IsInstanced()) return;
  Gameplay::GameplayCamera* rig = Gameplay::GameplayCamera::Instance();
  engine::Camera* camera = rig->Camera();
  if (!camera) return;
  // The rig's pivot on the tower's axis, at the height above the building's top.
  engine::Vector3 point = rig->transform().position();
  if (const Gameplay::Building* top = topBuilding_.Get()) {
    const engine::Bounds& bounds = top->Bounds();
    point.y = bounds.max().y + HeightAboveTop(top->CompleteProgress()) * bounds.extents.y;
  } else {
    point.y = rig->transform().parent()
                  ? rig->transform().parent()->TransformPoint({0, rig->VerticalRange().y, 0}).y
                  : rig->VerticalRange().y;
  }
  const engine::Vector3 screen = camera->WorldToScreenPoint(point);
  auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
  auto* parent =
      rect && rect->transform().parent()
          ? rect->transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>()
          : nullptr;
  if (parent) {
    const engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    const engine::Camera* canvasCamera =
        canvas && canvas->renderMode() != engine::ui::RenderMode::ScreenSpaceOverlay
            ? canvas->worldCamera()
            : nullptr;
    engine::Vector2 local;
    if (engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *parent, {screen.x, screen.y}, canvasCamera, local)) {
      const engine::Vector3 at = rect->transform().localPosition;
      rect->transform().localPosition = engine::Vector3{local.x, local.y, at.z};
    }
  }
  if (engine::ui::CanvasGroup* group = popupGroup.Get()) {
    const float target =
        isFullCollectionVisible_ ? 0.0f : TargetAlpha(screen.y, engine::ui::UIScreen::size().y);
    group->SetAlpha(group->alpha() + (target - group->alpha()) * engine::Time::deltaTime() * 10.0f);
    // A popup faded out must not take the taps meant for the tower behind it.
    group->SetBlocksRaycasts(group->alpha() > 0.1f);
  }
}

}  // namespace UI
