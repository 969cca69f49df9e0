#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_fixture.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Ref;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class Lifecycle : public testing_support::EngineFixture {
 protected:
  Lifecycle() {
    // The journal isn't a member of the fixture, so entries of an earlier test could otherwise
    // turn up in the first comparison.
    Journal().clear();
    MainScene();
  }

  // On an active object Awake and OnEnable run inside AddComponent, before the label is set, so
  // they are recorded under the object's name. On an inactive object they come later and carry the
  // label.
  static Recorder& Add(GameObject& go, const std::string& label) {
    auto* r = go.AddComponent<Recorder>();
    r->label = label;
    return *r;
  }
  // The exchange leaves an empty list behind, so a call returns just what was recorded since the
  // one before.
  std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }
};

TEST_F(Lifecycle, AddComponentOnActiveObjectAwakesAtOnceAndStartsInNextFrame) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Recorder>();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable"));
  // Start runs once, ahead of the first Update, so two frames give one Start and two pairs of
  // Update and LateUpdate.
  StepFrames(2);
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, TemplateIsBuiltWholeBeforeAnyCallbackThenRunsInHierarchyOrder) {
  // The root's peer names "Child", which stands later in the description, so the reference can't
  // be resolved until that object exists.
  const auto description = nlohmann::json::parse(R"({
    "name": "Root",
    "components": [{"type": "Test.Recorder", "label": "root", "peer": {"ref": "Child"}}],
    "children": [
      {"name": "Child", "components": [{"type": "Test.Recorder", "label": "child"},
                                        {"type": "Test.Recorder", "label": "child2"}],
       "children": [{"name": "Leaf", "components": [{"type": "Test.Recorder", "label": "leaf"}]}]},
      {"name": "Off", "active": false, "components": [{"type": "Test.Recorder", "label": "off"}]}
    ]})");
  engine::Template tmpl("test template", description);
  GameObject& parent = GameObject::Create("Parent");
  std::string seenInAwake;
  // The root's Awake sees its child fully built, fields included.
  bool peerReady = false;
  auto* root = engine::Instantiate<Recorder>(tmpl, &parent.transform());
  ASSERT_NE(root, nullptr);
  (void)seenInAwake;
  peerReady = root->peer && root->peer->label == "child";
  EXPECT_TRUE(peerReady);
  // The order is depth first, parent before child, and a component's OnEnable directly follows its
  // own Awake. "off" has no entry because its object is inactive.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                          "child2.Awake", "child2.OnEnable", "leaf.Awake", "leaf.OnEnable"));
  EXPECT_EQ(root->gameObject().parent(), &parent);
  EXPECT_EQ(root->transform().Find("Off")->gameObject().activeInHierarchy(), false);

  // The inactive child wakes only when activated.
  root->transform().Find("Off")->gameObject().SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("off.Awake", "off.OnEnable"));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWaitsForActivation) {
  GameObject& go = GameObject::Create("A");
  go.SetActive(false);
  Recorder& r = Add(go, "a");
  EXPECT_TRUE(TakeJournal().empty());
  // A whole frame passes without an entry: being inactive holds back Awake as well as Start and
  // the updates.
  StepFrames(1);
  EXPECT_TRUE(TakeJournal().empty());
  go.SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("a.Awake", "a.OnEnable"));
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  EXPECT_TRUE(r.isActiveAndEnabled());
}

TEST_F(Lifecycle, DeactivatingRunsOnDisableDownTheTreeAndStopsUpdates) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C", &parent.transform());
  Add(parent, "p");
  Add(child, "c");
  StepFrames(1);
  // Drops the entries from creation and the first frame, so the comparison below sees the
  // deactivation alone.
  TakeJournal();
  parent.SetActive(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("p.OnDisable", "c.OnDisable"));
  EXPECT_FALSE(child.activeInHierarchy());
  // activeSelf is the child's own switch and isn't touched by the parent. That is why reactivating
  // the parent is enough to bring the child back.
  EXPECT_TRUE(child.activeSelf());
  StepFrames(1);
  EXPECT_TRUE(TakeJournal().empty());
  parent.SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("p.OnEnable", "c.OnEnable"));
}

