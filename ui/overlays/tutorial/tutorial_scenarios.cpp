// The eight scenarios of the tutorial, in run order.
#include <algorithm>
#include <cfloat>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/balance/balance.h"
#include "data/content/boosts/temporal_boost.h"
#include "data/progress/progress.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "foundation/currency.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "ui/hud/boosts/boost_button_base.h"
#include "ui/hud/boosts/gameplay_boost_button.h"
#include "ui/hud/boosts/temporal_boost_cooldown.h"
#include "ui/hud/gameplay_view.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/hud/widgets/rect_resizer.h"
#include "ui/overlays/modals/decor_item.h"
#include "ui/overlays/modals/decor_modal.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/tutorial/pointer_hint.h"
#include "ui/overlays/tutorial/progress_bubble.h"
#include "ui/overlays/tutorial/tutorial.h"
#include "ui/overlays/tutorial/tutorial_modal.h"

namespace UI {

namespace {

using Menu::MenuBodyElements;
using ResizeControllers::RectResizer;
using Tutorials::PointerHint;
using Tutorials::ProgressBubble;

constexpr std::string_view kMenuPath = "/UI/Menu";
constexpr std::string_view kElementsBodyPath = "/UI/Menu/Bodies/Elements";
constexpr std::string_view kUpgradesTabPath = "/UI/Menu/Tabs/Upgrades";
constexpr std::string_view kElementsTabPath = "/UI/Menu/Tabs/Elements";
constexpr std::string_view kSoftIncrementButtonPath =
    "/UI/Menu/Bodies/Upgrades/Viewport/Content/MoneySoftIncrement/Actions/Button (Soft)";
constexpr std::string_view kGameplayViewPath = "/UI/GameplayView";
const engine::Vector2 kBubblePosition{-175.0f, -100.0f};
const engine::Vector2 kBubbleAnchor{1.0f, 1.0f};
constexpr float kTabPointerAngle = 100.0f;
constexpr float kDecorPointerAngle = 25.0f;
const engine::Vector2 kItemPointerAnchor{0.5f, 0.25f};
constexpr float kDecorRecheckDelay = 3.5f;
constexpr double kNotHeld = std::numeric_limits<float>::max();

Data::Progress* ProgressOrNull() {
  return Data::Progress::IsInstanced() ? Data::Progress::Instance() : nullptr;
}

double MoneySoft() {
  Data::Progress* progress = ProgressOrNull();
  return progress ? progress->GetMoney(Common::Currency::Soft) : 0.0;
}

int32_t MoneySoftIncrementLevel() {
  Data::Progress* progress = ProgressOrNull();
  return progress ? progress->MoneySoftIncrementLevel() : 0;
}

std::vector<engine::GameObject*> Lookup(const std::vector<std::string>& paths) {
  std::vector<engine::GameObject*> found;
  for (const std::string& path : paths)
    if (engine::GameObject* object = Tutorial::Scenario::Get(path)) found.push_back(object);
  return found;
}

void SetMenuPreset(int32_t preset, bool animated) {
  if (auto* resizer = Tutorial::Scenario::Get<RectResizer>(kMenuPath))
    resizer->SetPresetIndex(preset, animated);
}

/// The elements body, its panel at preset 0 and its best row the first one not complete.
MenuBodyElements* PrepareElementsBody() {
  engine::GameObject* object = Tutorial::Scenario::Get(kElementsBodyPath);
  if (!object) return nullptr;
  if (auto* resizer = object->GetComponentInParent<RectResizer>()) resizer->SetPresetIndex(0, true);
  auto* body = object->GetComponent<MenuBodyElements>();
  if (body) body->SetBestRowBehaviour(MenuBodyElements::BestRow::FirstUncomplete);
  return body;
}

ProgressBubble* PlaceBubble(Tutorial& tutorial, engine::GameObject* parent) {
  ProgressBubble* bubble = tutorial.CreateProgressBubble(parent);
  if (bubble) bubble->Place(kBubblePosition, kBubbleAnchor);
  return bubble;
}

/// A pointer tapping under `parent`, optionally anchored and turned; null without a parent.
PointerHint* TapPointer(Tutorial& tutorial, engine::GameObject* parent,
                        std::optional<engine::Vector2> anchor, std::optional<float> angle = {}) {
  PointerHint* pointer = tutorial.CreatePointer(parent);
  if (!pointer) return nullptr;
  if (anchor || angle) pointer->Place(std::nullopt, anchor, angle);
  pointer->ShowTap();
  return pointer;
}

/// A pointer tapping under the object at `path`, optionally turned by `angle`; null when
/// either is missing.
PointerHint* TapPointer(Tutorial& tutorial, std::string_view path,
                        std::optional<float> angle = std::nullopt) {
  return TapPointer(tutorial, Tutorial::Scenario::Get(path), std::nullopt, angle);
}

void Dispose(PointerHint* pointer) {
  if (pointer) pointer->Dispose();
}

/// A missing tab counts as on, so the lesson does not wait for what cannot happen.
bool IsTabOn(std::string_view path) {
  auto* tab = Tutorial::Scenario::Get<Menu::MenuTab>(path);
  engine::ui::Toggle* toggle = tab ? tab->Toggle() : nullptr;
  return !toggle || toggle->isOn();
}

/// The decoration window open now, heard through the windows' own events.
struct DecorWatch {
  engine::Ref<Modals::DecorModal> open;
  engine::ListenerToken shown{};
  engine::ListenerToken hidden{};

