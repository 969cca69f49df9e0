#include "ui/overlays/modals/decor_modal.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "data/balance/balance.h"
#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "foundation/coroutine_behaviour.h"
#include "foundation/extensions.h"
#include "foundation/extensions/extensions_component.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/income/income_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "ui/hud/header.h"
#include "ui/hud/indicators/building_progress_indicator.h"
#include "ui/hud/swarm.h"
#include "ui/overlays/modals/shop_modal.h"

ENGINE_REGISTER_TYPE(UI::Modals::DecorModal, "UI.Modals.DecorModal")

namespace UI::Modals {

using Rarity = Gameplay::Decorations::Decoration::Rarity;

DecorModal* DecorModal::Show(Gameplay::Building& building) {
  const Data::Buildings* buildings = Data::Buildings::Instance();
  const Data::Buildings::BuildingInfo* info = buildings ? (*buildings)[building.name()] : nullptr;
  if (!info) {
    engine::Log::Error("DecorModal: no building definition for " + building.name());
    return nullptr;
  }
  return Show(*info);
}

DecorModal* DecorModal::Show(const Data::Buildings::BuildingInfo& buildingInfo) {
  DecorModal* window = Instantiate();
  if (!window) return nullptr;
  window->buildingName = buildingInfo.Name();
  window->UpdateUI();
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*window, [window] { window->UpdateUI(); });
  if (Data::Progress* progress = Data::Progress::Instance())
    progress->OnDecorCountChanged.AddListener(*window,
                                              [window](const std::string& name, int32_t count) {
                                                window->OnDecorCountChanged(name, count);
                                              });
  return window;
}

void DecorModal::Awake() {
  AnimatedModal<DecorModal>::Awake();
  Indicators::BuildingProgressIndicator::OnDecorModalShown.Invoke();
}

std::vector<DecorItem*> DecorModal::Items() const {
  std::vector<DecorItem*> items;
  if (decorItems)
    for (const engine::Ref<DecorItem>& item : *decorItems)
      items.push_back(item.Get());
  return items;
}

Gameplay::Decorations::Decorations* DecorModal::Catalogue() {
  if (catalogueMade_) return catalogue_.Get();
  catalogueMade_ = true;
  const Data::Buildings* buildings = Data::Buildings::Instance();
  const Data::Buildings::BuildingInfo* info = buildings ? (*buildings)[buildingName] : nullptr;
  engine::Template* source = info ? info->DecorationsTemplate() : nullptr;
  if (!source) return nullptr;
  // Inactive, so none of the copy's components wakes up, shows itself or plays a sound.
  engine::GameObject& holder = engine::GameObject::Create("Catalogue", &transform());
  holder.SetActive(false);
  catalogue_ =
      engine::Instantiate<Gameplay::Decorations::Decorations>(*source, &holder.transform());
  if (!catalogue_)
    engine::Log::Error("The decorations template of " + buildingName +
                       " has no Decorations on its root");
  return catalogue_.Get();
}

DecorItem* DecorModal::Item(int32_t index) {
  engine::ui::RectTransform* place = decorPlace.Get();
  engine::Template* source = itemTemplate.Get();
  if (!place || !source) return nullptr;
  return Tolvenex::Helpers::Extensions::ExtensionsComponent::GetChildOrClone<DecorItem>(
      *place, index, decorItems, *source);
}

