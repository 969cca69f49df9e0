/*
 * Drives the environment controller and the effects manager with hand-made buildings and brick
 * events, and checks the colours and particles that result. The resources are written before
 * Start, and each component is filled in on an inactive object that is activated afterwards, so
 * whatever runs on activation finds its fields set. The tests move time in fixed frames, which
 * lets them read a blend or an effect at a known fraction of its length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/material.h"
#include "engine/graphics/render_settings.h"
#include "engine/particles/particle_system.h"
#include "gameplay/environment/environment_controller.h"
#include "gameplay/environment/fx_manager.h"
#include "gameplay/pieces/buildable_bricks.h"
#include "gameplay/world/building.h"
#include "tests/gameplay/economy_content.h"

namespace gameplay_test {
namespace {

using engine::Color;
using engine::LogLevel;
using Gameplay::Building;
using Gameplay::EnvironmentController;
using Gameplay::FXManager;

class EnvironmentTest : public EconomyContent {
 protected:
  EnvironmentTest() {
    // Replaces the buildings file written by the base constructor, so it has to precede Start.
    // Alpha's ground is pure red and the default set below pure green, so the progress of a blend
    // shows directly in the r and g channels.
    Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
      {"scene": "Alpha", "environment": {"groundColor": {"r": 1, "g": 0, "b": 0, "a": 1},
                                         "skyColor": {"r": 0, "g": 0, "b": 1, "a": 1}},
       "elements": []}]})");
    Write("Shaders/Sky", R"({"type": "Engine.Shader", "program": "sky"})");
    Write("Materials/Sky", R"({"type": "Engine.Material", "shader": {"asset": "Shaders/Sky"}})");
    // The effect is over after about 0.25 s: it runs for 0.2 s and a particle lives 0.05 s. It
    // doesn't play on awake, so one that plays has been started by the manager.
    Write("Effects/Step", R"({"name": "Step", "components": [{"type": "Engine.ParticleSystem",
      "main": {"duration": 0.2, "loop": false, "playOnAwake": false,
               "startLifetime": {"mode": 0, "constantMin": 0.05, "constantMax": 0.05}}}]})");
    Start();
    engine::GameObject& object = engine::GameObject::Create("Environment");
    object.SetActive(false);
    environment_ = object.AddComponent<EnvironmentController>();
    environment_->defaultEnvironment = {Color{0, 1, 0, 1}, Color{1, 1, 1, 1}};
    sky_ = Engine().resources().Load<engine::Material>("Materials/Sky");
    environment_->skyboxMaterial = engine::Ref<engine::Material>(sky_);
    object.SetActive(true);
  }
  // The building gets a scene named after it, made active before the object is created. The
  // zero-length frame runs the engine once without advancing a blend.
  Building* MakeBuilding(const std::string& name) {
    engine::Scene& scene = Engine().scenes().CreateScene("Scenes/Buildings/" + name);
    Engine().scenes().SetActiveScene(scene);
    Building* building = engine::GameObject::Create(name).AddComponent<Building>();
    StepFrames(1, 0.0);
    return building;
  }

  EnvironmentController* environment_ = nullptr;
  // Kept apart from the controller's reference, so a test can clear that and still inspect the
  // material.
  engine::Material* sky_ = nullptr;
};

// From green to red, half of the 0.25 s gives r = g = 0.5. The blend back starts from there, so
// halfway r is 0.25; a start from the full red would give 0.5.
TEST_F(EnvironmentTest, FocusBlendsToTheBuildingsColoursAndAnInterruptionStartsFromHalfway) {
  environment_->Init(nullptr);
  EXPECT_EQ(engine::RenderSettings::fogColor(), (Color{0, 1, 0, 1}));
  Building* alpha = MakeBuilding("Alpha");
  environment_->OnBuildingFocused(alpha);
  StepFrames(2, 0.0625);  // half of 0.25 s
  const Color half = environment_->Environment().groundColor;
  EXPECT_NEAR(half.r, 0.5f, 1e-4f);
  EXPECT_NEAR(half.g, 0.5f, 1e-4f);
  // Back to the default from the half-blended colours.
  environment_->SetDefault(alpha, true);
  environment_->OnBuildingFocused(alpha);
  StepFrames(2, 0.0625);
  EXPECT_NEAR(environment_->Environment().groundColor.r, 0.25f, 1e-4f);
  // With the two frames before, this makes 0.375 s since the focus, past the end of the blend, so
  // the colour is compared exactly.
  StepFrames(4, 0.0625);
  EXPECT_EQ(environment_->Environment().groundColor, (Color{0, 1, 0, 1}));
  environment_->SetDefault(alpha, false);
  environment_->OnBuildingFocused(alpha);
  RunFor(0.3, 0.0625);
  EXPECT_EQ(environment_->Environment().groundColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(sky_->GetColor("_Color1"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(sky_->GetColor("_Color2"), (Color{0, 0, 1, 1}));
  EXPECT_EQ(engine::RenderSettings::fogColor(), (Color{1, 0, 0, 1}));
}

TEST_F(EnvironmentTest, WithoutASkyMaterialOnlyTheFogChangesAndAnUndefinedBuildingUsesTheDefault) {
  environment_->skyboxMaterial = {};
  // This grey occurs in neither environment, so a write to the material would show at the end.
  sky_->SetColor("_Color1", Color{0.5f, 0.5f, 0.5f, 1});
  environment_->Init(nullptr);
  Building* stranger = MakeBuilding("Stranger");
  environment_->OnBuildingFocused(stranger);
  RunFor(0.3, 0.0625);
  environment_->OnBuildingFocused(stranger);
  RunFor(0.3, 0.0625);
  EXPECT_EQ(environment_->Environment().groundColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(engine::RenderSettings::fogColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(sky_->GetColor("_Color1"), (Color{0.5f, 0.5f, 0.5f, 1}));
  int lines = 0;
  // Counts by prefix, so a second report about the building, which is focused twice above, would
  // fail the test.
  for (const std::string& text : log_.Texts(LogLevel::Error))
    lines += text.starts_with("EnvironmentController: ") ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log_.Has(LogLevel::Error,
                       "EnvironmentController: Stranger has no definition; it "
                       "shows the default environment"));
}

class StepEffectsTest : public EnvironmentTest {
 protected:
  StepEffectsTest() {
    engine::GameObject& object = engine::GameObject::Create("FX");
    object.SetActive(false);
    fx_ = object.AddComponent<FXManager>();
    auto pool = std::make_shared<FXManager::ParticlesPool>();
    pool->name = "Steps";
    pool->itemTemplate =
        engine::Ref<engine::Template>(Engine().resources().Load<engine::Template>("Effects/Step"));
    pool->spawnLocalScale = {2, 2, 2};
    fx_->particlesPool.push_back(pool);
    object.SetActive(true);
    fx_->Init();
  }
  void Brick() {
    Gameplay::BuildableBricks::OnBrickAnimated.Invoke(Stone(), engine::Vector3{1, 2, 3});
  }
  // An active particle may have no item, or one that has stopped; neither is counted.
  int Playing() {
    int count = 0;
    for (FXManager::Particle* p : fx_->particlesPool.front()->Actives())
      count += p->Item() && p->Item()->isPlaying() ? 1 : 0;
    return count;
  }

  FXManager* fx_ = nullptr;
};

TEST_F(StepEffectsTest, BricksInAFastSequenceShowEffectsAndSlowOnesDoNot) {
  RunFor(0.5, 0.05);
  Brick();  // the first after a pause: none
  EXPECT_EQ(Playing(), 0);
  RunFor(0.15, 0.05);
  Brick();  // 0.15 s later: one
  EXPECT_EQ(Playing(), 1);
  FXManager::Particle* shown = fx_->particlesPool.front()->Actives().front();
  EXPECT_EQ(shown->Item()->transform().position(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(engine::Vector3(shown->Item()->transform().localScale), (engine::Vector3{2, 2, 2}));
  RunFor(0.05, 0.05);
  Brick();  // within the cooldown: none more
  EXPECT_EQ(Playing(), 1);
  RunFor(0.3, 0.05);
  Brick();  // 0.3 s after the last: none
  // The effect shown at 0.65 s has run out by 1.0 s and gone back, so an empty list also means
  // that this last brick added none.
  EXPECT_EQ(fx_->particlesPool.front()->Actives().size(), 0u);
}

TEST_F(StepEffectsTest, FinishedEffectsGoBackToThePoolSoItNeverRunsDry) {
  RunFor(0.5, 0.05);
  // Forty bricks 0.15 s apart take 6 s. If effects were not given back, up to 39 would be out at
  // the end, since the first brick shows none.
  for (int i = 0; i < 40; ++i) {
    Brick();
    RunFor(0.15, 0.05);
  }
  // Each effect lasts about 0.25 s: at most two are out at once, however long the button is held.
  EXPECT_LE(fx_->particlesPool.front()->Count(), 3);
  EXPECT_LE(fx_->particlesPool.front()->Actives().size(), 2u);
}

}  // namespace
}  // namespace gameplay_test
