/*
 * Checks which listeners an event calls, in what order and with which arguments, while listeners
 * are added, removed, orphaned or throwing. Say makes listeners that append their name to heard_,
 * and TakeHeard empties that list so that successive invokes can be compared separately. Code
 * listeners may have an owner object and are removed by token or owner; content listeners are
 * bound to a target's id, run first and are counted apart. Two parameterized suites cover edits
 * made during an invoke and owners destroyed before one.
 */
#include "engine/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_fixture.h"

namespace event_test {

using core_test::Quiet;
using core_test::Recorder;
using engine::Event;
using engine::GameObject;
using engine::ListenerToken;
using engine::TypedEvent;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class Events : public testing_support::EngineFixture {
 protected:
  Events() { MainScene(); }

  /// A listener that records `name` when called.
  std::function<void()> Say(const std::string& name) {
    // The name is captured by value because callers pass temporaries that are gone when the
    // listener runs.
    return [this, name] { heard_.push_back(name); };
  }
  std::vector<std::string> TakeHeard() { return std::exchange(heard_, {}); }

  std::vector<std::string> heard_;
};

TEST_F(Events, EveryListenerGetsTheArgumentsOfZeroToThreeArgumentEvents) {
  Event none;
  TypedEvent<int> one;
  TypedEvent<int, std::string> two;
  TypedEvent<int, std::string, double> three;
  none.AddListener([&] { heard_.push_back("none"); });
  one.AddListener([&](int a) { heard_.push_back("one " + std::to_string(a)); });
  std::string taken;
  // Taking its copy of the argument leaves the next listener's intact.
  two.AddListener([&](int, std::string b) { taken = std::move(b); });
  two.AddListener(
      [&](int a, std::string b) { heard_.push_back("two " + std::to_string(a) + " " + b); });
  three.AddListener([&](int a, std::string b, double c) {
    heard_.push_back("three " + std::to_string(a) + " " + b + " " + std::to_string(c));
  });
  none.Invoke();
  one.Invoke(1);
  // Too long for a string's inline storage, so the first listener's move really carries off a heap
  // buffer. If both listeners shared one string, the second would find it changed.
  two.Invoke(2, "a word long enough to live on the heap");
  three.Invoke(3, "c", 0.5);
  EXPECT_EQ(taken, "a word long enough to live on the heap");
  // std::to_string prints a double with six decimals, so 0.5 arrives as 0.500000.
  EXPECT_THAT(TakeHeard(),
              ElementsAre("none", "one 1", "two 2 a word long enough to live on the heap",
                          "three 3 c 0.500000"));
}

TEST_F(Events, ListenersRunInTheOrderAddedWithContentBoundOnesFirst) {
  GameObject& owner = GameObject::Create("Owner");
  GameObject& target = GameObject::Create("Target");
  GameObject& second = GameObject::Create("Second");
  Event e;
  e.AddListener(Say("code 1"));
  e.AddListener(owner, Say("code 2"));
  // A content listener receives the object found for its target id, not the arguments of the
  // event.
  e.AddContentListener(target.id(), [this](engine::Object& o) { heard_.push_back(o.name()); });
  e.AddListener(Say("code 3"));
  e.AddContentListener(second.id(), [this](engine::Object& o) { heard_.push_back(o.name()); });
  // The two kinds were added alternately, but each group keeps its own order and the content group
  // goes first as a whole.
  e.Invoke();
  EXPECT_THAT(TakeHeard(), ElementsAre("Target", "Second", "code 1", "code 2", "code 3"));
  // A destroyed target's content listener is skipped.
  engine::Object::Destroy(&target);
  e.Invoke();
  EXPECT_THAT(TakeHeard(), ElementsAre("Second", "code 1", "code 2", "code 3"));
}

// One edit made from inside a listener, with the names expected from that invoke and from the one
// after it.
struct EditCase {
  const char* name;
  // Done by listener "a" in the first invoke; tokens of "a", "b", "c", and the owner of b and c.
  std::function<void(Event&, std::map<std::string, ListenerToken>&, GameObject& bcOwner,
                     const std::function<std::function<void()>(const std::string&)>& say)>
      edit;
  std::vector<std::string> first, second;
};
// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of EditCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class EditDuringInvoke : public Events, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditDuringInvoke, TakesEffectFromTheNextInvoke) {
  const EditCase& c = GetParam();
  GameObject& bcOwner = GameObject::Create("BC");
  Event e;
  std::map<std::string, ListenerToken> tokens;
  auto say = [this](const std::string& name) { return Say(name); };
  bool edited = false;
  // Being first, "a" makes its edit while "b" and "c" are still to be called. It captures the
  // token map by reference, so it sees the tokens stored after it was added.
  tokens["a"] = e.AddListener([&] {
    heard_.push_back("a");
    // The exchange lets the edit happen in the first invoke only. Repeating AddedListener's edit
    // in the second would leave a further "d" behind.
    if (!std::exchange(edited, true)) c.edit(e, tokens, bcOwner, say);
  });
  tokens["b"] = e.AddListener(bcOwner, Say("b"));
  tokens["c"] = e.AddListener(bcOwner, Say("c"));
  e.Invoke();
  EXPECT_THAT(TakeHeard(), ElementsAreArray(c.first));
  e.Invoke();
  EXPECT_THAT(TakeHeard(), ElementsAreArray(c.second));
}

