// GameOnServices: the game's own content, pointed at the local services running in-process on
// ephemeral ports, with a data directory of its own. Boot starts the game as the executable does.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/local-services/local_services.h"

namespace gameplay_test {

class GameOnServices : public testing_support::EngineFixture {
 protected:
  enum class Clock { System, Test };

  /// `timeRequestTimeout`: seconds the time sync waits for a reply. With Clock::Test the
  /// services read `serverTime_` instead of the system clock.
  GameOnServices(int timeRequestTimeout, Clock clock);
  ~GameOnServices() override;

  /// Writes a file of the content copy (a path below it).
  void Write(const std::string& path, const std::string& text);
  /// Boots the game as the executable does and runs frames until `ready` holds.
  bool Boot(const std::function<bool()>& ready);
  /// Plays until `done`, within a minute of game time and 20 s of real time (a start against
  /// the local services is slow under sanitizers).
  bool Pump(const std::function<bool()>& done) { return PlayUntil(done, 60.0, 20.0); }

  /// Boots with the advert and analytics stand-ins the app installs, on these local services
  /// (outside the consent law), as device `deviceId`: sets `beforeLoad_`.
  void UseDesktopSdkClients(std::string deviceId);

  /// Runs on the fresh engine before the first scene loads (stand-ins a test installs).
  std::function<void()> beforeLoad_;
  /// The tutorial's scenarios, in run order.
  static const std::vector<std::string>& TutorialScenarios();
  /// Stored as finished before each boot; by default all, a player who has been through the
  /// tutorial, so that its windows and hidden interface stay out of tests about other things.
  std::vector<std::string> finishedScenarios_ = TutorialScenarios();
  std::atomic<int64_t> serverTime_{1'800'000'000};
  testing_support::TempDir state_;
  testing_support::TempDir content_;
  testing_support::TempDir data_;
  std::unique_ptr<local_services::LocalServices> services_;
};

}  // namespace gameplay_test
