// Content that would crash or hang a reader that trusts it: special files where content files
// should be, values and object trees nested without end, a template that instantiates itself.
// Each is refused with a message naming the file, and what is sound still loads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/behaviour.h"
#include "engine/core/json_text.h"
#include "engine/core/regular_file.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace core_test {

/// Instantiates its template as it wakes: content whose template names itself.
class Spawner : public engine::Behaviour {
  ENGINE_TYPE(Spawner, engine::Behaviour)
 public:
  engine::Ref<engine::Template> spawns;
  static inline int awakes = 0;
  template <class V>
  void Fields(V& v) {
    v("spawns", spawns);
  }
  void Awake() override {
    ++awakes;
    if (const engine::Template* t = spawns.Get()) engine::Instantiate(*t, &transform());
  }
};

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i)
    text += "]}";
  return text;
}

std::string NestedArrays(int depth) {
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

enum class Replace { Fifo, DevZero, Text };

struct HostileScene {
  const char* name;
  Replace replace;
  std::string text;  ///< For Replace::Text.
  const char* message;
};

class HostileContent : public testing_support::EngineFixture {
 protected:
  HostileContent() {
    Write(dir_ / "build.json", R"({"scenes": ["Scenes/Bad", "Scenes/Good"]})");
    Write(dir_ / "scenes/Good.json", R"({"objects": [{"name": "Fine"}]})");
  }
  void Put(const fs::path& file, Replace replace, const std::string& text) {
    fs::create_directories(file.parent_path());
    fs::remove(file);
    if (replace == Replace::Fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    }
    if (replace == Replace::DevZero) fs::create_symlink("/dev/zero", file);
    if (replace == Replace::Text) Write(file, text);
  }
  testing_support::TempDir dir_;
};

class HostileScenes : public HostileContent, public ::testing::WithParamInterface<HostileScene> {};

// A FIFO would block the open, /dev/zero would be read until memory runs out, the nesting would
// overflow the stack: each fails at once with the file named, and the next scene still loads.
TEST_P(HostileScenes, SceneFailsWithAMessageAndTheGameGoesOn) {
  const HostileScene& c = GetParam();
  Put(dir_ / "scenes/Bad.json", c.replace, c.text);
  ResetEngine(dir_.Path());
  ASSERT_TRUE(Engine().scenes().LoadBuildList());
  EXPECT_FALSE(Engine().scenes().LoadScene(0));
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, (dir_ / "scenes/Bad.json").string()));
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, c.message)) << c.name;
  EXPECT_TRUE(Engine().scenes().LoadScene(1));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileScenes,
    ::testing::Values(HostileScene{"Fifo", Replace::Fifo, "", "not a regular file"},
                      HostileScene{"DevZero", Replace::DevZero, "", "not a regular file"},
                      HostileScene{"ValueNested300000Deep", Replace::Text,
                                   R"({"objects": [], "deep": )" + NestedArrays(300000) + "}",
                                   "nested deeper than 512 levels"},
                      HostileScene{"ObjectsNested20000Deep", Replace::Text,
                                   R"({"objects": [)" + NestedObjects(20000) + "]}",
                                   "nested deeper than 512 levels"},
                      HostileScene{"ObjectsNested200Deep", Replace::Text,
                                   R"({"objects": [)" + NestedObjects(200) + "]}",
                                   "objects are nested deeper than 128 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileContent, ABuildListThatIsAFifoFailsAtOnce) {
  Put(dir_ / "build.json", Replace::Fifo, "");
  ResetEngine(dir_.Path());
  EXPECT_FALSE(Engine().scenes().LoadBuildList());
  EXPECT_TRUE(log_.Has(
      engine::LogLevel::Error,
      "Cannot read the build list " + (dir_ / "build.json").string() + ": not a regular file"));
}

TEST_F(HostileContent, AResourceThatIsNotARegularFileIsMissingWithAMessage) {
  Put(dir_ / "resources/Data/Table.txt", Replace::DevZero, "");
  Put(dir_ / "resources/UI/Panel.json", Replace::Fifo, "");
  ResetEngine(dir_.Path());
  EXPECT_EQ(Engine().resources().Load<engine::TextAsset>("Data/Table"), nullptr);
  EXPECT_EQ(Engine().resources().Load<engine::Template>("UI/Panel"), nullptr);
  EXPECT_TRUE(log_.Has(
      engine::LogLevel::Error,
      "Cannot read " + (dir_ / "resources/UI/Panel.json").string() + ": not a regular file"));
}

TEST_F(HostileContent, ATemplateThatInstantiatesItselfIsRefusedOnce) {
  Write(dir_ / "resources/Loop.json", R"({"name": "Loop", "components": [
    {"type": "Test.Spawner", "spawns": {"asset": "Loop"}}]})");
  ResetEngine(dir_.Path());
  Spawner::awakes = 0;
  const auto* loop = Engine().resources().Load<engine::Template>("Loop");
  ASSERT_NE(loop, nullptr);
  engine::GameObject* outer = engine::Instantiate(*loop);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->transform().childCount(), 0u);
  EXPECT_EQ(Spawner::awakes, 1);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "Cannot instantiate 'Loop'"));
  // Nothing is left marked as under way: the next instance is made as the first was.
  EXPECT_NE(engine::Instantiate(*loop), nullptr);
}

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheLimit) {
  testing_support::TempDir dir;
  Write(dir / "ten", "0123456789");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  EXPECT_EQ(engine::ReadRegularFile(dir / "ten", 10).bytes, "0123456789");
  EXPECT_EQ(engine::ReadRegularFile(dir / "ten", 9).failure, engine::FileReadFailure::TooLarge);
  EXPECT_EQ(engine::ReadRegularFile(dir / "fifo", 10).failure, engine::FileReadFailure::NotRegular);
  EXPECT_EQ(engine::ReadRegularFile("/dev/zero", 10).failure, engine::FileReadFailure::NotRegular);
  EXPECT_EQ(engine::ReadRegularFile(dir.Path(), 10).failure, engine::FileReadFailure::NotRegular);
  EXPECT_TRUE(engine::ReadRegularFile(dir / "none", 10).Missing());
}

}  // namespace
}  // namespace core_test

ENGINE_REGISTER_TYPE(core_test::Spawner, "Test.Spawner")
