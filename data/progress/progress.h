// Progress: the only way the game reads or changes its saved state. Every change works on the
// current state, marks the touched slot dirty for every save destination and raises its event
// (the offline-income start time excepted). Money and token counts never go below 0, and a
// timed boost queued behind one of its type never starts in the past.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/content/boosts/boost_type.h"
#include "data/content/boosts/temporal_boost.h"
#include "data/content/element.h"
#include "data/progress/building_slot.h"
#include "data/progress/distributor.h"
#include "data/progress/elements_view.h"
#include "data/progress/error_type.h"
#include "data/progress/global_slot.h"
#include "data/progress/i_state.h"
#include "data/progress/migrator.h"
#include "data/progress/slot.h"
#include "data/progress/state.h"
#include "data/progress/state_source.h"
#include "data/progress/temporal_boost_info.h"
#include "engine/core/event.h"
#include "engine/core/type_registration.h"
#include "foundation/currency.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Data {

class Balance;

class Progress : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<Progress>,
                 public Common::IInitIndicator,
                 public Common::IDependOnInit<Balance> {
  ENGINE_TYPE(Progress, Tolvenex::Helpers::Singletons::SingletonScriptableObject<Progress>)
 public:
  using State = progress::State;
  using IState = progress::IState;
  using Slot = progress::Slot;
  using GlobalSlot = progress::GlobalSlot;
  using BuildingSlot = progress::BuildingSlot;
  using TemporalBoostInfo = progress::TemporalBoostInfo;
  using StateSource = progress::StateSource;
  using Migrator = progress::Migrator;
  using ElementsView = progress::ElementsView;
  using Distributor = progress::Distributor;
  /// Makes the save distribution when the balance is ready.
  using DistributionFactory = std::function<std::unique_ptr<Distributor>(Progress&)>;
  using BoostType = Data::Boosts::BoostType;
  using Currency = Common::Currency;
  using Names = std::vector<std::string>;
  using Boosts = std::vector<TemporalBoostInfo>;

  using ErrorType = progress::ErrorType;

  static constexpr double TimeError = 0.25;
  static const ElementsView NoneElements;

  int32_t version = Slot::kCurrentVersion;
  bool obfuscate = false;

  engine::TypedEvent<Currency, double> OnMoneyChanged;
  engine::TypedEvent<const std::string&> OnNewBuildingOwned;
  engine::TypedEvent<const Names&> OnOwnedBuildingsChanged;
  engine::TypedEvent<const Names&> OnVacantBuildingsChanged;
  engine::TypedEvent<int32_t> OnMoneySoftIncrementLevelChanged;
  engine::TypedEvent<int32_t> OnBankTimeLevelChanged;
  engine::TypedEvent<const std::string&, int32_t> OnDecorCountChanged;
  engine::TypedEvent<const std::string&, Data::Element*, int32_t> OnElementStepChanged;
  engine::TypedEvent<const std::string&, Data::Element*, bool> OnElementRewardStatusChanged;
  engine::TypedEvent<const std::string&, Data::Element*, int32_t> OnElementLevelChanged;
  engine::TypedEvent<const Boosts&> OnTemporalBoostsChanged;
  engine::TypedEvent<BoostType, int32_t> OnBoostTokensChanged;
  engine::TypedEvent<const IState*> OnCurrentStateChanged;
  engine::TypedEvent<const std::vector<std::shared_ptr<State>>&> OnStatesChanged;
  engine::TypedEvent<ErrorType> OnError;

  template <class V>
  void Fields(V& v) {
    v("version", version);
    v("obfuscate", obfuscate);
  }

  engine::Event& OnInitialized() override { return onInitialized_; }
  /// Nothing: the gameplay start-up calls it before it waits for the initialisation.
  virtual void Init() {}

  void OnEnable() override;
  void OnDisable() override;
  /// Dirty slots are written at once when the game may be ended without notice.
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // Money.
  double GetMoney(Currency currency) const;
  void SetMoney(Currency currency, double amount);
  void AddMoney(Currency currency, double amount);
  bool IsEnoughMoney(Currency currency, double amount) const;
  bool TryPayMoney(Currency currency, double amount);

  // Buildings.
  const Names& OwnedBuildings() const;
  const std::string& OwnedBuildingLast() const;
  bool IsBuildingOwned(std::string_view name) const;
  int32_t GetBuildingOwnedIndex(std::string_view name) const;
  void OwnBuilding(const std::string& name);
  const Names& VacantBuildings();
  bool IsBuildingVacant(std::string_view name) const;
  void AddVacantBuilding(const std::string& name);

  // Levels and the offline-income start.
  int32_t MoneySoftIncrementLevel() const;
  void SetMoneySoftIncrementLevel(int32_t value);
  int32_t BankTimeLevel() const;
  void SetBankTimeLevel(int32_t value);
  double OfflineIncomeStartTime() const;
  void SetOfflineIncomeStartTime(double value);

  // Decorations: index i is bit i of the building's bits, modulo 32.
  int32_t GetDecorCount(std::string_view name) const;
  int32_t GetDecorCount() const;
  bool IsDecorOwned(std::string_view name, int32_t decorIndex) const;
  void OwnDecor(const std::string& name, int32_t decorIndex);

  // Elements of a building.
  int32_t GetElementStep(std::string_view name, const Data::Element* element) const;
  void SetElementStep(const std::string& name, Data::Element* element, int32_t value);
  void AddElementSteps(const std::string& name, Data::Element* element, int32_t delta);
  int32_t GetBuildingStep(std::string_view name) const;
  static int32_t GetBuildingStep(const State& state, std::string_view name);
  bool IsBuildingComplete(std::string_view name) const;
  float GetBuildingCompleteProgress(std::string_view name) const;
  static float GetBuildingCompleteProgress(const State& state, std::string_view name);
  bool GetElementRewardStatus(std::string_view name, const Data::Element* element) const;
  void SetElementRewardStatus(const std::string& name, Data::Element* element, bool value);
  ElementsView GetElements(std::string_view name) const;
  int32_t GetElementLevel(std::string_view name, const Data::Element* element) const;
  void AddElementLevel(const std::string& name, Data::Element* element, int32_t delta);

  // Timed boosts and tokens.
  /// Drops the entries that expire within TimeError, then raises the change when the list was
  /// not empty.
  const Boosts& TemporalBoosts();
  /// Queues `boost` behind the last finite boost of its type, never starting in the past.
  void AddBoost(const Data::Boosts::TemporalBoost& boost);
  void RemoveBoosts();
  int32_t GetBoostTokens(BoostType type) const;
  void AddBoostTokens(BoostType type, int32_t count);
  void RedeemBoostToken(BoostType type) { AddBoostTokens(type, -1); }

  // Store purchases granted and not yet confirmed to the store.
  bool IsPurchaseGranted(std::string_view transactionId) const;
  void AddGrantedPurchase(const std::string& transactionId);
  void RemoveGrantedPurchase(std::string_view transactionId);
  /// The ledger's transactions (a copy: removing while going through it is fine).
  std::vector<std::string> GrantedPurchases() const;
  /// Writes the dirty slots at once; true when the local save files hold the current global
  /// slot afterwards.
  bool SaveLocalNow();

  // States and saving.
  State* CurrentState() const { return currentState_.get(); }
  const std::shared_ptr<State>& CurrentStateShared() const { return currentState_; }
  /// Replaces the current state unless it is the same one, then raises OnCurrentStateChanged.
  void SetCurrentState(std::shared_ptr<State> state);
  const std::vector<std::shared_ptr<State>>& States() const { return concurrentStates_; }
  /// (slot name, JSON text) of every slot of the current state, "global" first.
  std::vector<std::pair<std::string, std::string>> GetSlotsAsJsons() const;
  /// Logs the warning and asks the distribution to delete that source's copy.
  void Delete(StateSource source);

  /// Merges a copy a save destination loaded: it becomes the current state, is dropped as the
  /// past of the current one (its destination gets overwritten), or waits as a concurrent copy
  /// for the player's choice while its destination may not write. Logs the outcome. A copy of
  /// a newer save version is refused (OnError(NewerVersion)) and its destination stops; a
  /// local copy with slots set aside is replaced by a copy that holds progress, and writes
  /// nothing until the other copies have arrived.
  void AddState(std::shared_ptr<State> state);
  /// Keeps the listed copy of `chosenSource` and drops the others; every destination may write
  /// again and those of other sources get the chosen copy's progress. Nothing happens when no
  /// copy of that source is listed.
  void ResolveConflict(StateSource chosenSource);

  /// The distribution the balance readiness starts (at once when the balance is already
  /// ready); without one no save source runs.
  void SetDistributionFactory(DistributionFactory factory);
  bool HasDistributionFactory() const { return static_cast<bool>(distributionFactory_); }
  Distributor* GetDistributor() const { return distributor_.get(); }
  Migrator* GetMigrator() const { return migrator_.get(); }

 protected:
  /// Creates the migrator and starts the distribution, once however often the balance reports.
  void OnBalanceInitialized();

 private:
  GlobalSlot* Global() const;
  BuildingSlot* Building(std::string_view name) const;
  BuildingSlot::ElementData* Record(std::string_view name, const Data::Element* element) const;
  void OnNewCurrentState(const IState* state);
  /// Logs and reports a copy of a newer save version and silences its destination.
  bool RefuseNewer(const State& state);
  /// Whether a destination other than the local one has not handed its copy over yet.
  bool AwaitsCopies() const;
  /// Lets the local destination write a held-back copy once no other copy can arrive.
  void ReleaseWhenNothingAwaited();
  bool HoldsProgressAmongConcurrents() const;
  std::shared_ptr<State> FirstHoldingProgress() const;

  engine::Event onInitialized_;
  engine::ListenerToken currentStateToken_{};
  bool multipliersListened_ = false;
  DistributionFactory distributionFactory_;
  std::unique_ptr<Distributor> distributor_;
  std::unique_ptr<Migrator> migrator_;
  std::shared_ptr<State> currentState_;
  std::vector<std::shared_ptr<State>> concurrentStates_;
  std::set<StateSource> addedSources_;
  /// The current state is a local copy with slots set aside, held back from every destination
  /// until the copies still loading have been weighed.
  bool heldForChoice_ = false;
};

}  // namespace Data
