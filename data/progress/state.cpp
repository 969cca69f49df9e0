#include "data/progress/state.h"

#include <algorithm>
#include <cmath>

#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "engine/core/json_text.h"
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

/// Returns whether any name was dropped.
bool DropUnknown(std::vector<std::string>& names, const Data::Buildings* buildings,
                 const char* list) {
  auto unknown = [&](const std::string& name) {
    if (buildings != nullptr && (*buildings)[name] != nullptr) return false;
    engine::Log::Error(std::string("Dropped ") + list + " building " + name + ": no such building");
    return true;
  };
  // remove_if keeps the order of the surviving names, which Score needs to find the last owned
  // building. Without a building catalogue every name counts as unknown.
  const auto kept = std::remove_if(names.begin(), names.end(), unknown);
  const bool dropped = kept != names.end();
  names.erase(kept, names.end());
  return dropped;
}

std::vector<State::ParsedSlot> ParseAll(const std::vector<State::SlotText>& texts) {
  std::vector<State::ParsedSlot> parsed;
  parsed.reserve(texts.size());
  for (const auto& [name, text] : texts)
    parsed.push_back(State::Parse(name, text));
  return parsed;
}

}  // namespace

State::State(StateSource source, TimePoint changeTime, int32_t version)
    : source_(source), changeTime_(changeTime), global_(std::make_unique<GlobalSlot>()) {
  global_->version = version;
  allSlots_.emplace_back("global", global_.get());
  const Data::Buildings* definitions = Data::Buildings::Instance();
  if (definitions == nullptr) return;
  for (const auto& info : definitions->All()) {
    // The first of two definitions with one name wins. A second pass would list a pointer in
    // allSlots_ to a slot that buildings_ refuses, leaving it dangling.
    if (buildings_.count(info.Name()) != 0) continue;
    auto slot = std::make_unique<BuildingSlot>();
    slot->version = version;
    allSlots_.emplace_back(info.Name(), slot.get());
    buildings_.emplace(info.Name(), std::move(slot));
  }
}

State::ParsedSlot State::Parse(std::string name, std::string_view text) {
  ParsedSlot parsed{std::move(name), std::nullopt, {}, std::nullopt};
  if (parsed.name != "global") parsed.scan = BuildingSlot::ScanText(text);
  if (parsed.scan) return parsed;
  parsed.document.emplace();
  if (!engine::JsonText::Parse(text, *parsed.document, &parsed.error)) parsed.document.reset();
  return parsed;
}

State::State(StateSource source, TimePoint changeTime, const std::vector<SlotText>& texts,
             int32_t version)
    : State(source, changeTime, version) {
  Fill(ParseAll(texts));
}

std::shared_ptr<State> State::FromParsed(StateSource source, TimePoint changeTime,
                                         const std::vector<ParsedSlot>& slots, int32_t version) {
  auto state = std::make_shared<State>(source, changeTime, version);
  state->Fill(slots);
  return state;
}

void State::Fill(const std::vector<ParsedSlot>& slots) {
  const int32_t version = global_->version;
  bool globalRead = false;
  for (const ParsedSlot& parsed : slots) {
    const std::string& name = parsed.name;
    Slot* slot = global_.get();
    BuildingSlot* building = nullptr;
    if (name != "global") {
      if (!TryGetBuilding(name, building)) {
        engine::Log::Error("Unknown slot " + name);
        continue;
      }
      slot = building;
    }
    if (building != nullptr && parsed.scan) {
      building->Apply(*parsed.scan);
      if (building->DroppedOnLoad()) repairedSlots_.push_back(name);
      continue;
    }
    std::string error = parsed.error;
    if (parsed.document) {
      if (slot->FromDocument(*parsed.document, error)) {
        if (building == nullptr) globalRead = true;
        if (building != nullptr && building->DroppedOnLoad()) repairedSlots_.push_back(name);
        continue;
      }
      // A newer version may have changed the slot's members; its copy is kept as it is.
      SlotVersion newer;
      if (engine::JsonReader().Read(*parsed.document, newer) && newer.version > version) {
        slot->version = newer.version;
        continue;
      }
    }
    engine::Log::Error("Slot " + name + " could not be read, kept initial: " + error);
    unreadableSlots_.push_back(name);
  }
  // Only a global slot read from a text can differ from it; an unreadable one is set aside.
  if (Validate() && globalRead) repairedSlots_.insert(repairedSlots_.begin(), "global");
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
  // Each earlier building counts as 1 and the last by its completion: three owned with the last
  // half complete score 2.5.
  const float others = static_cast<float>(owned.size()) - 1.0f;
  return others + Data::Progress::GetBuildingCompleteProgress(*this, owned.back());
}

bool State::IsFutureOf(const State& other) const {
  // Widened to 64 bits so that subtracting 100 cannot overflow. Against 150, a copy with 50 is
  // refused and one with 51 goes on to the score.
  if (static_cast<int64_t>(MoneyHard()) <= static_cast<int64_t>(other.MoneyHard()) - 100)
    return false;
  if ((freshInstall_ || HasSetAsideSlots()) && other.HoldsProgress()) return false;
  // Single precision on purpose: the tolerance is defined on float scores.
  constexpr float kTolerance = 1.618034f;
  // A score of 2.5 gives a lead of about 4.12, so another copy at 4.0 passes and one at 4.2 does
  // not. Two close copies can each be the future of the other.
  const float lead = Score() + kTolerance;
  return other.Score() < lead;
}

bool State::Validate() {
  GlobalSlot& global = *global_;
  bool repaired = false;
  if (global.money.size() < 2) {
    global.money.resize(2, 0.0);
    repaired = true;
  }
  for (double& amount : global.money) {
    // NaN fails every comparison, so the sign test alone would let it through.
    if (!std::isfinite(amount) || amount < 0) {
      engine::Log::Error("Saved amount " + std::to_string(amount) + " set to 0");
      amount = 0;
      repaired = true;
    }
  }
  const Data::Buildings* definitions = Data::Buildings::Instance();
  // The call stands left of || so that it runs even after an earlier repair. Both lists are
  // filtered before the empty check, as filtering may empty the owned one.
  repaired = DropUnknown(global.ownedBuildings, definitions, "owned") || repaired;
  repaired = DropUnknown(global.vacantBuildings, definitions, "vacant") || repaired;
  if (global.ownedBuildings.empty()) {
    const auto* initial = definitions != nullptr ? definitions->Initial() : nullptr;
    if (initial != nullptr) {
      global.ownedBuildings.push_back(initial->Name());
      repaired = true;
    }
  }
  return repaired;
}

}  // namespace Data::progress
