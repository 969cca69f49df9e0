// State: one complete copy of the saved game as loaded from one source: the global slot and
// one slot per building definition. Loading applies each slot text all or nothing, then
// validates the whole copy, so no amount is negative or non-finite and every building name
// it holds is a building definition.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/progress/building_slot.h"
#include "data/progress/global_slot.h"
#include "data/progress/i_state.h"

namespace Data::progress {

class State : public IState {
 public:
  using SlotText = std::pair<std::string, std::string>;
  using NamedSlot = std::pair<std::string, Slot*>;
  /// A slot text parsed into a document, which needs no engine object, so it may be made on
  /// any thread; the slot is filled from it where the state lives.
  struct ParsedSlot {
    std::string name;
    std::optional<nlohmann::json> document;  ///< Nothing when the text is not JSON, or scanned.
    std::string error;                       ///< Why it is not.
    /// A building slot's text in its own form, read without a document.
    std::optional<BuildingSlot::Scan> scan;

    bool Readable() const { return document || scan; }
  };
  static ParsedSlot Parse(std::string name, std::string_view text);

  /// Fresh slots at `version`: the global slot, then one per building definition in order.
  State(StateSource source, TimePoint changeTime, int32_t version = Slot::kCurrentVersion);
  /// Fresh slots overwritten from (slot name, JSON text) pairs, then validated. Sets no dirty
  /// bit.
  State(StateSource source, TimePoint changeTime, const std::vector<SlotText>& texts,
        int32_t version = Slot::kCurrentVersion);
  /// As from texts, from slots parsed beforehand.
  static std::shared_ptr<State> FromParsed(StateSource source, TimePoint changeTime,
                                           const std::vector<ParsedSlot>& slots,
                                           int32_t version = Slot::kCurrentVersion);
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  State(State&&) = default;
  State& operator=(State&&) = default;

  StateSource Source() const override { return source_; }
  const std::vector<std::string>& OwnedBuildings() const override {
    return global_->ownedBuildings;
  }
  int32_t MoneyHard() const override { return global_->MoneyHard(); }
  TimePoint ChangeTime() const override { return changeTime_; }

  GlobalSlot& Global() { return *global_; }
  const GlobalSlot& Global() const { return *global_; }
  const std::map<std::string, std::unique_ptr<BuildingSlot>, std::less<>>& Buildings() const {
    return buildings_;
  }
  bool TryGetBuilding(std::string_view name, BuildingSlot*& slot) const;
  /// Every slot: "global" first, then the building slots in definition order.
  const std::vector<NamedSlot>& AllSlots() const { return allSlots_; }
  std::vector<NamedSlot>::const_iterator begin() const { return allSlots_.begin(); }
  std::vector<NamedSlot>::const_iterator end() const { return allSlots_.end(); }

  void SetDirtyNonInitial(int32_t bitIndex);
  /// Whether the player got anywhere in this copy (see GlobalSlot::HoldsProgress).
  bool HoldsProgress() const;

  /// Whether this copy is the future of `other`: `other` holds less than 100 more hard
  /// currency and its score (owned buildings - 1 + the last one's completion, in single
  /// precision) is below this copy's score + 1.618034. A fresh install, or a copy with slots set
  /// aside, is never the future of a copy that holds progress, so that copy is never
  /// overwritten by it.
  bool IsFutureOf(const State& other) const;
  /// The score IsFutureOf compares.
  float Score() const;

  /// Made from no save files at all: the first start of an install.
  bool IsFreshInstall() const { return freshInstall_; }
  void SetFreshInstall(bool fresh) { freshInstall_ = fresh; }
  /// The slots whose text could not be read, in the order given; they were kept initial. A
  /// text of a newer save version is not among them: its slot takes that version instead.
  const std::vector<std::string>& UnreadableSlots() const { return unreadableSlots_; }
  /// The slots whose loaded values were repaired (see Validate, and elements without a
  /// definition or repeated): they no longer hold what their text held.
  const std::vector<std::string>& RepairedSlots() const { return repairedSlots_; }
  /// The highest save version among the slots.
  int32_t NewestVersion() const;

  /// Slots whose file was set aside at load (unreadable, unparsable, too large). Such a copy
  /// lost what those slots held, so it holds no progress the merge could weigh: it is never
  /// the future of a copy that holds progress.
  void MarkSetAside(std::string slotName) { setAsideSlots_.push_back(std::move(slotName)); }
  bool HasSetAsideSlots() const { return !setAsideSlots_.empty(); }

  /// Repairs what no valid save holds: short money, bad amounts, unknown building names and
  /// an empty owned list; each dropped name is logged. Returns whether anything was repaired.
  bool Validate();

 private:
  void Fill(const std::vector<ParsedSlot>& slots);

  StateSource source_;
  TimePoint changeTime_;
  std::unique_ptr<GlobalSlot> global_;
  std::map<std::string, std::unique_ptr<BuildingSlot>, std::less<>> buildings_;
  std::vector<NamedSlot> allSlots_;
  std::vector<std::string> unreadableSlots_;
  std::vector<std::string> repairedSlots_;
  std::vector<std::string> setAsideSlots_;
  bool freshInstall_ = false;
};

}  // namespace Data::progress
