// SdkFixture: an engine on the game's content with a data directory, the SDK settings pointed at
// a loopback web API of the test's own, a recording Android bridge, and taps on UI objects as a
// player makes them (pointer events through the event system).
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "tests/sdk/sdk_fakes.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace sdk_test {

class SdkFixture : public testing_support::EngineFixture {
 protected:
  SdkFixture();

  /// The SDK's web API host for this test (the region check and the rates).
  void UseApiHost(const std::string& host);
  /// Taps the middle of a UI object, pressing in one frame and releasing in the next.
  void Tap(const engine::GameObject& object);
  /// The active object at `path` under the consent dialog's root, or null.
  engine::GameObject* DialogPart(const std::string& path) const;

  testing_support::TempDir data_;
  RecordingBridge* bridge_ = nullptr;
};

}  // namespace sdk_test
