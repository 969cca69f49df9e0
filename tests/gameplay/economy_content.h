// EconomyContent: the engine on a small content tree for the income, boosts and shop tests:
// the elements Stone and Wood; the buildings Alpha (Stone 10, Wood 10 steps), Beta and Gamma
// (Stone 10); a balance with element profits Alpha Stone 1, Alpha Wood 2, Beta Stone 10, Gamma
// Stone 1/32, decoration
// rates 1, 2, 3, 5, 7, 11, a bank rate of 0.5 and a bank time of 3600 s at every level; the
// boosts IncomeX2, IncomeX3 (income rates), Offline (+1800 s), Hard (25 hard), Passive (60 s of
// offline income), Tokens (2 tokens of IncomeX2) and Spin (a roulette); a shop catalogue of
// "gems" (Hard; promotions of 3600 s), "pack" (Hard and Tokens) and "ghost" (Hard, not sold by
// the store), and the desktop store stand-in selling gems and pack in the data directory, with a
// confirmation of 0.5 s. The progress holds a current state in memory (no save destination)
// owning Alpha, or with local saves the slot files of the data directory. The synchronised clock
// talks to a loopback time server; SyncClock brings it to a known state and stops its loop, so that
// only the test moves time.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/content/elements.h"
#include "data/progress/progress.h"
#include "engine/platform/desktop/local_product_store.h"
#include "foundation/sync_time.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
class HttpServer;
}

// The time server stays out of this header: its HTTP library's OpenSSL declares a global UI,
// which the interface's namespace cannot sit beside.
namespace gameplay_test {

class EconomyContent : public testing_support::EngineFixture {
 protected:
  /// The synchronised time the clock reads after SyncClock(true).
  static constexpr double kSyncedStart = 1'800'000'000.0;

  EconomyContent();
  ~EconomyContent() override;

  void Write(const std::string& path, const std::string& json);
  /// Starts the engine on the content (further resources may be written before), with the
  /// data directory set, the progress holding a fresh state owning Alpha, and the game scene
  /// loaded empty. Call once.
  void Start(bool localSaves = false);
  engine::LocalProductStore* Store() { return store_; }
  /// Synchronises the clock with the server (true: it reads kSyncedStart; false: the request
  /// fails and the clock counts as unsynchronised), then stops its loop.
  void SyncClock(bool ok);

  Data::Progress& Progress() { return *Data::Progress::Instance(); }
  Data::Element* Stone() { return (*Data::Elements::Instance())["Stone"]; }
  Data::Element* Wood() { return (*Data::Elements::Instance())["Wood"]; }
  double Soft() { return Progress().GetMoney(Common::Currency::Soft); }
  double Hard() { return Progress().GetMoney(Common::Currency::Hard); }

  testing_support::TempDir content_;
  testing_support::TempDir data_;
  Common::SyncTime* clock_ = nullptr;
  engine::LocalProductStore* store_ = nullptr;

 private:
  std::mutex mutex_;
  std::string reply_ = "0";
  int status_ = 200;
  std::unique_ptr<testing_support::HttpServer> server_;
};

}  // namespace gameplay_test
