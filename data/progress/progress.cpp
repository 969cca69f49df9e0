#include "data/progress/progress.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "data/balance/balance.h"
#include "data/content/buildings.h"
#include "engine/log/log.h"
#include "foundation/events/extensions_event.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"

ENGINE_REGISTER_TYPE(Data::Progress, "Data.Progress")

namespace Data {

const Progress::ElementsView Progress::NoneElements{};

namespace {

size_t CurrencyIndex(Common::Currency currency) {
  return static_cast<size_t>(static_cast<uint32_t>(currency));
}

template <class Names>
bool Contains(const Names& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void Progress::OnEnable() {
  // The token lets OnDisable remove exactly this listener; without that, enabling again would add
  // a second one.
  currentStateToken_ = OnCurrentStateChanged.AddListener(
      *this, [this](const IState* state) { OnNewCurrentState(state); });
  Common::InitFramework::AfterInit<Balance>(
      *this, std::function<void()>([this] { OnBalanceInitialized(); }));
}

void Progress::OnDisable() {
  OnCurrentStateChanged.RemoveListener(currentStateToken_);
  currentStateToken_ = {};
}

void Progress::OnBalanceInitialized() {
  // Created even when no factory is set yet: SetDistributionFactory takes an existing migrator as
  // the sign to start the distribution itself.
  if (!migrator_) migrator_ = std::make_unique<Migrator>(version);
  // A repeated balance report must not start a second set of save loops.
  if (distributor_ || !distributionFactory_) return;
  distributor_ = distributionFactory_(*this);
  // Started only after distributor_ is assigned, so an AddState call made during the start already
  // finds it.
  if (distributor_) distributor_->Start();
}

void Progress::SetDistributionFactory(DistributionFactory factory) {
  distributionFactory_ = std::move(factory);
  // The factory and the balance may come in either order; the later one starts the distribution.
  if (migrator_) OnBalanceInitialized();
}

void Progress::OnNewCurrentState(const IState* state) {
  if (!state) return;
  if (!multipliersListened_) {
    multipliersListened_ = true;
    Balance* balance = Balance::IsInstanced() ? Balance::Instance() : nullptr;
    if (balance) {
      Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<const Names&>(
          &OnOwnedBuildingsChanged, *balance,
          [balance](const Names& names) { balance->UpdateMultipliers(names); }, OwnedBuildings());
    }
  } else if (Balance::IsInstanced()) {
    // Replacing the state does not raise OnOwnedBuildingsChanged, so the multipliers are refreshed
    // from the new state's buildings here.
    Balance::Instance()->UpdateMultipliers(OwnedBuildings());
  }
  Common::InitFramework::SetInitialized(*this);
}

// The slot belongs to the current state. Do not keep the pointer across SetCurrentState, which may
// release that state.
Progress::GlobalSlot* Progress::Global() const {
  return currentState_ ? &currentState_->Global() : nullptr;
}

Progress::BuildingSlot* Progress::Building(std::string_view name) const {
  BuildingSlot* slot = nullptr;
  if (currentState_) currentState_->TryGetBuilding(name, slot);
  return slot;
}

// Null when the state, the building slot or the record is missing; the getters turn that into 0 or
// false.
Progress::BuildingSlot::ElementData* Progress::Record(std::string_view name,
                                                      const Data::Element* element) const {
  BuildingSlot* slot = Building(name);
  return slot ? slot->Find(element) : nullptr;
}

// Money.

double Progress::GetMoney(Currency currency) const {
  const GlobalSlot* global = Global();
  const size_t index = CurrencyIndex(currency);
  // A currency beyond the stored list reads as 0; SetMoney grows the list on the first write.
  return global && index < global->money.size() ? global->money[index] : 0.0;
}

void Progress::SetMoney(Currency currency, double amount) {
  GlobalSlot* global = Global();
  if (!global) return;
  const size_t index = CurrencyIndex(currency);
  // Entries skipped by the growth are filled with 0: writing index 3 into a list of two adds
  // entries 2 and 3.
  if (index >= global->money.size()) global->money.resize(index + 1, 0.0);
  // NaN compares false, so it is stored as 0 as well.
  const double stored = amount > 0 ? amount : 0.0;
  global->money[index] = stored;
  global->SetDirty();
  // Listeners get the amount as stored, so a request for -5 arrives as 0.
  OnMoneyChanged.Invoke(currency, stored);
}

void Progress::AddMoney(Currency currency, double amount) {
  // A negative amount takes money away but stops at 0: 30 with -50 leaves 0. TryPayMoney refuses
  // such a payment instead.
  SetMoney(currency, std::max(0.0, GetMoney(currency) + amount));
}

bool Progress::IsEnoughMoney(Currency currency, double amount) const {
  return GetMoney(currency) >= amount;
}

bool Progress::TryPayMoney(Currency currency, double amount) {
  // Without a state GetMoney gives 0, so a price of 0 would otherwise be reported as paid though
  // nothing was stored.
  if (!Global()) return false;
  const double rest = GetMoney(currency) - amount;
  // Written as a negation so that a NaN rest is refused too; rest < 0 would let it through.
  if (!(rest >= 0)) return false;
  SetMoney(currency, rest);
  return true;
}

// Buildings.

const Progress::Names& Progress::OwnedBuildings() const {
  // Static because a reference is returned, so the empty list has to outlive the call.
  static const Names none;
  const GlobalSlot* global = Global();
  return global ? global->ownedBuildings : none;
}

const std::string& Progress::OwnedBuildingLast() const {
  static const std::string none;
  const Names& owned = OwnedBuildings();
  return owned.empty() ? none : owned.back();
}

bool Progress::IsBuildingOwned(std::string_view name) const {
  return Contains(OwnedBuildings(), name);
}

// The index follows the order of purchase, since OwnBuilding appends: with A and B owned, B gives
// 1 and an unknown name -1.
int32_t Progress::GetBuildingOwnedIndex(std::string_view name) const {
  const Names& owned = OwnedBuildings();
  const auto found = std::find(owned.begin(), owned.end(), name);
  return found == owned.end() ? -1 : static_cast<int32_t>(found - owned.begin());
}

void Progress::OwnBuilding(const std::string& name) {
  GlobalSlot* global = Global();
  // An owned name returns here, so the list gets no duplicate and neither event is repeated.
  if (!global || Contains(global->ownedBuildings, name)) return;
  global->ownedBuildings.push_back(name);
  global->SetDirty();
  // Both events follow the change of the list, so a listener that reads OwnedBuildings already
  // finds the new name. The second one also drives the balance multipliers.
  OnNewBuildingOwned.Invoke(name);
  OnOwnedBuildingsChanged.Invoke(global->ownedBuildings);
}

const Progress::Names& Progress::VacantBuildings() {
  static const Names none;
  GlobalSlot* global = Global();
  if (!global) return none;
  // CreateLists runs before the list is handed out, which is why this getter is not const;
  // IsBuildingVacant only searches what is there.
  global->CreateLists();
  return global->vacantBuildings;
}

bool Progress::IsBuildingVacant(std::string_view name) const {
  const GlobalSlot* global = Global();
  return global && Contains(global->vacantBuildings, name);
}

void Progress::AddVacantBuilding(const std::string& name) {
  GlobalSlot* global = Global();
  if (!global) return;
  global->CreateLists();
  if (Contains(global->vacantBuildings, name)) return;
  global->vacantBuildings.push_back(name);
  global->SetDirty();
  OnVacantBuildingsChanged.Invoke(global->vacantBuildings);
}

// Levels and the offline-income start.

int32_t Progress::MoneySoftIncrementLevel() const {
  const GlobalSlot* global = Global();
  return global ? global->moneySoftIncrementLevel : 0;
}

void Progress::SetMoneySoftIncrementLevel(int32_t value) {
  GlobalSlot* global = Global();
  if (!global) return;
  global->moneySoftIncrementLevel = value;
  global->SetDirty();
  OnMoneySoftIncrementLevelChanged.Invoke(value);
}

int32_t Progress::BankTimeLevel() const {
  const GlobalSlot* global = Global();
  return global ? global->bankLevel : 0;
}

void Progress::SetBankTimeLevel(int32_t value) {
  GlobalSlot* global = Global();
  if (!global) return;
  global->bankLevel = value;
  global->SetDirty();
  OnBankTimeLevelChanged.Invoke(value);
}

double Progress::OfflineIncomeStartTime() const {
  const GlobalSlot* global = Global();
  // The default is not 0: subtracted from a smaller current time it gives a negative span, not a
  // long offline period.
  return global ? global->offlineIncomeStartTime : 2147483647.0;
}

void Progress::SetOfflineIncomeStartTime(double value) {
  GlobalSlot* global = Global();
  if (!global) return;
  global->offlineIncomeStartTime = value;
  // No event is raised for this value, so whoever needs it has to read it again.
  global->SetDirty();
}

// Decorations.

int32_t Progress::GetDecorCount(std::string_view name) const {
  const BuildingSlot* slot = Building(name);
  return slot ? slot->DecorCount() : 0;
}

int32_t Progress::GetDecorCount() const {
  int32_t count = 0;
  // Only owned buildings count; decorations in the slot of a building that is not owned are left
  // out.
  for (const std::string& name : OwnedBuildings())
    count += GetDecorCount(name);
  return count;
}

bool Progress::IsDecorOwned(std::string_view name, int32_t decorIndex) const {
  const BuildingSlot* slot = Building(name);
  if (!slot) return false;
  // The unsigned cast keeps the bit within 0 to 31: index 33 gives bit 1, and -1 gives bit 31.
  // OwnDecor must map in the same way, or a decoration would be stored under one bit and looked up
  // under another.
  const uint32_t bit = static_cast<uint32_t>(decorIndex) % 32u;
  return (static_cast<uint32_t>(slot->decorBits) >> bit) & 1u;
}

void Progress::OwnDecor(const std::string& name, int32_t decorIndex) {
  BuildingSlot* slot = Building(name);
  if (!slot) return;
  const uint32_t bit = static_cast<uint32_t>(decorIndex) % 32u;
  slot->decorBits = static_cast<int32_t>(static_cast<uint32_t>(slot->decorBits) | (1u << bit));
  slot->SetDirty();
  // Raised also when the bit was already set, so listeners can receive an unchanged count.
  OnDecorCountChanged.Invoke(name, slot->DecorCount());
}

// Elements.

int32_t Progress::GetElementStep(std::string_view name, const Data::Element* element) const {
  const BuildingSlot::ElementData* record = Record(name, element);
  return record ? record->step : 0;
}

void Progress::SetElementStep(const std::string& name, Data::Element* element, int32_t value) {
  BuildingSlot* slot = Building(name);
  if (!slot) return;
  // The first write for an element creates its record, so callers need not prepare one.
  BuildingSlot::ElementData& record = slot->GetOrAdd(element);
  record.step = value;
  slot->SetDirty();
  OnElementStepChanged.Invoke(name, element, record.step);
}

void Progress::AddElementSteps(const std::string& name, Data::Element* element, int32_t delta) {
  BuildingSlot* slot = Building(name);
  if (!slot) return;
  BuildingSlot::ElementData& record = slot->GetOrAdd(element);
  // Wraps like the saved 32-bit field instead of overflowing.
  record.step =
      static_cast<int32_t>(static_cast<uint32_t>(record.step) + static_cast<uint32_t>(delta));
  slot->SetDirty();
  OnElementStepChanged.Invoke(name, element, record.step);
}

int32_t Progress::GetBuildingStep(std::string_view name) const {
  return currentState_ ? GetBuildingStep(*currentState_, name) : 0;
}

// Takes the state as an argument, so a copy that is not current can be measured as well.
int32_t Progress::GetBuildingStep(const State& state, std::string_view name) {
  BuildingSlot* slot = nullptr;
  if (!state.TryGetBuilding(name, slot)) return 0;
  // Summed in 64 bits and clamped at the end: two steps of 2000000000 give 2147483647 instead of
  // wrapping. Entries without data are passed over.
  int64_t sum = 0;
  for (const BuildingSlot::ElementEntry& entry : slot->elements)
    if (entry.data) sum += entry.data->step;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool Progress::IsBuildingComplete(std::string_view name) const {
  const Buildings* buildings = Buildings::Instance();
  const Buildings::BuildingInfo* info = buildings ? (*buildings)[name] : nullptr;
  if (!info) return false;
  // Compares totals for the whole building, so extra steps on one element make up for steps that
  // another still lacks.
  return GetBuildingStep(name) >= info->StepsCount();
}

float Progress::GetBuildingCompleteProgress(std::string_view name) const {
  return currentState_ ? GetBuildingCompleteProgress(*currentState_, name) : 0.0f;
}

float Progress::GetBuildingCompleteProgress(const State& state, std::string_view name) {
  const Buildings* buildings = Buildings::Instance();
  const Buildings::BuildingInfo* info = buildings ? (*buildings)[name] : nullptr;
  if (!info) return 0.0f;
  const int32_t steps = info->StepsCount();
  // A building without steps is complete, never a division by zero.
  if (steps <= 0) return 1.0f;
  // The ratio is not capped: 150 steps out of 100 give 1.5.
  return static_cast<float>(GetBuildingStep(state, name)) / static_cast<float>(steps);
}

bool Progress::GetElementRewardStatus(std::string_view name, const Data::Element* element) const {
  const BuildingSlot::ElementData* record = Record(name, element);
  return record && record->isRewarded;
}

void Progress::SetElementRewardStatus(const std::string& name, Data::Element* element, bool value) {
  BuildingSlot* slot = Building(name);
  if (!slot) return;
  BuildingSlot::ElementData& record = slot->GetOrAdd(element);
  // An unchanged value neither marks the slot dirty nor raises the event.
  if (record.isRewarded == value) return;
  record.isRewarded = value;
  slot->SetDirty();
  OnElementRewardStatusChanged.Invoke(name, element, value);
}

Progress::ElementsView Progress::GetElements(std::string_view name) const {
  const BuildingSlot* slot = Building(name);
  return slot ? ElementsView(slot->elements) : NoneElements;
}

int32_t Progress::GetElementLevel(std::string_view name, const Data::Element* element) const {
  const BuildingSlot::ElementData* record = Record(name, element);
  return record ? record->level : 0;
}

void Progress::AddElementLevel(const std::string& name, Data::Element* element, int32_t delta) {
  BuildingSlot* slot = Building(name);
  if (!slot) return;
  BuildingSlot::ElementData& record = slot->GetOrAdd(element);
  // Unsigned addition wraps by definition where signed addition would be undefined: 2147483647
  // plus 1 is stored as -2147483648.
  record.level =
      static_cast<int32_t>(static_cast<uint32_t>(record.level) + static_cast<uint32_t>(delta));
  slot->SetDirty();
  OnElementLevelChanged.Invoke(name, element, record.level);
}

// Timed boosts and tokens.

const Progress::Boosts& Progress::TemporalBoosts() {
  // This read also prunes: expired boosts are erased from the slot, which is marked dirty only if
  // one was removed.
  static const Boosts none;
  GlobalSlot* global = Global();
  if (!global) return none;
  global->CreateLists();
  Boosts& boosts = global->temporalBoosts;
  if (boosts.empty()) return boosts;
  // A boost is dropped once its expiry lies below now + TimeError, so a positive TimeError ends it
  // slightly early.
  const double now = Common::SyncTime::SyncedTime();
  // The index advances only when nothing was erased, because erase moves the next boost into the
  // same place.
  for (size_t i = 0; i < boosts.size();) {
    // An undefined expiry compares false and stays.
    if (boosts[i].expireTime < now + TimeError) {
      boosts.erase(boosts.begin() + static_cast<std::ptrdiff_t>(i));
      global->SetDirty();
    } else {
      ++i;
    }
  }
  // Raised on each read that found boosts, even when none expired. A listener should use the list
  // it is given, since calling this method would raise the event again.
  OnTemporalBoostsChanged.Invoke(boosts);
  return boosts;
}

void Progress::AddBoost(const Data::Boosts::TemporalBoost& boost) {
  GlobalSlot* global = Global();
  if (!global) return;
  global->CreateLists();
  Boosts& boosts = global->temporalBoosts;
  const BoostType type = boost.Type();
  const double now = Common::SyncTime::SyncedTime() - TimeError;
  double start = now;
  // Boosts of one type run one after another, so the search goes from the back to the rearmost one
  // of this type. If that one ends at 500, still in the future, a new boost of 60 runs from 500 to
  // 560. An expiry that is not finite is passed over, because the new times would not be finite
  // either.
  for (auto it = boosts.rbegin(); it != boosts.rend(); ++it) {
    if (it->type == type && std::isfinite(it->expireTime)) {
      // Behind an expired one the new boost starts now, never in the past.
      start = std::max(it->expireTime, now);
      break;
    }
  }
  const double duration = boost.Duration();
  TemporalBoostInfo info;
  info.type = type;
  info.name = boost.name();
  info.startTime = start;
  info.expireTime = start + duration;
  boosts.push_back(std::move(info));
  // The search above takes the rearmost match, so it depends on the order this sort leaves behind.
  std::sort(boosts.begin(), boosts.end());
  global->SetDirty();
  // Read through TemporalBoosts so that expired boosts are gone before the list is reported.
  const Boosts& current = TemporalBoosts();
  OnTemporalBoostsChanged.Invoke(current);
}

void Progress::RemoveBoosts() {
  GlobalSlot* global = Global();
  // A slot without lists is left alone, with no dirty mark and no event.
  if (!global || !global->HasLists()) return;
  global->temporalBoosts.clear();
  global->SetDirty();
  OnTemporalBoostsChanged.Invoke(global->temporalBoosts);
}

int32_t Progress::GetBoostTokens(BoostType type) const {
  const GlobalSlot* global = Global();
  // A negative type turns into a large unsigned index, fails the size check and reads as 0.
  const auto index = static_cast<uint32_t>(type);
  return global && index < global->boostTokens.size() ? global->boostTokens[index] : 0;
}

void Progress::AddBoostTokens(BoostType type, int32_t count) {
  GlobalSlot* global = Global();
  if (!global) return;
  const auto raw = static_cast<int32_t>(type);
  // A negative type is ignored, since as an unsigned index it would ask resize for a huge list.
  if (raw < 0) return;
  global->CreateLists();
  std::vector<int32_t>& tokens = global->boostTokens;
  const auto index = static_cast<size_t>(raw);
  if (tokens.size() <= index) tokens.resize(index + 1, 0);
  // The 64-bit sum cannot overflow and is then kept within 0 to INT32_MAX: 3 tokens with a count
  // of -5 leave 0.
  const int64_t sum = static_cast<int64_t>(tokens[index]) + count;
  tokens[index] = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
  global->SetDirty();
  OnBoostTokensChanged.Invoke(type, tokens[index]);
}

bool Progress::IsPurchaseGranted(std::string_view transactionId) const {
  const GlobalSlot* global = Global();
  return global && std::find(global->grantedPurchases.begin(), global->grantedPurchases.end(),
                             transactionId) != global->grantedPurchases.end();
}

void Progress::AddGrantedPurchase(const std::string& transactionId) {
  GlobalSlot* global = Global();
  // An id is stored at most once, so a purchase reported twice is recorded once. Without a state
  // nothing is recorded and the caller is not told.
  if (!global || IsPurchaseGranted(transactionId)) return;
  global->grantedPurchases.push_back(transactionId);
  global->SetDirty();
}

std::vector<std::string> Progress::GrantedPurchases() const {
  const GlobalSlot* global = Global();
  return global ? global->grantedPurchases : std::vector<std::string>{};
}

void Progress::RemoveGrantedPurchase(std::string_view transactionId) {
  GlobalSlot* global = Global();
  if (!global) return;
  // std::erase returns the number removed, so an unknown id does not cause a save.
  if (std::erase(global->grantedPurchases, transactionId) > 0) global->SetDirty();
}

bool Progress::SaveLocalNow() {
  GlobalSlot* global = Global();
  if (!global || !distributor_) return false;
  distributor_->SaveNow();
  // True means that bit 0 of the global slot is clear after the write, also when it was clear
  // before. Building slots are not looked at, so they may still be dirty.
  return !global->IsDirty(0);
}

// States and saving.

void Progress::SetCurrentState(std::shared_ptr<State> state) {
  // Setting the same object again raises no event.
  if (state == currentState_) return;
  // Replaced before the event, because listeners such as OnNewCurrentState read the new state
  // through this object. A null state is passed on to them as null.
  currentState_ = std::move(state);
  OnCurrentStateChanged.Invoke(currentState_.get());
}

std::vector<std::pair<std::string, std::string>> Progress::GetSlotsAsJsons() const {
  std::vector<std::pair<std::string, std::string>> texts;
  if (!currentState_) return texts;
  for (const auto& [name, slot] : *currentState_)
    texts.emplace_back(name, slot->ToString());
  return texts;
}

void Progress::Delete(StateSource source) {
  engine::Log::Warning("Deleting " + std::string(progress::SourceName(source)) + " progress");
  if (distributor_) distributor_->Delete(source);
  // The deleted copy may have been the last one awaited, so a held local state may now be
  // writable.
  ReleaseWhenNothingAwaited();
}

void Progress::OnApplicationPause(bool paused) {
  // The process may end while paused, so dirty slots are written now instead of at the next
  // period.
  if (paused && distributor_) distributor_->SaveNow();
}

void Progress::OnApplicationFocus(bool focused) {
  if (!focused && distributor_) distributor_->SaveNow();
}

void Progress::OnApplicationQuit() {
  if (distributor_) distributor_->SaveNow();
}

// True while a destination other than the local one is looping and has delivered nothing yet. A
// refused copy counts as delivered, and a stopped loop is no longer waited for.
bool Progress::AwaitsCopies() const {
  if (!distributor_) return false;
  for (const progress::Mediator* mediator : distributor_->Collection())
    if (mediator->Source() != StateSource::Local && mediator->IsLooping() &&
        addedSources_.count(mediator->Source()) == 0)
      return true;
  return false;
}

// One slot above the known version is enough to turn the whole copy away, while a copy exactly at
// that version passes.
bool Progress::RefuseNewer(const State& state) {
  const int32_t newest = state.NewestVersion();
  if (newest <= version) return false;
  const std::string source(progress::SourceName(state.Source()));
  engine::Log::Error("Progress from " + source +
                     " was saved by a newer version of the game (save "
                     "version " +
                     std::to_string(newest) + ", this version reads up to " +
                     std::to_string(version) + "): it is kept as it is and not written over");
  // The loop that delivered this copy would go on to its save phase once AddState returns, so its
  // destination is stopped here.
  if (distributor_) distributor_->Stop(state.Source());
  ReleaseWhenNothingAwaited();
  OnError.Invoke(ErrorType::NewerVersion);
  return true;
}

// Ends the hold on a set-aside local state once no copy is due any more, and lets the local
// destination be written. Without a hold it does nothing, so it can be called after any change
// that may end the waiting.
void Progress::ReleaseWhenNothingAwaited() {
  if (!heldForChoice_ || AwaitsCopies() || !currentState_) return;
  heldForChoice_ = false;
  if (distributor_) distributor_->SetOverwritable(*currentState_, StateSource::Local);
}

void Progress::AddState(std::shared_ptr<State> state) {
  if (!state) return;
  // Recorded before RefuseNewer, whose release check must no longer count this source as awaited.
  addedSources_.insert(state->Source());
  // Merging it would drop what this version does not know at the next save.
  if (RefuseNewer(*state)) return;
  if (!migrator_) migrator_ = std::make_unique<Migrator>(version);
  // Migrated before the checks below, so that they compare slots in the migrated form.
  const bool migrated = migrator_->TryMigrate(*state);
  std::string line = "Adding state from " + std::string(progress::SourceName(state->Source())) +
                     ", migrated=" + (migrated ? "True" : "False");
  // Keeps an undecided copy in the list for ResolveConflict; its destination is held back before
  // listeners hear of it.
  const auto listConcurrent = [&] {
    concurrentStates_.push_back(state);
    if (distributor_) distributor_->HoldBack(state->Source());
    OnStatesChanged.Invoke(concurrentStates_);
    line += " [concurrent]";
  };
  // A local copy with slots set aside holds no progress to weigh: a copy that holds some
  // replaces it without asking the player.
  const auto replaceSetAside = [&](std::shared_ptr<State> winner) {
    // The hold ends here because the choice is made: the winner becomes current and the only entry
    // in the list.
    heldForChoice_ = false;
    SetCurrentState(winner);
    concurrentStates_.assign(1, winner);
    if (distributor_) distributor_->SetOverwritable(*winner, std::nullopt);
    OnStatesChanged.Invoke(concurrentStates_);
    line += " [replaces set-aside local]";
  };
  if (currentState_) {
    // Tested before IsFutureOf: while the hold lasts, a copy with progress wins whatever that
    // comparison would say.
    if (heldForChoice_ && state->HoldsProgress()) {
      replaceSetAside(state);
    } else if (currentState_->IsFutureOf(*state)) {
      // The current state already contains what this copy holds, so its destination may be
      // overwritten and the copy is not listed.
      if (distributor_) distributor_->SetOverwritable(*currentState_, state->Source());
      line += " [past of current]";
      ReleaseWhenNothingAwaited();
    } else {
      // A hold stays in force here; ResolveConflict clears it when a copy is chosen.
      listConcurrent();
    }
  } else if (state->Source() != StateSource::Local) {
    // While there is no current state, a remote copy is only listed, even if it is the only one so
    // far.
    listConcurrent();
  } else if (state->HasSetAsideSlots() && HoldsProgressAmongConcurrents()) {
    // The remote copy came first and was listed, so it is taken from the list now.
    replaceSetAside(FirstHoldingProgress());
  } else if (state->HasSetAsideSlots() && AwaitsCopies()) {
    // Nothing of it is written anywhere until the copies still loading have been weighed:
    // its default slots would otherwise pass for progress at the next start.
    heldForChoice_ = true;
    SetCurrentState(state);
    concurrentStates_.push_back(currentState_);
    OnStatesChanged.Invoke(concurrentStates_);
    line += " [initial]";
  } else {
    SetCurrentState(state);
    if (distributor_) distributor_->SetOverwritable(*currentState_, StateSource::Local);
    // An empty list also satisfies all_of, so a local copy that comes first takes this path. If a
    // later copy conflicts with it, listConcurrent holds that destination back again.
    const bool futureOfAll = std::all_of(
        concurrentStates_.begin(), concurrentStates_.end(),
        [&](const std::shared_ptr<State>& other) { return currentState_->IsFutureOf(*other); });
    if (futureOfAll) {
      if (distributor_) distributor_->SetOverwritable(*currentState_, std::nullopt);
      // Copies that lie in the past of the current state leave nothing to choose and are dropped.
      concurrentStates_.clear();
      line += " [initial and future]";
    } else {
      line += " [initial]";
    }
    // Added after the clear, so the current state stands alone in the list or behind the undecided
    // copies.
    concurrentStates_.push_back(currentState_);
    OnStatesChanged.Invoke(concurrentStates_);
  }
  line += " concurrents=" + std::to_string(concurrentStates_.size());
  engine::Log::Info(line);
}

bool Progress::HoldsProgressAmongConcurrents() const {
  return FirstHoldingProgress() != nullptr;
}

// Takes the earliest listed copy with progress, or null when there is none.
std::shared_ptr<Progress::State> Progress::FirstHoldingProgress() const {
  for (const std::shared_ptr<State>& other : concurrentStates_)
    if (other->HoldsProgress()) return other;
  return nullptr;
}

void Progress::ResolveConflict(StateSource chosenSource) {
  const auto chosen = std::find_if(
      concurrentStates_.begin(), concurrentStates_.end(),
      [&](const std::shared_ptr<State>& state) { return state->Source() == chosenSource; });
  // A source that is not listed changes nothing: the list, the current state and a hold all stay.
  if (chosen == concurrentStates_.end()) return;
  // Copied out of the list, because assign below invalidates the iterator.
  std::shared_ptr<State> kept = *chosen;
  heldForChoice_ = false;
  SetCurrentState(kept);
  concurrentStates_.assign(1, kept);
  OnStatesChanged.Invoke(concurrentStates_);
  // Allowed only after the chosen copy is current, because the save loops write whatever state is
  // current.
  if (distributor_) distributor_->SetOverwritable(*kept, std::nullopt);
}

}  // namespace Data
