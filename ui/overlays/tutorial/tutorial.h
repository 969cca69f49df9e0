// Tutorial: the scene's guide for a new player, a set of scenarios in run order. Init collects
// them and starts checking: every scenario that is not finished, not running and startable is
// started (all of them in the first pass, then one per frame), so several may run at once; once
// all are finished the tutorial destroys its object. A scenario's finished flag is stored
// ("tutor_" + its name), so a finished scenario never runs again, also after restarts.
//
// While any scenario runs, interstitial adverts are off. When the last running one ends the UI
// controller's policy decides again, so ending a step never lets interstitials through for a
// player the policy keeps them from (a buyer, an advert-removal boost).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "foundation/init/i_nested_type_instances_collection.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Gameplay {
class Building;
}
namespace UI::Menu {
class Menu;
}
namespace UI::Tutorials {
class PointerHint;
class ProgressBubble;
}  // namespace UI::Tutorials

namespace UI {

class Tutorial;

/// One step-wise lesson of the tutorial (Tutorial::Scenario).
class TutorialScenario {
 public:
  explicit TutorialScenario(std::string_view name) : name_(name) {}
  virtual ~TutorialScenario() = default;
  TutorialScenario(const TutorialScenario&) = delete;
  TutorialScenario& operator=(const TutorialScenario&) = delete;

  /// Raised when the scenario is marked finished.
  engine::Event OnFinalized;

  /// The objects hidden while the scenario runs (looked up now); empty for none.
  virtual std::vector<engine::GameObject*> BotherObjects() const = 0;
  virtual bool IsStartable() = 0;
  /// The lesson itself; the wrapper around it switches adverts and hides the bother objects.
  virtual engine::Routine Routine() = 0;

  /// Starts the wrapper on the tutorial unless it runs already.
  void Start();
  bool IsStarted() const { return started_; }
  bool IsFinalized() const;
  /// Stores the flag; true raises OnFinalized.
  void SetIsFinalized(bool value);
  /// The class name ("HowToBuild"), which names the stored flag.
  const std::string& Name() const { return name_; }
  std::string PrefsKey() const { return "tutor_" + name_; }

