/*
 * Checks the links between pieces in both directions: whether a piece's prerequisites are met, and
 * which pieces the enumerator reaches when it walks from a prerequisite to its dependants. Make
 * gives a piece a single step and Complete builds it, so a test decides exactly when a
 * prerequisite counts as built. Names drains an enumerator into a list, which lets the visiting
 * order be compared as text.
 */
#include "gameplay/pieces/build_dependency.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/gameplay/test_piece.h"
#include "tests/support/engine_fixture.h"

namespace gameplay_test {
namespace {

using Gameplay::BuildDependency;
using ::testing::ElementsAre;

class BuildDependencyTest : public testing_support::EngineFixture {
 protected:
  /// A piece of one step with its dependency, named `name`.
  BuildDependency& Make(const std::string& name) {
    MainScene();
    engine::GameObject& object = engine::GameObject::Create(name);
    object.AddComponent<TestPiece>()->stepsCount = 1;
    return *object.AddComponent<BuildDependency>();
  }
  static std::vector<std::string> Names(BuildDependency::DependencyEnumerator enumerator) {
    std::vector<std::string> names;
    // MoveNext has to come before the first Current, because a new or reset enumerator stands
    // before its first piece.
    while (enumerator.MoveNext())
      names.push_back(enumerator.Current()->gameObject().name());
    return names;
  }
  static void Complete(BuildDependency& d) { d.Buildable()->AddSteps(1, false); }
};

TEST_F(BuildDependencyTest, APieceWithoutPrerequisitesIsSatisfiedAndSatisfyingOnceBuilt) {
  BuildDependency& p = Make("P");
  EXPECT_TRUE(p.IsSatisfied());
  EXPECT_FALSE(p.IsSatisfying());
  Complete(p);
  EXPECT_TRUE(p.IsSatisfying());
}

// Q turns satisfied when P is built and stays so after P goes back to step 0. Preset has no step
// built, yet its isSatisfying flag alone is enough for R.
TEST_F(BuildDependencyTest, SatisfactionFollowsTheChainAndATrueAnswerIsKept) {
  BuildDependency& p = Make("P");
  BuildDependency& q = Make("Q");
  q.AddDependOn(&p);
  EXPECT_FALSE(q.IsSatisfied());
  Complete(p);
  EXPECT_TRUE(q.IsSatisfied());
  p.Buildable()->SetStep(0);
  EXPECT_TRUE(q.IsSatisfied());  // cached
  BuildDependency& preset = Make("Preset");
  preset.isSatisfying = true;
  BuildDependency& r = Make("R");
  r.AddDependOn(&preset);
  EXPECT_TRUE(r.IsSatisfied());
}

// The walk takes the dependant linked last first. From A the stack holds B and C; C is taken and
// adds D, D follows, then B. D hangs on both B and C but is listed once.
TEST_F(BuildDependencyTest, EnumerationVisitsEveryDependantOnceInStackOrder) {
  BuildDependency& p = Make("P");
  BuildDependency& q = Make("Q");
  BuildDependency& r = Make("R");
  q.AddDependOn(&p);
  r.AddDependOn(&q);
  EXPECT_THAT(Names(p.GetEnumerator()), ElementsAre("P", "Q", "R"));

  BuildDependency& a = Make("A");
  BuildDependency& b = Make("B");
  BuildDependency& c = Make("C");
  BuildDependency& d = Make("D");
  b.AddDependOn(&a);
  c.AddDependOn(&a);
  d.AddDependOn(&b);
  d.AddDependOn(&c);
  EXPECT_THAT(Names(a.GetEnumerator()), ElementsAre("A", "C", "D", "B"));
  // The roots go on the same stack, so A, the last in the array, is walked to its end before P.
  BuildDependency* roots[] = {&p, &a};
  BuildDependency::DependencyEnumerator several = BuildDependency::GetEnumerator(roots);
  EXPECT_THAT(Names(several), ElementsAre("A", "C", "D", "B", "P", "Q", "R"));
  several.Reset();
  ASSERT_TRUE(several.MoveNext());
  EXPECT_EQ(several.Current(), &a);
}

TEST_F(BuildDependencyTest, ListsStayFreeOfDuplicatesAndClearingUnlinksBothSides) {
  BuildDependency& p = Make("P");
  BuildDependency& q = Make("Q");
  q.AddDependOn(&p);
  q.AddDependOn(&p);
  EXPECT_EQ(q.DependOn().size(), 1u);
  EXPECT_EQ(p.DependecyOf().size(), 1u);
  q.ClearDependOn();
  EXPECT_TRUE(q.DependOn().empty());
  EXPECT_TRUE(p.DependecyOf().empty());
}

TEST_F(BuildDependencyTest, PrerequisitesFromContentAreLinkedWhenTheObjectAwakes) {
  MainScene();
  BuildDependency& p = Make("P");
  engine::GameObject& object = engine::GameObject::Create("Q");
  // The object stays inactive while dependOn is filled directly, without AddDependOn. Activation
  // must then add Q to P's dependants, or the walk from P would stop at P.
  object.SetActive(false);
  object.AddComponent<TestPiece>();
  BuildDependency* q = object.AddComponent<BuildDependency>();
  q->dependOn.emplace_back(&p);
  object.SetActive(true);
  EXPECT_THAT(Names(p.GetEnumerator()), ElementsAre("P", "Q"));
  EXPECT_NE(q->Buildable(), nullptr);
}

// Both pieces are built, yet neither is satisfied, since each waits for the other. A is not
// satisfying either: being built is not enough while its own prerequisites are open.
TEST_F(BuildDependencyTest, ACycleIsNeverSatisfiedAndEnumeratesEachNodeOnce) {
  BuildDependency& a = Make("A");
  BuildDependency& b = Make("B");
  a.AddDependOn(&b);
  b.AddDependOn(&a);
  Complete(a);
  Complete(b);
  EXPECT_FALSE(a.IsSatisfied());
  EXPECT_FALSE(b.IsSatisfied());
  EXPECT_FALSE(a.IsSatisfying());
  BuildDependency& self = Make("Self");
  self.AddDependOn(&self);
  Complete(self);
  EXPECT_FALSE(self.IsSatisfied());
  EXPECT_THAT(Names(a.GetEnumerator()), ElementsAre("A", "B"));
}

}  // namespace
}  // namespace gameplay_test