void DecorModal::UpdateUI() {
  const std::string& name = buildingName;
  const Data::Buildings* buildings = Data::Buildings::Instance();
  const Data::Buildings::BuildingInfo* info = buildings ? (*buildings)[name] : nullptr;
  if (engine::ui::Image* image = icon.Get()) image->SetSprite(info ? info->Icon() : nullptr);
  if (Tolvenex::LocalizeText* label = title.Get()) label->SetID(name);

  const Data::Progress* progress = Data::Progress::Instance();
  const Data::Balance* balance = Data::Balance::Instance();
  Gameplay::Decorations::Decorations* decorations = Catalogue();
  const float complete = progress ? progress->GetBuildingCompleteProgress(name) : 0.0f;
  const int32_t owned = progress ? progress->GetDecorCount(name) : 0;
  const int32_t reached = balance ? balance->GetCompleteThresholdsCount(complete) : 0;
  const int32_t total = decorations ? decorations->Count() : 0;
  const std::vector<float>* thresholds = balance ? &balance->BuildingProgressThresholds() : nullptr;
  const bool specialAllowed = decorations && decorations->SpecificDecorCount() > 0 && thresholds &&
                              !thresholds->empty() && complete >= thresholds->back();

  if (engine::ui::Text* text = decorCount.Get()) {
    const std::array<Common::FormatArgument, 3> arguments{
        owned, static_cast<float>(text->fontSize()) * 0.618034f, total};
    text->SetText(Common::CompositeFormat::Format("{0}<size={1:F0}>/{2}</size>", arguments)
                      .value_or(std::string()));
  }
  if (engine::ui::Text* text = income.Get()) {
    const Gameplay::IncomeController* controller = Gameplay::IncomeController::IsInstanced()
                                                       ? Gameplay::IncomeController::Instance()
                                                       : nullptr;
    text->SetText(Common::Extensions::ToPostfixNotationPerSecond(
        controller ? controller->GetIncomePerSecond(name, true) : 0.0, false));
  }

  const int32_t freeCount = progress && progress->GetBuildingOwnedIndex(name) == 0 && decorations
                                ? decorations->BasicDecorCount() - 1
                                : 1;
  for (int32_t i = 0; i < total; ++i) {
    Gameplay::Decorations::Decoration* decoration = (*decorations)[i];
    DecorItem* item = Item(i);
    if (!item || !decoration) continue;
    const bool isOwned = progress && progress->IsDecorOwned(name, i);
    if (decoration->Type() == Rarity::LevelOwner) {
      item->transform().SetAsFirstSibling();
      item->SetPledge(!isOwned && specialAllowed ? Common::Pledge::Hard : Common::Pledge::None);
    } else if (isOwned || i >= reached) {
      item->SetPledge(Common::Pledge::None);
    } else {
      item->SetPledge(i < freeCount ? Common::Pledge::Free : Common::Pledge::Ads);
    }
    item->UpdateUI(*this, *decoration, i);
    item->SetOwned(isOwned);
  }
}

void DecorModal::OnDecorCountChanged(const std::string& name, int32_t) {
  if (name == buildingName) UpdateUI();
}

void DecorModal::Own(Common::Pledge cause, int32_t decorIndex) {
  switch (cause) {
    case Common::Pledge::Hard: {
      if (decorIndex < 0 || !decorItems || decorIndex >= static_cast<int32_t>(decorItems->size()))
        return;
      DecorItem* item = (*decorItems)[static_cast<size_t>(decorIndex)].Get();
      if (!item) return;
      const int32_t price = item->BuyHardPrice();
      Data::Progress* progress = Data::Progress::Instance();
      if (!progress || !progress->TryPayMoney(Common::Currency::Hard, price)) {
        ShopModal::Show(ShopModal::Section::MoneyHard);
        return;
      }
      FinalizeOwn(decorIndex);
      Utils::Analytics::LogHardSpend(std::string(analyticsPlace), buildingName, price);
      return;
    }
    case Common::Pledge::Ads: {
      Utils::AdsWrapper* ads =
          Utils::AdsWrapper::IsInstanced() ? Utils::AdsWrapper::Instance() : nullptr;
      if (!ads) return;
      const engine::Ref<DecorModal> self(this);
      const std::string name = buildingName;
      ads->ShowRewardedVideo(
          std::string(analyticsPlace),
          [self, name, decorIndex] {
            if (DecorModal* window = self.Get()) {
              window->FinalizeOwn(decorIndex);
            } else if (Data::Progress* progress = Data::Progress::Instance()) {
              // The advert was earned after the window went: the decoration is still owed.
              progress->OwnDecor(name, decorIndex);
            }
          },
          nullptr);
      return;
    }
    case Common::Pledge::Free:
      FinalizeOwn(decorIndex);
      return;
    default:
      engine::Log::Error("Upgrade cause " + std::string(Common::PledgeName(cause)) +
                         " is not implemented");
  }
}

