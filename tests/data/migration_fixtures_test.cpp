// The save files each old version of the game wrote, read from disk as the local destination
// reads them and migrated through the whole chain to the current version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/content/elements.h"
#include "data/progress/local_mediator.h"
#include "data/progress/migrator.h"
#include "data/progress/progress.h"
#include "data/progress/state.h"
#include "engine/io/file_write.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace migration_fixtures_test {

namespace fs = std::filesystem;
using Data::progress::BuildingSlot;
using Data::progress::LocalMediator;
using Data::progress::Migrator;
using Data::progress::State;
using ::testing::ElementsAre;

/// What one building slot holds once migrated: level, decoration bits, and per element its
/// step and level (element name -> {step, level}).
struct BuildingAfter {
  int32_t level;
  int32_t decorBits;
  std::map<std::string, std::pair<int32_t, int32_t>> elements;
};

struct FixtureCase {
  friend void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.name; }

  const char* name;  ///< The folder under tests/data/fixtures/saves.
  std::vector<double> money;
  std::vector<std::string> owned;
  std::map<std::string, BuildingAfter> buildings;
};

fs::path FixturesRoot() {
  const char* source = std::getenv("TOWER_SOURCE_DIR");
  return fs::path(source != nullptr ? source : ".") / "tests" / "data" / "fixtures" / "saves";
}

/// The buildings and elements the old saves name.
class MigrationFixtures : public testing_support::EngineFixture,
                          public ::testing::WithParamInterface<FixtureCase> {
 protected:
  MigrationFixtures() {
    Write("Data/Elements", R"({"type": "Data.Elements"})");
    Write("Data/Elements/Stone", R"({"type": "Data.Element"})");
    Write("Data/Elements/Wood", R"({"type": "Data.Element"})");
    Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
      {"scene": "TowerBase"}, {"scene": "Hut"}, {"scene": "Mill"}, {"scene": "Tower"}]})");
    Write("Data/Balance", R"({"type": "Data.Balance", "fetchBehaviour": 0})");
    Write("Data/Progress", R"({"type": "Data.Progress", "version": 6})");
    ResetEngine(content_.Path());
  }

  void Write(const std::string& path, const std::string& json) {
    const auto file = content_.Path() / "resources" / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  std::shared_ptr<State> Load(const fs::path& slots) {
    LocalMediator mediator(slots, *Data::Progress::Instance());
    engine::Task<std::shared_ptr<State>> load = mediator.Load();
    // The files are read on a worker: frames are stepped until it is done, in real time.
    EXPECT_TRUE(PumpUntil([&] { return load.IsCompleted(); }));
    return load.IsCompleted() ? load.Result() : nullptr;
  }

  testing_support::TempDir content_;
  testing_support::TempDir slots_;
};

TEST_P(MigrationFixtures, EveryOldVersionReadsAndMigratesToTheCurrentOne) {
  const FixtureCase& c = GetParam();
  const fs::path fixture = FixturesRoot() / c.name;
  ASSERT_TRUE(fs::is_directory(fixture)) << fixture;
  // Loading may set files aside; the fixture itself stays as it is.
  fs::copy(fixture, slots_.Path(), fs::copy_options::recursive);
  std::shared_ptr<State> state = Load(slots_.Path());
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->UnreadableSlots().empty());
  EXPECT_FALSE(state->HasSetAsideSlots());

  // The fixture is exactly what the writer produces for what it holds.
  for (const auto& entry : fs::directory_iterator(fixture)) {
    const std::string slot = entry.path().stem().string();
    const Data::progress::Slot* found = nullptr;
    for (const auto& [name, candidate] : *state)
      if (name == slot) found = candidate;
    ASSERT_NE(found, nullptr) << slot;
    EXPECT_EQ(engine::ReadFile(entry.path()).bytes,
              std::string(LocalMediator::ByteOrderMark) +
                  const_cast<Data::progress::Slot*>(found)->ToJson(true))
        << slot;
  }

  Migrator migrator(6);
  EXPECT_TRUE(migrator.TryMigrate(*state));
  for (const auto& [name, slot] : *state) {
    EXPECT_EQ(slot->version, 6) << name;
  }
  EXPECT_EQ(state->Global().money, c.money);
  EXPECT_EQ(state->OwnedBuildings(), c.owned);
  for (const auto& [name, expected] : c.buildings) {
    SCOPED_TRACE(name);
    BuildingSlot* slot = nullptr;
    ASSERT_TRUE(state->TryGetBuilding(name, slot));
    EXPECT_EQ(slot->level, expected.level);
    EXPECT_EQ(slot->decorBits, expected.decorBits);
    std::map<std::string, std::pair<int32_t, int32_t>> elements;
    for (const BuildingSlot::ElementEntry& entry : slot->elements)
      elements[entry.element->name()] = {entry.data->step, entry.data->level};
    EXPECT_EQ(elements, expected.elements);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, MigrationFixtures,
    ::testing::Values(
        // Four owned buildings: the soft balance of version 1 shrinks by 2^40; element levels
        // become building levels, then decorations; the base's stones are clamped, then scaled.
        FixtureCase{"v1",
                    {32, 12},
                    {"TowerBase", "Hut", "Mill", "Tower"},
                    {{"TowerBase", {3, 7, {{"Stone", {211, 0}}, {"Wood", {5, 0}}}}},
                     {"Hut", {5, 31, {{"Wood", {7, 0}}}}},
                     {"Mill", {0, 0, {}}}}},
        FixtureCase{"v2",
                    {4096, 3},
                    {"TowerBase", "Hut", "Mill"},
                    {{"TowerBase", {5, 31, {{"Stone", {6812, 0}}, {"Wood", {0, 0}}}}},
                     {"Hut", {0, 0, {{"Wood", {3, 0}}}}}}},
        FixtureCase{"v3",
                    {100, 1},
                    {"TowerBase", "Hut"},
                    {{"TowerBase", {2, 3, {{"Stone", {4538, 0}}}}}, {"Hut", {1, 5, {}}}}},
        FixtureCase{
            "v4",
            {100, 1},
            {"TowerBase", "Hut"},
            {{"TowerBase", {1, 3, {{"Stone", {6812, 0}}}}}, {"Hut", {0, 0, {{"Wood", {9, 0}}}}}}},
        FixtureCase{"v5",
                    {100, 1},
                    {"TowerBase", "Hut"},
                    {{"TowerBase", {4, 15, {{"Stone", {500, 0}}}}}, {"Hut", {0, 6, {}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace migration_fixtures_test
