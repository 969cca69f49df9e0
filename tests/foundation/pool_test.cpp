/*
 * Checks an object pool and a collection ordered by measurement, using small test types and a live
 * engine fixture. The pool tests retain, release and retain again, then compare item pointers,
 * clone names and the number of woken components to tell reuse from cloning. The collection tests
 * hold integers whose measurement is looked up in a map owned by the fixture, so editing the map
 * after an insertion imitates an element that has moved since it was stored.
 */
#include "foundation/pool/pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "foundation/metric_collection.h"
#include "foundation/pool/poolable.h"
#include "tests/support/engine_fixture.h"

namespace foundation_test {

// The pooled component: counts how many were ever woken, so tests see clones being made.
class Particle : public engine::Behaviour {
  ENGINE_TYPE(Particle, engine::Behaviour)
 public:
  // Static, so it carries over from one test to the next until the fixture's constructor sets it
  // back to zero.
  inline static int awakened = 0;
  void Awake() override { ++awakened; }
};

class ParticleItem : public Common::Pool::Poolable<Particle> {
 public:
  // Lives in the wrapper, not in the clone, so a value above one proves that the same wrapper was
  // handed out again.
  int32_t uses = 0;
};

using ParticlesPool = Common::Pool::Pool<ParticleItem, Particle>;

// A component holding a pool as a serialised setting, as the effects and swarm owners do.
class PoolHost : public engine::Behaviour {
  ENGINE_TYPE(PoolHost, engine::Behaviour)
 public:
  ParticlesPool pool;
  template <class V>
  void Fields(V& v) {
    // The key has to match the "pool" object in the JSON of SettingsAreReadFromContent.
    v("pool", pool);
  }
};

}  // namespace foundation_test

// Templates name components by these strings, and the pool's error about a missing component
// prints the same name.
ENGINE_REGISTER_TYPE(foundation_test::Particle, "FoundationTest.Particle")
ENGINE_REGISTER_TYPE(foundation_test::PoolHost, "FoundationTest.PoolHost")

namespace foundation_test {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Members are destroyed in reverse order, so pool_ goes before particle_, the template it refers
// to.
class PoolTest : public testing_support::EngineFixture {
 protected:
  PoolTest()
      : particle_("particle", nlohmann::json::parse(
                                  R"({"name": "Particle",
                                      "components": [{"type": "FoundationTest.Particle"}]})")),
        fx_(CreateFx()) {
    Particle::awakened = 0;
    pool_.name = "Particles";
    pool_.itemTemplate = engine::Ref<engine::Template>(&particle_);
    pool_.parent = engine::Ref<engine::Transform>(&fx_.transform());
  }

  // A reference member must be bound in the initialiser list, so this helper fetches the main
  // scene and creates the object in one expression.
  GameObject& CreateFx() {
    MainScene();
    return GameObject::Create("FX");
  }
  // Retains `count` items and returns them in the order the activator saw them.
  std::vector<ParticleItem*> Retain(int32_t count) {
    std::vector<ParticleItem*> given;
    pool_.Retain(count, [&](ParticleItem& item, int32_t index) {
      // The size before the push is the number of items seen so far, so the index must count 0, 1,
      // 2 within each call, whatever the clones are called.
      EXPECT_EQ(index, static_cast<int32_t>(given.size()));
      EXPECT_TRUE(item.Item()->gameObject().activeSelf()) << "shown before the activator runs";
      ++item.uses;
      given.push_back(&item);
    });
    return given;
  }
  static std::string NameOf(const ParticleItem* item) { return item->Item()->gameObject().name(); }