void DecorModal::FinalizeOwn(int32_t decorIndex) {
  isAnyDecorAdded = true;
  engine::Ref<engine::ui::RectTransform> source;
  if (decorItems && decorIndex >= 0 && decorIndex < static_cast<int32_t>(decorItems->size()))
    if (DecorItem* item = (*decorItems)[static_cast<size_t>(decorIndex)].Get())
      source = engine::Ref<engine::ui::RectTransform>(item->SwarmSource());
  const engine::Ref<DecorModal> self(this);
  Common::CoroutineBehaviour* host = Common::CoroutineBehaviour::Instance();
  if (host) {
    host->StartCoroutine(FinalizeOwnRoutine(buildingName, decorIndex, self, source));
  } else if (Data::Progress* progress = Data::Progress::Instance()) {
    progress->OwnDecor(buildingName, decorIndex);
  }
}

namespace {

/// One star on its way to the header, heard through the swarm's events.
struct StarFlight {
  engine::Ref<Swarm> swarm;
  engine::ListenerToken arrival{};
  bool launched = false;
  bool arrived = false;
};

// The listeners are made here, outside the routine: g++ 12 destroys a capturing lambda made
// inside a coroutine twice.
std::shared_ptr<StarFlight> LaunchStar(std::optional<engine::Vector2> from) {
  auto flight = std::make_shared<StarFlight>();
  Swarm* swarm = Swarm::IsInstanced() ? Swarm::Instance() : nullptr;
  if (!swarm) return flight;
  flight->swarm = engine::Ref<Swarm>(swarm);
  const std::weak_ptr<StarFlight> heard(flight);
  flight->arrival = swarm->OnDespawnPledge.AddListener([heard](Common::Pledge pledge) {
    if (auto shown = heard.lock(); shown && pledge == Common::Pledge::Star) shown->arrived = true;
  });
  const engine::ListenerToken launch =
      swarm->OnSpawnPledge.AddListener([heard](Common::Pledge pledge) {
        if (auto shown = heard.lock(); shown && pledge == Common::Pledge::Star)
          shown->launched = true;
      });
  swarm->Spawn(Common::Pledge::Star,
               Swarm::Description(std::nullopt, from, std::nullopt, std::nullopt, 1.0));
  swarm->OnSpawnPledge.RemoveListener(launch);
  return flight;
}

/// Whether the star has landed, or can no longer (its swarm went with the scene).
std::function<bool()> Landed(std::shared_ptr<StarFlight> flight) {
  return [flight] { return flight->arrived || !flight->swarm.Get(); };
}

void EndFlight(StarFlight& flight) {
  if (Swarm* swarm = flight.swarm.Get()) swarm->OnDespawnPledge.RemoveListener(flight.arrival);
}

}  // namespace

engine::Routine DecorModal::FinalizeOwnRoutine(std::string name, int32_t decorIndex,
                                               engine::Ref<DecorModal> window,
                                               engine::Ref<engine::ui::RectTransform> swarmSource) {
  std::optional<engine::Vector2> from;
  if (engine::ui::RectTransform* source = swarmSource.Get()) {
    const engine::Vector3 position = source->transform().position();
    from = engine::Vector2(position.x, position.y);
  }
  if (DecorModal* shown = window.Get()) shown->SetIsInteractable(false);
  // Recorded before anything is shown: the flight below only shows it.
  if (Data::Progress* progress = Data::Progress::Instance()) progress->OwnDecor(name, decorIndex);
  co_await engine::NextFrame{};

  const std::shared_ptr<StarFlight> flight = LaunchStar(from);
  co_await engine::WaitForSecondsRealtime{hideDelay};
  if (DecorModal* shown = window.Get()) shown->Hide();
  if (flight->launched) {
    engine::WaitUntil landed(Landed(flight));
    co_await landed;
  }
  EndFlight(*flight);
  co_await engine::WaitForSeconds{shakeDelay};
  if (Header* header = Swarm::GetHeader ? Swarm::GetHeader() : nullptr) header->ShakeSoftFlow();
}

void DecorModal::OnWillHide() {
  if (isAnyDecorAdded) return;
  if (Utils::AdsWrapper::IsInstanced()) Utils::AdsWrapper::Instance()->ShowInterstitial();
}

}  // namespace UI::Modals
