#include "engine/core/per_engine.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

// Installed before any engine, as a static initialiser of a module installs its hooks.
engine::PerEngineHook<int(int)> gHook;
engine::PerEngineValue<double> gValue;
engine::PerEngineEvent<int> gEvent;
const bool kInstalled = [] {
  gHook = [](int x) { return x + 1; };
  gValue = 0.5;
  return true;
}();

class PerEngineState : public testing_support::EngineFixture {};

TEST_F(PerEngineState, EachEngineStartsFromWhatWasInstalledNotFromWhatTheLastOneLeft) {
  ASSERT_TRUE(kInstalled);
  EXPECT_EQ(gHook(1), 2);
  EXPECT_DOUBLE_EQ(gValue, 0.5);
  int heard = 0;
  gEvent.AddListener([&](int x) { heard += x; });
  gEvent.Invoke(3);
  EXPECT_EQ(heard, 3);

  gHook = [](int x) { return x * 10; };
  gValue = 7.0;
  EXPECT_EQ(gHook(2), 20);
  EXPECT_DOUBLE_EQ(gValue, 7.0);

  ResetEngine("content");
  EXPECT_EQ(gHook(1), 2);
  EXPECT_DOUBLE_EQ(gValue, 0.5);
  EXPECT_EQ(gEvent.listenerCount(), 0u);
  gEvent.Invoke(4);
  EXPECT_EQ(heard, 3);

  gHook = nullptr;
  EXPECT_FALSE(gHook);
  ResetEngine("content");
  EXPECT_TRUE(gHook);
}

}  // namespace
