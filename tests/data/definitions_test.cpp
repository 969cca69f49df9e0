#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "data/content/decoration.h"
#include "data/content/element.h"
#include "data/content/elements.h"
#include "data/content/style.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace definitions_test {

using Data::Buildings;
using Data::Element;
using Data::Elements;
using ::testing::ElementsAre;

/// Definitions written as real resource files, read through the singletons.
class Definitions : public testing_support::EngineFixture {
 protected:
  // The path is a resource path without its extension, so "Data/Elements/Stone" lands in
  // resources/Data/Elements/Stone.json. Missing parent folders are created, and a second call for
  // the same path replaces the file. The temporary stream closes at the end of its statement, so
  // the text is on disk when the method returns.
  void Write(const std::string& path, const std::string& json) {
    const auto file = dir_ / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  // Each element holds nothing but its type, so it is identified by its file name alone.
  void WriteElements(const std::vector<std::string>& names) {
    for (const auto& name : names)
      Write("Data/Elements/" + name, R"({"type": "Data.Element"})");
  }

  // Builds one entry of a building's "elements" list. The raw strings are cut in the middle of
  // JSON values, so the pieces have to stay in this order. Entry("Glass", 90, 0.5f) gives the
  // asset Data/Elements/Glass, an alpha of 0.500000 and a stepsCount of 90. The name is inserted
  // without escaping.
  static std::string Entry(const std::string& element, int steps, float alpha = 1.0f) {
    return R"({"element": {"asset": "Data/Elements/)" + element +
           R"("}, "color": {"r": 1, "g": 0.5, "b": 0, "a": )" + std::to_string(alpha) +
           R"(}, "stepsCount": )" + std::to_string(steps) + "}";
  }

  // Restarts the engine on the temporary directory. Call it after the files are written and before
  // the first singleton is asked for.
  void Start() { ResetEngine(dir_.Path()); }

  /// Stand-in sprites and materials named by their paths.
  void WriteAssets(const std::string& type, const std::vector<std::string>& paths) {
    for (const auto& path : paths)
      Write(path, R"({"type": ")" + type + R"("})");
  }
  /// The resource path of a loaded asset; "" for none.
  static std::string PathOf(const engine::DataAsset* asset) {
    // Null becomes an empty string, so a missing asset shows up as a readable mismatch instead of
    // a crash.
    return asset ? asset->resourcePath() : std::string();
  }

  Element* ElementAsset(const std::string& name) {
    // Tests compare this pointer with the ones held by definitions, which relies on the loader
    // giving the same object for the same path.
    return Engine().resources().Load<Element>("Data/Elements/" + name);
  }

  // Filters by comparing levels, so it depends on LogLevel being ordered by severity. Lines keep
  // the order in which they were logged, and some tests check that order.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    for (const auto& line : log_.Lines())
      if (line.level >= engine::LogLevel::Error) out.push_back(line.text);
    return out;
  }

  // Being a base class member, it exists before the constructors of the derived fixtures write
  // into it.
  testing_support::TempDir dir_;
};

