#include "ui/hud/swarm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/engine_fixture.h"

namespace ui_hud_test {
namespace {

using UI::Swarm;

TEST(SwarmCount, GrowsWithTheLogarithmAboveItsThresholds) {
  const std::pair<double, int> small[] = {{0.5, 0}, {3.9, 3},   {4, 4},
                                          {10, 5},  {1000, 10}, {1e12, 25}};
  for (auto [requested, count] : small)
    EXPECT_EQ(Swarm::SmoothSmall(requested, 25), count) << requested;
  const std::pair<double, int> big[] = {{6.9, 6}, {7, 7}, {70, 23}, {1e9, 138}, {1e300, 250}};
  for (auto [requested, count] : big)
    EXPECT_EQ(Swarm::SmoothBig(requested, 250), count) << requested;
  EXPECT_EQ(Swarm::SmoothSmall(std::numeric_limits<double>::infinity(), 25), 25);
  EXPECT_EQ(Swarm::SmoothSmall(std::nan(""), 25), 0);
}

class SwarmTest : public testing_support::EngineFixture {
 protected:
  SwarmTest() {
    MainScene();
    auto bee = nlohmann::json::parse(R"({"name": "Bee", "components": [
        {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 0, "y": 0},
         "sizeDelta": {"x": 40, "y": 40}}]})");
    auto label = nlohmann::json::parse(R"({"name": "Label", "components": [
        {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 0, "y": 0}},
        {"type": "Engine.UI.Text"}]})");
    Engine().resources().Add("Tests/Bee", std::make_unique<engine::Template>("Tests/Bee", bee));
    Engine().resources().Add("Tests/Label",
                             std::make_unique<engine::Template>("Tests/Label", label));
    auto& canvas = ui_test::MakeCanvas("Swarm");
    auto& rect = *canvas.gameObject().GetComponent<engine::ui::RectTransform>();
    auto& flock = ui_test::MakeRect("Bees", &rect, {0, 0}, {1, 1}, {0, 0});
    canvas.gameObject().SetActive(false);
    swarm_ = canvas.gameObject().AddComponent<Swarm>();
    for (const char* name : {"Soft", "Custom"}) {
      auto pool = std::make_shared<Swarm::BeesPool>();
      pool->name = name;
      pool->itemTemplate = Engine().resources().Load<engine::Template>("Tests/Bee");
      pool->parent = engine::Ref<engine::Transform>(&flock.transform());
      swarm_->swarms.push_back(pool);
    }
    swarm_->labels = std::make_shared<Swarm::LabelsPool>();
    swarm_->labels->name = "Labels";
    swarm_->labels->itemTemplate = Engine().resources().Load<engine::Template>("Tests/Label");
    swarm_->labels->parent = engine::Ref<engine::Transform>(&flock.transform());
    canvas.gameObject().SetActive(true);
    swarm_->OnDespawnPledge.AddListener([this](Common::Pledge p) { despawned_.push_back(p); });
  }

  static Swarm::Description At(engine::Vector2 start, std::optional<engine::Vector2> target,
                               double amount, bool big = false) {
    return Swarm::Description(start, std::nullopt, std::nullopt, target, amount, big);
  }

  Swarm* swarm_ = nullptr;
  std::vector<Common::Pledge> despawned_;
};

TEST_F(SwarmTest, BeesFlyToTheirTargetAndGoBackToThePool) {
  ASSERT_TRUE(swarm_->Spawn("Soft", At({0.5f, 0.2f}, engine::Vector2(0.9f, 0.95f), 10)));
  EXPECT_EQ(swarm_->ActiveBeesCount(), 5);
  ASSERT_EQ(swarm_->labels->Actives().size(), 1u);
  EXPECT_EQ(swarm_->labels->Actives()[0]->Item()->text(), "+10");
  EXPECT_TRUE(swarm_->IsFlying());
  ASSERT_TRUE(RunUntil([&] { return !swarm_->IsFlying(); }, 10.0));
  EXPECT_EQ(swarm_->ActiveBeesCount(), 0);
  EXPECT_TRUE(swarm_->labels->Actives().empty());
  ASSERT_FALSE(despawned_.empty());
  EXPECT_EQ(despawned_[0], Common::Pledge::Soft);
  // The pool was only grown to what one swarm needed; a second swarm reuses the clones.
  ASSERT_TRUE(swarm_->Spawn("Soft", At({0.5f, 0.2f}, engine::Vector2(0.9f, 0.95f), 10)));
  EXPECT_EQ(swarm_->swarms[0]->Count(), 5);
}

TEST_F(SwarmTest, NothingToShowOrNowhereToFlySpawnsNothingOrArrivesAtOnce) {
  EXPECT_FALSE(swarm_->Spawn("Soft", At({0.5f, 0.5f}, std::nullopt, 0.5)));
  EXPECT_FALSE(swarm_->Spawn("Soft", At({0.5f, 0.5f}, std::nullopt, std::nan(""))));
  EXPECT_FALSE(swarm_->Spawn(
      "Soft", At({0.5f, 0.5f}, std::nullopt, std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(swarm_->Spawn("Missing", At({0.5f, 0.5f}, std::nullopt, 10)));
  EXPECT_EQ(swarm_->ActiveBeesCount(), 0);
  // Targets on the start: the bees arrive in the first step instead of dividing by zero.
  ASSERT_TRUE(swarm_->Spawn("Custom", At({0.3f, 0.3f}, engine::Vector2(0.3f, 0.3f), 4)));
  ASSERT_TRUE(swarm_->Spawn("Custom", At({0.5f, 0.5f}, std::nullopt, 4)));
  StepFrames(1);
  EXPECT_EQ(swarm_->ActiveBeesCount(), 0);
  // "Custom" is no pledge: its arrivals raise nothing.
  EXPECT_TRUE(despawned_.empty());
  const size_t labels = swarm_->labels->Actives().size();
  swarm_->SpawnLabel("  ", At({0.5f, 0.5f}, std::nullopt, 0));
  EXPECT_EQ(swarm_->labels->Actives().size(), labels);
  swarm_->SpawnLabel("x2", At({0.5f, 0.5f}, std::nullopt, 0));
  ASSERT_EQ(swarm_->labels->Actives().size(), labels + 1);
  EXPECT_EQ(swarm_->labels->Actives().back()->Item()->text(), "x2");
}

}  // namespace
}  // namespace ui_hud_test
