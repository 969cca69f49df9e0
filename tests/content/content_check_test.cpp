// The content check: every scene of the build list and every resource under content/ loads in
// strict mode (unknown types, members, references and methods are errors), and every template
// instantiates.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "tests/support/engine_fixture.h"

namespace {

class ContentCheck : public testing_support::EngineFixture {
 protected:
  ContentCheck() {
    ResetEngine("content");
    Engine().resources().SetStrict(true);
  }
  void ExpectNoErrors() {
    for (const auto& line : log_.Lines())
      EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
  }
};

TEST_F(ContentCheck, EverySceneOfTheBuildListLoads) {
  ASSERT_TRUE(Engine().scenes().LoadBuildList());
  const auto& scenes = Engine().scenes().buildList();
  ASSERT_FALSE(scenes.empty());
  for (size_t i = 0; i < scenes.size(); ++i) {
    EXPECT_TRUE(Engine().scenes().LoadScene(static_cast<int>(i))) << scenes[i];
    StepFrames(2);
  }
  ExpectNoErrors();
}

TEST_F(ContentCheck, EveryResourceLoadsAndEveryTemplateInstantiates) {
  MainScene();
  for (const std::string& path : Engine().resources().ListAll()) {
    engine::Object* asset = Engine().resources().Load(path, engine::Object::StaticType());
    ASSERT_NE(asset, nullptr) << path;
    if (auto* templ = asset->As<engine::Template>()) {
      EXPECT_NE(engine::Instantiate(*templ), nullptr) << path;
    }
  }
  StepFrames(2);
  ExpectNoErrors();
}

}  // namespace