// The first invoke hears a, b, c in every case, even when "a" has just removed the others: an edit
// doesn't alter a pass already under way. Destroying an owner is different, as a later test shows,
// and silences its listeners at once.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditDuringInvoke,
    ::testing::Values(
        EditCase{"AddedListener",
                 [](Event& e, auto&, GameObject&, const auto& say) { e.AddListener(say("d")); },
                 {"a", "b", "c"},
                 {"a", "b", "c", "d"}},
        EditCase{
            "RemovedLaterListener",
            [](Event& e, auto& tokens, GameObject&, const auto&) { e.RemoveListener(tokens["c"]); },
            {"a", "b", "c"},
            {"a", "b"}},
        EditCase{
            "ListenerRemovingItself",
            [](Event& e, auto& tokens, GameObject&, const auto&) { e.RemoveListener(tokens["a"]); },
            {"a", "b", "c"},
            {"b", "c"}},
        EditCase{"RemovedOwnersListeners",
                 [](Event& e, auto&, GameObject& bc, const auto&) { e.RemoveListeners(bc); },
                 {"a", "b", "c"},
                 {"a"}},
        EditCase{"RemovedAllListeners",
                 [](Event& e, auto&, GameObject&, const auto&) { e.RemoveAllListeners(); },
                 {"a", "b", "c"},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Events, RemoveListenerTakesOnlyThatTokensListener) {
  GameObject& owner = GameObject::Create("Owner");
  Event e;
  // Two listeners share the owner and the text, so only the token can tell them apart.
  const ListenerToken first = e.AddListener(owner, Say("same"));
  e.AddListener(owner, Say("same"));
  e.AddListener(Say("other"));
  // A default-constructed token must differ from a real one, so that it can stand for no listener.
  EXPECT_NE(first, ListenerToken{});
  e.RemoveListener(first);
  e.RemoveListener(first);  // a second time, and an unknown token, change nothing
  e.RemoveListener(ListenerToken{12345678});
  e.Invoke();
  EXPECT_THAT(TakeHeard(), ElementsAre("same", "other"));
  // Takes the remaining "same"; "other" was added without an owner and stays.
  e.RemoveListeners(owner);
  e.Invoke();
  EXPECT_THAT(TakeHeard(), ElementsAre("other"));
  EXPECT_EQ(e.listenerCount(), 1u);
}

struct OwnerGoneCase {
  const char* name;
  bool component;     // the owner is a behaviour, else its game object
  bool duringAFrame;  // destroyed and invoked in the same Update: not yet freed
};
void PrintTo(const OwnerGoneCase& c, std::ostream* os) {
  *os << c.name;
}

class DestroyedListenerOwner : public Events,
                               public ::testing::WithParamInterface<OwnerGoneCase> {};

// Whether the owner is already freed or merely marked as destroyed, its listener must be passed
// over and dropped from the count.
TEST_P(DestroyedListenerOwner, IsSkippedAndForgotten) {
  const OwnerGoneCase& c = GetParam();
  GameObject& go = GameObject::Create("Owner");
  Quiet& behaviour = *go.AddComponent<Quiet>();
  // The casts give both branches the common base type, which the conditional operator needs to
  // yield a reference.
  engine::Object& owner =
      c.component ? static_cast<engine::Object&>(behaviour) : static_cast<engine::Object&>(go);
  Event e;
  e.AddListener(Say("before"));
  e.AddListener(owner, Say("owned"));
  e.AddListener(Say("after"));
  Recorder& driver = *GameObject::Create("Driver").AddComponent<Recorder>();
  auto destroyAndInvoke = [&] {
    engine::Object::Destroy(&owner);
    e.Invoke();
  };
  if (c.duringAFrame) {
    bool stillAlive = false;
    driver.onUpdate = [&](Recorder&) {
      destroyAndInvoke();
      // Confirms that this variant tests what it claims to: the owner is destroyed but still in
      // the object table when the event is invoked. A check by table lookup alone would therefore
      // still call the listener.
      stillAlive = engine::ObjectTable::Find(owner.id()) != nullptr;
    };
    StepFrames(1);
    // The hook refers to stillAlive, which ends with this block.
    driver.onUpdate = nullptr;
    EXPECT_TRUE(stillAlive);
  } else {
    destroyAndInvoke();
  }
  EXPECT_THAT(TakeHeard(), ElementsAre("before", "after"));
  // Three listeners were added; the invoke has dropped the one whose owner is gone.
  EXPECT_EQ(e.listenerCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Owners, DestroyedListenerOwner,
                         ::testing::Values(OwnerGoneCase{"Object", false, false},
                                           OwnerGoneCase{"Behaviour", true, false},
                                           OwnerGoneCase{"ObjectDuringAFrame", false, true},
                                           OwnerGoneCase{"BehaviourDuringAFrame", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Events, OwnerDestroyedByAnEarlierListenerIsSkippedInTheSameInvoke) {
  GameObject& owner = GameObject::Create("Owner");
  Recorder& driver = *GameObject::Create("Driver").AddComponent<Recorder>();
  Event e;
  e.AddListener([&] {
    heard_.push_back("destroyer");
    engine::Object::Destroy(&owner);
  });
  e.AddListener(owner, Say("owned"));
  // Invoking from Update keeps the destroyed owner in memory until later in the frame, so the
  // event has to notice the destruction itself.
  driver.onUpdate = [&](Recorder&) { e.Invoke(); };
  StepFrames(1);
  driver.onUpdate = nullptr;
  EXPECT_THAT(TakeHeard(), ElementsAre("destroyer"));
}

// Switching an owner off doesn't silence it; only removal or destruction does. The three owners
// are off in different ways: the object itself, the behaviour itself, and a parent above it.
TEST_F(Events, InactiveAndDisabledOwnersStillReceive) {
  GameObject& inactive = GameObject::Create("Inactive");
  inactive.SetActive(false);
  GameObject& holder = GameObject::Create("Holder");
  Quiet& disabled = *holder.AddComponent<Quiet>();
  disabled.SetEnabled(false);
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child", &parent.transform());
  Quiet& neverAwoken = *child.AddComponent<Quiet>();
  parent.SetActive(false);
  Event e;
  e.AddListener(inactive, Say("inactive object"));
  e.AddListener(disabled, Say("disabled behaviour"));
  e.AddListener(neverAwoken, Say("behaviour under an inactive parent"));
  e.Invoke();
  EXPECT_THAT(TakeHeard(), ElementsAre("inactive object", "disabled behaviour",
                                       "behaviour under an inactive parent"));
}

TEST_F(Events, ThrowingListenerIsLoggedAndTheOthersStillRun) {
  GameObject& target = GameObject::Create("Target");
  TypedEvent<int> e;
  // Content listeners run first, so this exception must not keep the code listeners from running.
  e.AddContentListener(target.id(), [](engine::Object&) { throw std::runtime_error("content"); });
  e.AddListener([&](int) { heard_.push_back("first"); });
  e.AddListener([](int) { throw std::runtime_error("boom"); });
  // An int has no what() text, which is why it is logged as "unknown exception".
  e.AddListener([](int) { throw 7; });
  e.AddListener([&](int) { heard_.push_back("last"); });
  EXPECT_NO_THROW(e.Invoke(1));
  EXPECT_THAT(TakeHeard(), ElementsAre("first", "last"));
  EXPECT_THAT(log_.Texts(engine::LogLevel::Exception),
              ElementsAre("An event listener threw: content", "An event listener threw: boom",
                          "An event listener threw: unknown exception"));
  // Five listeners were added, but the content one isn't part of this count.
  EXPECT_EQ(e.listenerCount(), 4u);  // throwing does not remove a listener
}

TEST_F(Events, EventWithoutListenersDoesNothing) {
  TypedEvent<std::string> e;
  EXPECT_NO_THROW(e.Invoke("nobody"));
  EXPECT_EQ(e.listenerCount(), 0u);
  // An event that nobody listens to is normal and must not leave a log line.
  EXPECT_THAT(log_.Lines(), IsEmpty());
}

}  // namespace event_test
