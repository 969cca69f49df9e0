/*
 * Checks how the progress object merges the local and the remote copy of a save. A table row lists
 * copies in arrival order; each is built as a State and handed to AddState, and the result is
 * compared: the current copy, the listed copies, the overwritable flags, dirty marks, log lines
 * and event counts. The fixture holds two in-memory mediators and two counters, and its
 * constructor must connect them before the first AddState. Further tests compare two copies
 * directly, or resolve an open conflict and check what the choice marks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/progress/distributor.h"
#include "data/progress/progress.h"
#include "tests/data/memory_mediator.h"
#include "tests/data/progress_content.h"

namespace progress_merge_test {

using Data::progress::StateSource;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing_support::MemoryMediator;

constexpr StateSource L = StateSource::Local;
constexpr StateSource R = StateSource::Remote;

/// A copy as it arrives: its source, owned buildings, steps on the last one, hard currency.
struct Arrival {
  // Rows fill these fields by position, so their order matters: in {L, {"Alpha"}, 0, 0, false, 5}
  // the 5 is the version.
  StateSource source;
  std::vector<std::string> owned;
  int steps = 0;
  double hard = 0;
  bool freshInstall = false;
  // Written to every slot of the copy; the one row that passes 5 here is also the one whose line
  // reads migrated=True.
  int version = 6;
  bool empty = false;  ///< A copy with nothing in it, as from an empty server collection.
};

/// The dirty bits per destination of one slot of the current state after the merge.
struct SlotMarks {
  std::string slot;
  bool local;
  bool remote;
};

// One row: the arrivals, and what has to hold after the last of them. In the rows where two copies
// stay listed the remote destination is not overwritable; where one stays, both destinations are.
struct MergeCase {
  const char* name;
  std::vector<Arrival> arrivals;
  std::vector<std::string> logLines;  ///< The merge's lines, in order.
  StateSource current;
  // Size of States() at the end of the row; it has to agree with the concurrents= number in the
  // last log line.
  size_t concurrents;
  bool localOverwritable;
  bool remoteOverwritable;
  // Lists just the slots to check; an empty list skips the mark checks for the row.
  std::vector<SlotMarks> marks;
  // Total for the row. A remote copy judged past of current adds nothing, so Local plus such a
  // copy gives 1, while Local plus a concurrent Remote gives 2.
  int statesChanged;
  // One in every row, also when the remote copy arrives first: that copy is listed as concurrent,
  // and the local one that follows ends up as current.
  int currentChanged;
};

class Merge : public testing_support::SaveContent {
 protected:
  Merge() {
    // The distributor works on the fixture's own mediators, so a test can read IsOverwritable from
    // the same objects that the merge changes.
    progress_->SetDistributionFactory([this](Progress& progress) {
      return std::make_unique<Progress::Distributor>(progress, local_, remote_);
    });
    // Both listeners ignore their arguments and just count calls. They are added before any copy
    // arrives, so the first arrival is counted too.
    progress_->OnStatesChanged.AddListener(
        [this](const std::vector<std::shared_ptr<State>>&) { ++statesChanged_; });
    progress_->OnCurrentStateChanged.AddListener(
        [this](const Data::progress::IState*) { ++currentChanged_; });
    // Drops whatever the setup has logged, so that each test starts from an empty log.
    log_.Clear();
  }

  std::shared_ptr<State> Make(const Arrival& a) {
    // Returns early: for an empty copy the owned, steps, hard, freshInstall and version values of
    // the arrival have no effect.
    if (a.empty) return std::make_shared<State>(a.source, State::TimePoint{});
    auto state = Copy(a.source, a.owned, a.steps, a.hard);
    state->SetFreshInstall(a.freshInstall);
    // The version is kept per slot and not per copy, so it is written to the global slot and to
    // the building slots alike.
    for (const auto& [name, slot] : *state)
      slot->version = a.version;
    return state;
  }

  // Looks the slot up by name in the current copy, which must not be null. An unknown name records
  // a failure before returning false; without that, a misspelt slot would satisfy every check that
  // expects no mark.
  bool Marked(const std::string& slot, int bit) {
    for (const auto& [name, s] : *progress_->CurrentState())
      if (name == slot) return s->IsDirty(bit);
    ADD_FAILURE() << "no slot " << slot;
    return false;
  }

  // Keeps the merge decisions and filters out other Info lines, such as those about destinations
  // that become overwritable. The order of logging is preserved.
  std::vector<std::string> MergeLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : log_.Texts(engine::LogLevel::Info))
      if (text.starts_with("Adding state")) lines.push_back(text);
    return lines;
  }

  // Shared pointers, because the factory passes them on while the fixture goes on reading them. As
  // initialised members they exist before the constructor body runs.
  std::shared_ptr<MemoryMediator> local_ = std::make_shared<MemoryMediator>(L, 1000, 0);
  std::shared_ptr<MemoryMediator> remote_ = std::make_shared<MemoryMediator>(R, 10000, 1);
  int statesChanged_ = 0;
  int currentChanged_ = 0;
};

// Adds the parameter through WithParamInterface, since Merge already brings the googletest base
// class and TestWithParam would bring a second one.
class MergeTable : public Merge, public ::testing::WithParamInterface<MergeCase> {};

// Feeds all arrivals first and checks afterwards, so the flags, marks and copies describe the end
// of the row, while the log lines and counters cover every step on the way.
TEST_P(MergeTable, DecidesTheCaseThePermissionsAndTheMarks) {
  const MergeCase& c = GetParam();
  for (const Arrival& arrival : c.arrivals)
    progress_->AddState(Make(arrival));

  // Compares number and order, so one merge line too many fails the row as well.
  EXPECT_THAT(MergeLines(), ElementsAreArray(c.logLines));
  // Ends the row on null, because the checks below dereference the current copy.
  ASSERT_NE(progress_->CurrentState(), nullptr);
  EXPECT_EQ(progress_->CurrentState()->Source(), c.current);
  EXPECT_EQ(progress_->States().size(), c.concurrents);
  EXPECT_EQ(local_->IsOverwritable(), c.localOverwritable);
  EXPECT_EQ(remote_->IsOverwritable(), c.remoteOverwritable);
  for (const SlotMarks& m : c.marks) {
    // Bit position 0 is the local destination and 1 the remote one. The rows end with a Local
    // current copy and expect no local mark on any slot they list.
    EXPECT_EQ(Marked(m.slot, 0), m.local) << m.slot << " local";
    EXPECT_EQ(Marked(m.slot, 1), m.remote) << m.slot << " remote";
  }
  EXPECT_EQ(statesChanged_, c.statesChanged);
  EXPECT_EQ(currentChanged_, c.currentChanged);
}

// Scores: C,D,E with E at 5/10 is 2.5; C..F with F at 1/10 is 3.1. Alpha at 3/37 plus the
// tolerance is exactly Alpha, Beta at 79/113 in single precision.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeTable,
    ::testing::Values(
        MergeCase{"FirstLocalCopy",
                  {{L, {"C", "D", "E"}, 5, 40}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1"},
                  L,
                  1,
                  true,
                  true,
                  // The remote destination gets every slot with progress, before it even loads.
                  {{"global", false, true}, {"E", false, true}, {"F", false, false}},
                  1,
                  1},
        MergeCase{"MigratedLocalCopy",
                  {{L, {"Alpha"}, 0, 0, false, 5}},
                  {"Adding state from Local, migrated=True [initial and future] concurrents=1"},
                  L,
                  1,
                  true,
                  true,
                  {},
                  1,
                  1},
        MergeCase{"RemoteBehindIsPastOfCurrent",
                  {{L, {"C", "D", "E"}, 5, 40}, {R, {"C", "D", "E", "F"}, 1, 60}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1",
                   "Adding state from Remote, migrated=False [past of current] concurrents=1"},
                  L,
                  1,
                  true,
                  true,
                  {{"global", false, true}, {"E", false, true}},
                  1,
                  1},
        MergeCase{"RemoteWithLessThan100MoreHardIsPast",
                  {{L, {"C", "D", "E"}, 5, 40}, {R, {"C", "D", "E", "F"}, 1, 139}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1",
                   "Adding state from Remote, migrated=False [past of current] concurrents=1"},
                  L,
                  1,
                  true,
                  true,
                  {},
                  1,
                  1},
        MergeCase{"RemoteWith100MoreHardIsConcurrent",
                  {{L, {"C", "D", "E"}, 5, 40}, {R, {"C", "D", "E", "F"}, 1, 140}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1",
                   "Adding state from Remote, migrated=False [concurrent] concurrents=2"},
                  L,
                  2,
                  true,
                  false,
                  {},
                  2,
                  1},
        MergeCase{"RemoteExactlyTheToleranceAheadIsConcurrent",
                  {{L, {"Alpha"}, 3, 0}, {R, {"Alpha", "Beta"}, 79, 0}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1",
                   "Adding state from Remote, migrated=False [concurrent] concurrents=2"},
                  L,
                  2,
                  true,
                  false,
                  {},
                  2,
                  1},
        MergeCase{"RemoteJustInsideTheToleranceIsPast",
                  {{L, {"Alpha"}, 3, 0}, {R, {"Alpha", "Beta"}, 78, 0}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1",
                   "Adding state from Remote, migrated=False [past of current] concurrents=1"},
                  L,
                  1,
                  true,
                  true,
                  {},
                  1,
                  1},
        MergeCase{"RemoteFirstThenLocalFuture",
                  {{R, {"Alpha"}, 0, 0}, {L, {"C", "D", "E"}, 5, 40}},
                  {"Adding state from Remote, migrated=False [concurrent] concurrents=1",
                   "Adding state from Local, migrated=False [initial and future] concurrents=1"},
                  L,
                  1,
                  true,
                  true,
                  {{"global", false, true}, {"E", false, true}, {"Alpha", false, false}},
                  2,
                  1},
        MergeCase{"RemoteFirstThenLocalBehindOpensTheConflict",
                  {{R, {"C", "D", "E", "F"}, 5, 0}, {L, {"Alpha"}, 0, 0}},
                  {"Adding state from Remote, migrated=False [concurrent] concurrents=1",
                   "Adding state from Local, migrated=False [initial] concurrents=2"},
                  L,
                  2,
                  true,
                  false,
                  {},
                  2,
                  1},
        // A fresh install never overwrites a remote copy with progress, however small.
        MergeCase{"FreshInstallAgainstLittleRemoteProgress",
                  {{L, {"Alpha"}, 0, 0, true}, {R, {"Alpha"}, 5, 0}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1",
                   "Adding state from Remote, migrated=False [concurrent] concurrents=2"},
                  L,
                  2,
                  true,
                  false,
                  {},
                  2,
                  1},
        MergeCase{"FreshInstallAgainstAnInitialRemoteCopy",
                  {{L, {"Alpha"}, 0, 0, true}, {R, {}, 0, 0, false, 6, true}},
                  {"Adding state from Local, migrated=False [initial and future] concurrents=1",
                   "Adding state from Remote, migrated=False [past of current] concurrents=1"},
                  L,
                  1,
                  true,
                  true,
                  {},
                  1,
                  1},
        MergeCase{"RemoteFirstThenFreshInstall",
                  {{R, {"Alpha"}, 5, 0}, {L, {"Alpha"}, 0, 0, true}},
                  {"Adding state from Remote, migrated=False [concurrent] concurrents=1",
                   "Adding state from Local, migrated=False [initial] concurrents=2"},
                  L,
                  2,
                  true,
                  false,
                  {},
                  2,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the comparison directly, without a merge, on the same numbers as the table, so a failure
// here separates a wrong comparison from a wrong merge decision.
TEST_F(Merge, IsFutureOfComparesHardCurrencyThenScoresInSinglePrecision) {
  auto local = Copy(L, {"C", "D", "E"}, 5, 40);
  // C and D count 1 each and E adds 5/10.
  EXPECT_FLOAT_EQ(local->Score(), 2.5f);
  // The remote copy leads by 0.6 in score (3.1 against 2.5) and by 20 in hard currency, and both
  // leads are small enough to be ignored.
  EXPECT_TRUE(local->IsFutureOf(*Copy(R, {"C", "D", "E", "F"}, 1, 60)));
  // Same scores as above; a lead of 100 in hard currency (140 against 40) is enough to turn the
  // answer.
  EXPECT_FALSE(local->IsFutureOf(*Copy(R, {"C", "D", "E", "F"}, 1, 140)));
  // Equal scores: each copy is the future of the other.
  EXPECT_TRUE(local->IsFutureOf(*Copy(R, {"C", "D", "E"}, 5, 40)));
  // The scores are 3/37 and 1 + 79/113, a gap of about 1.618 that already counts as too far
  // behind. With 78 steps the gap is about 1.609 and the local copy is still the future.
  EXPECT_FALSE(Copy(L, {"Alpha"}, 3, 0)->IsFutureOf(*Copy(R, {"Alpha", "Beta"}, 79, 0)));
  EXPECT_TRUE(Copy(L, {"Alpha"}, 3, 0)->IsFutureOf(*Copy(R, {"Alpha", "Beta"}, 78, 0)));
}

TEST_F(Merge, ChoosingTheRemoteCopyMakesItCurrentAndMarksTheLocalDestination) {
  progress_->AddState(Make({L, {"C", "D", "E"}, 5, 40}));
  progress_->AddState(Make({R, {"C", "D", "E", "F"}, 1, 140}));
  // The conflict must be open with both copies listed, or ResolveConflict would have nothing to
  // choose between.
  ASSERT_EQ(progress_->States().size(), 2u);

  progress_->ResolveConflict(R);

  EXPECT_EQ(progress_->CurrentState()->Source(), R);
  // One change from the first local arrival and one from the choice. The states event comes to 3,
  // as the concurrent remote arrival raises it too.
  EXPECT_EQ(currentChanged_, 2);
  EXPECT_EQ(statesChanged_, 3);
  ASSERT_EQ(progress_->States().size(), 1u);
  EXPECT_TRUE(local_->IsOverwritable());
  EXPECT_TRUE(remote_->IsOverwritable());
  EXPECT_TRUE(Marked("global", 0));
  EXPECT_TRUE(Marked("F", 0));
  // A slot that is initial in the chosen copy is not marked: the other copy keeps it.
  EXPECT_FALSE(Marked("Alpha", 0));
  // The chosen copy came from the remote side, so F is to be written to the local destination and
  // not back to the remote one.
  EXPECT_FALSE(Marked("F", 1));
}

TEST_F(Merge, ChoosingTheCurrentCopyRaisesNoCurrentChangeAndMarksTheOtherDestination) {
  progress_->AddState(Make({L, {"C", "D", "E"}, 5, 40}));
  progress_->AddState(Make({R, {"C", "D", "E", "F"}, 1, 140}));
  // The first local arrival has already marked its slots for the remote destination. Clearing the
  // bits makes sure that the marks found below were set by ResolveConflict.
  for (const auto& [name, slot] : *progress_->CurrentState())
    slot->dirtyBits = 0;

  progress_->ResolveConflict(L);

  EXPECT_EQ(progress_->CurrentState()->Source(), L);
  // Still the one change from the first arrival, since the chosen copy was current before.
  EXPECT_EQ(currentChanged_, 1);
  EXPECT_EQ(progress_->States().size(), 1u);
  EXPECT_TRUE(remote_->IsOverwritable());
  EXPECT_TRUE(Marked("global", 1));
  EXPECT_TRUE(Marked("E", 1));
  // F is owned in the rejected remote copy but is initial in the chosen one, so it gets no mark.
  EXPECT_FALSE(Marked("F", 1));
  EXPECT_FALSE(Marked("global", 0));
}

TEST_F(Merge, ChoosingASourceWithoutAListedCopyDoesNothing) {
  progress_->AddState(Make({L, {"C"}, 5, 0}));
  // Taken after the arrival, so the comparison below sees only events raised by ResolveConflict.
  const int changes = statesChanged_;
  progress_->ResolveConflict(R);
  EXPECT_EQ(statesChanged_, changes);
  EXPECT_EQ(progress_->CurrentState()->Source(), L);
}

TEST_F(Merge, OverwritableLinesNameEachDestinationInMapOrder) {
  progress_->AddState(Make({L, {"C"}, 5, 0}));
  const auto lines = log_.Texts(engine::LogLevel::Info);
  std::vector<std::string> overwritable;
  for (const std::string& line : lines)
    if (line.ends_with("become overwritable")) overwritable.push_back(line);
  // A single local arrival produces all three lines. ElementsAre fixes their order and number,
  // including the repeated one for Local.
  EXPECT_THAT(overwritable, ElementsAre("Progress distributor for Local become overwritable",
                                        "Progress distributor for Local become overwritable",
                                        "Progress distributor for Remote become overwritable"));
}

}  // namespace progress_merge_test
