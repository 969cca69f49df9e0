/*
 * Feeds short JSON saves to the migration steps and checks the slots they leave behind. A state is
 * parsed from the texts, then either one step picked by its source version is applied or the whole
 * chain is run, and the slots are read back from that same state. Single steps pin the arithmetic
 * of each rewrite, while chained runs pin the order, the stopping points and the slots that must
 * stay untouched. Elements are looked up through the engine's data, so the resources are written
 * and the engine reset before a save is parsed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/content/elements.h"
#include "data/progress/migrator.h"
#include "data/progress/state.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace migration_test {

using Data::progress::BuildingSlot;
using Data::progress::Migrator;
using Data::progress::State;
using Data::progress::StateSource;
using Data::progress::VersionMigrator;
using ::testing::ElementsAre;

/// Buildings TowerBase and Hut with elements Stone and Wood, as real resource files.
class Migration : public testing_support::EngineFixture {
 protected:
  // Passing false leaves the Stone resource out, so the steps that rewrite stones run against
  // content that does not know the element.
  explicit Migration(bool withStone = true) {
    Write("Data/Elements", R"({"type": "Data.Elements"})");
    if (withStone) Write("Data/Elements/Stone", R"({"type": "Data.Element"})");
    Write("Data/Elements/Wood", R"({"type": "Data.Element"})");
    Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
      {"scene": "TowerBase"}, {"scene": "Hut"}]})");
    // The folder is a member of this class and does not exist yet while the base fixture is
    // constructed, so the engine is pointed at it here, once the resources are in place.
    ResetEngine(dir_.Path());
  }

  void Write(const std::string& path, const std::string& json) {
    const auto file = dir_.Path() / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  // Slots without a text exist all the same: they start at the current version and clean, which is
  // how the tests tell a skipped slot from a migrated one.
  static State Load(const std::vector<State::SlotText>& texts) {
    return State(StateSource::Local, {}, texts);
  }

  // The reference points into the state and follows later migrations of it. The name must be a
  // building the content defines, because the pointer is dereferenced unchecked.
  static BuildingSlot& Building(State& state, const char* name) {
    BuildingSlot* slot = nullptr;
    state.TryGetBuilding(name, slot);
    return *slot;
  }

  // Gives -1 when the slot has no record of the element, so that a missing record and a record at
  // step 0 stay distinguishable in the tables.
  static int32_t Step(BuildingSlot& slot, const char* element) {
    const auto* data = slot.Find((*Data::Elements::Instance())[element]);
    return data != nullptr ? data->step : -1;
  }

  // A missing step fails the test but still returns the first one, because a reference has to be
  // bound to something.
  static VersionMigrator& Step(Migrator& migrator, int32_t from) {
    for (VersionMigrator* step : migrator.Collection())
      if (step->FromVersion() == from) return *step;
    ADD_FAILURE() << "no step from " << from;
    return *migrator.Collection().front();
  }

  testing_support::TempDir dir_;
};

// TEST_F default-constructs its fixture, so the variant without Stone needs a class of its own to
// pass the flag.
class MigrationWithoutStone : public Migration {
 protected:
  MigrationWithoutStone() : Migration(false) {}
};

TEST_F(Migration, CollectsOneStepPerSourceVersion) {
  Migrator migrator;
  std::vector<int32_t> from;
  for (VersionMigrator* step : migrator.Collection()) {
    from.push_back(step->FromVersion());
    EXPECT_EQ(step->ToVersion(), step->FromVersion() + 1);
  }
  EXPECT_THAT(from, ElementsAre(1, 2, 3, 4, 5));

  // A second step from version 3 must be refused with an error and the first kept, and a null one
  // ignored; the size and the address checked below prove both.
  Data::progress::Migrator3 duplicate;
  VersionMigrator* original = &Step(migrator, 3);
  migrator.AddNestedTypeInstance(&duplicate);
  migrator.AddNestedTypeInstance(nullptr);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "Duplicate migrator from version 3"));
  EXPECT_EQ(migrator.Collection().size(), 5u);
  EXPECT_EQ(&Step(migrator, 3), original);
}

// The divisor depends on the number of entries in the owned list, repeated names included. Four
// entries divide by 2^40 (2^45 becomes 32), three divide by 1024 (4096 becomes 4), and two or five
// leave the balance alone. The second currency, 77, stays as it was.
TEST_F(Migration, GlobalStepRescalesTheSoftBalanceByOwnedCount) {
  struct Case {
    const char* owned;
    double soft;
    double expected;
  };
  const Case cases[] = {
      {R"(["TowerBase", "Hut", "TowerBase", "Hut"])", 35184372088832.0, 32},
      {R"(["TowerBase", "Hut", "Hut"])", 4096, 4},
      {R"(["TowerBase", "Hut"])", 4096, 4096},
      {R"(["TowerBase", "Hut", "Hut", "Hut", "Hut"])", 4096, 4096},
  };
  Migrator migrator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owned);
    State state =
        Load({{"global", std::string(R"({"version": 1, "money": [)") + std::to_string(c.soft) +
                             R"(, 77], "ownedBuildings": )" + c.owned + "}"}});
    Step(migrator, 1).Migrate(state);
    EXPECT_THAT(state.Global().money, ElementsAre(c.expected, 77));
    EXPECT_EQ(state.Global().version, 2);
    EXPECT_EQ(state.Global().dirtyBits, 255);
    // The step from version 1 rewrites the global slot only, so a building slot must not be marked
    // for saving.
    EXPECT_EQ(Building(state, "Hut").dirtyBits, 0);
  }
}

// From 2, element levels are summed into the building level and reset: 4 + 5 gives 1, 9 + 9 gives
// 3, two maximal levels give 5 without overflowing, and a negative sum gives 0. From 3, the base's
// stones are held within 93 to 3002, a missing record counting as too low. From 4 they are scaled,
// 93 to 211 and 3002 to 6812, saturating at the int32 maximum. From 5, level 3 sets the lowest
// three decoration bits and keeps those already set: level 2 with 8 gives 11.
TEST_F(Migration, BuildingStepsRewriteLevelsStonesAndDecorations) {
  struct Case {
    int32_t from;
    const char* building;
    const char* text;  ///< Building slot members after "version".
    int32_t level;
    int32_t decorBits;
    int32_t stone;  ///< -1: no Stone record.
    int32_t woodLevel;
  };
  const Case cases[] = {
      {2, "Hut", R"("_elements": [{"e": "Stone", "d": {"level": 4}},
          {"e": "Wood", "d": {"level": 5}}])",
       1, 0, 0, 0},
      {2, "Hut", R"("_elements": [{"e": "Stone", "d": {"level": 9}},
          {"e": "Wood", "d": {"level": 9}}])",
       3, 0, 0, 0},
      {2, "Hut", R"("_elements": [{"e": "Stone", "d": {"level": 2147483647}},
          {"e": "Wood", "d": {"level": 2147483647}}])",
       5, 0, 0, 0},
      {2, "Hut", R"("level": 4, "_elements": [{"e": "Wood", "d": {"level": -40}}])", 0, 0, -1, 0},
      {3, "TowerBase", R"("_elements": [{"e": "Stone", "d": {"step": 10}}])", 0, 0, 93, -1},
      {3, "TowerBase", R"("_elements": [{"e": "Stone", "d": {"step": 5000}}])", 0, 0, 3002, -1},
      {3, "TowerBase", R"("decorBits": 0)", 0, 0, 93, -1},
      {3, "Hut", R"("_elements": [{"e": "Stone", "d": {"step": 10}}])", 0, 0, 10, -1},
      {4, "TowerBase", R"("_elements": [{"e": "Stone", "d": {"step": 3002}}])", 0, 0, 6812, -1},
      {4, "TowerBase", R"("_elements": [{"e": "Stone", "d": {"step": 93}}])", 0, 0, 211, -1},
      {4, "TowerBase", R"("_elements": [{"e": "Stone", "d": {"step": 2000000000}}])", 0, 0,
       2147483647, -1},
      {4, "TowerBase", R"("decorBits": 0)", 0, 0, 0, -1},
      {4, "Hut", R"("_elements": [{"e": "Stone", "d": {"step": 3002}}])", 0, 0, 3002, -1},
      {5, "Hut", R"("level": 3)", 3, 7, -1, -1},
      {5, "Hut", R"("level": 2, "decorBits": 8)", 2, 11, -1, -1},
      {5, "Hut", R"("level": 40)", 40, -1, -1, -1},
      {5, "Hut", R"("level": -2, "decorBits": 1)", -2, 1, -1, -1},
  };
  Migrator migrator;
  for (const Case& c : cases) {
    const std::string text = "{\"version\": " + std::to_string(c.from) + ", " + c.text + "}";
    SCOPED_TRACE(std::string(c.building) + " " + text);
    State state = Load({{c.building, text}});
    BuildingSlot& slot = Building(state, c.building);
    Step(migrator, c.from).Migrate(state);
    EXPECT_EQ(slot.version, c.from + 1);
    EXPECT_EQ(slot.dirtyBits, 255);
    EXPECT_EQ(slot.level, c.level);
    EXPECT_EQ(slot.decorBits, c.decorBits);
    EXPECT_EQ(Step(slot, "Stone"), c.stone);
    if (c.woodLevel >= 0) {
      const auto* wood = slot.Find((*Data::Elements::Instance())["Wood"]);
      ASSERT_NE(wood, nullptr);
      EXPECT_EQ(wood->level, c.woodLevel);
    }
    // The texts hold no global slot, so the state made one at version 6, and a step from an older
    // version must pass over it.
    EXPECT_EQ(state.Global().version, 6);
  }
}

// Calls the per-slot overload directly, with names spelled unlike the content. Both steps act on
// the same slot, so 10 is first raised to 93 and then scaled to 211.
TEST_F(Migration, StoneStepsMatchTheBaseBuildingInAnyLetterCase) {
  Migrator migrator;
  BuildingSlot slot;
  slot.GetOrAdd((*Data::Elements::Instance())["Stone"]).step = 10;
  Step(migrator, 3).Migrate("TOWERbase", slot);
  EXPECT_EQ(Step(slot, "Stone"), 93);
  Step(migrator, 4).Migrate("towerBase", slot);
  EXPECT_EQ(Step(slot, "Stone"), 211);
}

// Without the element there is nothing to clamp or scale, and no record may be created. The level
// is 0, so the last step adds no decoration and the bits stay at 2.
TEST_F(MigrationWithoutStone, StoneStepsOnlyRaiseTheVersion) {
  Migrator migrator;
  State state = Load({{"TowerBase", R"({"version": 3, "decorBits": 2})"}});
  EXPECT_TRUE(migrator.TryMigrate(state));
  BuildingSlot& base = Building(state, "TowerBase");
  EXPECT_EQ(base.version, 6);
  EXPECT_TRUE(base.elements.empty());
  EXPECT_EQ(base.decorBits, 2);
}

TEST_F(Migration, ChainsFromVersionOneToTheCurrentVersion) {
  Migrator migrator;
  State state = Load({{"global", R"({"version": 1, "money": [35184372088832, 5],
                         "ownedBuildings": ["TowerBase", "Hut", "Hut", "Hut"]})"}});
  EXPECT_TRUE(migrator.TryMigrate(state));
  EXPECT_EQ(state.Global().version, 6);
  EXPECT_THAT(state.Global().money, ElementsAre(32, 5));
  EXPECT_EQ(Building(state, "TowerBase").version, 6);
  EXPECT_EQ(Building(state, "TowerBase").dirtyBits, 0);

  // The slots start at different versions, so the chain has to apply each step only to the slots
  // that have reached it. Levels 12 + 6 give building level 3, which becomes decoration bits 7,
  // while step 10 goes through 93 to 211.
  State full = Load({{"global", R"({"version": 1})"}, {"TowerBase", R"({"version": 2, "_elements": [
                        {"e": "Stone", "d": {"step": 10, "level": 12}},
                        {"e": "Wood", "d": {"level": 6}}]})"}});
  EXPECT_TRUE(migrator.TryMigrate(full));
  BuildingSlot& base = Building(full, "TowerBase");
  EXPECT_EQ(base.version, 6);
  EXPECT_EQ(base.level, 3);
  EXPECT_EQ(base.decorBits, 7);
  EXPECT_EQ(Step(base, "Stone"), 211);
  for (const auto& [name, slot] : full)
    EXPECT_EQ(slot->version, 6) << name;
}

// The result tells whether any step ran, not whether the current version was reached. With no step
// from 0 nothing moves, not even the Hut at 2. With current version 8 the global slot climbs from
// 4 to 6 and stops there for want of a step, which still counts as migrated. With current version
// 3 the chain ends early and the Hut at 6 is left alone.
TEST_F(Migration, StopsAtTheCurrentVersionAGapOrANewerCopy) {
  struct Case {
    const char* name;
    int32_t current;
    int32_t globalVersion;
    int32_t hutVersion;
    bool migrated;
    int32_t globalAfter;
    int32_t hutAfter;
  };
  const Case cases[] = {
      {"already current", 6, 6, 6, false, 6, 6},
      {"newer copy", 6, 9, 6, false, 9, 6},
      {"gap at 0", 6, 0, 2, false, 0, 2},
      {"gap after steps", 8, 4, 6, true, 6, 6},
      {"older current version", 3, 1, 6, true, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Migrator migrator(c.current);
    State state = Load({{"global", "{\"version\": " + std::to_string(c.globalVersion) + "}"},
                        {"Hut", "{\"version\": " + std::to_string(c.hutVersion) + "}"}});
    EXPECT_EQ(migrator.TryMigrate(state), c.migrated);
    EXPECT_EQ(state.Global().version, c.globalAfter);
    EXPECT_EQ(Building(state, "Hut").version, c.hutAfter);
  }
}

}  // namespace migration_test