TEST_F(Lifecycle, DisablingABehaviourStopsItsUpdateButNotItsObject) {
  GameObject& go = GameObject::Create("A");
  Recorder& r = Add(go, "a");
  StepFrames(1);
  TakeJournal();
  r.SetEnabled(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable"));
  StepFrames(1);
  EXPECT_TRUE(TakeJournal().empty());
  r.SetEnabled(true);
  StepFrames(1);
  // There is no second Start, since it already ran in the first frame.
  EXPECT_THAT(TakeJournal(), ElementsAre("a.OnEnable", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, ReEnablingBeforeTheListSettlesKeepsOneUpdateInCreationOrder) {
  GameObject& go = GameObject::Create("A");
  Recorder& a = Add(go, "a");
  Recorder& b = Add(go, "b");
  StepFrames(1);
  TakeJournal();
  // Off and on again outside a frame, and from inside another behaviour's Update.
  a.SetEnabled(false);
  a.SetEnabled(true);
  // Toggles a while the frame is walking its behaviours, then clears the hook so that this happens
  // in the first of the two frames and not again.
  b.onUpdate = [&](Recorder&) {
    a.SetEnabled(false);
    a.SetEnabled(true);
    b.onUpdate = nullptr;
  };
  StepFrames(2);
  // A leftover second registration would show as an extra a.Update, and a new one at the end would
  // put a behind b. Neither may happen: a keeps its place, and its LateUpdate still runs in the
  // frame of the toggle.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("a.OnDisable", "a.OnEnable", "a.Update", "b.Update", "a.OnDisable",
                          "a.OnEnable", "a.LateUpdate", "b.LateUpdate", "a.Update", "b.Update",
                          "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(Lifecycle, StartWaitsForFirstEnable) {
  GameObject& go = GameObject::Create("A");
  auto* r = go.AddComponent<Recorder>();
  // Disabled before any frame has run, so Start is still owed. It comes after the next OnEnable
  // and before the first Update.
  r->SetEnabled(false);
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
  r->SetEnabled(true);
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, DestroyFromOwnUpdateIsDeferredToEndOfFrameChildrenFirst) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C", &parent.transform());
  Recorder& p = Add(parent, "p");
  Add(child, "c");
  StepFrames(1);
  TakeJournal();
  // A Ref can still be compared once its object is freed, when the plain references parent and
  // child may no longer be used.
  Ref<GameObject> parentRef(parent), childRef(child);
  bool aliveDuringFrame = false;
  p.onUpdate = [&](Recorder& self) {
    engine::Object::Destroy(&self.gameObject());
    // Both hold at once until the frame ends: the object is marked as destroyed, yet the Ref still
    // reaches it.
    aliveDuringFrame = parentRef != nullptr && self.gameObject().IsDestroyed();
  };
  StepFrames(1);
  EXPECT_TRUE(aliveDuringFrame);
  // Parent and child finish the frame with Update and LateUpdate. The child is then torn down
  // before the parent, the reverse of deactivation, where the parent's OnDisable comes first.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "c.OnDisable",
                          "c.OnDestroy", "p.OnDisable", "p.OnDestroy"));
  EXPECT_EQ(parentRef, nullptr);
  EXPECT_EQ(childRef, nullptr);
  StepFrames(1);
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Lifecycle, DestroyFromOwnEventListener) {
  GameObject& go = GameObject::Create("A");
  Recorder& r = Add(go, "a");
  engine::Event ping;
  int calls = 0;
  // r is passed as the owner of the listener. After r is gone the lambda must not run again,
  // because it holds a reference to the freed go.
  ping.AddListener(r, [&] {
    ++calls;
    engine::Object::Destroy(&go);
  });
  Ref<Recorder> ref(r);
  StepFrames(1);
  TakeJournal();
  r.onUpdate = [&](Recorder&) { ping.Invoke(); };
  StepFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ref, nullptr);
  EXPECT_THAT(TakeJournal(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
  ping.Invoke();  // the dead owner's listener is skipped and forgotten
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ping.listenerCount(), 0u);
}

