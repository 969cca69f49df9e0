#include "gameplay/decorations/decorations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "gameplay/decorations/background_colors.h"
#include "gameplay/decorations/basic.h"
#include "gameplay/decorations/projectile.h"
#include "gameplay/decorations/projectile_spawner.h"
#include "gameplay/environment/environment_controller.h"
#include "gameplay/world/building.h"
#include "tests/gameplay/economy_content.h"

namespace gameplay_test {
namespace {

using Gameplay::Building;
using Gameplay::EnvironmentController;
using Gameplay::Decorations::Basic;
using Gameplay::Decorations::Decoration;
using Gameplay::Decorations::Decorations;
using ::testing::ElementsAre;

// The scale goes into all three axes as text, so 2 is written as 2.000000. Each piece has its own
// scale, which lets a test see that showing restores that value and not simply 1.
std::string Piece(const char* name, float scale) {
  const std::string s = std::to_string(scale);
  return std::string(R"({"name": ")") + name + R"(", "transform": {"localScale": {"x": )" + s +
         R"(, "y": )" + s + R"(, "z": )" + s + "}}}";
}

class DecorationsTest : public EconomyContent {
 protected:
  DecorationsTest() {
    // Two clips, so the sound check below can recognize this preset by its clip count.
    Write("Data/Decorations/Bench", R"({"type": "Data.Decoration",
      "activationClips": ["Audio/Ding", "Audio/Dong"]})");
    // Entries 0 (two pieces), 1 (empty), 2 (one piece) and 3 (the colours).
    Write("Decorations/Alpha", R"({"name": "AlphaDecorations", "components": [
      {"type": "Gameplay.Decorations.Decorations",
       "decorations": [{"ref": "D0"}, null, {"ref": "D2"}, {"ref": "Colors"}]}],
      "children": [
        {"name": "D0", "components": [{"type": "Gameplay.Decorations.Basic",
                                       "preset": {"asset": "Data/Decorations/Bench"}}],
         "children": [)" + Piece("P0", 2) +
                                   ", " + Piece("P1", 1) + R"(]},
        {"name": "D2", "components": [{"type": "Gameplay.Decorations.Basic"}],
         "children": [)" + Piece("Q0", 1) +
                                   R"(]},
        {"name": "Colors", "components": [{"type": "Gameplay.Decorations.BackgroundColors",
                                           "rarity": 2}]}]})");
    Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
      {"scene": "Alpha", "decorationsTemplate": {"asset": "Decorations/Alpha"},
       "environment": {"groundColor": {"r": 1, "g": 0, "b": 0, "a": 1},
                       "skyColor": {"r": 0, "g": 0, "b": 1, "a": 1}},
       "elements": [{"element": {"asset": "Data/Elements/Stone"}, "stepsCount": 10}]}]})");
    // The content has to be written before Start, and the environment is made afterwards so that
    // the colours decoration has something to change.
    Start();
    environment_ = engine::GameObject::Create("Environment").AddComponent<EnvironmentController>();
    // PlaySound is a static hook shared by all decorations. Recording the clip count, group and
    // forced flag replaces real playback.
    Decoration::PlaySound = [this](const std::vector<std::string>& clips, int32_t group,
                                   bool forced) {
      sounds_.emplace_back(clips.size(), group, forced);
    };
  }
  // The hook captures this fixture, so it is cleared here; a later call would otherwise reach a
  // destroyed object.
  ~DecorationsTest() override { Decoration::PlaySound = {}; }

  /// The building Alpha, made as a building scene makes it, with its decorations.
  Decorations* MakeBuilding() {
    engine::Scene& scene = Engine().scenes().CreateScene("Scenes/Buildings/Alpha");
    Engine().scenes().SetActiveScene(scene);
    // The object's name matches the scene in the building data, which is how the tests address the
    // same building in OwnDecor.
    building_ = engine::GameObject::Create("Alpha").AddComponent<Building>();
    // A frame of zero length lets the building set itself up without moving the clock, so delays
    // measured by the tests start from zero.
    StepFrames(1, 0.0);
    return dynamic_cast<Decorations*>(building_->Decorations());
  }
  // Goes down two levels by name, from the building to its decorations object and on to the named
  // child.
  engine::Transform& Child(const std::string& path) {
    engine::Transform* at = &building_->transform();
    for (const std::string& name : {std::string("AlphaDecorations"), path}) {
      engine::Transform* next = nullptr;
      for (size_t i = 0; i < at->childCount(); ++i)
        if (at->GetChild(i).gameObject().name() == name) next = &at->GetChild(i);
      at = next;
      if (!at) break;
    }
    return *at;
  }
  engine::Transform& Piece0() { return Child("D0").GetChild(0); }

  EnvironmentController* environment_ = nullptr;
  Building* building_ = nullptr;
  std::vector<std::tuple<size_t, int32_t, bool>> sounds_;
};