// One set of three buildings serves several tests: Hut relies on the default access, Empty has no
// elements, and Tower sets its access rule and environment.
class BuildingDefinitions : public Definitions {
 protected:
  BuildingDefinitions() {
    WriteElements({"Stone", "Wood", "Roof", "Glass"});
    // The expected totals come from these entries: Hut has 40 + 30 = 70 steps, Empty has 0, and
    // Tower has 120 + 90 + 50 = 260. Changing a count here means changing the tables below.
    Write("Data/Buildings", R"({"type": "Data.Buildings", "sequentialAccessFreeCount": 3,
      "sequentialAccessAdsCount": 1, "buildings": [
        {"scene": "Hut", "elements": [)" +
                                Entry("Stone", 40) + "," + Entry("Wood", 30) + R"(]},
        {"scene": "Empty", "elements": []},
        {"scene": "Tower", "access": 1, "accessThreshold": 6,
         "environment": {"groundColor": {"r": 0.1, "g": 0.2, "b": 0.3, "a": 1},
                         "skyColor": {"r": 0.4, "g": 0.5, "b": 0.6, "a": 1}},
         "elements": [)" + Entry("Stone", 120) +
                                "," + Entry("Glass", 90, 0.5f) + "," + Entry("Roof", 50) + "]}]}");
    // Has to come last, after the writes above; the test bodies can then ask for the singletons
    // directly.
    Start();
  }
};

TEST_F(BuildingDefinitions, ReadsTheListInOrderWithItsAccessRule) {
  Buildings* buildings = Buildings::Instance();
  // An ASSERT ends the test here, before the pointer is dereferenced below; the EXPECT checks let
  // it go on.
  ASSERT_NE(buildings, nullptr);
  EXPECT_EQ(buildings->SequentialAccessFreeCount(), 3);
  EXPECT_EQ(buildings->SequentialAccessAdsCount(), 1);
  EXPECT_EQ(buildings->Count(), 3);
  ASSERT_NE(buildings->Initial(), nullptr);
  // The initial building is the first one of the list.
  EXPECT_EQ(buildings->Initial()->Name(), "Hut");
  const auto* tower = (*buildings)["Tower"];
  ASSERT_NE(tower, nullptr);
  // The JSON holds the number 1, which has to read as the Stars value of the enum.
  EXPECT_EQ(tower->Access(), Buildings::Access::Stars);
  EXPECT_EQ(tower->AccessThreshold(), 6);
  EXPECT_FLOAT_EQ(tower->Environment().GroundColor().b, 0.3f);
  EXPECT_FLOAT_EQ(tower->Environment().SkyColor().r, 0.4f);
  // The JSON gives no fog color; the value expected here equals the green of the ground color.
  EXPECT_FLOAT_EQ(tower->Environment().FogColor().g, 0.2f);
  EXPECT_EQ(tower->DecorationsTemplate(), nullptr);
  // A building with an empty element list, as Empty has, is accepted without an error line.
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(BuildingDefinitions, LooksBuildingsUpByNameWithIndexAndTotalSteps) {
  struct Case {
    const char* name;
    bool found;
    int32_t index;
    int32_t steps;
  };
  // The found rows pair each name with its list position and step total. The others show that a
  // lookup needs the exact name: "tower" differs in case, and "Tower " has a trailing space.
  const Case cases[] = {
      {"Hut", true, 0, 70},   {"Empty", true, 1, 0}, {"Tower", true, 2, 260},
      {"tower", false, 0, 0}, {"", false, 0, 0},     {"Tower ", false, 0, 0},
  };
  Buildings* buildings = Buildings::Instance();
  ASSERT_NE(buildings, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Buildings::BuildingInfo* info = (*buildings)[c.name];
    // Compares presence first, so an unexpected null stops the test and an expected one skips the
    // remaining checks.
    ASSERT_EQ(info != nullptr, c.found);
    if (!info) continue;
    EXPECT_EQ(info->Name(), c.name);
    EXPECT_EQ(info->Index(), c.index);
    EXPECT_EQ(info->StepsCount(), c.steps);
    // Compares addresses: a lookup gives the entry stored in the list, not a copy, and the index
    // is its position there.
    EXPECT_EQ(&buildings->All()[static_cast<size_t>(c.index)], info);
  }
}

TEST_F(BuildingDefinitions, LooksElementsUpWithinABuilding) {
  struct Case {
    const char* building;
    const char* element;
    int32_t steps;  ///< -1: not used by the building.
    float alpha;
  };
  // A negative step count marks a pair that has to give null; its alpha is then not looked at.
  const Case cases[] = {
      {"Hut", "Stone", 40, 1.0f},   {"Hut", "Wood", 30, 1.0f},   {"Hut", "Glass", -1, 0},
      {"Tower", "Glass", 90, 0.5f}, {"Tower", "Roof", 50, 1.0f}, {"Tower", "Wood", -1, 0},
      {"Empty", "Stone", -1, 0},
  };
  Buildings* buildings = Buildings::Instance();
  ASSERT_NE(buildings, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.building) + "/" + c.element);
    Element* element = ElementAsset(c.element);
    // The asset itself exists even for pairs the building does not use, so a null from the lookup
    // below means "not listed", not "not loaded".
    ASSERT_NE(element, nullptr);
    // The first lookup finds the building, the second finds the entry in it by element pointer.
    // The table names just buildings written by the fixture, so the first result can be
    // dereferenced.
    const auto* info = (*(*buildings)[c.building])[element];
    ASSERT_EQ(info != nullptr, c.steps >= 0);
    if (!info) continue;
    EXPECT_EQ(info->Element(), element);
    EXPECT_EQ(info->StepsCount(), c.steps);
    EXPECT_FLOAT_EQ(info->Color().a, c.alpha);
  }
  // A null element is a permitted key and matches nothing.
  EXPECT_EQ((*(*buildings)["Hut"])[nullptr], nullptr);
}

// Repeats an element in a building, adds an entry without an element, and repeats the scene, all
// in one file, to fix both the result and the log order.
TEST_F(Definitions, RepeatedScenesAndElementsKeepTheFirstEntryAndAreLogged) {
  WriteElements({"Stone"});
  Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
      {"scene": "Hut", "elements": [)" +
                              Entry("Stone", 10) + "," + Entry("Stone", 20) +
                              R"(, {"element": null, "stepsCount": 5}]},
      {"scene": "Hut", "elements": []}]})");
  Start();
  Buildings* buildings = Buildings::Instance();
  ASSERT_NE(buildings, nullptr);
  const auto* hut = (*buildings)["Hut"];
  ASSERT_NE(hut, nullptr);
  EXPECT_EQ(hut->Index(), 0);
  // The repeated Hut is not dropped: it stays in the list at index 1, while the lookup by name
  // gives the first one.
  EXPECT_EQ(buildings->All()[1].Index(), 1);
  EXPECT_EQ((*hut)[ElementAsset("Stone")]->StepsCount(), 10);
  // The total counts each entry, including the repeated and the null one: 10 + 20 + 5 = 35. The
  // lookup above still gives 10.
  EXPECT_EQ(hut->StepsCount(), 35);
  // The problems inside the first Hut are logged before the repeated scene. The (2) is the
  // zero-based position of the entry without an element.
  EXPECT_THAT(ErrorLines(),
              ElementsAre("Element Hut/Stone is listed more than once; the first entry is kept",
                          "Building Hut has an element entry without an element (2)",
                          "Building Hut is defined more than once; the first definition is kept"));
}