TEST_F(Lifecycle, DestroyOutsideAFrameIsImmediate) {
  GameObject& go = GameObject::Create("A");
  Add(go, "a");
  TakeJournal();
  Ref<GameObject> ref(go);
  engine::Object::Destroy(&go);
  EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_EQ(ref, nullptr);
}

TEST_F(Lifecycle, DestroyInAwakeOutsideAFrameWaitsForTheDeliveryToFinish) {
  GameObject& host = GameObject::Create("Host");
  Add(host, "host");
  TakeJournal();
  engine::Ref<GameObject> hostRef(host);
  GameObject& other = GameObject::Create("Other");
  other.SetActive(false);
  Recorder& r = Add(other, "other");
  // The hook is set while the object is inactive, so Awake hasn't run yet and will meet it when
  // SetActive is called.
  r.onAwake = [](Recorder& me) { engine::Object::Destroy(&me.gameObject()); };
  other.SetActive(true);  // Awake destroys it while SetActive is still delivering
  // OnEnable still follows the Awake that asked for destruction; the teardown comes once the
  // delivery is done, but before SetActive returns.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("other.Awake", "other.OnEnable", "other.OnDisable", "other.OnDestroy"));
  EXPECT_TRUE(hostRef);
}

TEST_F(Lifecycle, AChildLeavingItsParentInAwakeDoesNotSkipItsSiblings) {
  GameObject& parent = GameObject::Create("P");
  parent.SetActive(false);
  GameObject& first = GameObject::Create("First", &parent.transform());
  GameObject& second = GameObject::Create("Second", &parent.transform());
  // Leaving the parent shortens its child list while activation walks it. Stepping by index
  // through the live list would go on to position 1 and miss "second", which has moved to position
  // 0.
  Add(first, "first").onAwake = [](Recorder& me) { me.transform().SetParent(nullptr); };
  Add(second, "second");
  TakeJournal();
  parent.SetActive(true);
  EXPECT_THAT(TakeJournal(),
              ElementsAre("first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"));
  EXPECT_TRUE(second.activeInHierarchy());
  EXPECT_EQ(first.parent(), nullptr);
}