TEST_F(DecorationsTest,
       OwnedDecorationsShowAtLoadWithoutAnimationOrSoundAndEmptyEntriesAreSkipped) {
  Progress().OwnDecor("Alpha", 0);
  // Owning the empty entry has to be harmless: it still counts among the 4, but it shows nothing.
  Progress().OwnDecor("Alpha", 1);  // the empty entry
  Decorations* decorations = MakeBuilding();
  ASSERT_NE(decorations, nullptr);
  EXPECT_EQ(decorations->Count(), 4);
  EXPECT_EQ(decorations->BasicDecorCount(), 2);
  EXPECT_EQ(decorations->SpecificDecorCount(), 1);
  EXPECT_EQ((*decorations)[1], nullptr);
  // An index past the end gives null, the same answer as an empty entry.
  EXPECT_EQ((*decorations)[9], nullptr);
  EXPECT_TRUE((*decorations)[0]->IsVisible());
  EXPECT_FALSE((*decorations)[2]->IsVisible());
  EXPECT_TRUE(Piece0().gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Piece0().localScale->x, 2.0f);
  // Nobody owns entry 2, so its piece stays inactive while the piece of entry 0 is active at its
  // own scale of 2.
  EXPECT_FALSE(Child("D2").GetChild(0).gameObject().activeSelf());
  EXPECT_TRUE(sounds_.empty());
  // The colours decoration is not owned: its building shows the default environment.
  EXPECT_TRUE(environment_->UsesDefault(building_));
}

TEST_F(DecorationsTest, ABoughtDecorationScalesInElasticallyAfterOneSecondWithOneSound) {
  Decorations* decorations = MakeBuilding();
  ASSERT_NE(decorations, nullptr);
  // The building already exists, so this counts as a purchase: visible and heard at once, although
  // the pieces stay hidden for another second.
  Progress().OwnDecor("Alpha", 0);
  EXPECT_THAT(sounds_, ElementsAre(std::make_tuple(size_t{2}, 3, false)));
  EXPECT_TRUE((*decorations)[0]->IsVisible());
  // Stops one frame of 0.01 s short of the full second, the last moment at which the piece must
  // still be inactive.
  RunFor(0.99, 0.01);
  EXPECT_FALSE(Piece0().gameObject().activeSelf());
  float largest = 0.0f;
  bool sawZero = false;
  // 110 frames cover the next 1.1 s, long enough for the scaling to finish.
  for (int i = 0; i < 110; ++i) {
    StepFrames(1, 0.01);
    const float x = Piece0().localScale->x;
    // An elastic curve swings around its ends, so the scale could dip below zero and turn the
    // piece inside out; it must stay at 0 or above.
    EXPECT_GE(x, 0.0f);
    largest = std::max(largest, x);
    sawZero = sawZero || x == 0.0f;
  }
  EXPECT_TRUE(Piece0().gameObject().activeSelf());
  EXPECT_GT(largest, 2.0f);  // the overshoot
  EXPECT_FLOAT_EQ(Piece0().localScale->x, 2.0f);
}

TEST_F(DecorationsTest, AnAnimatedHideKeepsThePiecesWhileTheyShrinkAndDeactivatesThemAtTheEnd) {
  // Owned before the building is made, so the pieces start at full size without an animation of
  // their own.
  Progress().OwnDecor("Alpha", 0);
  Decorations* decorations = MakeBuilding();
  (*decorations)[0]->SetVisible(false, true);
  // At 1.5 s the pieces are still shrinking and have to stay active to be seen; by 2.1 s they are
  // gone.
  RunFor(1.5, 0.01);
  EXPECT_TRUE(Piece0().gameObject().activeSelf());
  RunFor(0.6, 0.01);
  EXPECT_FALSE(Piece0().gameObject().activeSelf());
  // The scale is left at 0, so a later show has to set it again and cannot rely on the value it
  // finds.
  EXPECT_FLOAT_EQ(Piece0().localScale->x, 0.0f);
}

// Entry 3 is the colours decoration. The environment is asked before each frame of 0.01 s whether
// it shows the default, and only changes are recorded.
TEST_F(DecorationsTest, ShownColoursFlickerFiveTimesBeforeSettling) {
  Decorations* decorations = MakeBuilding();
  ASSERT_TRUE(environment_->UsesDefault(building_));
  std::vector<std::pair<double, bool>> switches;
  bool last = true;
  Progress().OwnDecor("Alpha", 3);
  const double start = engine::Time::time();
  // 1.2 s of frames, well past the last expected change at 0.80 s, so an extra flicker would raise
  // the count above five.
  for (int i = 0; i < 120; ++i) {
    const bool now = environment_->UsesDefault(building_);
    // The first pass is recorded even without a change, which gives the list its entry at time 0.
    if (i == 0 || now != last) switches.emplace_back(engine::Time::time() - start, now);
    last = now;
    StepFrames(1, 0.01);
  }
  // Own, default, own, default, own at 0, 0.22, 0.40, 0.62 and 0.80 s.
  ASSERT_EQ(switches.size(), 5u);
  const std::vector<std::pair<double, bool>> expected = {
      {0.0, false}, {0.22, true}, {0.40, false}, {0.62, true}, {0.80, false}};
  for (size_t i = 0; i < expected.size(); ++i) {
    // A change is noticed on the next poll, up to 0.01 s late; the tolerance of 0.015 covers that
    // one frame.
    EXPECT_NEAR(switches[i].first, expected[i].first, 0.015) << i;
    EXPECT_EQ(switches[i].second, expected[i].second) << i;
  }
  EXPECT_TRUE((*decorations)[3]->IsVisible());
}

