/*
 * Checks the foundation helpers group by group: frame-rate statistics, rough colour comparison,
 * integer, name, vector and list helpers, and helpers that measure or grow an object hierarchy.
 * The statistics and hierarchy tests run on the engine fixture with a main scene, while the rest
 * call the helpers directly with literal values. Two pieces of shared state matter: the statistics
 * singleton, whose histogram has to be empty when a test begins, and the engine's random state,
 * which has to be seeded before draws can be compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/random/random.h"
#include "foundation/extensions/extensions_component.h"
#include "foundation/extensions/extensions_int.h"
#include "foundation/extensions/extensions_list.h"
#include "foundation/extensions/extensions_object.h"
#include "foundation/extensions/extensions_transform.h"
#include "foundation/extensions/extensions_vector.h"
#include "foundation/frame_rate_statistics.h"
#include "foundation/ranges/int_range.h"
#include "foundation/rough_rgba_comparer.h"
#include "tests/support/engine_fixture.h"

namespace foundation_test {

// One row of a grown UI list.
class RowItem : public engine::Behaviour {
  ENGINE_TYPE(RowItem, engine::Behaviour)
};

}  // namespace foundation_test

// HierarchyTest names this string in its template JSON and one test expects it in an error
// message, so all of them must change together.
ENGINE_REGISTER_TYPE(foundation_test::RowItem, "FoundationTest.RowItem")

namespace foundation_test {
namespace {

using engine::Color;
using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using Tolvenex::Helpers::Extensions::ExtensionsComponent;
using Tolvenex::Helpers::Extensions::ExtensionsInt;
using Tolvenex::Helpers::Extensions::ExtensionsList;
using Tolvenex::Helpers::Extensions::ExtensionsObject;
using Tolvenex::Helpers::Extensions::ExtensionsTransform;
using Tolvenex::Helpers::Extensions::ExtensionsVector;
using Tolvenex::Helpers::Ranges::IntRange;

// --- Frame-rate statistics ---

class FrameRateStatisticsTest : public testing_support::EngineFixture {
 protected:
  FrameRateStatisticsTest() {
    MainScene();
    stats_ = Common::FrameRateStatistics::Instance();
  }
  // CountFrame takes a duration in seconds, so the rate is inverted: 60 fps becomes about 0.0167
  // s. The engine is not stepped here, so no further frames enter the histogram.
  void Count(int frames, float fps) {
    for (int i = 0; i < frames; ++i)
      stats_->CountFrame(1.0f / fps);
  }
  // Keeps the getter's flag apart from its output, because a getter can fill in a rate and still
  // return false when too few frames back it.
  struct Reading {
    bool ok;
    int32_t value;
  };
  Reading Min() const {
    Reading r{};
    r.ok = stats_->GetMin(r.value);
    return r;
  }
  Reading Max() const {
    Reading r{};
    r.ok = stats_->GetMax(r.value);
    return r;
  }
  Reading Mode() const {
    Reading r{};
    r.ok = stats_->GetMode(r.value);
    return r;
  }

  Common::FrameRateStatistics* stats_ = nullptr;
};

TEST_F(FrameRateStatisticsTest, ExtremesSkipOnePercentOfSpikes) {
  Count(100, 60);
  Count(1, 30);

  // Skip is 1: the single slow frame leaves it at 0, which is not below 0.
  EXPECT_EQ(Min().value, 60);
  EXPECT_TRUE(Min().ok);
  // From the top, the 100 frames at 60 take the skip from 1 to -99 at once, so 60 is the maximum.
  EXPECT_EQ(Max().value, 60);
  EXPECT_TRUE(Max().ok);
  EXPECT_EQ(Mode().value, 60);
  EXPECT_EQ(stats_->FpsHistogram()[30], 1);
  EXPECT_EQ(stats_->FpsHistogramVolume(), 101);

  // With 102 frames the skip is still 1. Rate 20 brings it to 0 and rate 30 to -1, so the minimum
  // is 30 and not 20.
  Count(1, 20);  // two slow frames exceed the skip of 1
  EXPECT_EQ(Min().value, 30);
}

TEST_F(FrameRateStatisticsTest, FewFramesAreNeverRepresentative) {
  Count(2, 30);
  Count(1, 45);

  // Three frames give a skip of 0, so the first filled rate from either end decides: 30 and 45.
  // The values are written even though the flags are false, so a caller has to test the flag.
  EXPECT_FALSE(Min().ok);
  EXPECT_FALSE(Max().ok);
  EXPECT_FALSE(Mode().ok);
  EXPECT_EQ(Min().value, 30);
  EXPECT_EQ(Max().value, 45);
  EXPECT_EQ(Mode().value, 30);
}

TEST_F(FrameRateStatisticsTest, ModeTakesTheLowestRateOnATie) {
  Count(40, 50);
  Count(40, 20);
  Count(10, 59);

  // Rates 20 and 50 both hold 40 frames, and the lower one wins although it was counted later.
  EXPECT_EQ(Mode().value, 20);
  EXPECT_TRUE(Mode().ok);
}

TEST_F(FrameRateStatisticsTest, RatesAreClampedRoundedAndEmptyStatisticsAreSafe) {
  EXPECT_EQ(Mode().value, 0);
  EXPECT_FALSE(Mode().ok);
  EXPECT_FALSE(Min().ok);
  // With no frames there is no rate to report, and the value is the int32 minimum. It must not be
  // shown without checking the flag.
  EXPECT_EQ(Min().value, std::numeric_limits<int32_t>::min()) << "the highest rate seen: none";
  EXPECT_FALSE(Max().ok);

  stats_->CountFrame(0.001f);  // 1000 fps counts as 60
  stats_->CountFrame(0.0f);    // no time passed: the fastest rate
  // An endless frame is a rate of 0, and 24.4 fps rounds to 24.
  stats_->CountFrame(std::numeric_limits<float>::infinity());
  stats_->CountFrame(1.0f / 24.4f);
  EXPECT_EQ(stats_->FpsHistogram()[60], 2);
  EXPECT_EQ(stats_->FpsHistogram()[0], 1);
  EXPECT_EQ(stats_->FpsHistogram()[24], 1);
}

TEST_F(FrameRateStatisticsTest, EveryFrameCountsItsUnscaledRateAcrossSceneLoads) {
  // A time scale of 0 stops scaled time, so the counts at 30 fps below can come only from the
  // unscaled frame time.
  engine::Time::SetTimeScale(0.0f);
  StepFrames(3, 1.0 / 30.0);
  // The second scene is made active before the main one goes, so the unload does not take away the
  // active scene.
  engine::Scene& next = Engine().scenes().CreateScene("Next");
  Engine().scenes().SetActiveScene(next);
  auto unload = Engine().scenes().UnloadSceneAsync(MainScene());
  ASSERT_TRUE(RunUntil([&] { return unload->isDone(); }, 1.0, 1.0 / 30.0));

  ASSERT_EQ(Common::FrameRateStatistics::Instance(), stats_) << "a persistent singleton";
  // A volume equal to frameCount means that no frame was missed or counted twice. More than 3
  // frames shows that some ran during the unload as well.
  EXPECT_EQ(stats_->FpsHistogramVolume(), engine::Time::frameCount());
  EXPECT_EQ(stats_->FpsHistogram()[30], engine::Time::frameCount());
  EXPECT_GT(engine::Time::frameCount(), 3);
}

// --- Rough colour comparison ---

TEST(RoughRGBAComparer, ChannelsCloserThanHalfAStepAreEqual) {
  // Four bits give 15 steps per channel, so the base sits on steps 7, 3, 15 and 0. An offset of
  // 0.45 steps rounds back (7.45 to 7), while 0.55 moves on (7.55 to 8). Blue is shifted down and
  // alpha up so that both stay within 0 to 1.
  const Common::RoughRGBAComparer four(4);
  const float step = 1.0f / 15.0f;
  const Color base(7 * step, 3 * step, 15 * step, 0.0f);
  const float near = 0.45f * step;
  const Color close(base.r + near, base.g - near, base.b - near, base.a + near);
  const Color far(base.r + 0.55f * step, base.g, base.b, base.a);

  EXPECT_TRUE(four.Equals(base, close));
  EXPECT_FALSE(four.Equals(base, far));
  // Red is packed first and alpha last, four bits each, which gives 0x73F0.
  EXPECT_EQ(four.GetHashCode(base), (((7 << 4 | 3) << 4 | 15) << 4) | 0);
}

// The bit count is held to 1 through 8 and the ratio is 2^bits - 1, so a request for 0 gives 1 and
// a request for 12 gives 255.
TEST(RoughRGBAComparer, BitsAreClampedAndEightBitsFillAllThirtyTwo) {
  EXPECT_EQ(Common::RoughRGBAComparer(0).Shift(), 1);
  EXPECT_EQ(Common::RoughRGBAComparer(0).Ratio(), 1);
  EXPECT_EQ(Common::RoughRGBAComparer(12).Shift(), 8);
  EXPECT_EQ(Common::RoughRGBAComparer(12).Ratio(), 255);

  const Common::RoughRGBAComparer eight(8);
  EXPECT_EQ(eight.GetHashCode(Color(1, 1, 1, 1)), -1) << "all 32 bits set, no overflow";
  // Red takes the top byte. The cast keeps the bit pattern, since 0xFF000000 is above the int32
  // maximum.
  EXPECT_EQ(eight.GetHashCode(Color(1, 0, 0, 0)), std::bit_cast<int32_t>(0xFF000000u));
}

// Unclamped, green 2.0 would scale to 30, which needs five bits and would reach into red. Held to
// 1.0 it packs as 15. Negative values and NaN count as 0.
TEST(RoughRGBAComparer, OutOfRangeChannelsDoNotSpillIntoOthers) {
  const Common::RoughRGBAComparer four(4);
  EXPECT_TRUE(four.Equals(Color(0, 2.0f, 0, 1), Color(0, 1, 0, 1)));
  EXPECT_TRUE(four.Equals(Color(0, -1.0f, 0, 1), Color(0, 0, 0, 1)));
  EXPECT_TRUE(four.Equals(Color(std::nanf(""), 0, 0, 1), Color(0, 0, 0, 1)));
  EXPECT_FALSE(four.Equals(Color(0, 2.0f, 0, 1), Color(1.0f / 15.0f, 0, 0, 1)));
}

// --- Small value helpers ---

TEST(IntRangeTest, OrdersItsBoundsAndClamps) {
  const IntRange range(5, 2);
  EXPECT_EQ(range.Min(), 2);
  EXPECT_EQ(range.Max(), 5);
  EXPECT_EQ(range.Clamp(1), 2);
  EXPECT_EQ(range.Clamp(4), 4);
  EXPECT_EQ(range.Clamp(9), 5);
}

// A non-zero result takes the sign of the period: -1 mod 5 is 4, and 3 mod -5 is -2. A zero period
// gives 0 instead of a division by zero. The quotient of kMin and -1 does not fit in int32, and
// kMin over kMax leaves -1, which wraps to kMax - 1.
TEST(ExtensionsIntTest, ModWrapsIntoThePeriod) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t self, period, expected;
  };
  const Case cases[] = {
      {-1, 5, 4},
      {7, 5, 2},
      {0, 5, 0},
      {-10, 5, 0},
      {3, 0, 0},
      {3, -5, -2},
      {kMin, -1, 0},
      {kMin, kMax, kMax - 1},
      {-1, kMax, kMax - 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtensionsInt::Mod(c.self, c.period), c.expected) << c.self << " mod " << c.period;
}

// Only a bracket at the very end is replaced, and only if some name remains before it: "(Clone)"
// keeps its text and becomes "(Clone)(3)". An empty postfix drops the bracket.
TEST(ExtensionsObjectTest, NamePostfixReplacesATrailingBracket) {
  struct Case {
    const char* name;
    const char* postfix;
    const char* expected;
  };
  const Case cases[] = {
      {"Particle(Clone)", "3", "Particle(3)"},
      {"Particle(Clone)", "", "Particle"},
      {"Particle", "0", "Particle(0)"},
      {"(Clone)", "3", "(Clone)(3)"},
      {"(Clone)", "", "(Clone)"},
      {"Row (a)(b)", "1", "Row (a)(1)"},
      {"Row(a) b", "2", "Row(a) b(2)"},
      {"", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtensionsObject::WithNamePostfix(c.name, c.postfix), c.expected) << c.name;
}

TEST(ExtensionsVectorTest, ReplacesOneComponentOrDividesByAnIntegerVector) {
  // Div accepts this local struct, so it needs just x, y and z members. The division is done in
  // floats: 1 / 4 gives 0.25, not 0.
  struct IntVector3 {
    int32_t x, y, z;
  };
  EXPECT_EQ(ExtensionsVector::Div(engine::Vector3(6, 1, -9), IntVector3{3, 4, 3}),
            engine::Vector3(2, 0.25f, -3));
  EXPECT_EQ(ExtensionsVector::SubX(engine::Vector2(1, 2), 5), engine::Vector2(5, 2));
  EXPECT_EQ(ExtensionsVector::SubY(engine::Vector3(1, 2, 3), 5), engine::Vector3(1, 5, 3));
  EXPECT_EQ(ExtensionsVector::SubZ(engine::Vector2(1, 2), 5), engine::Vector3(1, 2, 5));
  const Color tinted = ExtensionsVector::SubA(Color(0.1f, 0.2f, 0.3f, 1.0f), 0.5f);
  EXPECT_EQ(tinted, Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(ExtensionsListTest, RandomPicksComeFromTheListAndRepeatWithTheSeed) {
  const std::vector<int> empty;
  // An empty list yields a default value, here 0, so the result alone cannot tell it from a list
  // that holds 0.
  EXPECT_EQ(ExtensionsList::GetRandom(empty), 0);

  const std::vector<int> list{10, 20, 30, 40};
  std::set<int> seen;
  std::mt19937 generator(7);
  for (int i = 0; i < 200; ++i)
    seen.insert(ExtensionsList::GetRandom(list, generator));
  EXPECT_THAT(seen, ElementsAre(10, 20, 30, 40)) << "every index can be drawn";

  // Without a generator argument the pick draws from the engine's global random state, so the same
  // seed has to be set before each of the two draws.
  engine::Random::InitState(42);
  const int first = ExtensionsList::GetRandom(list);
  engine::Random::InitState(42);
  EXPECT_EQ(ExtensionsList::GetRandom(list), first);
}

TEST(ExtensionsListTest, ShuffleKeepsTheElementsAndRepeatsWithTheSeed) {
  const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> a = original;
  std::vector<int> b = original;
  std::mt19937 one(3), two(3);
  ExtensionsList::Shuffle(a, one);
  ExtensionsList::Shuffle(b, two);

  EXPECT_THAT(a, UnorderedElementsAreArray(original));
  EXPECT_EQ(a, b);
  // A shuffle may leave the order unchanged, once in 8! = 40320 on average. This check therefore
  // depends on the fixed seed of 3.
  EXPECT_NE(a, original);

  std::vector<int> none;
  ExtensionsList::Shuffle(none);
  EXPECT_TRUE(none.empty());
}

// --- Hierarchy helpers ---

class HierarchyTest : public testing_support::EngineFixture {
 protected:
  HierarchyTest()
      : row_("row", nlohmann::json::parse(
                        R"({"name": "Row", "components": [{"type": "FoundationTest.RowItem"}]})")) {
    MainScene();
  }
  engine::Template row_;
};

TEST_F(HierarchyTest, NestingDepthCountsAncestors) {
  GameObject& root = GameObject::Create("Root");
  GameObject& child = GameObject::Create("Child", &root.transform());
  GameObject& leaf = GameObject::Create("Leaf", &child.transform());

  EXPECT_EQ(ExtensionsTransform::GetNestingDepth(root.transform()), 0);
  EXPECT_EQ(ExtensionsTransform::GetNestingDepth(child.transform()), 1);
  EXPECT_EQ(ExtensionsTransform::GetNestingDepth(leaf.transform()), 2);
}

TEST_F(HierarchyTest, NamePostfixOnAComponentRenamesItsObject) {
  GameObject& go = GameObject::Create("Bee(Clone)");
  auto* row = go.AddComponent<RowItem>();

  // The postfix may be a number or a string, and the component reports its object's name. The
  // later call with an empty string removes "(4)" again.
  ExtensionsObject::SetNamePostfix(*row, 4);

  EXPECT_EQ(go.name(), "Bee(4)");
  EXPECT_EQ(row->name(), "Bee(4)");
  ExtensionsObject::SetNamePostfix(go, "");
  EXPECT_EQ(go.name(), "Bee");
}

TEST_F(HierarchyTest, GetChildOrCloneGrowsTheListUnderTheFirstItemsParent) {
  GameObject& list = GameObject::Create("List");
  GameObject& content = GameObject::Create("Content", &list.transform());
  // This row is created before self's item, yet it is expected at index 1: the order follows the
  // hierarchy, not creation.
  auto* example = GameObject::Create("Row", &content.transform()).AddComponent<RowItem>();
  auto* self = list.AddComponent<RowItem>();  // self's own item comes first
  GameObject& hidden = GameObject::Create("Hidden", &content.transform());
  hidden.AddComponent<RowItem>();
  hidden.SetActive(false);
  // Unset means that the children have not been searched yet. The first call fills the cache, and
  // later calls reuse and extend it.
  std::optional<std::vector<engine::Ref<RowItem>>> cache;

  EXPECT_EQ(ExtensionsComponent::GetChildOrClone<RowItem>(*self, 1, cache, row_), example);
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->size(), 2u) << "self and the active row; the hidden one is left out";

  // Index 3 over two entries clones twice, each under the first entry's parent (the root).
  RowItem* third = ExtensionsComponent::GetChildOrClone<RowItem>(*self, 3, cache, row_);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(cache->size(), 4u);
  EXPECT_EQ(third->gameObject().parent(), nullptr);
  // The clones joined the cache, so asking for index 3 again returns the same object without
  // cloning. A negative index gives null.
  EXPECT_EQ(ExtensionsComponent::GetChildOrClone<RowItem>(*self, 3, cache, row_), third);
  EXPECT_EQ(ExtensionsComponent::GetChildOrClone<RowItem>(*self, -1, cache, row_), nullptr);
}

TEST_F(HierarchyTest, GetChildOrCloneFromOneItemClonesThreeTimes) {
  GameObject& content = GameObject::Create("Content");
  auto* example = GameObject::Create("Row", &content.transform()).AddComponent<RowItem>();
  std::optional<std::vector<engine::Ref<RowItem>>> cache;

  // The cache starts with the example alone at index 0, so index 3 needs three clones. Each
  // becomes a sibling of the example under Content.
  RowItem* fourth = ExtensionsComponent::GetChildOrClone<RowItem>(*example, 3, cache, row_);

  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(cache->size(), 4u);
  EXPECT_EQ(content.transform().childCount(), 4u);
  EXPECT_EQ(fourth->gameObject().parent(), &content);
}

TEST_F(HierarchyTest, GetChildOrCloneWithNothingToCloneReturnsNone) {
  GameObject& empty = GameObject::Create("Empty");
  auto* holder = empty.AddComponent<RowItem>();
  // The optional holds an empty list, which differs from an unset one: holder's own item is not
  // looked up.
  std::optional<std::vector<engine::Ref<RowItem>>> none(std::in_place);

  EXPECT_EQ(ExtensionsComponent::GetChildOrClone<RowItem>(*holder, 0, none, row_), nullptr)
      << "an already-set empty list is not refilled";

  // This template has no RowItem. The unset cache is first filled with holder, then the clone for
  // index 2 fails, an error is logged and the cache stays at one entry.
  engine::Template bare("bare", nlohmann::json::parse(R"({"name": "Bare"})"));
  std::optional<std::vector<engine::Ref<RowItem>>> cache;
  EXPECT_EQ(ExtensionsComponent::GetChildOrClone<RowItem>(*holder, 2, cache, bare), nullptr);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error,
                       "Template 'bare' has no FoundationTest.RowItem on its root to clone."));
  EXPECT_EQ(cache->size(), 1u);
}

}  // namespace
}  // namespace foundation_test