// With no members in the JSON, both access counts fall back to 2, and the lookups have to give
// null instead of reading past an empty list.
TEST_F(Definitions, AnEmptyListHasNoInitialBuilding) {
  Write("Data/Buildings", R"({"type": "Data.Buildings"})");
  Start();
  Buildings* buildings = Buildings::Instance();
  ASSERT_NE(buildings, nullptr);
  EXPECT_EQ(buildings->SequentialAccessFreeCount(), 2);
  EXPECT_EQ(buildings->SequentialAccessAdsCount(), 2);
  EXPECT_EQ(buildings->Count(), 0);
  EXPECT_EQ(buildings->Initial(), nullptr);
  EXPECT_EQ((*buildings)["Hut"], nullptr);
  // An empty list is itself reported as an error, though the singleton still loads.
  EXPECT_THAT(ErrorLines(), ElementsAre("Buildings has no building definitions"));
}

TEST_F(Definitions, FindsTheFirstBuildingSceneInLoadOrder) {
  Start();
  // Starts as a valid pointer, so the null check below proves that a failed search clears its
  // argument and does not just leave it alone.
  engine::Scene* scene = &MainScene();
  EXPECT_FALSE(Buildings::FindCurrentBuildingScene(scene));
  EXPECT_EQ(scene, nullptr);

  Engine().scenes().CreateScene("Scenes/Boot");
  // Mill is created before Cottage and has to win, although Cottage comes first alphabetically.
  // Scenes/Boot lies outside the buildings folder and is passed over.
  engine::Scene& mill = Engine().scenes().CreateScene("Scenes/Buildings/Mill");
  Engine().scenes().CreateScene("Scenes/Buildings/Cottage");
  EXPECT_TRUE(Buildings::FindCurrentBuildingScene(scene));
  EXPECT_EQ(scene, &mill);
}

class ElementCatalogue : public Definitions {
 protected:
  ElementCatalogue() {
    WriteElements({"Wood", "Stone", "Glass"});
    Write("Data/Elements/Nested/Crystal", R"({"type": "Data.Element",
      "performStepClips": ["Sounds/Chime1", "Sounds/Chime2"], "icon": {"asset": "I/Crystal"}})");
    // Another asset type in the folder is not an element.
    Write("Data/Elements/Notes", R"({"type": "Data.Decoration"})");
    WriteAssets("Engine.Material", {"M/Opaque", "M/Transparent", "M/Hidden"});
    WriteAssets("Engine.Sprite", {"I/Colorable", "I/Multicolor", "I/Crystal"});
    Write("Data/Elements", R"({"type": "Data.Elements",
      "materialSolidOpaque": {"asset": "M/Opaque"},
      "materialSolidTransparent": {"asset": "M/Transparent"},
      "materialHidden": {"asset": "M/Hidden"}, "iconColorable": {"asset": "I/Colorable"},
      "iconMulticolor": {"asset": "I/Multicolor"}})");
    Start();
  }
};

