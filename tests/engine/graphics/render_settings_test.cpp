/*
 * Checks that render settings belong to a scene, while the static accessors read and write those
 * of whichever scene is active. The fixture builds one scene with settings, one without and one
 * with an unknown member, and the tests switch between them by loading and activating. With no
 * engine running, the accessors give the defaults.
 */
#include "engine/graphics/render_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::RenderSettings;

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Prepares the three scenes and the sky material before the engine is reset onto the directory.
// The engine starts lenient, so the scene with the unknown member can be loaded until a test turns
// strict mode on.
class RenderSettingsTest : public testing_support::EngineFixture {
 protected:
  RenderSettingsTest() {
    Write(dir_ / "build.json",
          R"({"scenes": ["Scenes/Game", "Scenes/Buildings/Castle", "Scenes/Broken"]})");
    // No fog mode is given, so the Linear expected later is the default. The other values differ
    // from the defaults, such as a fog end of 40 against 300.
    Write(dir_ / "scenes/Game.json", R"({"renderSettings": {"fog": true,
      "fogColor": {"r": 0.2, "g": 0.3, "b": 0.4, "a": 1}, "fogStartDistance": 20,
      "fogEndDistance": 40, "skybox": {"asset": "Materials/Sky"},
      "ambientLight": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1}}, "objects": []})");
    Write(dir_ / "scenes/Buildings/Castle.json", R"({"objects": []})");
    Write(dir_ / "scenes/Broken.json", R"({"renderSettings": {"fog": true, "haze": 2}})");
    Write(dir_ / "resources/Materials/Sky.json", R"({"type": "Engine.Material"})");
    ResetEngine(dir_.Path());
    EXPECT_TRUE(Engine().scenes().LoadBuildList());
  }
  testing_support::TempDir dir_;
};

TEST_F(RenderSettingsTest, EachSceneHasItsOwnAndTheActiveOnesAreRead) {
  ASSERT_TRUE(Engine().scenes().LoadScene("Game"));
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogColor(), Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 20.0f);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 40.0f);
  EXPECT_EQ(RenderSettings::fogMode(), engine::FogMode::Linear);
  EXPECT_EQ(RenderSettings::skybox(), Engine().resources().Load<engine::Material>("Materials/Sky"));
  EXPECT_EQ(RenderSettings::ambientLight(), Color(0.5f, 0.5f, 0.5f, 1));
  engine::Scene* game = Engine().scenes().activeScene();

  // An additive building scene keeps the game scene active, and with it its settings.
  auto load = Engine().scenes().LoadSceneAsync("Castle", engine::LoadSceneMode::Additive);
  // An asynchronous load finishes over later frames, so the test has to run frames until the
  // operation reports that it is done.
  ASSERT_TRUE(RunUntil([&] { return load->isDone(); }));
  EXPECT_EQ(Engine().scenes().activeScene(), game);
  // The setter names no scene and writes to the active one, so reading the game scene's own
  // settings must show 80.
  RenderSettings::SetFogEndDistance(80);
  EXPECT_FLOAT_EQ(RenderSettings::Of(*game).fogEndDistance, 80.0f);

  // Made active, the building scene shows its own, default, settings.
  engine::Scene* castle = Engine().scenes().GetSceneByName("Castle");
  ASSERT_NE(castle, nullptr);
  Engine().scenes().SetActiveScene(*castle);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
  Engine().scenes().SetActiveScene(*game);
  // The 80 set earlier is still there, so switching the active scene away and back does not reset
  // or reload the settings.
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 80.0f);

  // Loading the game scene again starts from its file.
  ASSERT_TRUE(Engine().scenes().LoadScene("Game"));
  // A frame is run after the load so the check sees the settled state. The value returns to 40, as
  // the 80 was kept only in memory.
  StepFrames(1);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 40.0f);
}

TEST_F(RenderSettingsTest, AWrongMemberFailsTheStrictLoad) {
  // In lenient mode the unknown "haze" does not stop the scene from loading.
  EXPECT_TRUE(Engine().scenes().LoadScene("Broken"));
  StepFrames(1);
  Engine().resources().SetStrict(true);
  // Old lines are dropped so that the error looked for below can only come from the strict load.
  log_.Clear();
  Engine().scenes().LoadScene("Broken");
  StepFrames(1);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "renderSettings: "));
}

// A plain test with no fixture, so no scene is active and the accessors must fall back to defaults
// instead of needing one.
TEST(RenderSettingsWithoutEngine, ReadTheDefaults) {
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 300.0f);
}

}  // namespace