  engine::Template particle_;
  GameObject& fx_;
  ParticlesPool pool_;
};

// Starts from an empty pool, so three requests need three clones, numbered from zero in the order
// they are handed out.
TEST_F(PoolTest, RetainClonesNumberedItemsUnderTheParent) {
  const std::vector<ParticleItem*> given = Retain(3);

  ASSERT_EQ(given.size(), 3u);
  EXPECT_EQ(NameOf(given[0]), "Particle(0)");
  EXPECT_EQ(NameOf(given[1]), "Particle(1)");
  EXPECT_EQ(NameOf(given[2]), "Particle(2)");
  for (ParticleItem* item : given)
    EXPECT_EQ(item->Item()->gameObject().parent(), &fx_);
  EXPECT_EQ(pool_.Count(), 3);
  EXPECT_THAT(pool_.Actives(), ElementsAreArray(given));
  // One Awake per item shows that no spare clone was made.
  EXPECT_EQ(Particle::awakened, 3);
}

TEST_F(PoolTest, ReleasedItemIsHiddenAndReusedWithoutCloning) {
  const std::vector<ParticleItem*> first = Retain(3);
  // Taking the middle item out checks that the remaining active items keep their order.
  pool_.Release(*first[1]);
  EXPECT_FALSE(first[1]->Item()->gameObject().activeSelf());
  EXPECT_THAT(pool_.Actives(), ElementsAre(first[0], first[2]));

  const std::vector<ParticleItem*> again = Retain(1);

  ASSERT_THAT(again, ElementsAre(first[1]));
  EXPECT_TRUE(first[1]->Item()->gameObject().activeSelf());
  // One use from the first Retain and one from the second.
  EXPECT_EQ(first[1]->uses, 2);
  EXPECT_EQ(pool_.Count(), 3);
  // Hiding and showing the clone again does not wake it a second time, so the count stays at
  // three.
  EXPECT_EQ(Particle::awakened, 3);
}

// Idle items form a queue: item 2 is released before item 0 and comes back first. The third
// request finds nothing idle, so it clones number 3, after 0, 1 and 2.
TEST_F(PoolTest, OldestReleasedIsHandedOutFirstAndTheNextCloneContinuesTheNumbering) {
  const std::vector<ParticleItem*> first = Retain(3);
  pool_.Release(*first[2]);
  pool_.Release(*first[0]);

  const std::vector<ParticleItem*> again = Retain(3);

  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0], first[2]);
  EXPECT_EQ(again[1], first[0]);
  EXPECT_EQ(NameOf(again[2]), "Particle(3)");
  EXPECT_EQ(pool_.Count(), 4);
}

TEST_F(PoolTest, NothingIsHandedOutForZeroOrWithoutTemplate) {
  int calls = 0;
  pool_.Retain(0, [&](ParticleItem&, int32_t) { ++calls; });
  // A default pool has no template, so asking it for two items must end without calling the
  // activator.
  ParticlesPool empty;
  empty.Retain(2, [&](ParticleItem&, int32_t) { ++calls; });

  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pool_.Count(), 0);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(fx_.transform().childCount(), 0u);
}

TEST_F(PoolTest, TemplateWithoutTheComponentIsLoggedAndLeavesNoClone) {
  engine::Template bare("bare", nlohmann::json::parse(R"({"name": "Bare"})"));
  pool_.itemTemplate = engine::Ref<engine::Template>(&bare);

  EXPECT_THAT(Retain(2), IsEmpty());

  EXPECT_TRUE(log_.Has(engine::LogLevel::Error,
                       "Template 'bare' has no FoundationTest.Particle on its root to pool."));
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error,
                       "Pool 'Particles' could not clone its template; handing out 0 of 2 items."));
  // The children are counted after a frame has passed, so a rejected clone whose destruction is
  // deferred has gone by then.
  StepFrames(1);
  EXPECT_EQ(fx_.transform().childCount(), 0u);
  EXPECT_EQ(pool_.Count(), 0);
}

TEST_F(PoolTest, IdleItemWhoseCloneWasDestroyedIsReplaced) {
  const std::vector<ParticleItem*> first = Retain(2);
  pool_.Release(*first[0]);
  engine::Object::Destroy(&first[0]->Item()->gameObject());
  // Lets the destruction take effect, leaving the pool with an idle entry whose clone is gone.
  StepFrames(1);

  const std::vector<ParticleItem*> again = Retain(1);

  ASSERT_EQ(again.size(), 1u);
  ASSERT_NE(again[0]->Item(), nullptr);
  EXPECT_EQ(NameOf(again[0]), "Particle(2)") << "numbers are never given twice";
  // One item is still active and one is the replacement; the dead entry is no longer counted.
  EXPECT_EQ(pool_.Count(), 2);
}

