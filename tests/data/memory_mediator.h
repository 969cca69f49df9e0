// MemoryMediator: a save destination held in memory, for tests of the loop and the merge. Its
// load gives nothing until a copy is offered, and it records what it is asked to do.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/progress/mediator.h"
#include "data/progress/state.h"
#include "engine/core/time.h"
#include "engine/tasks/task.h"

namespace testing_support {

class MemoryMediator final : public Data::progress::Mediator {
 public:
  using State = Data::progress::State;
  using StateSource = Data::progress::StateSource;

  MemoryMediator(StateSource source, int32_t periodMs, int32_t bit)
      : source_(source), periodMs_(periodMs), bit_(bit) {}

  StateSource Source() const override { return source_; }
  int32_t SavePeriodMs() const override { return periodMs_; }
  int32_t DirtyBitIndex() const override { return bit_; }

  engine::Task<std::shared_ptr<State>> Load() override {
    calls.push_back("Load");
    loadTimes.push_back(engine::Time::realtimeSinceStartup());
    if (failLoads > 0) {
      --failLoads;
      throw std::runtime_error("load exploded");
    }
    co_return std::exchange(offered, nullptr);
  }
  engine::Task<void> Save(std::shared_ptr<State> state) override {
    calls.push_back("Save");
    saveTimes.push_back(engine::Time::realtimeSinceStartup());
    if (failSaves > 0) {
      --failSaves;
      throw std::runtime_error("save exploded");
    }
    std::vector<std::string> names;
    for (const auto& [name, slot] : *state)
      if (slot->IsDirty(bit_)) {
        names.push_back(name);
        slot->UnsetDirty(bit_);
      }
    saved.push_back(std::move(names));
    co_return;
  }
  engine::Task<void> Delete() override {
    calls.push_back("Delete");
    co_return;
  }

  /// The copy the next load gives (once); null makes loads give nothing.
  std::shared_ptr<State> offered;
  int failLoads = 0;
  int failSaves = 0;
  std::vector<std::string> calls;
  std::vector<double> loadTimes;  ///< Real time of each load, in seconds.
  std::vector<double> saveTimes;
  /// Per save: the slots that were dirty for this destination.
  std::vector<std::vector<std::string>> saved;

 private:
  StateSource source_;
  int32_t periodMs_;
  int32_t bit_;
};

}  // namespace testing_support
