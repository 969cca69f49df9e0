/*
 * Checks typed events and the helper that subscribes a listener and calls it at once with an
 * initial value. The helper's token shows whether a subscription was made, and each test records
 * calls in a list to check their order and number. Listeners are tied to an owner object, so the
 * tests run in an engine scene where owners can be created and destroyed. A small component with
 * an event field covers listeners that come from content data.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "foundation/events/extensions_event.h"
#include "foundation/events/typed_event.h"
#include "tests/support/engine_fixture.h"

namespace foundation_test {

// A component with an event field, to show the fixed forms keep content-bound listeners.
class EventHost : public engine::Behaviour {
  ENGINE_TYPE(EventHost, engine::Behaviour)
 public:
  Tolvenex::Helpers::Events::TypedEventInt OnValueChanged;
  std::vector<int32_t> taken;

  // Visits the field under the name that the template's JSON uses, so the two have to match.
  template <class V>
  void Fields(V& v) {
    v("OnValueChanged", OnValueChanged);
  }
  // Makes the method known by name, so that "method": "Take" in the content can be bound to it.
  static void Describe(engine::TypeBuilder<EventHost>& t) { t.Method("Take", &EventHost::Take); }
  void Take(int32_t value) { taken.push_back(value); }
};

}  // namespace foundation_test

ENGINE_REGISTER_TYPE(foundation_test::EventHost, "FoundationTest.EventHost")

namespace foundation_test {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using Tolvenex::Helpers::Events::TypedEventBool;
using Tolvenex::Helpers::Events::TypedEventInt;
using Tolvenex::Helpers::Extensions::ExtensionsEvent;

// Compile-time checks that the fixed forms are the engine's own event type and not a wrapper, so
// they can be used interchangeably.
static_assert(std::is_same_v<TypedEventInt, engine::TypedEvent<int32_t>>);
static_assert(std::is_same_v<Tolvenex::Helpers::Events::TypedEventVector2,
                             engine::TypedEvent<engine::Vector2>>);
static_assert(std::is_same_v<Tolvenex::Helpers::Events::TypedEvent<std::string, int32_t>,
                             engine::TypedEvent<std::string, int32_t>>);

class TypedEvents : public testing_support::EngineFixture {
 protected:
  // Sets up the main scene before each test body creates its objects.
  TypedEvents() { MainScene(); }
};

// The content listener carries its own argument, 5, so Invoke(1) reaches the sink first as 5 and
// then, through the code listener, as 1.
TEST_F(TypedEvents, FixedFormFieldReadsContentListenersCalledBeforeCodeListeners) {
  const auto description = nlohmann::json::parse(R"({
    "name": "Host",
    "components": [{"type": "FoundationTest.EventHost",
                    "OnValueChanged": [{"target": {"ref": "Sink"}, "method": "Take", "arg": 5}]}],
    "children": [{"name": "Sink", "components": [{"type": "FoundationTest.EventHost"}]}]})");
  engine::Template tmpl("event host", description);
  auto* host = engine::Instantiate<EventHost>(tmpl);
  ASSERT_NE(host, nullptr);
  auto* sink = host->transform().Find("Sink")->gameObject().GetComponent<EventHost>();
  host->OnValueChanged.AddListener(*host, [sink](int32_t v) { sink->Take(v); });

  host->OnValueChanged.Invoke(1);

  EXPECT_THAT(sink->taken, ElementsAre(5, 1));
}

// The initial 7 goes to the new listener alone, without an Invoke. After the token is removed, 9
// is not delivered.
TEST_F(TypedEvents, AddListenerSubscribesThenCallsOnceWithTheInitialValue) {
  GameObject& owner = GameObject::Create("Label");
  TypedEventInt event;
  std::vector<int32_t> seen;

  const engine::ListenerToken token = ExtensionsEvent::AddListener(
      &event, owner, [&](int32_t v) { seen.push_back(v); }, 7);
  EXPECT_TRUE(token);
  EXPECT_THAT(seen, ElementsAre(7));

  event.Invoke(8);
  event.RemoveListener(token);
  event.Invoke(9);
  EXPECT_THAT(seen, ElementsAre(7, 8));
}

// A null event is allowed: the initial call still happens, so a view can draw itself, and the
// returned token is false. This holds with and without an owner.
TEST_F(TypedEvents, AddListenerWithNullEventStillCallsOnceAndSubscribesNothing) {
  GameObject& owner = GameObject::Create("Label");
  std::vector<int32_t> seen;

  // The cast gives the null pointer an event type, from which the overload and its arguments can
  // be deduced.
  const engine::ListenerToken withOwner = ExtensionsEvent::AddListener(
      static_cast<TypedEventInt*>(nullptr), owner, [&](int32_t v) { seen.push_back(v); }, 3);
  const engine::ListenerToken withoutOwner = ExtensionsEvent::AddListener(
      static_cast<TypedEventInt*>(nullptr), [&](int32_t v) { seen.push_back(v); }, 4);

  EXPECT_FALSE(withOwner);
  EXPECT_FALSE(withoutOwner);
  EXPECT_THAT(seen, ElementsAre(3, 4));
}

// An empty listener is neither subscribed nor called, for one argument or two, so a later Invoke
// finds nothing to run.
TEST_F(TypedEvents, AddListenerWithNullListenerCallsAndSubscribesNothing) {
  GameObject& owner = GameObject::Create("Label");
  TypedEventBool event;
  engine::TypedEvent<std::string, int32_t> pair;

  EXPECT_FALSE(ExtensionsEvent::AddListener(&event, owner, {}, true));
  EXPECT_FALSE(ExtensionsEvent::AddListener(&pair, owner, {}, std::string("a"), 1));

  EXPECT_EQ(event.listenerCount(), 0u);
  EXPECT_EQ(pair.listenerCount(), 0u);
  event.Invoke(false);  // nothing to call, nothing to crash
}

// This fixes the order inside the helper: subscribe first, then make the initial call. Were the
// call made first, the nested Invoke(1) would find no listener and the 1 would be lost.
TEST_F(TypedEvents, FirstCallRaisingTheEventReachesTheListenerThroughTheEvent) {
  GameObject& owner = GameObject::Create("Counter");
  TypedEventInt event;
  std::vector<int32_t> seen;

  ExtensionsEvent::AddListener(
      &event, owner,
      [&](int32_t v) {
        seen.push_back(v);
        // The condition also ends the recursion, as the nested call arrives with 1.
        if (v == 0) event.Invoke(1);  // the first draw changes the value
      },
      0);

  EXPECT_THAT(seen, ElementsAre(0, 1));
}

// The null event yields only its initial "none=0", and the later Invoke adds a single "decor=3".
TEST_F(TypedEvents, TwoArgumentFormCallsOnceWithBothInitialValues) {
  GameObject& owner = GameObject::Create("Row");
  engine::TypedEvent<std::string, int32_t> event;
  std::vector<std::string> seen;
  auto record = [&](std::string name, int32_t count) {
    seen.push_back(name + "=" + std::to_string(count));
  };

  ExtensionsEvent::AddListener(&event, owner, record, std::string("decor"), 2);
  ExtensionsEvent::AddListener(static_cast<decltype(event)*>(nullptr), record, std::string("none"),
                               0);
  event.Invoke("decor", 3);

  EXPECT_THAT(seen, ElementsAre("decor=2", "none=0", "decor=3"));
}

// The event outlives the owner of one listener. Once the window is destroyed, its listener must
// not run, and the count falls to 1, so dead entries do not pile up.
TEST_F(TypedEvents, ListenerOfADestroyedWindowIsNeverCalledAndIsForgotten) {
  TypedEventInt money;  // long-lived, outlives the window
  GameObject& window = GameObject::Create("Window");
  GameObject& keeper = GameObject::Create("Header");
  std::vector<std::string> seen;
  ExtensionsEvent::AddListener(
      &money, window, [&](int32_t v) { seen.push_back("window " + std::to_string(v)); }, 0);
  ExtensionsEvent::AddListener(
      &money, keeper, [&](int32_t v) { seen.push_back("header " + std::to_string(v)); }, 0);
  // Drops the two initial calls so that only the Invoke below is measured.
  seen.clear();

  engine::Object::Destroy(&window);
  StepFrames(1);
  money.Invoke(10);

  EXPECT_THAT(seen, ElementsAre("header 10"));
  EXPECT_EQ(money.listenerCount(), 1u);
}

// No frame passes between Destroy and the window's turn, so the owner has to be checked during the
// Invoke itself. The only entry, "0", comes from the initial call.
TEST_F(TypedEvents, WindowDestroyedByAnEarlierListenerIsSkippedInTheSameInvoke) {
  TypedEventInt money;
  GameObject& closer = GameObject::Create("Closer");
  GameObject& window = GameObject::Create("Window");
  std::vector<std::string> seen;
  // Must be added before the window's listener, because listeners run in the order they were
  // added.
  money.AddListener(closer, [&](int32_t) { engine::Object::Destroy(&window); });
  ExtensionsEvent::AddListener(
      &money, window, [&](int32_t v) { seen.push_back(std::to_string(v)); }, 0);

  money.Invoke(5);

  EXPECT_THAT(seen, ElementsAre("0"));
}

}  // namespace
}  // namespace foundation_test
