// A child saves the progress in a loop (tests/crash_child) and is killed with SIGKILL at a
// random moment, round after round, each round continuing from the files the last one left
// (four such chains run side by side, each on its own directory).
// After every kill each slot file must parse and hold the last acknowledged pass or the one
// after it, whole; nothing but slot files and the dead writer's temporaries may be there, and
// the next scan (the test's, or the next child's load) must remove those temporaries.
// TOWER_CRASH_ROUNDS sets the number of rounds (the stress run sets many); TOWER_CRASH_SEED
// replays a run's kill delays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/progress/local_mediator.h"
#include "engine/io/file_write.h"
#include "tests/crash_child/save_pass.h"
#include "tests/data/local_save/saved_slots.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace local_save_crash_test {

namespace fs = std::filesystem;
using Data::progress::LocalMediator;
using testing_support::SavedSlots;
using testing_support::SavePass;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultRounds = 200;
constexpr size_t kLanes = 4;
// Longer than a few passes, so that kills land everywhere in a pass and between passes.
constexpr int kMaxKillDelayUs = 10000;
// Only a guard against a child that hangs; a healthy one answers in milliseconds.
constexpr int kAckTimeoutMs = 60000;

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

std::string Tail(const fs::path& file) {
  engine::ReadFileResult read = engine::ReadFile(file);
  const std::size_t keep = 4000;
  return read.bytes.size() > keep ? read.bytes.substr(read.bytes.size() - keep) : read.bytes;
}

/// One chain of rounds on its own directory.
struct Lane {
  fs::path slots;
  fs::path log;
  uint32_t round = 0;
  int32_t expectedFirst = 1;  ///< The pass its next child must begin with (nothing on disk).
  std::unique_ptr<testing_support::ChildProcess> child;
  int32_t first = 0;  ///< The first pass of the running child.
  int status = 0;
};

/// What one round left on disk.
struct Round {
  int32_t newest = 0;           ///< The newest pass any slot holds.
  bool aheadOfAck = false;      ///< Some slot holds the pass after the last acknowledged one.
  std::set<std::string> stale;  ///< Temporary files the killed child left.
};

class LocalSaveCrash : public testing_support::EngineFixture {
 protected:
  LocalSaveCrash() {
    SavePass::WriteContent(content_);
    ResetEngine(content_);
  }

  /// The files after a kill of `pid` whose last acknowledged pass is `acked` of a run that
  /// began with pass `first`. `scan` reads them through the destination's scan, which removes
  /// the temporaries; otherwise they are read as they are and left for the next child's load.
  static testing::AssertionResult Check(const fs::path& slots, pid_t pid, int32_t first,
                                        int32_t acked, bool scan, Round& round) {
    const std::string temporaryOfChild = ".slot.tmp-" + std::to_string(pid) + "-";
    const std::set<std::string> slotNames(SavePass::SlotNames().begin(),
                                          SavePass::SlotNames().end());
    for (const auto& entry : fs::directory_iterator(slots)) {
      const std::string name = entry.path().filename();
      const std::size_t dot = name.find('.');
      const std::string slot = name.substr(0, dot);
      const std::string rest = dot == std::string::npos ? "" : name.substr(dot);
      const bool known = slotNames.count(slot) != 0;
      if (known && rest == std::string(LocalMediator::SlotFilePostfix)) continue;
      if (known && rest.rfind(temporaryOfChild, 0) == 0 && rest.size() > temporaryOfChild.size()) {
        round.stale.insert(name);
        continue;
      }
      // An older child's temporary here means the last scan did not remove it.
      return testing::AssertionFailure() << "unexpected file " << name;
    }

    SavedSlots saved;
    if (scan) {
      saved = SavedSlots::Scan(slots);
      for (const std::string& name : round.stale)
        if (fs::exists(slots / name))
          return testing::AssertionFailure() << "the scan left " << name;
    } else {
      std::vector<Data::progress::State::SlotText> texts;
      for (const std::string& slot : SavePass::SlotNames()) {
        const engine::ReadFileResult read = engine::ReadFile(slots / (slot + ".slot"));
        if (!read.status.Ok()) return testing::AssertionFailure() << read.status.message;
        if (!read.bytes.starts_with(LocalMediator::ByteOrderMark))
          return testing::AssertionFailure() << slot << ".slot has no byte-order mark";
        texts.emplace_back(slot, read.bytes.substr(LocalMediator::ByteOrderMark.size()));
      }
      saved = SavedSlots::FromTexts(texts);
    }
    if (saved.files != SavedSlots::AllSlots() || !saved.unreadable.empty() ||
        !saved.unparsed.empty())
      return testing::AssertionFailure()
             << "slot files " << testing::PrintToString(saved.files) << ", unreadable "
             << testing::PrintToString(saved.unreadable) << ", unparsed "
             << testing::PrintToString(saved.unparsed);

    round.newest = 0;
    for (const std::string& slot : SavePass::SlotNames()) {
      const std::optional<int32_t> pass = saved.passes[slot];
      const int32_t last = SavePass::Expected(slot, acked, first);
      const int32_t next = SavePass::Expected(slot, acked + 1, first);
      if (!pass || (*pass != last && *pass != next))
        return testing::AssertionFailure()
               << slot << " holds pass " << (pass ? std::to_string(*pass) : "none (mixed)")
               << ", expected " << last << " or " << next << " (acknowledged " << acked
               << ", first " << first << ")";
      round.aheadOfAck = round.aheadOfAck || (*pass == next && next != last);
      round.newest = std::max(round.newest, *pass);
    }
    return testing::AssertionSuccess();
  }