TEST_F(DecorationsTest, AProjectileTravelsFiveUnitsInItsLifeThenGoesOut) {
  engine::GameObject& shot = engine::GameObject::Create("Shot");
  auto* projectile = shot.AddComponent<Gameplay::Decorations::Projectiles::Projectile>();
  // One unit a second for five seconds. 5.2 s are 260 frames, enough for the 251 the projectile
  // may need.
  RunFor(5.2, 0.02);
  EXPECT_FALSE(shot.activeSelf());
  // 250 steps of 0.02 s sum to a hair under 5 in single precision: one step more is taken.
  EXPECT_NEAR(shot.transform().position().z, 5.0f, 0.021f);
  EXPECT_NEAR(projectile->Timer(), 5.0f, 0.021f);
}

TEST_F(DecorationsTest, ASpawnerShootsVolleysFromItsSocketsReusingItsProjectiles) {
  Write("Decorations/Shot", R"({"name": "Shot", "components": [
    {"type": "Gameplay.Decorations.Projectiles.Projectile", "lifetime": 0.5}]})");
  // Started again because the projectile template has just been written.
  Start();
  engine::GameObject& object = engine::GameObject::Create("Spawner");
  // The spawner shoots as soon as it is activated, so it stays inactive until its socket, template
  // and timings are set.
  object.SetActive(false);
  engine::GameObject& socket = engine::GameObject::Create("Socket");
  socket.transform().SetParent(&object.transform());
  socket.transform().SetPosition({1, 2, 3});
  auto* spawner = object.AddComponent<Gameplay::Decorations::Projectiles::ProjectileSpawner>();
  spawner->shotsInLine = 2;
  spawner->microCooldown = 0.25f;
  spawner->metaCooldown = 1.0f;
  spawner->projectileTemplate = engine::Ref<engine::Template>(
      Engine().resources().Load<engine::Template>("Decorations/Shot"));
  spawner->spawnPositions = {engine::Ref<engine::Transform>(&socket.transform())};
  object.SetActive(true);  // made two projectiles, then shot the first at once
  ASSERT_EQ(spawner->SpawnedProjectiles().size(), 2u);
  // Kept to show later that the very same object is shot again.
  engine::GameObject* first = spawner->SpawnedProjectiles()[0].Get();
  EXPECT_TRUE(first->activeSelf());
  // A shot has no parent, so it does not follow the spawner, and it starts at the socket's world
  // position.
  EXPECT_EQ(first->transform().parent(), nullptr);
  EXPECT_EQ(first->transform().position(), (engine::Vector3{1, 2, 3}));
  EXPECT_FALSE(spawner->SpawnedProjectiles()[1]->activeSelf());
  // The second shot is due 0.25 s after the first, so 0.3 s is enough for it.
  RunFor(0.3, 0.02);  // the second shot of the volley
  EXPECT_TRUE(spawner->SpawnedProjectiles()[1]->activeSelf());
  // After the pause the next volley reuses the projectiles that went out.
  RunFor(1.3, 0.02);
  EXPECT_EQ(spawner->SpawnedProjectiles().size(), 2u);
  EXPECT_TRUE(first->activeSelf());
}

// A projectile that is the spawner's own template would shoot copies of itself without end.
TEST_F(DecorationsTest, ASpawnerWhoseProjectileShootsItselfIsRefused) {
  Write("Decorations/Loop", R"({"name": "Loop", "children": [{"name": "Socket"}], "components": [
    {"type": "Gameplay.Decorations.Projectiles.ProjectileSpawner", "metaCooldown": 0.5,
     "projectileTemplate": {"asset": "Decorations/Loop"}, "spawnPositions": [{"ref": "Socket"}]}]})");
  Start();
  const auto* loop = Engine().resources().Load<engine::Template>("Decorations/Loop");
  ASSERT_NE(loop, nullptr);
  engine::GameObject* first = engine::Instantiate(*loop);
  ASSERT_NE(first, nullptr);
  RunFor(3.0, 0.02);
  const auto* spawner =
      first->GetComponent<Gameplay::Decorations::Projectiles::ProjectileSpawner>();
  EXPECT_TRUE(spawner->SpawnedProjectiles().empty());
  EXPECT_EQ(spawner->projectileTemplate.Get(), nullptr);
  EXPECT_EQ(first->transform().childCount(), 1u);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "shoots itself"));
}

}  // namespace
}  // namespace gameplay_test
