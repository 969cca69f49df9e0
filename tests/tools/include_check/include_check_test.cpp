// The include check on small fixture trees, and its rules file as the project uses it.
#include "tools/include-check/include_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

using include_check::Check;
using include_check::ParseRules;
using include_check::Rules;
using testing::ElementsAre;

Rules TestRules() {
  std::string error;
  auto rules = ParseRules(
      "layer engine  # bottom\n"
      "layer foundation\nlayer data\nlayer gameplay\nlayer ui/hud\nlayer app\n"
      "reserve GL/ engine/render\n"
      "confine engine/platform/desktop app tests\n",
      error);
  EXPECT_TRUE(rules) << error;
  return rules.value_or(Rules{});
}

// A tree of files, each holding the given lines.
void Plant(const testing_support::TempDir& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [path, text] : files) {
    std::filesystem::create_directories((dir / path).parent_path());
    std::ofstream(dir / path) << text;
  }
}

std::vector<std::string> Found(const std::map<std::string, std::string>& files) {
  testing_support::TempDir dir;
  Plant(dir, files);
  std::vector<std::string> found;
  for (const auto& v : Check(dir.Path(), TestRules()))
    found.push_back(include_check::Describe(v));
  return found;
}

struct Case {
  const char* name;
  std::map<std::string, std::string> files;
  std::vector<std::string> expected;
};

class IncludeCheckCases : public testing::TestWithParam<Case> {};

TEST_P(IncludeCheckCases, FindsExactlyTheBrokenIncludes) {
  EXPECT_EQ(Found(GetParam().files), GetParam().expected);
}

const std::string kEngineHeader = "#pragma once\n";

INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeCheckCases,
    testing::Values(
        Case{"DownwardIncludesPass",
             {{"engine/core/object.h", kEngineHeader},
              {"foundation/pool.h", "#include \"engine/core/object.h\"\n"},
              {"data/slot.cpp", "#include \"foundation/pool.h\"\n#include <vector>\n"},
              {"ui/hud/bar.cpp", "#include \"data/slot.h\"\n#include \"gameplay/tower.h\"\n"},
              {"app/main.cpp", "#include \"ui/hud/bar.h\"\n"}},
             {}},
        Case{"PlantedUpwardIncludeFails",
             {{"foundation/pool.h", "#pragma once\n\n  #  include \"data/slot.h\"\n"},
              {"engine/core/object.cpp", "#include \"app/game_app.h\"\n"}},
             {"engine/core/object.cpp:1: #include \"app/game_app.h\": layer engine includes the "
              "higher layer app",
              "foundation/pool.h:3: #include \"data/slot.h\": layer foundation includes the "
              "higher layer data"}},
        Case{"TestsTakeTheLayerTheyMirror",
             {{"tests/foundation/pool_test.cpp",
               "#include \"tests/support/temp_dir.h\"\n#include \"data/slot.h\"\n"},
              {"tests/support/fixture.cpp", "#include \"app/game_app.h\"\n"}},
             {"tests/foundation/pool_test.cpp:2: #include \"data/slot.h\": layer foundation "
              "includes the higher layer data"}},
        Case{"OnlyTestsIncludeTests",
             {{"data/slot.cpp", "#include \"tests/support/temp_dir.h\"\n"}},
             {"data/slot.cpp:1: #include \"tests/support/temp_dir.h\": only tests include "
              "tests/"}},
        Case{"PrivateHeadersStayInTheirModule",
             {{"engine/core/lifecycle_private.h", kEngineHeader},
              {"engine/core/internal/slab.h", kEngineHeader},
              {"engine/core/engine.cpp",
               "#include \"engine/core/lifecycle_private.h\"\n"
               "#include \"engine/core/internal/slab.h\"\n"},
              {"tests/engine/core/engine_test.cpp",
               "#include \"engine/core/lifecycle_private.h\"\n"},
              {"engine/tasks/task.cpp", "#include \"engine/core/lifecycle_private.h\"\n"},
              {"foundation/sync.cpp", "#include \"engine/core/internal/slab.h\"\n"}},
             {"engine/tasks/task.cpp:1: #include \"engine/core/lifecycle_private.h\": private "
              "header of engine/core, included from outside it",
              "foundation/sync.cpp:1: #include \"engine/core/internal/slab.h\": private header "
              "of engine/core, included from outside it"}},
        Case{"RelativeIncludesResolveBesideTheFile",
             {{"data/helper_private.h", kEngineHeader},
              {"data/slot.cpp", "#include \"helper_private.h\"\n"},
              {"foundation/app/x.h", kEngineHeader},
              {"foundation/pool.cpp", "#include \"app/x.h\"\n"}},
             {}},
        Case{"ReservedSystemHeaders",
             {{"engine/render/gl.cpp", "#include <GL/gl.h>\n"},
              {"engine/graphics/mesh.cpp", "#include <GL/gl.h>\n#include <glm/glm.hpp>\n"}},
             {"engine/graphics/mesh.cpp:1: #include <GL/gl.h>: only engine/render may include "
              "<GL/...>"}},
        Case{"FoldersOfOneLayerIncludeEachOtherInOneDirectionOnly",
             {{"data/balance/balance.cpp", "#include \"data/content/element.h\"\n"},
              {"data/balance/table.cpp", "#include \"data/content/element.h\"\n"},
              {"data/content/element.h", kEngineHeader},
              {"data/content/links/urls.cpp", "#include \"data/balance/balance.h\"\n"},
              {"data/balance/balance.h", kEngineHeader},
              // Nested folders, files directly in the layer's folder and tests form no cycle.
              {"data/progress/state.cpp", "#include \"data/progress/slots/slot.h\"\n"},
              {"data/progress/slots/slot.cpp", "#include \"data/progress/state.h\"\n"},
              {"data/steps.cpp", "#include \"data/progress/state.h\"\n"},
              {"data/progress/run.cpp", "#include \"data/steps.h\"\n"},
              {"tests/data/content/x_test.cpp", "#include \"data/balance/balance.h\"\n"}},
             // Reported where it closes: the one include against the folders' direction.
             {"data/content/links/urls.cpp:1: #include \"data/balance/balance.h\": closes the "
              "include cycle data/content -> data/balance -> data/content"}},
        Case{"EveryCycleOfSeveralFoldersIsReportedAtItsClosingInclude",
             {{"gameplay/world/a.cpp", "#include \"gameplay/pieces/p.h\"\n"},
              {"gameplay/world/b.cpp", "#include \"gameplay/pieces/p.h\"\n"},
              {"gameplay/pieces/p.cpp", "#include \"gameplay/shop/s.h\"\n"},
              {"gameplay/pieces/q.cpp", "#include \"gameplay/shop/s.h\"\n"},
              {"gameplay/shop/s.cpp", "#include \"gameplay/world/w.h\"\n"},
              {"gameplay/world/c.cpp", "#include \"gameplay/boosts/x.h\"\n"},
              {"gameplay/world/d.cpp", "#include \"gameplay/boosts/x.h\"\n"},
              {"gameplay/boosts/x.cpp", "#include \"gameplay/world/w.h\"\n"}},
             {"gameplay/boosts/x.cpp:1: #include \"gameplay/world/w.h\": closes the include "
              "cycle gameplay/boosts -> gameplay/world -> gameplay/boosts",
              "gameplay/shop/s.cpp:1: #include \"gameplay/world/w.h\": closes the include "
              "cycle gameplay/shop -> gameplay/world -> gameplay/pieces -> gameplay/shop"}},
        Case{"ConfinedFoldersAreIncludedOnlyFromTheirIncluders",
             {{"engine/platform/desktop/store.h", kEngineHeader},
              {"engine/platform/desktop/store.cpp",
               "#include \"engine/platform/desktop/store.h\"\n"},
              {"app/game_app.cpp", "#include \"engine/platform/desktop/store.h\"\n"},
              {"tests/gameplay/shop_test.cpp", "#include \"engine/platform/desktop/store.h\"\n"},
              {"tests/support/fixture.cpp", "#include \"engine/platform/desktop/store.h\"\n"},
              {"gameplay/shop.cpp", "#include \"engine/platform/desktop/store.h\"\n"},
              {"engine/platform/product_store.cpp", "#include \"desktop/store.h\"\n"},
              {"tools/gen/main.cpp", "#include \"engine/platform/desktop/store.h\"\n"}},
             {"engine/platform/product_store.cpp:1: #include \"desktop/store.h\": only app/, "
              "tests/ may include engine/platform/desktop/",
              "gameplay/shop.cpp:1: #include \"engine/platform/desktop/store.h\": only app/, "
              "tests/ may include engine/platform/desktop/",
              "tools/gen/main.cpp:1: #include \"engine/platform/desktop/store.h\": only app/, "
              "tests/ may include engine/platform/desktop/"}},
        Case{"BuildTreesAndHiddenFoldersAreSkipped",
             {{"build/release/foundation/x.cpp", "#include \"app/a.h\"\n"},
              {".git/foundation/x.cpp", "#include \"app/a.h\"\n"}},
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeCheckRules, RejectUnknownLinesWithTheirNumber) {
  std::string error;
  EXPECT_FALSE(ParseRules("layer engine\nlayers data\n", error));
  EXPECT_EQ(error,
            "line 2: expected \"layer <folder>\", \"reserve <prefix> <folder>...\" or "
            "\"confine <folder> <includer>...\", got \"layers data\"");
  EXPECT_FALSE(ParseRules("# nothing\n", error));
  EXPECT_EQ(error, "no layer given");
}

// The project's own rules file, so that a broken edit of it fails here and not only in the check.
TEST(IncludeCheckRules, ProjectRulesListTheLayersBottomFirst) {
  std::string error;
  const auto rules =
      ParseRules(testing_support::ReadFileText("tools/include-check/layers.txt"), error);
  ASSERT_TRUE(rules) << error;
  EXPECT_THAT(rules->layers, ElementsAre("engine", "foundation", "data", "gameplay", "sdk",
                                         "services", "ui/hud", "ui/overlays", "app"));
  ASSERT_EQ(rules->confined.size(), 1u);
  EXPECT_EQ(rules->confined[0].folder, "engine/platform/desktop");
  EXPECT_THAT(rules->confined[0].includers, ElementsAre("app", "tests", "bench"));
}

}  // namespace