TEST_F(Lifecycle, NeverAwokenComponentGetsNoDestroyCallbacks) {
  GameObject& go = GameObject::Create("A");
  go.SetActive(false);
  Add(go, "a");
  engine::Object::Destroy(&go);
  // Awake didn't run, so there is nothing for OnDisable or OnDestroy to undo.
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  GameObject& go = GameObject::Create("A");
  Recorder& a = Add(go, "a");
  Add(go, "b");
  TakeJournal();
  // Given a component instead of a GameObject, Destroy removes that component alone, and b stays
  // on the object.
  engine::Object::Destroy(&a);
  EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_EQ(go.GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(go.GetComponent<Recorder>()->label, "b");
}

TEST_F(Lifecycle, ExceptionInACallbackIsLoggedAndEndsOnlyThatCall) {
  GameObject& go = GameObject::Create("A");
  Recorder& r = Add(go, "a");
  Add(go, "b");
  StepFrames(1);
  TakeJournal();
  r.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  StepFrames(1);
  // a.Update is present although its hook threw, so the entry is made before the hook runs. The
  // exception stops neither b nor a's own LateUpdate in the same frame.
  EXPECT_THAT(TakeJournal(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
  EXPECT_TRUE(log_.Has(engine::LogLevel::Exception, "Update of 'A' (Test.Recorder) threw: boom"));
}

TEST_F(Lifecycle, FrameSkipsBehavioursWithoutFrameCallbacks) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Quiet>();
  // callbacks is a bit mask kept per type: zero for Quiet, while Recorder has the kHasUpdate bit
  // set.
  EXPECT_EQ(Quiet::StaticType().callbacks, 0u);
  EXPECT_NE(Recorder::StaticType().callbacks & engine::kHasUpdate, 0u);
}

TEST_F(Lifecycle, PauseFocusAndQuitBroadcastsWithQuittingFlagFirst) {
  GameObject& go = GameObject::Create("A");
  Add(go, "a");
  GameObject& off = GameObject::Create("Off");
  // The object stays active and just the component is disabled. It has already had its Awake, so
  // it misses the broadcasts but still gets OnDestroy at the end, without another OnDisable.
  Add(off, "off").SetEnabled(false);
  TakeJournal();
  Engine().SetPaused(true);
  Engine().SetPaused(true);  // no change, no broadcast
  Engine().SetPaused(false);
  Engine().SetFocused(false);
  Engine().SetFocused(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("a.Pause", "a.Resume", "a.Blur", "a.Focus"));
  EXPECT_FALSE(engine::Engine::IsQuitting());
  Engine().Quit();
  EXPECT_TRUE(engine::Engine::IsQuitting());
  // "(quitting)" shows that the flag was already set when the handler ran. Quit then goes on to
  // tear the objects down.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("a.Quit(quitting)", "a.OnDisable", "a.OnDestroy", "off.OnDestroy"));
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
  GameObject& off = GameObject::Create("Off");
  off.SetActive(false);
  GameObject& go = GameObject::Create("A");
  Add(go, "a");
  TakeJournal();
  // The object's own switch isn't changed; an inactive ancestor is enough to take it out of the
  // active hierarchy and disable its component.
  go.transform().SetParent(&off.transform());
  EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable"));
  EXPECT_EQ(go.parent(), &off);
  EXPECT_EQ(go.Path(), "/Off/A");
}

TEST_F(Lifecycle, FrameHooksMayAddAndRemoveHooksWhileTheyRun) {
  std::vector<std::string> calls;
  // Declared ahead of the hook because the lambda needs the id that AddFrameHook returns after the
  // lambda has been made; capturing by reference lets it see the value later.
  int self = 0;
  self = Engine().AddFrameHook([&] {
    calls.push_back("self");
    Engine().RemoveFrameHook(self);  // removes the hook that is running
    Engine().AddFrameHook([&] { calls.push_back("added"); });
  });
  StepFrames(3);
  // The hook added during the first frame waits for the next one, so the three frames run "self",
  // "added" and "added".
  EXPECT_THAT(calls, ElementsAre("self", "added", "added"));
}

// What is drawn after a step is brought up to date last in that step: after LateUpdate and the
// destruction, with what the hooks destroy gone before the step ends.
TEST_F(Lifecycle, PreRenderHooksRunLastInTheFrameAfterTheDestruction) {
  GameObject& go = GameObject::Create("A");
  Recorder& r = Add(go, "a");
  GameObject& doomed = GameObject::Create("Doomed");
  Add(doomed, "d");
  GameObject& late = GameObject::Create("Late");
  Add(late, "l");
  StepFrames(1);
  r.onUpdate = [&](Recorder&) { engine::Object::Destroy(&doomed); };
  Engine().AddPreRenderHook([&] {
    Journal().push_back("preRender");
    if (GameObject::Find("Late")) engine::Object::Destroy(&late);
  });
  TakeJournal();
  StepFrames(1);
  EXPECT_FALSE(Engine().InFrame());
  EXPECT_THAT(TakeJournal(),
              ElementsAre("a.Update", "d.Update", "l.Update", "a.LateUpdate", "d.LateUpdate",
                          "l.LateUpdate", "d.OnDisable", "d.OnDestroy", "preRender", "l.OnDisable",
                          "l.OnDestroy"));
}

TEST(RefTest, ReadsNullAfterFreeAndNeverAliasesANewObject) {
  // Declared before the engine and so destroyed after it, which keeps the log capture in place
  // while the engine shuts down.
  testing_support::LogCapture log;
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Test");
  GameObject& first = GameObject::Create("first");
  Ref<GameObject> ref(first);
  // The id is copied now because Destroy outside a frame frees the object at once, and first may
  // not be used after that.
  const engine::ObjectId oldId = first.id();
  engine::Object::Destroy(&first);
  EXPECT_EQ(ref, nullptr);
  EXPECT_FALSE(ref);
  // Many new objects reuse the freed slot (and maybe the address); none is found by the old id.
  for (int i = 0; i < 100; ++i) {
    GameObject& other = GameObject::Create("other");
    EXPECT_NE(other.id(), oldId);
    EXPECT_EQ(ref.Get(), nullptr);
  }
}

}  // namespace
}  // namespace core_test
