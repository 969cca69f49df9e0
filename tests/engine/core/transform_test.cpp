/*
 * Checks the world values a transform caches against the same values composed afresh from the
 * local ones, and checks sibling order against a plain vector. The hierarchy tests fill the
 * caches, change something above or at a transform, and read again, so a missed invalidation shows
 * as an old value. The sibling tests apply each operation to both the engine and the vector and
 * then compare the two.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json_utility.h"
#include "engine/core/object.h"
#include "tests/engine/math/math_test_support.h"
#include "tests/support/engine_fixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Builds the chain root, mid, leaf and a separate top-level transform, other. Root brings a scale
// and mid a rotation, so the leaf's world position depends on the order in which they are
// combined.
class TransformWorld : public testing_support::EngineFixture {
 protected:
  TransformWorld() {
    MainScene();
    root = &GameObject::Create("Root").transform();
    mid = &GameObject::Create("Mid", root).transform();
    leaf = &GameObject::Create("Leaf", mid).transform();
    other = &GameObject::Create("Other").transform();
    root->localPosition = {1, 0, 0};
    root->localScale = {2, 2, 2};
    mid->localPosition = {0, 0, 1};
    mid->localRotation = Quaternion::Euler({0, 90, 0});
    leaf->localPosition = {1, 0, 0};
    other->localPosition = {0, 5, 0};
    other->localRotation = Quaternion::Euler({0, 0, 90});
  }

  /// The chain composed from its local values with matrices, apart from the cache.
  static Matrix4x4 Composed(const Transform& t) {
    // Recurses up to the top and multiplies parent by local, so a point goes through the leaf's
    // own values first and the topmost ones last.
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition, t.localRotation, t.localScale);
    return t.parent() ? Composed(*t.parent()) * local : local;
  }

  // Multiplies the quaternions themselves rather than taking a rotation out of the matrix, so
  // scale plays no part in it.
  static Quaternion ComposedRotation(const Transform& t) {
    return t.parent() ? ComposedRotation(*t.parent()) * t.localRotation.get() : t.localRotation;
  }

  // Compares each cached or derived world value of one transform with the composed chain. The
  // inverse is tested by sending (1, 2, 3) out through the composed matrix and expecting the
  // transform to bring it back.
  static void ExpectMatches(const Transform& t) {
    EXPECT_EQ(t.rotation(), ComposedRotation(t));
    const Matrix4x4 m = Composed(t);
    EXPECT_EQ(t.position(), m.GetPosition());
    EXPECT_EQ(t.localToWorldMatrix(), m);
    EXPECT_EQ(t.TransformPoint({1, 2, 3}), m.MultiplyPoint3x4({1, 2, 3}));
    EXPECT_EQ(t.InverseTransformPoint(m.MultiplyPoint3x4({1, 2, 3})), Vector3(1, 2, 3));
  }

 public:
  // Public because the case lambdas reach these through a TransformWorld reference, which
  // protected access would refuse even inside a derived test.
  Transform* root = nullptr;
  Transform* mid = nullptr;
  Transform* leaf = nullptr;
  Transform* other = nullptr;
};

TEST_F(TransformWorld, WorldValuesWorkedOutByHand) {
  // Mid: root position + root scale 2 x (0,0,1) = (1,0,2). Leaf: mid position + a quarter turn
  // about y (x goes to -z) of 2 x (1,0,0) = (1,0,0). Scales multiply: 2.
  EXPECT_EQ(mid->position(), Vector3(1, 0, 2));
  EXPECT_EQ(leaf->position(), Vector3(1, 0, 0));
  EXPECT_EQ(leaf->lossyScale(), Vector3(2, 2, 2));
  EXPECT_EQ(leaf->rotation(), Quaternion::Euler({0, 90, 0}));
  // The quarter turn about y that takes x to -z takes z to x.
  EXPECT_EQ(leaf->forward(), Vector3(1, 0, 0));
}

TEST_F(TransformWorld, EveryChangeReachesTheCachedValuesBelowIt) {
  struct Case {
    const char* change;
    std::function<void(TransformWorld&)> apply;
  };
  // The cases share one hierarchy that is not reset, so each starts from the state the previous
  // one left. Reordering or removing one changes what the later ones test.
  const std::vector<Case> cases = {
      {"root moved",
       [](TransformWorld& w) {
         w.root->localPosition = {4, -1, 2};
       }},
      {"root moved by +=", [](TransformWorld& w) { w.root->localPosition += Vector3(0, 3, 0); }},
      {"root scaled",
       [](TransformWorld& w) {
         w.root->localScale = {1, 3, 0.5f};
       }},
      {"root rotated",
       [](TransformWorld& w) {
         w.root->localRotation = Quaternion::Euler({30, 0, 0});
       }},
      {"mid rotated",
       [](TransformWorld& w) {
         w.mid->Rotate({0, 0, 45});
       }},
      {"mid rotated in world",
       [](TransformWorld& w) {
         w.mid->Rotate({10, 0, 0}, engine::Space::World);
       }},
      {"mid world position set",
       [](TransformWorld& w) {
         w.mid->SetPosition({7, 7, 7});
       }},
      {"mid world rotation set",
       [](TransformWorld& w) {
         w.mid->SetRotation(Quaternion::Euler({0, 0, 30}));
       }},
      {"mid translated",
       [](TransformWorld& w) {
         w.mid->Translate({1, 0, 0});
       }},
      {"mid looks at",
       [](TransformWorld& w) {
         w.mid->LookAt({0, 10, 0});
       }},
      {"leaf moved",
       [](TransformWorld& w) {
         w.leaf->localPosition = {0, 1, 0};
       }},
      {"mid under other, world kept", [](TransformWorld& w) { w.mid->SetParent(w.other); }},
      {"mid under other, local kept", [](TransformWorld& w) { w.mid->SetParent(w.other, false); }},
      {"mid to the root", [](TransformWorld& w) { w.mid->SetParent(nullptr, false); }},
      {"the old parent moved after mid left it",
       [](TransformWorld& w) {
         // Once mid is detached, reading the leaf refills the caches, so the move of root that
         // follows must leave them correct as they are.
         w.mid->SetParent(nullptr, false);
         (void)w.leaf->position();
         w.root->localPosition = {0, -2, 0};
       }},
      {"other moved after mid joined it",
       [](TransformWorld& w) {
         // The reverse of the case above: the leaf's cache is filled under the new parent, and
         // moving that parent has to make it stale.
         w.mid->SetParent(w.other, false);
         (void)w.leaf->position();
         w.other->localPosition = {-3, 0, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Fill every cache first, so only invalidation can bring the new values.
    for (Transform* t : {root, mid, leaf, other}) {
      (void)t->position();
      (void)t->rotation();
    }
    c.apply(*this);
    // The leaf is read first, while its ancestors may still be stale, so its read has to bring
    // them up to date by itself.
    ExpectMatches(*leaf);
    ExpectMatches(*mid);
  }
}

TEST_F(TransformWorld, ReparentingWithWorldPositionStaysKeepsTheWorldValues) {
  const Vector3 position = leaf->position();
  const Quaternion rotation = leaf->rotation();
  const Vector3 scale = leaf->lossyScale();
  // SetParent keeps world values by default, so the leaf's local ones must be recomputed for a
  // parent with another position, rotation and scale.
  leaf->SetParent(other);
  EXPECT_EQ(leaf->position(), position);
  EXPECT_EQ(leaf->rotation(), rotation);
  EXPECT_EQ(leaf->lossyScale(), scale);
  ExpectMatches(*leaf);
}

TEST_F(TransformWorld, ReadingAStaleChildBringsOnlyItsAncestorsUpToDate) {
  (void)leaf->position();
  root->localPosition = {0, 0, 0};
  // The sibling subtree under other is untouched and keeps its values.
  EXPECT_EQ(other->position(), Vector3(0, 5, 0));
  EXPECT_EQ(leaf->position(), Vector3(0, 0, 0));  // (0,0,2) + (0,0,-2)
  // Mid is root's origin plus 2 x (0,0,1). Reading the leaf had to work this out already.
  EXPECT_EQ(mid->position(), Vector3(0, 0, 2));
}

TEST_F(TransformWorld, ContentReadsMarkTheTransformStale) {
  (void)leaf->position();
  const auto before = leaf->position();
  // This writes the local position from JSON instead of assigning it in code. The leaf's world
  // position goes from (1,0,0) to (1,0,2) + 2 x (0,0,-3) = (1,0,-4).
  engine::JsonUtility::FromJsonOverwrite(R"({"localPosition": {"x": 3, "y": 0, "z": 0}})", *leaf);
  EXPECT_NE(leaf->position(), before);
  ExpectMatches(*leaf);
}

/// Sibling order through removals from anywhere, insertions and moves, against a plain vector.
class Siblings : public testing_support::EngineFixture {
 protected:
  Siblings() { MainScene(); }

  // Checks the order through three routes that must agree: iterating the children, GetChild by
  // index, and each child's own GetSiblingIndex. The count is asserted first, so the index loop
  // does not ask for a child that is absent.
  void ExpectOrder(const Transform& parent, const std::vector<GameObject*>& expected) {
    ASSERT_EQ(parent.childCount(), expected.size());
    size_t i = 0;
    for (const auto& child : parent.gameObject().children()) {
      // Stops before expected is read past its end, should the iteration yield more children than
      // childCount reports.
      ASSERT_LT(i, expected.size());
      EXPECT_EQ(child.get(), expected[i]) << "iteration at " << i;
      ++i;
    }
    EXPECT_EQ(i, expected.size());
    for (i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(&parent.GetChild(i).gameObject(), expected[i]) << "child " << i;
      EXPECT_EQ(expected[i]->transform().GetSiblingIndex(), i);
    }
  }
};

TEST_F(Siblings, OrderStaysExactThroughRandomRemovalsMovesAndAdditions) {
  Transform& parent = GameObject::Create("Parent").transform();
  std::vector<GameObject*> model;
  int made = 0;
  auto add = [&] { model.push_back(&GameObject::Create("C" + std::to_string(made++), &parent)); };
  for (int i = 0; i < 300; ++i)
    add();
  // A fixed seed repeats the same sequence of operations on each run, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 600; ++round) {
    // Needs a model that is not empty, as it takes a remainder by its size. The refill at the end
    // of each round ensures that.
    const auto pick = [&] { return static_cast<size_t>(random() % model.size()); };
    // Two outcomes in five destroy and one adds, so the list shrinks by about one child every five
    // rounds: from 300 to roughly 180 after 600.
    switch (random() % 5) {
      case 0:
      case 1: {  // destroyed at once, from anywhere
        const size_t i = pick();
        engine::Object::DestroyImmediate(model[i]);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      case 2: {  // moved among its siblings
        const size_t from = pick();
        const size_t to = pick();
        GameObject* moved = model[from];
        moved->transform().SetSiblingIndex(to);
        // The target index counts places after the removal. Moving a from 0 to 2 in [a, b, c]
        // leaves [b, c], and inserting at 2 gives [b, c, a].
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(from));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(to, model.size())),
                     moved);
        break;
      }
      case 3: {  // moved to another parent and back: it comes back last
        const size_t i = pick();
        GameObject* moved = model[i];
        moved->transform().SetParent(nullptr);
        moved->transform().SetParent(&parent);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        model.push_back(moved);
        break;
      }
      default:
        add();
    }
    if (model.empty()) add();
    if (round % 50 == 0) ExpectOrder(parent, model);
  }
  ExpectOrder(parent, model);
}

TEST_F(Siblings, DestroyingMostChildrenInAFrameKeepsTheRestInOrder) {
  Transform& parent = GameObject::Create("Parent").transform();
  std::vector<GameObject*> all;
  for (int i = 0; i < 100; ++i)
    all.push_back(&GameObject::Create("C" + std::to_string(i), &parent));
  // The objects are destroyed from a hook while a frame is running. The ten whose index ends in 3
  // stay: 3, 13, up to 93.
  const int hook = Engine().AddFrameHook([&] {
    for (size_t i = 0; i < all.size(); ++i)
      if (i % 10 != 3) engine::Object::Destroy(all[i]);
  });
  StepFrames(1);
  // The hook refers to the local vector, which now holds destroyed objects, so it must not run in
  // another frame.
  Engine().RemoveFrameHook(hook);
  std::vector<GameObject*> kept;
  for (size_t i = 3; i < all.size(); i += 10)
    kept.push_back(all[i]);
  ExpectOrder(parent, kept);
  // Moves C3 behind C93. The model follows by appending its first entry and then erasing it from
  // the front.
  kept.front()->transform().SetAsLastSibling();
  kept.push_back(kept.front());
  kept.erase(kept.begin());
  ExpectOrder(parent, kept);
}

}  // namespace
}  // namespace core_test