// The order follows the path below the folder, not the bare name: Nested/Crystal sorts under N,
// between Glass and Stone.
TEST_F(ElementCatalogue, HoldsEveryElementOfItsFolderInPathOrder) {
  Elements* elements = Elements::Instance();
  ASSERT_NE(elements, nullptr);
  std::vector<std::string> names;
  for (const auto& element : elements->All())
    names.push_back(element ? element->name() : "<null>");
  EXPECT_THAT(names, ElementsAre("Glass", "Crystal", "Stone", "Wood"));

  struct Case {
    const char* name;
    bool found;
  };
  // Elements are found by bare name and exact case, so "Crystal" matches while "Nested/Crystal"
  // does not. Notes is in the folder but has another type.
  const Case cases[] = {{"Stone", true},           {"Crystal", true}, {"stone", false},
                        {"Nested/Crystal", false}, {"Notes", false},  {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Element* element = (*elements)[c.name];
    ASSERT_EQ(element != nullptr, c.found);
    if (element) {
      EXPECT_EQ(element->name(), c.name);
    }
  }
  EXPECT_THAT((*elements)["Crystal"]->PerformStepClips(),
              ElementsAre("Sounds/Chime1", "Sounds/Chime2"));
  EXPECT_TRUE((*elements)["Stone"]->PerformStepClips().empty());
}

TEST_F(ElementCatalogue, ChoosesMaterialsAndIconsByAlpha) {
  struct Case {
    float alpha;
    const char* material;
    bool colorable;
    const char* icon;
  };
  const Case cases[] = {
      {1.0f, "M/Opaque", true, "I/Colorable"},
      {0.99f, "M/Opaque", true, "I/Colorable"},
      {0.989f, "M/Transparent", true, "I/Colorable"},
      {0.5f, "M/Transparent", true, "I/Colorable"},
      {0.1001f, "M/Transparent", true, "I/Colorable"},
      {0.1f, "M/Transparent", false, "I/Multicolor"},
      {0.0f, "M/Transparent", false, "I/Multicolor"},
  };
  Elements* elements = Elements::Instance();
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(PathOf(elements->GetMaterialHidden()), "M/Hidden");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    EXPECT_EQ(PathOf(elements->GetMaterialSolid(c.alpha)), c.material);
    const engine::Color color(0.3f, 0.6f, 0.9f, c.alpha);
    bool colorable = !c.colorable;
    EXPECT_EQ(PathOf(elements->GetIcon(color, colorable)), c.icon);
    EXPECT_EQ(colorable, c.colorable);
    // An element's own picture stands in for the colourable icon only.
    colorable = !c.colorable;
    EXPECT_EQ(PathOf(elements->GetIcon((*elements)["Crystal"], color, colorable)),
              c.colorable ? "I/Crystal" : c.icon);
    EXPECT_EQ(colorable, c.colorable);
    EXPECT_EQ(PathOf(elements->GetIcon((*elements)["Stone"], color, colorable)), c.icon);
    EXPECT_EQ(PathOf(elements->GetIcon(nullptr, color, colorable)), c.icon);
  }
}