  testing_support::TempDir dir_;
  fs::path content_ = dir_ / "content";
};

TEST_F(LocalSaveCrash, EveryKillLeavesWholeSlotsOfTheLastAcknowledgedPassOrTheNext) {
  const uint32_t rounds = FromEnvironment("TOWER_CRASH_ROUNDS", kDefaultRounds);
  const uint32_t seed = FromEnvironment("TOWER_CRASH_SEED", std::random_device{}());
  std::cout << "rounds " << rounds << ", seed " << seed
            << " (TOWER_CRASH_SEED replays the delays)\n";
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE(testing::Message() << "TOWER_CRASH_SEED=" << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, kMaxKillDelayUs);

  // Independent chains of rounds, each on its own directory, run side by side: a child's start
  // costs more than its passes, most of all under the sanitizers.
  std::vector<Lane> lanes(kLanes);
  for (size_t i = 0; i < lanes.size(); ++i) {
    lanes[i].slots = dir_ / ("slots-" + std::to_string(i));
    lanes[i].log = dir_ / ("child-" + std::to_string(i) + ".log");
  }
  uint32_t aheadOfAck = 0, withStale = 0;
  for (uint32_t done = 0; done < rounds;) {
    const size_t count = std::min<size_t>(lanes.size(), rounds - done);
    for (size_t i = 0; i < count; ++i)
      lanes[i].child = std::make_unique<testing_support::ChildProcess>(
          TOWER_CRASH_CHILD_PATH,
          std::vector<std::string>{TOWER_CRASH_CHILD_PATH, content_.string(),
                                   lanes[i].slots.string()},
          lanes[i].log);
    std::vector<std::pair<Clock::time_point, Lane*>> kills;
    for (size_t i = 0; i < count; ++i) {
      Lane& lane = lanes[i];
      SCOPED_TRACE(testing::Message() << "lane " << i << " round " << lane.round);
      ASSERT_TRUE(lane.child->Started()) << TOWER_CRASH_CHILD_PATH;
      const std::optional<std::string> firstAck = lane.child->ReadLine(kAckTimeoutMs);
      if (!firstAck) {
        const int status = lane.child->Kill(SIGKILL);
        FAIL() << "no first pass; exit " << WEXITSTATUS(status) << "\n" << Tail(lane.log);
      }
      // The load saw exactly what the lane's last round left.
      lane.first = std::stoi(*firstAck);
      ASSERT_EQ(lane.first, lane.expectedFirst) << Tail(lane.log);
      kills.emplace_back(Clock::now() + std::chrono::microseconds(delayUs(random)), &lane);
    }
    std::sort(kills.begin(), kills.end());
    for (const auto& [when, lane] : kills) {
      std::this_thread::sleep_until(when);
      lane->status = lane->child->Kill(SIGKILL);
    }
    for (size_t i = 0; i < count; ++i) {
      Lane& lane = lanes[i];
      SCOPED_TRACE(testing::Message() << "lane " << i << " round " << lane.round);
      ASSERT_TRUE(WIFSIGNALED(lane.status) && WTERMSIG(lane.status) == SIGKILL)
          << "the child ended by itself (exit " << WEXITSTATUS(lane.status) << ")\n"
          << Tail(lane.log);
      int32_t acked = lane.first;
      while (const std::optional<std::string> line = lane.child->ReadLine(kAckTimeoutMs))
        acked = std::stoi(*line);
      Round round;
      ASSERT_TRUE(
          Check(lane.slots, lane.child->Pid(), lane.first, acked, lane.round % 2 == 0, round))
          << Tail(lane.log);
      aheadOfAck += round.aheadOfAck ? 1 : 0;
      withStale += round.stale.empty() ? 0 : 1;
      lane.expectedFirst = round.newest + 1;
      ++lane.round;
    }
    done += static_cast<uint32_t>(count);
  }
  // How often the kills caught a pass under way; a run where they never do proves little.
  std::cout << rounds << " kills: " << aheadOfAck << " inside a pass, " << withStale
            << " leaving a temporary file\n";
  RecordProperty("killsInsideAPass", std::to_string(aheadOfAck));
  RecordProperty("killsLeavingATemporary", std::to_string(withStale));
}

}  // namespace local_save_crash_test