TEST_F(PoolTest, ReleasingAForeignItemIsLoggedAndIgnored) {
  Retain(1);
  // Never came out of any pool, so the release has nothing to match and the active item must stay
  // as it was.
  ParticleItem stranger;

  pool_.Release(stranger);

  EXPECT_TRUE(log_.Has(engine::LogLevel::Error,
                       "Pool 'Particles' was asked to release an item it does not own."));
  EXPECT_EQ(pool_.Actives().size(), 1u);
  EXPECT_EQ(pool_.Count(), 1);
}

TEST_F(PoolTest, SettingsAreReadFromContent) {
  // The asset has to exist under this path before the host is instantiated, because its pool
  // setting names the template by path.
  Engine().resources().Add("Test/Particle", std::make_unique<engine::Template>(
                                                "Test/Particle", particle_.description()));
  engine::Template host("host", nlohmann::json::parse(R"({
    "name": "Swarm",
    "components": [{"type": "FoundationTest.PoolHost",
                    "pool": {"name": "Bees", "itemTemplate": {"asset": "Test/Particle"},
                             "parent": {"ref": "Hive"}}}],
    "children": [{"name": "Hive"}]})"));
  auto* owner = engine::Instantiate<PoolHost>(host);
  ASSERT_NE(owner, nullptr);

  // An empty activator is allowed; the item is still cloned and becomes active.
  owner->pool.Retain(1, {});

  EXPECT_EQ(owner->pool.Name(), "Bees");
  ASSERT_EQ(owner->pool.Actives().size(), 1u);
  const GameObject& bee = owner->pool.Actives()[0]->Item()->gameObject();
  EXPECT_EQ(bee.name(), "Particle(0)");
  // The path proves that the "Hive" reference was resolved to the child inside the new instance.
  EXPECT_EQ(bee.Path(), "/Swarm/Hive/Particle(0)");
}

// Elements are named integers measured through a table the test can change.
class MetricCollectionTest : public ::testing::Test {
 protected:
  // The measuring function reads heights_ through this fixture, so the collection must not outlive
  // it. An element without an entry makes at() throw.
  Common::MetricCollection<int> Make() {
    return Common::MetricCollection<int>([this](const int& e) { return heights_.at(e); });
  }
  // Numbers the elements from 1 in the order given, provided heights_ starts empty: {5, 1, 3}
  // makes element 1 measure 5, element 2 measure 1 and element 3 measure 3.
  Common::MetricCollection<int> With(const std::vector<float>& measurements) {
    auto collection = Make();
    for (float m : measurements) {
      // The key is worked out before the entry is inserted; afterwards the plain size names the
      // same element.
      heights_[static_cast<int>(heights_.size()) + 1] = m;
      collection.Add(static_cast<int>(heights_.size()));
    }
    return collection;
  }
  static std::vector<int> Elements(const Common::MetricCollection<int>& c) {
    return std::vector<int>(c.begin(), c.end());
  }

  std::map<int, float> heights_;
};