  /// The active scene object at an absolute path, or null.
  static engine::GameObject* Get(std::string_view path);
  template <class T>
  static T* Get(std::string_view path) {
    engine::GameObject* object = Get(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  /// The menu at "/UI/Menu", or null.
  static Menu::Menu* UIMenu();
  /// Whether the player is busy: a buy button held or a window open.
  static bool IsUserActive();
  /// A wait that lasts while the player is busy.
  static engine::WaitWhile WaitForUserInactive() { return engine::WaitWhile{&IsUserActive}; }

  void SetOwner(Tutorial* owner) { owner_ = owner; }

 protected:
  Tutorial& Owner() const { return *owner_; }
  /// The gameplay controller's current building when it is `name`, else null.
  static Gameplay::Building* CurrentBuildingNamed(std::string_view name);

 private:
  engine::Routine Wrapper();

  std::string name_;
  Tutorial* owner_ = nullptr;
  bool started_ = false;
};

class Tutorial : public Tolvenex::Helpers::Singletons::SingletonBehaviour<Tutorial>,
                 public Common::INestedTypeInstancesCollection<TutorialScenario> {
  ENGINE_TYPE(Tutorial, Tolvenex::Helpers::Singletons::SingletonBehaviour<Tutorial>)

 public:
  using Scenario = TutorialScenario;

  /// The interface hidden at first and revealed by HowToUpgrade.
  static const std::vector<std::string>& InterfacePaths();
  /// The boosts revealed one by one by HowToUseBoosters.
  static const std::vector<std::string>& BoostsPaths();

  class GameGoal : public Scenario {
   public:
    GameGoal() : Scenario("GameGoal") {}
    std::string buildingName;
    template <class V>
    void Fields(V& v) {
      v("buildingName", buildingName);
    }
    std::vector<engine::GameObject*> BotherObjects() const override;
    bool IsStartable() override { return true; }
    engine::Routine Routine() override;
  };

  class HowToBuild : public Scenario {
   public:
    HowToBuild() : Scenario("HowToBuild") {}
    std::string buildingName;
    template <class V>
    void Fields(V& v) {
      v("buildingName", buildingName);
    }
    std::vector<engine::GameObject*> BotherObjects() const override;
    bool IsStartable() override;
    engine::Routine Routine() override;
  };

  class HowToBuildMore : public Scenario {
   public:
    HowToBuildMore() : Scenario("HowToBuildMore") {}
    std::string buildingName;
    int32_t stepsCount = 500;
    template <class V>
    void Fields(V& v) {
      v("buildingName", buildingName);
      v("stepsCount", stepsCount);
    }
    std::vector<engine::GameObject*> BotherObjects() const override;
    bool IsStartable() override;
    engine::Routine Routine() override;
  };

  class HowToEarn : public Scenario {
   public:
    HowToEarn() : Scenario("HowToEarn") {}
    int32_t moneySoftThreshold = 10;
    int32_t moneySoftTooFarThreshold = 100000;
    template <class V>
    void Fields(V& v) {
      v("moneySoftThreshold", moneySoftThreshold);
      v("moneySoftTooFarThreshold", moneySoftTooFarThreshold);
    }
    std::vector<engine::GameObject*> BotherObjects() const override { return {}; }
    bool IsStartable() override;
    engine::Routine Routine() override;
  };

  class HowToUpgrade : public Scenario {
   public:
    HowToUpgrade() : Scenario("HowToUpgrade") {}
    template <class V>
    void Fields(V&) {}
    std::vector<engine::GameObject*> BotherObjects() const override;
    bool IsStartable() override;
    engine::Routine Routine() override;
  };

  class HowToUseBoosters : public Scenario {
   public:
    HowToUseBoosters() : Scenario("HowToUseBoosters") {}
    std::string buildingName;
    std::vector<engine::Ref<engine::GameObject>> unlocks;
    int32_t stepIndex = 0;
    template <class V>
    void Fields(V& v) {
      v("buildingName", buildingName);
    }
    std::vector<engine::GameObject*> BotherObjects() const override;
    bool IsStartable() override;
    engine::Routine Routine() override;
    void Init();
    void ApplyStep();
  };

  class HowToDecorate : public Scenario {
   public:
    HowToDecorate() : Scenario("HowToDecorate") {}
    static constexpr std::string_view pathDecorButton = "/UI/GameplayView/Decor";
    template <class V>
    void Fields(V&) {}
    std::vector<engine::GameObject*> BotherObjects() const override;
    bool IsStartable() override { return true; }
    engine::Routine Routine() override;
  };

  class MakingOffers : public Scenario {
   public:
    MakingOffers() : Scenario("MakingOffers") {}
    std::vector<std::string> offers;
    template <class V>
    void Fields(V& v) {
      v("offers", offers);
    }
    std::vector<engine::GameObject*> BotherObjects() const override { return {}; }
    bool IsStartable() override;
    engine::Routine Routine() override;
  };

  engine::Ref<engine::Template> pointer;
  engine::Ref<engine::Template> progressBubble;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("pointer", pointer);
    v("progressBubble", progressBubble);
    v("gameGoal", gameGoal);
    v("howToBuild", howToBuild);
    v("howToBuildMore", howToBuildMore);
    v("howToEarn", howToEarn);
    v("howToUpgrade", howToUpgrade);
    v("howToUseBoosters", howToUseBoosters);
    v("howToDecorate", howToDecorate);
    v("makingOffers", makingOffers);
  }
  /// The scenario fields, in run order (CollectNestedTypes).
  template <class V>
  void NestedFields(V& v) {
    v.NonPublic("gameGoal", gameGoal);
    v.NonPublic("howToBuild", howToBuild);
    v.NonPublic("howToBuildMore", howToBuildMore);
    v.NonPublic("howToEarn", howToEarn);
    v.NonPublic("howToUpgrade", howToUpgrade);
    v.NonPublic("howToUseBoosters", howToUseBoosters);
    v.NonPublic("howToDecorate", howToDecorate);
    v.NonPublic("makingOffers", makingOffers);
  }

  bool Destroyable() const override { return true; }
  void Awake() override;

  /// Collects the scenarios (once) and starts checking them.
  void Init();
  /// Stops the running check and starts a new one.
  void CheckScenarios();

  const std::vector<Scenario*>& Scenarios() const { return scenarios; }
  std::vector<Scenario*> Collection() const override { return scenarios; }
  void AddNestedTypeInstance(Scenario* instance) override;
  Scenario* LastScenario() const { return scenarios.empty() ? nullptr : scenarios.back(); }
  bool IsAnyStarted() const;
  bool IsAnyFinalized() const;
  bool IsAllFinalized() const;

  void BotherHide(engine::GameObject* object);
  /// Blank: shows and forgets every hidden object (returns null); else the first of that name.
  engine::GameObject* BotherShow(std::string_view name);
  void BotherShow(engine::GameObject* object);
  void BotherShow(const std::vector<engine::GameObject*>& objects);

  /// A pointer made from the template under `parent`; null without either.
  Tutorials::PointerHint* CreatePointer(engine::GameObject* parent);
  Tutorials::ProgressBubble* CreateProgressBubble(engine::GameObject* parent);

  /// Whether the stored flags say the last scenario is finished (no tutorial needed).
  static bool IsLastScenarioStoredFinished();

 private:
  engine::Routine CheckScenariosRoutine();

  std::vector<Scenario*> scenarios;
  engine::Coroutine checkScenariosRoutine;
  std::vector<engine::Ref<engine::GameObject>> botherObjects;
  GameGoal gameGoal;
  HowToBuild howToBuild;
  HowToBuildMore howToBuildMore;
  HowToEarn howToEarn;
  HowToUpgrade howToUpgrade;
  HowToUseBoosters howToUseBoosters;
  HowToDecorate howToDecorate;
  MakingOffers makingOffers;
};

}  // namespace UI
