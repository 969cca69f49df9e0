// Ref and the object table are main-thread only; debug and sanitizer builds enforce it.
#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

class RefThreadTest : public testing_support::EngineFixture {};

TEST_F(RefThreadTest, ReadsOnTheMainThread) {
  GameObject& object = GameObject::Create("Held");
  const Ref<GameObject> ref(object);
  EXPECT_EQ(ref.Get(), &object);
  // After the immediate destroy the Ref must read as null, although nobody assigned to it.
  GameObject::DestroyImmediate(&object);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(RefThreadTest, UseFromAnotherThreadStopsDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "only debug and sanitizer builds check the thread";
#else
  // The threadsafe style runs the test binary again for each death check instead of going on from
  // a bare fork, which matters because these statements start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GameObject& object = GameObject::Create("Held");
  const Ref<GameObject> ref(object);
  // Joining keeps the statement alive until the other thread has made its call.
  EXPECT_DEATH(std::thread([&ref] { (void)ref.Get(); }).join(),
               "an engine object or Ref was used off the main thread");
  EXPECT_DEATH(std::thread([] { GameObject::Create("Elsewhere"); }).join(),
               "used off the main thread");
#endif
}

}  // namespace
