#include "ui/overlays/tutorial/tutorial.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/platform/product_analytics_client.h"
#include "foundation/init/init_framework.h"
#include "foundation/init/nested_types_collection_extension.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "ui/hud/menu/menu.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/tutorial/pointer_hint.h"
#include "ui/overlays/tutorial/progress_bubble.h"
#include "ui/overlays/ui_controller.h"

ENGINE_REGISTER_TYPE(UI::Tutorial, "UI.Tutorial")

namespace UI {

namespace {

void SetInterstitialAllowed(bool allowed) {
  if (Utils::AdsWrapper::IsInstanced())
    Utils::AdsWrapper::Instance()->SetIsInterstitialAllowed(allowed);
}

bool GameplayReady() {
  return Gameplay::GameplayController::IsInstanced() &&
         Common::InitFramework::IsInitialized(*Gameplay::GameplayController::Instance());
}

void SetBotherVisible(engine::GameObject& object, bool visible) {
  object.transform().localScale = visible ? engine::Vector3::one : engine::Vector3::zero;
  if (auto* animation = object.GetComponent<engine::Animation>()) animation->SetEnabled(visible);
}

}  // namespace

// --- Scenario -----------------------------------------------------------------------------

void TutorialScenario::Start() {
  if (started_ || !owner_) return;
  started_ = true;
  owner_->StartCoroutine(Wrapper());
}

bool TutorialScenario::IsFinalized() const {
  return engine::Storage::Prefs().GetInt(PrefsKey(), 0) == 1;
}

void TutorialScenario::SetIsFinalized(bool value) {
  engine::Storage::Prefs().SetInt(PrefsKey(), value ? 1 : 0);
  if (value) OnFinalized.Invoke();
}

engine::GameObject* TutorialScenario::Get(std::string_view path) {
  return engine::GameObject::Find(path);
}

Menu::Menu* TutorialScenario::UIMenu() {
  // Cached while it lives: the waits below ask every frame.
  static engine::Ref<Menu::Menu> menu;
  if (!menu) menu = Get<Menu::Menu>("/UI/Menu");
  return menu.Get();
}

bool TutorialScenario::IsUserActive() {
  Menu::Menu* menu = UIMenu();
  return (menu && menu->IsUIBusy()) || Modals::Modals::Count() > 0;
}

Gameplay::Building* TutorialScenario::CurrentBuildingNamed(std::string_view name) {
  if (!Gameplay::GameplayController::IsInstanced()) return nullptr;
  Gameplay::Building* building = Gameplay::GameplayController::Instance()->CurrentBuilding();
  return building && building->gameObject().name() == name ? building : nullptr;
}

engine::Routine TutorialScenario::Wrapper() {
  co_await engine::WaitUntil{&GameplayReady};
  SetInterstitialAllowed(false);
  co_await engine::NextFrame{};
  for (engine::GameObject* object : BotherObjects())
    Owner().BotherHide(object);
  co_await Routine();
  SetIsFinalized(true);
  started_ = false;
  if (auto* client = engine::ProductAnalyticsClient::Current())
    client->LogEvent("TutorFinished", {{"Scenario", Name()}});
  // The policy decides once no scenario runs; another running one keeps them off.
  if (!Owner().IsAnyStarted() && UIController::IsInstanced())
    UIController::Instance()->UpdateAdsPolitics();
  // Last: the check may destroy the tutorial, and this scenario with it.
  Owner().CheckScenarios();
}

// --- Tutorial -----------------------------------------------------------------------------

const std::vector<std::string>& Tutorial::InterfacePaths() {
  static const std::vector<std::string> paths = {
      "/UI/GameplayBoosts",
      "/UI/GameplayView/ObscureToggle",
      "/UI/Menu/ResizerHandle",
      "/UI/Offers",
      "/UI/Menu/Bodies/Shop/Content/ShopSection (ZeltaManager)",
      "/UI/Menu/Tabs/Upgrades",
      "/UI/Menu/Tabs/Shop",
      "/UI/Menu/Tabs/Collection",
  };
  return paths;
}

const std::vector<std::string>& Tutorial::BoostsPaths() {
  static const std::vector<std::string> paths = {
      "/UI/GameplayBoosts",
      "/UI/GameplayBoosts/IncomeRate",
      "/UI/GameplayBoosts/TimeMachine",
      "/UI/GameplayBoosts/Roulette",
      "/UI/Menu/Tabs/Collection",
  };
  return paths;
}

void Tutorial::Awake() {
  SingletonBehaviour<Tutorial>::Awake();
  Utils::Analytics::WatchTutorial = [](std::function<void()> onFinalized) {
    // Once every scenario is done the tutorial is gone; the stored flags still tell.
    Tutorial* tutorial = IsInstanced() ? Instance() : nullptr;
    Scenario* last = tutorial ? tutorial->LastScenario() : nullptr;
    if (!last) return IsLastScenarioStoredFinished();
    if (last->IsFinalized()) return true;
    last->OnFinalized.AddListener(*tutorial, std::move(onFinalized));
    return false;
  };
}

bool Tutorial::IsLastScenarioStoredFinished() {
  return engine::Storage::Prefs().GetInt("tutor_MakingOffers", 0) == 1;
}

void Tutorial::Init() {
  if (scenarios.empty())
    Common::NestedTypesCollectionExtension::CollectNestedTypes<Scenario>(
        *this, Common::BindingFlags::NonPublic);
  CheckScenarios();
}

void Tutorial::AddNestedTypeInstance(Scenario* instance) {
  if (!instance) return;
  instance->SetOwner(this);
  scenarios.push_back(instance);
}

void Tutorial::CheckScenarios() {
  if (IsRunning(checkScenariosRoutine)) StopCoroutine(checkScenariosRoutine);
  // Outside a frame the check's first step destroys a finished tutorial at once.
  const engine::Ref<Tutorial> self(this);
  const engine::Coroutine check = StartCoroutine(CheckScenariosRoutine());
  if (self) checkScenariosRoutine = check;
}

engine::Routine Tutorial::CheckScenariosRoutine() {
  for (int32_t pass = 0;; ++pass) {
    if (IsAllFinalized()) {
      engine::Object::Destroy(&gameObject());
      co_return;
    }
    for (Scenario* scenario : scenarios) {
      if (!scenario->IsFinalized() && !scenario->IsStarted() && scenario->IsStartable())
        scenario->Start();
      if (pass > 0) co_await engine::NextFrame{};
    }
  }
}

bool Tutorial::IsAnyStarted() const {
  return std::any_of(scenarios.begin(), scenarios.end(),
                     [](const Scenario* s) { return s->IsStarted(); });
}

bool Tutorial::IsAnyFinalized() const {
  return std::any_of(scenarios.begin(), scenarios.end(),
                     [](const Scenario* s) { return s->IsFinalized(); });
}

bool Tutorial::IsAllFinalized() const {
  return std::all_of(scenarios.begin(), scenarios.end(),
                     [](const Scenario* s) { return s->IsFinalized(); });
}

void Tutorial::BotherHide(engine::GameObject* object) {
  if (!object) return;
  SetBotherVisible(*object, false);
  botherObjects.emplace_back(object);
}

engine::GameObject* Tutorial::BotherShow(std::string_view name) {
  std::erase_if(botherObjects, [](const engine::Ref<engine::GameObject>& o) { return !o; });
  if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    for (const auto& object : botherObjects)
      SetBotherVisible(*object, true);
    botherObjects.clear();
    return nullptr;
  }
  auto found = std::find_if(botherObjects.begin(), botherObjects.end(),
                            [name](const auto& o) { return o->name() == name; });
  if (found == botherObjects.end()) return nullptr;
  engine::GameObject* object = found->Get();
  botherObjects.erase(found);
  SetBotherVisible(*object, true);
  return object;
}

void Tutorial::BotherShow(engine::GameObject* object) {
  if (!object) return;
  SetBotherVisible(*object, true);
  std::erase_if(botherObjects, [object](const auto& o) { return !o || o.Get() == object; });
}

void Tutorial::BotherShow(const std::vector<engine::GameObject*>& objects) {
  for (engine::GameObject* object : objects)
    BotherShow(object);
}

Tutorials::PointerHint* Tutorial::CreatePointer(engine::GameObject* parent) {
  if (!parent || !pointer) return nullptr;
  return engine::Instantiate<Tutorials::PointerHint>(*pointer, &parent->transform());
}

Tutorials::ProgressBubble* Tutorial::CreateProgressBubble(engine::GameObject* parent) {
  if (!parent || !progressBubble) return nullptr;
  return engine::Instantiate<Tutorials::ProgressBubble>(*progressBubble, &parent->transform());
}

}  // namespace UI
