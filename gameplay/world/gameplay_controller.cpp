#include "gameplay/world/gameplay_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "data/balance/balance.h"
#include "data/content/buildings.h"
#include "data/user/save_destinations.h"
#include "engine/application/culture.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "foundation/easing/ease.h"
#include "foundation/init/init_framework.h"
#include "foundation/localisation/composite_format.h"
#include "gameplay/controller_steps.h"
#include "gameplay/world/building.h"

namespace Gameplay {

namespace {

// An empty text counts as blank too, which LoadBuildingsRoutine relies on to mean that no building
// was named.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

engine::SceneManager* Scenes() {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? &engine->scenes() : nullptr;
}

}  // namespace

GameplayController::GameplayController()
    : altitudeBuildings([](const engine::Ref<Building>& ref) {
        // The sort key is the height of the building's base; a reference whose building is gone
        // has none and yields NaN.
        const Building* building = ref.Get();
        return building ? building->Bounds().min().y : std::numeric_limits<float>::quiet_NaN();
      }) {}

void GameplayController::Start() {
  StartCoroutine(StartRoutine());
}

// --- Loading progress ---------------------------------------------------------------------------

float GameplayController::NormalizeStep(int32_t step) {
  // Steps 0, 1, 2 and 3 give 0, 0.24, 0.39 and 0.49. The curve stays below 1 for any number of
  // steps, so the start-up sends the final 1 itself.
  const float k = static_cast<float>(step);
  return std::max(0.0f, k / (k + 3.1415927f));
}

void GameplayController::IncProgress(float& progress, int32_t step) {
  // Covers a sixteenth of the remaining gap per call, so a wait of unknown length keeps moving
  // without passing its step: from 0 toward 0.24 the first call gives 0.015.
  progress += (NormalizeStep(step) - progress) * 0.0625f;
  OnLoading.Invoke(progress);
}

void GameplayController::IncProgress(float& progress, int32_t* step) {
  // Jumps to the current step's value and only then advances the counter, so the next phase begins
  // where this one ended.
  progress = NormalizeStep(*step);
  *step += 1;
  OnLoading.Invoke(progress);
}

void GameplayController::SetProgress(float& progress, int32_t step, float value) {
  // Spreads a 0 to 1 value between two neighbouring steps: step 2 at 0.5 lies halfway between 0.24
  // and 0.39, about 0.32.
  progress = engine::Mathf::Lerp(NormalizeStep(step - 1), NormalizeStep(step), value);
  OnLoading.Invoke(progress);
}

// --- Start-up -----------------------------------------------------------------------------------

engine::Routine GameplayController::StartRoutine() {
  float progress = 0.0f;
  int32_t progressStep = 1;
  OnLoading.Invoke(progress);
  engine::Log::Info("Waiting for Balance...");
  co_await engine::NextFrame{};

  const engine::Ref<Data::Balance> balance(Data::Balance::Instance());
  // The reference is tested again after each suspended frame, since the object may be gone by
  // then.
  while (balance && !balance->IsReady()) {
    IncProgress(progress, progressStep);
    co_await engine::NextFrame{};
  }

  engine::Log::Info("Initializing Progress");
  const engine::Ref<Data::Progress> savedProgress(Data::Progress::Instance());
  // Without saved progress the start-up ends here, and the controller is not marked as
  // initialised.
  if (!savedProgress) co_return;
  // The factory has to be in place before Init; one that was set earlier is kept.
  if (!savedProgress->HasDistributionFactory())
    savedProgress->SetDistributionFactory(&User::CreateSaveDistribution);
  savedProgress->Init();
  savedProgress->OnOwnedBuildingsChanged.AddListener(
      *this, [this](const Names& names) { OnOwnedBuildingsChanged(names); });
  IncProgress(progress, &progressStep);
  {
    // Also true once the progress object is gone, so the wait cannot hang; the check after it then
    // ends the routine.
    auto initialized = [savedProgress] {
      return !savedProgress || Common::InitFramework::IsInitialized(*savedProgress);
    };
    co_await engine::WaitUntil(initialized);
  }
  if (!savedProgress) co_return;

  // Subscribed only after initialisation, so state changes raised before this point do not reload
  // the scene.
  savedProgress->OnCurrentStateChanged.AddListener(
      *this, [this](const Data::Progress::IState*) { ReloadGameScene(); });
  // Must precede the loading: LoadBuildingRoutine waits for the registry entry that this listener
  // creates.
  Building::OnInstanced.AddListener(*this,
                                    [this](Building* building) { OnBuildingInstanced(building); });
  if (engine::SceneManager* scenes = Scenes()) {
    // A building scene opened by itself joins the tower as an owned building.
    const std::string name = CurrentBuildingName();
    if (engine::Scene* open = scenes->GetSceneByName(name)) {
      Building* building = nullptr;
      for (engine::GameObject* root : open->GetRootGameObjects())
        if ((building = root->GetComponentInChildren<Building>(true))) break;
      if (building) {
        // Owned first, because OnBuildingInstanced positions only buildings it finds among the
        // owned names. It is called by hand since this building was in the scene before the
        // listener above was added.
        savedProgress->OwnBuilding(name);
        OnBuildingInstanced(building);
      }
    }
  }
  engine::Log::Info("Loading buildings");
  {
    // Built before it is awaited: g++ 12 mishandles temporaries inside a co_await expression.
    engine::Routine loading = LoadBuildingsRoutine(
        std::nullopt, {},
        [this, &progress, &progressStep](float t) { SetProgress(progress, progressStep, t); }, {});
    // The callback refers to locals of this coroutine; they stay alive because the routine is
    // suspended here until loading ends.
    co_await std::move(loading);
  }

  // Assigning the current building to itself raises the change event now that the buildings are
  // loaded.
  SetCurrentBuilding(CurrentBuilding());
  if (engine::SceneManager* scenes = Scenes())
    if (engine::Scene* own = gameObject().scene()) scenes->SetActiveScene(*own);

  for (const ControllerStep& step : ControllerSteps::All()) {
    engine::Log::Info("Initializing " + step.name);
    if (step.init) step.init(*this);
    IncProgress(progress, &progressStep);
    // One frame per controller lets the loading display show the new progress between
    // initialisations.
    co_await engine::NextFrame{};
  }

  if (engine::Scene* own = gameObject().scene()) {
    const double loaded = own->timeSinceLoad();
    // With a minimum of 3 seconds and 2.2 already spent since the scene loaded, the wait is 0.8.
    if (loaded < minLoadingTimeDuration) {
      const float remaining = minLoadingTimeDuration - static_cast<float>(loaded);
      const Common::FormatArgument arguments[] = {remaining};
      engine::Log::Info(Common::CompositeFormat::Format("Waiting for: {0} sec", arguments,
                                                        engine::Culture::Invariant())
                            .value_or("Waiting for: ? sec"));
      co_await engine::WaitForSeconds{remaining};
    }
  }
  OnLoading.Invoke(1.0f);
  // Comes last, so code waiting for this controller sees loaded buildings and initialised
  // controllers.
  Common::InitFramework::SetInitialized(*this);
}

void GameplayController::ReloadGameScene() {
  engine::SceneManager* scenes = Scenes();
  engine::Scene* own = gameObject().scene();
  if (!scenes || !own) return;
  engine::Log::Info("Reloading " + own->path() + " for the new current state");
  scenes->LoadScene(own->path());
}

// --- Registry -----------------------------------------------------------------------------------

GameplayController::BuildingList GameplayController::Buildings() const {
  BuildingList list;
  list.reserve(buildings.size());
  for (const auto& [name, ref] : buildings)
    if (Building* building = ref.Get()) list.push_back(building);
  return list;
}

// Resolves the name on demand and caches it: first the current building scene, then the last owned
// building. An empty result is not kept as an answer, so the next call tries again.
const std::string& GameplayController::CurrentBuildingName() {
  if (currentBuildingName.empty()) {
    engine::Scene* scene = nullptr;
    if (Data::Buildings::FindCurrentBuildingScene(scene) && scene)
      currentBuildingName = scene->name();
  }
  if (currentBuildingName.empty())
    if (const Data::Progress* progress = Data::Progress::Instance())
      currentBuildingName = progress->OwnedBuildingLast();
  return currentBuildingName;
}

void GameplayController::SetCurrentBuildingName(std::string value) {
  currentBuildingName = std::move(value);
  // Listeners receive null when the named building is not loaded; an empty name falls back to the
  // lookup in CurrentBuildingName.
  OnCurrentBuildingChanged.Invoke(CurrentBuilding());
}

Building* GameplayController::CurrentBuilding() {
  return GetBuilding(std::string_view(CurrentBuildingName()));
}

void GameplayController::SetCurrentBuilding(Building* value) {
  if (value) {
    currentBuildingName = value->name();
    OnCurrentBuildingChanged.Invoke(value);
    return;
  }
  // Clearing the cache makes the next lookup resolve the name afresh, so listeners may still
  // receive a building.
  currentBuildingName.clear();
  OnCurrentBuildingChanged.Invoke(CurrentBuilding());
}

Building* GameplayController::GetBuilding(std::string_view name) const {
  // Null means either that the name was not registered or that its building is gone.
  const auto found = buildings.find(name);
  return found == buildings.end() ? nullptr : found->second.Get();
}

Building* GameplayController::GetBuilding(float altitude) const {
  return altitudeBuildings.FindNearest(altitude).Get();
}

// Leaving out skipped names makes the buildings on either side of a failed scene direct
// neighbours, so the stack closes over it.
GameplayController::Names GameplayController::StackedBuildings() const {
  Names names;
  if (const Data::Progress* progress = Data::Progress::Instance())
    for (const std::string& name : progress->OwnedBuildings())
      if (!skippedBuildings.contains(name)) names.push_back(name);
  return names;
}

void GameplayController::OnBuildingInstanced(Building* building) {
  if (!building) return;
  // This entry also ends the search in LoadBuildingRoutine. A later building of the same name
  // takes over the entry.
  buildings[building->name()] = engine::Ref<Building>(building);
  const Names owned = StackedBuildings();
  const auto at = std::find(owned.begin(), owned.end(), building->name());
  if (at != owned.end()) {
    const size_t j = static_cast<size_t>(at - owned.begin());
    Building* older = j > 0 ? GetBuilding(std::string_view(owned[j - 1])) : nullptr;
    Building* newer = j + 1 < owned.size() ? GetBuilding(std::string_view(owned[j + 1])) : nullptr;
    // Scenes load newest first, so with A, B, C owned, C finds no neighbour and goes to 0, B goes
    // to the bottom of C, and A to the bottom of B. A later D finds C as its older neighbour and
    // goes to its top. The older neighbour wins when both are loaded.
    if (older)
      building->MoveTo({0.0f, older->Bounds().max().y, 0.0f}, -1.0f);
    else if (newer)
      building->MoveTo({0.0f, newer->Bounds().min().y, 0.0f}, 1.0f);
    else
      building->MoveTo({0.0f, 0.0f, 0.0f}, 0.0f);
  }
  // Taken out and added again because the height it is sorted by may just have changed; this also
  // avoids a second entry.
  altitudeBuildings.Remove(engine::Ref<Building>(building));
  altitudeBuildings.Add(engine::Ref<Building>(building));
  // Raised last, so listeners see the building registered and in its final place.
  OnBuildingsSetChanged.Invoke(Buildings());
}

// --- Loading ------------------------------------------------------------------------------------

engine::Routine GameplayController::LoadBuildingsRoutine(std::optional<Names> ownedBuildings,
                                                         std::string untilBuilding,
                                                         ProgressCallback progressCallback,
                                                         FinishCallback finishCallback) {
  if (progressCallback) progressCallback(0.0f);
  co_await engine::NextFrame{};
  // No list means the owned buildings as they are now, read after the frame above rather than when
  // the routine was created.
  if (!ownedBuildings) {
    const Data::Progress* progress = Data::Progress::Instance();
    ownedBuildings = progress ? progress->OwnedBuildings() : Names{};
  }
  // Refers to the coroutine's own copy, so it stays valid across the suspensions below.
  const Names& names = *ownedBuildings;
  const int32_t n = static_cast<int32_t>(names.size());
  // With 10 owned and 3 to preload, indices 9 down to 7 are visited. With a building named, the
  // bound starts at 0 and is raised once that building is reached.
  int32_t lastBuildingIndex = IsBlank(untilBuilding) ? std::max(0, n - preloadedBuildingsCount) : 0;
  for (int32_t i = n - 1; i >= lastBuildingIndex; --i) {
    const std::string& name = names[static_cast<size_t>(i)];
    if (!buildings.contains(name) && !skippedBuildings.contains(name)) {
      ProgressCallback partial;
      if (progressCallback) {
        // Counts the names already passed, including ones that needed no loading, so the partial
        // progress moves on past them.
        const float done = static_cast<float>(n - 1 - i);
        const float window = static_cast<float>(n - lastBuildingIndex);
        partial = [progressCallback, done, window](float t) {
          progressCallback(Common::Easing::Ease::SaturateAtInfinity(done + t, window, 0.9f));
        };
      }
      engine::Routine loading = LoadBuildingRoutine(name, std::move(partial));
      // One scene at a time: each building is registered, or given up, before the next older one
      // looks for its neighbour.
      co_await std::move(loading);
    }
    // Reaching the named building at index 5 sets the bound to 4, so the one below it is loaded as
    // well and the loop then ends. A name that is not in the list leaves the bound at 0, and the
    // whole list is visited.
    if (name == untilBuilding) lastBuildingIndex = std::max(0, i - 1);
  }
  if (progressCallback) progressCallback(1.0f);
  // Runs even if some scenes were skipped, so the caller still gets its completion.
  if (finishCallback) finishCallback();
}

engine::Routine GameplayController::LoadBuildingRoutine(std::string buildingName,
                                                        ProgressCallback progressCallback) {
  if (auto running = sceneLoads.find(buildingName); running != sceneLoads.end()) {
    // Another routine loads this scene already: wait for its outcome instead of loading twice.
    const std::shared_ptr<SceneLoad> load = running->second;
    // The lambda shares ownership of the record, because the loading routine erases the map entry
    // as soon as it finishes.
    auto finished = [load] { return load->done; };
    co_await engine::WaitUntil(finished);
    co_return;
  }
  const auto load = std::make_shared<SceneLoad>();
  // Entered before the first suspension, so a second request for this name finds it and waits.
  sceneLoads.emplace(buildingName, load);
  engine::Log::Info("Loading scene " + buildingName + "...");
  engine::SceneManager* scenes = Scenes();
  std::shared_ptr<engine::AsyncOperation> operation =
      scenes ? scenes->LoadSceneAsync(buildingName, engine::LoadSceneMode::Additive) : nullptr;
  if (!operation) {
    engine::Log::Error("Building scene " + buildingName + " cannot be loaded; it is skipped");
  } else {
    while (!operation->isDone()) {
      if (progressCallback) progressCallback(operation->progress());
      co_await engine::NextFrame{};
    }
    if (operation->failed()) {
      engine::Log::Error("Building scene " + buildingName + " failed to load; it is skipped");
    } else {
      float p = operation->progress();
      engine::Log::Info("Searching for Building");
      // Unscaled time keeps the timeout running even when the game's time scale is zero.
      const double deadline = engine::Time::unscaledTime() + buildingSearchTimeout;
      while (!buildings.contains(buildingName)) {
        if (engine::Time::unscaledTime() >= deadline) {
          engine::Log::Error("Building scene " + buildingName +
                             " holds no building that registered; it is skipped");
          break;
        }
        // Each frame covers a tenth of what remains, so 0.9 goes to 0.91 and then 0.919,
        // approaching 1 while the search lasts.
        p += (1.0f - p) / 10.0f;
        if (progressCallback) progressCallback(p);
        co_await engine::NextFrame{};
      }
    }
  }
  // One check covers a refused load, a failed load and a timeout. A skipped name is not tried
  // again by LoadBuildingsRoutine and takes no place in the stack.
  if (!buildings.contains(buildingName)) skippedBuildings.insert(buildingName);
  // Set before the entry is erased; waiting routines see it through their own pointer to the
  // record.
  load->done = true;
  sceneLoads.erase(buildingName);
}

// --- Listeners ----------------------------------------------------------------------------------

void GameplayController::OnOwnedBuildingsChanged(const Names& names) {
  // Copied because the finish callback runs frames later, when the caller's list may be gone. The
  // current building changes only after loading ends, so its scene has had its chance to register.
  const std::string newest = names.empty() ? std::string() : names.back();
  StartCoroutine(
      LoadBuildingsRoutine(names, {}, {}, [this, newest] { SetCurrentBuildingName(newest); }));
}

void GameplayController::OnBuildingFocused(Building* focusedBuilding) {
  // Loads down to one building below the focused one, so the tower fills in ahead of a descending
  // camera. Without a focused building the name is blank and only the usual preload count applies.
  StartCoroutine(LoadBuildingsRoutine(
      std::nullopt, focusedBuilding ? focusedBuilding->name() : std::string(), {}, {}));
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::GameplayController, "Gameplay.GameplayController")