// Each color has its own red value and each icon its own path, so two accessors reading each
// other's field would be noticed.
TEST_F(Definitions, ReadsStyleAndDecorationPresets) {
  WriteAssets("Engine.Sprite", {"S/Soft", "S/Hard", "S/Time", "S/Complete", "S/Lock", "D/Bench"});
  Write("Data/Style", R"({"type": "Data.Style", "iconSoft": {"asset": "S/Soft"},
    "iconHard": {"asset": "S/Hard"}, "iconTime": {"asset": "S/Time"},
    "iconComplete": {"asset": "S/Complete"}, "iconLock": {"asset": "S/Lock"},
    "colorText": {"r": 0.1, "g": 0, "b": 0, "a": 1},
    "colorTextMinor": {"r": 0.2, "g": 0, "b": 0, "a": 1},
    "colorEmphasis": {"r": 0.3, "g": 0, "b": 0, "a": 1},
    "colorAggressive": {"r": 0.4, "g": 0, "b": 0, "a": 1},
    "colorFrameEmbossed": {"r": 0.5, "g": 0, "b": 0, "a": 1},
    "colorFrameEmphasized": {"r": 0.6, "g": 0, "b": 0, "a": 1}})");
  Write(
      "Data/Decorations/Bench",
      R"({"type": "Data.Decoration", "icon": {"asset": "D/Bench"}, "activationClips": ["A/Pop"]})");
  // Has no members beyond its type, to show the defaults: a null icon and an empty clip list.
  Write("Data/Decorations/Lamp", R"({"type": "Data.Decoration"})");
  Start();

  Data::Style* style = Data::Style::Instance();
  ASSERT_NE(style, nullptr);
  // The extra parentheses are needed because the preprocessor would otherwise split the braced
  // list at its commas into several macro arguments.
  EXPECT_THAT((std::vector<std::string>{PathOf(style->IconSoft()), PathOf(style->IconHard()),
                                        PathOf(style->IconTime()), PathOf(style->IconComplete()),
                                        PathOf(style->IconLock())}),
              ElementsAre("S/Soft", "S/Hard", "S/Time", "S/Complete", "S/Lock"));
  // The elements are compared with ==, so the JSON numbers have to parse to exactly the same
  // floats as these literals.
  EXPECT_THAT((std::vector<float>{style->ColorText().r, style->ColorTextMinor().r,
                                  style->ColorEmphasis().r, style->ColorAggressive().r,
                                  style->ColorFrameEmbossed().r, style->ColorFrameEmphasized().r}),
              ElementsAre(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f));

  auto* bench = Engine().resources().Load<Data::Decoration>("Data/Decorations/Bench");
  auto* lamp = Engine().resources().Load<Data::Decoration>("Data/Decorations/Lamp");
  ASSERT_NE(bench, nullptr);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(PathOf(bench->Icon()), "D/Bench");
  EXPECT_THAT(bench->ActivationClips(), ElementsAre("A/Pop"));
  EXPECT_EQ(lamp->Icon(), nullptr);
  EXPECT_TRUE(lamp->ActivationClips().empty());
}

/// The shipped definitions: the collection and the balance sheet rely on these shapes.
class ShippedDefinitions : public testing_support::EngineFixture {
 protected:
  // The path is relative, so the tests have to run from the directory that holds the content
  // folder. Strict mode is on by the time a test asks for its first definition.
  ShippedDefinitions() {
    ResetEngine("content");
    Engine().resources().SetStrict(true);
  }
};

// Guards rules of the content that the loader does not enforce by itself: each building has 3 to 6
// elements, each entry has 10 to 500 steps, and each building takes more steps than the one before
// it. New content that breaks a limit fails here.
TEST_F(ShippedDefinitions, EveryBuildingUsesCatalogueElementsWithPlausibleSteps) {
  Buildings* buildings = Buildings::Instance();
  Elements* elements = Elements::Instance();
  ASSERT_NE(buildings, nullptr);
  ASSERT_NE(elements, nullptr);
  EXPECT_EQ(buildings->SequentialAccessFreeCount(), 2);
  EXPECT_EQ(buildings->SequentialAccessAdsCount(), 2);
  // Also protects the next line, which dereferences the initial building without a null check.
  ASSERT_GE(buildings->Count(), 4);
  EXPECT_EQ(buildings->Initial()->Access(), Buildings::Access::Sequential);

  int stars = 0;
  // Starting at 0 makes the first building need at least one step.
  int32_t previousSteps = 0;
  for (const auto& info : buildings->All()) {
    SCOPED_TRACE(info.Name());
    // Fails for a repeated name, since the lookup would then give the earlier entry. The element
    // check further down works in the same way.
    EXPECT_EQ((*buildings)[info.Name()], &info);
    if (info.Access() == Buildings::Access::Stars) {
      ++stars;
      EXPECT_GT(info.AccessThreshold(), 0);
    }
    EXPECT_GE(info.elements.size(), 3u);
    EXPECT_LE(info.elements.size(), 6u);
    for (const auto& entry : info.elements) {
      ASSERT_NE(entry.Element(), nullptr);
      EXPECT_EQ((*elements)[entry.Element()->name()], entry.Element());
      EXPECT_EQ(info[entry.Element()], &entry);
      EXPECT_GE(entry.StepsCount(), 10);
      EXPECT_LE(entry.StepsCount(), 500);
    }
    EXPECT_GT(info.StepsCount(), previousSteps);
    previousSteps = info.StepsCount();
  }
  // Exactly one building may be unlocked by stars.
  EXPECT_EQ(stars, 1);
  EXPECT_NE(Data::Style::Instance(), nullptr);
  // Comes last, so it also covers whatever was logged while the definitions above were loaded.
  for (const auto& line : log_.Lines())
    EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace definitions_test