  DecorWatch() = default;
  DecorWatch(const DecorWatch&) = delete;
  DecorWatch& operator=(const DecorWatch&) = delete;
  ~DecorWatch() {
    Modals::DecorModal::OnShow.RemoveListener(shown);
    Modals::DecorModal::OnHide.RemoveListener(hidden);
  }
};

// The listeners and conditions are made here, outside the routine: g++ 12 destroys a capturing
// lambda made inside a coroutine twice. They hold the watch weakly, as a wait's condition may
// outlive the routine in the scheduler.
std::shared_ptr<DecorWatch> WatchDecorModals() {
  auto watch = std::make_shared<DecorWatch>();
  const std::weak_ptr<DecorWatch> heard(watch);
  watch->shown = Modals::DecorModal::OnShow.AddListener([heard](Modals::DecorModal* window) {
    if (auto alive = heard.lock()) alive->open = engine::Ref<Modals::DecorModal>(window);
  });
  watch->hidden = Modals::DecorModal::OnHide.AddListener([heard](Modals::DecorModal* window) {
    if (auto alive = heard.lock(); alive && alive->open.Get() == window) alive->open = {};
  });
  return watch;
}

std::function<bool()> DecorOpen(const std::shared_ptr<DecorWatch>& watch) {
  const std::weak_ptr<DecorWatch> heard(watch);
  return [heard] {
    auto alive = heard.lock();
    return alive && alive->open.Get() != nullptr;
  };
}

std::function<bool()> TutorialHiddenOrDecorOpen(engine::Ref<Modals::TutorialModal> window,
                                                const std::shared_ptr<DecorWatch>& watch) {
  return [window, open = DecorOpen(watch)] {
    const Modals::TutorialModal* told = window.Get();
    return !told || told->IsHiding() || open();
  };
}

bool OwnsDecor(const Gameplay::Building& building) {
  Data::Progress* progress = ProgressOrNull();
  return !progress || progress->GetDecorCount(building.name()) > 0;
}

/// The first item's free-own button that can be tapped now, or null.
engine::ui::Button* FirstFreeOwnButton(Modals::DecorModal* window) {
  if (!window) return nullptr;
  for (Modals::DecorItem* item : window->Items()) {
    engine::ui::Button* button = item ? item->OwnForFree() : nullptr;
    if (button && button->gameObject().activeInHierarchy() && button->isActiveAndEnabled() &&
        button->IsInteractable())
      return button;
  }
  return nullptr;
}

}  // namespace

// --- GameGoal -------------------------------------------------------------------------------

std::vector<engine::GameObject*> Tutorial::GameGoal::BotherObjects() const {
  return Lookup(InterfacePaths());
}

engine::Routine Tutorial::GameGoal::Routine() {
  co_await WaitForUserInactive();
  if (!CurrentBuildingNamed(buildingName)) co_return;
  Modals::TutorialModal* modal = Modals::TutorialModal::Show(Name());
  SetMenuPreset(0, true);
  if (!modal) co_return;
  engine::Ref<Modals::TutorialModal> window(modal);
  co_await engine::WaitWhile{[window] { return static_cast<bool>(window); }};
}

// --- HowToBuild ------------------------------------------------------------------------------

std::vector<engine::GameObject*> Tutorial::HowToBuild::BotherObjects() const {
  return Lookup(InterfacePaths());
}

bool Tutorial::HowToBuild::IsStartable() {
  return Owner().gameGoal.IsFinalized();
}

engine::Routine Tutorial::HowToBuild::Routine() {
  if (!CurrentBuildingNamed(buildingName)) co_return;
  PrepareElementsBody();
  engine::GameObject* bodyObject = Get(kElementsBodyPath);
  engine::Ref<ProgressBubble> bubble(PlaceBubble(Owner(), bodyObject));
  if (!bubble) co_return;
  bubble->SetMessage("Tutorial_HowToBuild");

  // Only holding fills the bubble: the rate grows over the first second of a hold.
  // Shared with the listeners, which may outlive a routine stopped with its tutorial.
  auto holdStart = std::make_shared<double>(kNotHeld);
  struct Subscription {
    engine::Ref<Common::UI::HoldableButton> button;
    engine::ListenerToken token;
  };
  std::vector<Subscription> subscriptions;
  for (auto* button : bodyObject->GetComponentsInChildren<Common::UI::HoldableButton>(true)) {
    const engine::ListenerToken token = button->OnStateChanged.AddListener(
        [holdStart](Common::UI::HoldableButton::SelectionState state) {
          using State = Common::UI::HoldableButton::SelectionState;
          const double now = engine::Time::unscaledTime();
          if (state == State::Pressed)
            *holdStart = now;
          else if (state == State::Disabled)
            *holdStart = std::min(*holdStart, now);
          else
            *holdStart = kNotHeld;
        });
    subscriptions.push_back({engine::Ref<Common::UI::HoldableButton>(button), token});
  }
  while (bubble && !bubble->IsFinished()) {
    const float held =
        std::clamp(static_cast<float>(engine::Time::unscaledTime() - *holdStart), 0.0f, 1.0f);
    bubble->AddProgress(held * held * engine::Time::deltaTime() * 0.25f);
    co_await engine::NextFrame{};
  }
  for (auto& subscription : subscriptions)
    if (auto* button = subscription.button.Get())
      button->OnStateChanged.RemoveListener(subscription.token);
  if (bubble) bubble->Dispose();
}

// --- HowToBuildMore --------------------------------------------------------------------------

std::vector<engine::GameObject*> Tutorial::HowToBuildMore::BotherObjects() const {
  return Lookup(InterfacePaths());
}

bool Tutorial::HowToBuildMore::IsStartable() {
  return Owner().howToBuild.IsFinalized();
}

engine::Routine Tutorial::HowToBuildMore::Routine() {
  engine::Ref<Gameplay::Building> building(CurrentBuildingNamed(buildingName));
  if (!building) co_return;
  engine::Ref<MenuBodyElements> body(PrepareElementsBody());
  engine::Ref<ProgressBubble> bubble(PlaceBubble(Owner(), Get(kElementsBodyPath)));
  if (!bubble) co_return;
  int32_t shownLeft = -1;
  while (bubble && building && !bubble->IsFinished()) {
    const int32_t steps = building->Step();
    const int32_t left = std::max(0, stepsCount - steps);
    if (left != shownLeft) {
      bubble->SetMessage("Tutorial_HowToBuildMore", Tolvenex::LocalizeText::CaseType::Capitalize,
                         {left});
      shownLeft = left;
    }
    bubble->SetProgress(stepsCount > 0 ? static_cast<float>(steps) / stepsCount : 1.0f);
    if (bubble->IsFinished()) break;
    co_await engine::NextFrame{};
  }
  if (bubble) bubble->Dispose();
  if (body) body->SetBestRowBehaviour(MenuBodyElements::BestRow::FirstCheapestOrUnrewarded);
}

// --- HowToEarn -------------------------------------------------------------------------------

bool Tutorial::HowToEarn::IsStartable() {
  const double soft = MoneySoft();
  return soft < moneySoftThreshold || soft > moneySoftTooFarThreshold;
}

engine::Routine Tutorial::HowToEarn::Routine() {
  if (MoneySoft() > moneySoftTooFarThreshold) co_return;
  auto* view = Get<GameplayView>(kGameplayViewPath);
  if (!view) co_return;
  PointerHint* pointer = TapPointer(Owner(), kGameplayViewPath);
  engine::Ref<PointerHint> held(pointer);
  auto taps = std::make_shared<int32_t>(0);
  const engine::ListenerToken token =
      view->OnTap().AddListener([taps](engine::Vector2) { ++*taps; });
  engine::Ref<GameplayView> viewRef(view);
  // The wait's condition outlives this frame in the scheduler; it is only asked while the frame
  // waits here, so it borrows the count instead of sharing its ownership.
  const int32_t* counted = taps.get();
  co_await engine::WaitWhile{[counted, viewRef] { return *counted < 3 && viewRef; }};
  if (GameplayView* alive = viewRef.Get()) alive->OnTap().RemoveListener(token);
  Dispose(held.Get());
}

// --- HowToUpgrade ----------------------------------------------------------------------------

std::vector<engine::GameObject*> Tutorial::HowToUpgrade::BotherObjects() const {
  return Lookup(InterfacePaths());
}

bool Tutorial::HowToUpgrade::IsStartable() {
  return Owner().howToBuildMore.IsFinalized();
}

engine::Routine Tutorial::HowToUpgrade::Routine() {
  co_await WaitForUserInactive();
  const bool tabShown = Owner().BotherShow("Upgrades") != nullptr;
  if (tabShown && MoneySoftIncrementLevel() < 1) {
    while (MoneySoftIncrementLevel() < 1) {
      engine::Ref<PointerHint> onTab(TapPointer(Owner(), kUpgradesTabPath, kTabPointerAngle));
      co_await engine::WaitUntil{[] { return IsTabOn(kUpgradesTabPath); }};
      Dispose(onTab.Get());
      if (MoneySoftIncrementLevel() >= 1) break;
      engine::Ref<PointerHint> onBuy(TapPointer(Owner(), kSoftIncrementButtonPath));
      co_await engine::WaitUntil{
          [] { return !IsTabOn(kUpgradesTabPath) || MoneySoftIncrementLevel() > 0; }};
      Dispose(onBuy.Get());
    }
    engine::Ref<PointerHint> onElements(TapPointer(Owner(), kElementsTabPath, kTabPointerAngle));
    co_await engine::WaitUntil{[] { return IsTabOn(kElementsTabPath); }};
    Dispose(onElements.Get());
  }
  if (auto* resizer = Get<RectResizer>(kMenuPath))
    resizer->SetPresetIndex(resizer->DefaultPresetIndex(), true);
  Owner().BotherShow(Lookup(InterfacePaths()));
}

// --- HowToUseBoosters ------------------------------------------------------------------------

std::vector<engine::GameObject*> Tutorial::HowToUseBoosters::BotherObjects() const {
  return Lookup(BoostsPaths());
}

bool Tutorial::HowToUseBoosters::IsStartable() {
  return Owner().howToUpgrade.IsFinalized();
}

void Tutorial::HowToUseBoosters::Init() {
  unlocks.clear();
  for (const std::string& path : BoostsPaths())
    unlocks.emplace_back(Get(path));
  stepIndex = 0;
  for (const auto& unlock : unlocks)
    if (unlock && unlock->GetComponent<Boosts::BoostButtonBase>()) unlock->SetActive(false);
}

void Tutorial::HowToUseBoosters::ApplyStep() {
  const size_t index = static_cast<size_t>(stepIndex++);
  if (index >= unlocks.size()) return;
  engine::GameObject* object = unlocks[index].Get();
  if (!object) return;
  object->SetActive(true);
  Owner().BotherShow(object);
  if (auto* button = object->GetComponent<Boosts::BoostButtonBase>()) {
    button->SetIsVisible(true);
    // Watched and unwatched again, so that its notification shows.
    if (auto* gameplay = object->GetComponent<Boosts::GameplayBoostButton>()) {
      gameplay->SetNotificationWatched(true);
      gameplay->SetNotificationWatched(false);
    }
  }
  // Off and on again, so that its animation starts from the current state.
  if (auto* cooldown = object->GetComponent<Boosts::TemporalBoostCooldown>()) {
    cooldown->SetIsVisible(false);
    cooldown->SetIsVisible(true);
  }
}

engine::Routine Tutorial::HowToUseBoosters::Routine() {
  engine::Ref<Gameplay::Building> building(
      Gameplay::GameplayController::IsInstanced()
          ? Gameplay::GameplayController::Instance()->GetBuilding(buildingName)
          : nullptr);
  if (!building) {
    Owner().BotherShow(Lookup(BoostsPaths()));
    co_return;
  }
  Init();
  ApplyStep();
  for (const float above : {0.075f, 0.15f, 0.3f, 0.75f}) {
    co_await engine::WaitUntil{
        [building, above] { return !building || building->CompleteProgress() > above; }};
    ApplyStep();
  }
}

// --- HowToDecorate ---------------------------------------------------------------------------

std::vector<engine::GameObject*> Tutorial::HowToDecorate::BotherObjects() const {
  return Lookup({std::string(pathDecorButton)});
}

engine::Routine Tutorial::HowToDecorate::Routine() {
  Data::Progress* progress = ProgressOrNull();
  if (!progress || progress->OwnedBuildings().size() >= 2 ||
      !Gameplay::GameplayController::IsInstanced()) {
    Owner().BotherShow(Get(pathDecorButton));
    co_return;
  }
  engine::Ref<Gameplay::Building> building(
      Gameplay::GameplayController::Instance()->CurrentBuilding());
  co_await engine::WaitUntil{[building] {
    const Data::Balance* balance = Data::Balance::Instance();
    return !building ||
           (balance && balance->GetCompleteThresholdsCount(building->CompleteProgress()) > 0);
  }};
  co_await WaitForUserInactive();

  // Removes its listeners however the routine ends, also when it is destroyed mid-wait.
  const std::shared_ptr<DecorWatch> watch = WatchDecorModals();
  engine::Ref<Modals::TutorialModal> window(Modals::TutorialModal::Show(Name()));
  {
    engine::WaitUntil told(TutorialHiddenOrDecorOpen(window, watch));
    co_await told;
  }
  if (Modals::TutorialModal* open = window.Get()) open->Hide();
  Owner().BotherShow(Get(pathDecorButton));

  while (building && !OwnsDecor(*building)) {
    engine::Ref<PointerHint> onButton(
        TapPointer(Owner(), Get(pathDecorButton), std::nullopt, kDecorPointerAngle));
    {
      engine::WaitUntil opened(DecorOpen(watch));
      co_await opened;
    }
    Dispose(onButton.Get());
    engine::ui::Button* freeOwn = FirstFreeOwnButton(watch->open.Get());
    const bool offered = freeOwn != nullptr;
    engine::Ref<PointerHint> onItem(
        offered ? TapPointer(Owner(), &freeOwn->gameObject(), kItemPointerAnchor) : nullptr);
    // A window with nothing free is waited out too: the pointer goes back to the button once
    // it closes, not in every frame while it stays open.
    {
      engine::WaitWhile open(DecorOpen(watch));
      co_await open;
    }
    Dispose(onItem.Get());
    if (offered) co_await engine::WaitForSecondsRealtime{kDecorRecheckDelay};
  }

  co_await WaitForUserInactive();
  Modals::RateUsModal::Show(false);
}

// --- MakingOffers ----------------------------------------------------------------------------

bool Tutorial::MakingOffers::IsStartable() {
  return Owner().howToUpgrade.IsFinalized();
}

engine::Routine Tutorial::MakingOffers::Routine() {
  co_await engine::WaitUntil{[] {
    return Gameplay::GameplayController::IsInstanced() &&
           Gameplay::GameplayController::Instance()->Buildings().size() > 1;
  }};
  Gameplay::ShopController* shop = Gameplay::ShopController::Instance();
  Data::Progress* progress = ProgressOrNull();
  if (!shop || !progress) co_return;
  const Data::Progress::Boosts& saved = progress->TemporalBoosts();
  for (const std::string& id : offers) {
    auto product = std::find_if(shop->iapInfos.begin(), shop->iapInfos.end(),
                                [&id](const auto& entity) { return entity.Id() == id; });
    if (product == shop->iapInfos.end() || product->IsPromoFinished()) continue;
    const bool allSaved = std::all_of(
        product->Content().begin(), product->Content().end(), [&saved](const auto& boost) {
          return boost && boost->template IsA<Data::Boosts::TemporalBoost>() &&
                 std::any_of(saved.begin(), saved.end(),
                             [&boost](const auto& info) { return info.name == boost->name(); });
        });
    if (allSaved)
      product->FinishPromo();
    else
      product->StartPromo();
  }
}

}  // namespace UI
