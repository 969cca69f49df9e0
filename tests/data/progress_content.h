// SaveContent: the engine on a small content tree of its own, with the building definitions
// the save tests score and write: Alpha (37 steps), Beta (113 steps), then C, D, E, F (10
// steps each), all of the element Stone. Alpha, the first, is the initial building.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/content/elements.h"
#include "data/progress/progress.h"
#include "data/progress/state.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class SaveContent : public EngineFixture {
 protected:
  using Progress = Data::Progress;
  using State = Data::progress::State;
  using StateSource = Data::progress::StateSource;

  SaveContent() {
    Write("Data/Elements", R"({"type": "Data.Elements"})");
    Write("Data/Elements/Stone", R"({"type": "Data.Element"})");
    std::string buildings = R"({"type": "Data.Buildings", "buildings": [)";
    const std::vector<std::pair<const char*, int>> steps = {
        {"Alpha", 37}, {"Beta", 113}, {"C", 10}, {"D", 10}, {"E", 10}, {"F", 10}};
    for (size_t i = 0; i < steps.size(); ++i) {
      if (i > 0) buildings += ",";
      buildings += std::string(R"({"scene": ")") + steps[i].first +
                   R"(", "elements": [{"element": {"asset": "Data/Elements/Stone"}, )" +
                   R"("stepsCount": )" + std::to_string(steps[i].second) + "}]}";
    }
    Write("Data/Buildings", buildings + "]}");
    Write("Data/Balance", R"({"type": "Data.Balance", "fetchBehaviour": 0})");
    Write("Data/Progress", R"({"type": "Data.Progress", "version": 6})");
    ResetEngine(content_.Path());
    progress_ = Progress::Instance();
    stone_ = (*Data::Elements::Instance())["Stone"];
  }

  void Write(const std::string& path, const std::string& json) {
    const auto file = content_.Path() / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  /// A copy owning `owned` (in order) with `steps` done on the last one, `hard` hard currency
  /// and no dirty bit.
  std::shared_ptr<State> Copy(StateSource source, std::vector<std::string> owned, int steps,
                              double hard) {
    auto state = std::make_shared<State>(source, State::TimePoint{});
    state->Global().ownedBuildings = std::move(owned);
    state->Global().money = {0, hard};
    Data::progress::BuildingSlot* last = nullptr;
    if (steps > 0 && state->TryGetBuilding(state->OwnedBuildings().back(), last))
      last->GetOrAdd(stone_).step = steps;
    for (const auto& [name, slot] : *state)
      slot->dirtyBits = 0;
    return state;
  }

  TempDir content_;
  Progress* progress_ = nullptr;
  Data::Element* stone_ = nullptr;
};

}  // namespace testing_support
