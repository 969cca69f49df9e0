#include "data/progress/state.h"

#include <algorithm>
#include <cmath>

#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "engine/core/json_utility.h"
#include "engine/log/log.h"

namespace Data::progress {

namespace {

/// Only the version of a slot text, for texts this version cannot read otherwise.
struct SlotVersion {
  int32_t version = 0;
  template <class V>
  void Fields(V& v) {
    v("version", version);
  }
};

void DropUnknown(std::vector<std::string>& names, const Data::Buildings* buildings,
                 const char* list) {
  auto unknown = [&](const std::string& name) {
    if (buildings != nullptr && (*buildings)[name] != nullptr) return false;
    engine::Log::Error(std::string("Dropped ") + list + " building " + name + ": no such building");
    return true;
  };
  names.erase(std::remove_if(names.begin(), names.end(), unknown), names.end());
}

}  // namespace

State::State(StateSource source, TimePoint changeTime, int32_t version)
    : source_(source), changeTime_(changeTime), global_(std::make_unique<GlobalSlot>()) {
  global_->version = version;
  allSlots_.emplace_back("global", global_.get());
  const Data::Buildings* definitions = Data::Buildings::Instance();
  if (definitions == nullptr) return;
  for (const auto& info : definitions->All()) {
    if (buildings_.count(info.Name()) != 0) continue;
    auto slot = std::make_unique<BuildingSlot>();
    slot->version = version;
    allSlots_.emplace_back(info.Name(), slot.get());
    buildings_.emplace(info.Name(), std::move(slot));
  }
}

State::State(StateSource source, TimePoint changeTime, const std::vector<SlotText>& texts,
             int32_t version)
    : State(source, changeTime, version) {
  for (const auto& [name, text] : texts) {
    Slot* slot = global_.get();
    if (name != "global") {
      BuildingSlot* building = nullptr;
      if (!TryGetBuilding(name, building)) {
        engine::Log::Error("Unknown slot " + name);
        continue;
      }
      slot = building;
    }
    std::string error;
    if (slot->FromJson(text, error)) continue;
    // A newer version may have changed the slot's members; its copy is kept as it is.
    SlotVersion newer;
    if (engine::JsonUtility::FromJsonOverwrite(text, newer) && newer.version > version) {
      slot->version = newer.version;
      continue;
    }
    engine::Log::Error("Slot " + name + " could not be read, kept initial: " + error);
    unreadableSlots_.push_back(name);
  }
  Validate();
}

bool State::TryGetBuilding(std::string_view name, BuildingSlot*& slot) const {
  const auto found = buildings_.find(name);
  slot = found != buildings_.end() ? found->second.get() : nullptr;
  return slot != nullptr;
}

void State::SetDirtyNonInitial(int32_t bitIndex) {
  for (const auto& [name, slot] : allSlots_)
    if (!slot->IsInitial()) slot->SetDirty(bitIndex);
}

int32_t State::NewestVersion() const {
  int32_t newest = global_->version;
  for (const auto& [name, slot] : allSlots_)
    newest = std::max(newest, slot->version);
  return newest;
}

bool State::HoldsProgress() const {
  if (global_->HoldsProgress()) return true;
  return std::any_of(buildings_.begin(), buildings_.end(),
                     [](const auto& building) { return !building.second->IsInitial(); });
}

float State::Score() const {
  const auto& owned = OwnedBuildings();
  if (owned.empty()) return 0.0f;
  const float others = static_cast<float>(owned.size()) - 1.0f;
  return others + Data::Progress::GetBuildingCompleteProgress(*this, owned.back());
}

bool State::IsFutureOf(const State& other) const {
  if (static_cast<int64_t>(MoneyHard()) <= static_cast<int64_t>(other.MoneyHard()) - 100)
    return false;
  if ((freshInstall_ || HasSetAsideSlots()) && other.HoldsProgress()) return false;
  // Single precision on purpose: the tolerance is defined on float scores.
  constexpr float kTolerance = 1.618034f;
  const float lead = Score() + kTolerance;
  return other.Score() < lead;
}

void State::Validate() {
  GlobalSlot& global = *global_;
  if (global.money.size() < 2) global.money.resize(2, 0.0);
  for (double& amount : global.money) {
    if (!std::isfinite(amount) || amount < 0) {
      engine::Log::Error("Saved amount " + std::to_string(amount) + " set to 0");
      amount = 0;
    }
  }
  const Data::Buildings* definitions = Data::Buildings::Instance();
  DropUnknown(global.ownedBuildings, definitions, "owned");
  DropUnknown(global.vacantBuildings, definitions, "vacant");
  if (global.ownedBuildings.empty()) {
    const auto* initial = definitions != nullptr ? definitions->Initial() : nullptr;
    if (initial != nullptr) global.ownedBuildings.push_back(initial->Name());
  }
}

}  // namespace Data::progress