TEST_F(MetricCollectionTest, FindNearestPicksTheCloserNeighbourAndTheHigherOnATie) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<float> measurements;
    float position;
    float expected;
  };
  // Expected values are measurements, not elements. For {0, 10} at 5 both are 5 away and the
  // higher wins; for {2, 10} at 5 the distances are 3 and 5, so 2 wins. Positions beyond either
  // end, infinite ones included, give the end element.
  const Case cases[] = {
      {{0, 10}, 5, 10},    {{0, 9}, 5, 9},     {{2, 10}, 5, 2}, {{10, 2, 6}, 6, 6},
      {{1, 2, 3}, -50, 1}, {{1, 2, 3}, 50, 3}, {{4}, -100, 4},  {{1, 2}, kInf, 2},
      {{1, 2}, -kInf, 1},  {{-1, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    // With() numbers elements from the size of the map, so entries left by the previous case would
    // shift them.
    heights_.clear();
    const auto collection = With(c.measurements);
    const int found = collection.FindNearest(c.position);
    EXPECT_EQ(heights_.at(found), c.expected) << "position " << c.position;
  }
  heights_.clear();
  EXPECT_EQ(With({}).FindNearest(3), 0) << "the default when empty";
}

TEST_F(MetricCollectionTest, AddKeepsMeasurementOrderAndReplacesAnEqualMeasurement) {
  auto collection = With({5, 1, 3});
  // Measurements 1, 3 and 5 belong to elements 2, 3 and 1.
  EXPECT_THAT(Elements(collection), ElementsAre(2, 3, 1));

  heights_[9] = 3;
  collection.Add(9);

  EXPECT_THAT(Elements(collection), ElementsAre(2, 9, 1));
  EXPECT_EQ(collection.Count(), 3);
  EXPECT_EQ(collection[1], 9);
  // Element 3 still measures 3 in the map, but that place now holds 9, so equality decides as well
  // as the measurement.
  EXPECT_FALSE(collection.Contains(3));
}

TEST_F(MetricCollectionTest, GetIndexFindsTheElementAtItsMeasurementOrANeighbour) {
  auto collection = With({0, 10, 20, 30});
  EXPECT_EQ(collection.GetIndex(1), 0);
  EXPECT_TRUE(collection.Contains(1));
  EXPECT_EQ(collection.GetIndex(4), 3);

  // Measures that moved since the element was added still find it beside the new value.
  heights_[2] = 15;  // stored at 10: just below the insertion point of 15
  heights_[3] = 12;  // stored at 20: just above the insertion point of 12
  // The value 15 would be inserted at index 2, between the stored 10 and 20, and the element sits
  // one place below. For 12 the insertion point is also 2, and the element is right there.
  EXPECT_EQ(collection.GetIndex(2), 1);
  EXPECT_EQ(collection.GetIndex(3), 2);

  // A different element at the same measurement is not the item.
  heights_[7] = 30;
  // The search lands on element 4, stored at 30, which is not equal to 7.
  EXPECT_EQ(collection.GetIndex(7), -1);
  heights_[8] = 100;
  EXPECT_EQ(collection.GetIndex(8), -1);
  EXPECT_FALSE(collection.Contains(8));
}

TEST_F(MetricCollectionTest, RemoveDropsEveryEqualElement) {
  auto collection = With({1, 2});
  heights_[1] = 7;  // re-added under a new measurement: held twice
  collection.Add(1);
  ASSERT_THAT(Elements(collection), ElementsAre(1, 2, 1));

  EXPECT_TRUE(collection.Remove(1));
  // The first call removed both copies, so nothing is left to find.
  EXPECT_FALSE(collection.Remove(1));
  EXPECT_THAT(Elements(collection), ElementsAre(2));
}

TEST_F(MetricCollectionTest, CopyToWritesInOrderOnlyWhenItFits) {
  auto collection = With({3, 1, 2});
  std::array<int, 5> target{};

  // Three elements from index 1 fill slots 1 to 3 of 5; starting at 3 would need six slots.
  EXPECT_TRUE(collection.CopyTo(target, 1));
  EXPECT_THAT(target, ElementsAre(0, 2, 3, 1, 0));
  EXPECT_FALSE(collection.CopyTo(target, 3));
  EXPECT_FALSE(collection.CopyTo(target, -1));
  EXPECT_THAT(target, ElementsAre(0, 2, 3, 1, 0)) << "nothing copied on failure";

  collection.Clear();
  EXPECT_EQ(collection.Count(), 0);
  EXPECT_FALSE(collection.IsReadOnly());
}

// NaN compares false with every number, so a plain less-than could not place it; the collection
// has to rank it below them all.
TEST_F(MetricCollectionTest, NaNMeasurementsSortFirstAndKeepTheOrderTotal) {
  const float nan = std::nanf("");
  auto collection = With({2, nan, 1});
  EXPECT_THAT(Elements(collection), ElementsAre(2, 3, 1));
  EXPECT_EQ(collection.GetIndex(2), 0);
  // Element 3 measures 1 and is 0.2 away, element 1 measures 2 and is 0.8 away; the NaN element is
  // never the nearest.
  EXPECT_EQ(collection.FindNearest(1.2f), 3);

  heights_[9] = nan;
  collection.Add(9);  // one element per measurement: replaces the other NaN
  EXPECT_THAT(Elements(collection), ElementsAre(9, 3, 1));
}

}  // namespace
}  // namespace foundation_test
