/*
 * Drives the load, merge and save loops of the progress distributor against in-memory destinations
 * and checks when they were called and with what. The factory handed to the progress builds the
 * distributor from the two destinations; each loop then loads until a copy arrives, has it merged
 * and saves periodically, while simulated frames move the clock. The destinations record call
 * times and the names of the dirty slots, so timing and content are both read back from them. A
 * destination can be told to fail or to offer nothing, which exercises the growing waits, and
 * conflicts, newer versions and deletions must each stop the writing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/progress/distributor.h"
#include "data/progress/progress.h"
#include "engine/tasks/task.h"
#include "tests/data/memory_mediator.h"
#include "tests/data/progress_content.h"

namespace progress_distributor_test {

using Data::progress::Mediator;
using Data::progress::StateSource;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing_support::MemoryMediator;

// Frame length in seconds. The waits under test are multiples of 100 ms, so they span whole
// frames.
constexpr double kStep = 0.01;

/// Gaps between consecutive times, in whole milliseconds.
std::vector<long> Gaps(const std::vector<double>& times) {
  // Rounding absorbs the error of adding up many small frames. With no time or a single one the
  // result is empty.
  std::vector<long> gaps;
  for (size_t i = 1; i < times.size(); ++i)
    gaps.push_back(std::lround((times[i] - times[i - 1]) * 1000.0));
  return gaps;
}

class Distribution : public testing_support::SaveContent {
 protected:
  // The members are filled before the factory is set, because the factory reads them when it is
  // called, and that happens before this method returns. Either destination may be null.
  void StartWith(std::shared_ptr<MemoryMediator> local, std::shared_ptr<MemoryMediator> remote) {
    local_ = std::move(local);
    remote_ = std::move(remote);
    progress_->SetDistributionFactory([this](Progress& progress) {
      return std::make_unique<Progress::Distributor>(progress, local_, remote_);
    });
  }
  static std::shared_ptr<MemoryMediator> Local() {
    return std::make_shared<MemoryMediator>(StateSource::Local, 1000, 0);
  }
  static std::shared_ptr<MemoryMediator> Remote() {
    return std::make_shared<MemoryMediator>(StateSource::Remote, 10000, 1);
  }

  std::shared_ptr<MemoryMediator> local_;
  std::shared_ptr<MemoryMediator> remote_;
};

TEST(MediatorRetryDelay, DoublesFromOneTenthOfASecondUpToThirtySeconds) {
  // Each delay is fed back in, so the table follows the real chain: 25600 would double to 51200
  // and is capped at 30000, where it stays.
  std::vector<int64_t> delays = {Mediator::kFirstRetryDelayMs};
  while (delays.size() < 12)
    delays.push_back(Mediator::NextRetryDelay(delays.back()));
  EXPECT_THAT(delays,
              ElementsAre(100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 30000, 30000, 30000));
}

// The waits up to 25.6 s add up to 51.1 s and two more of 30 s make 111.1 s, so 112 s hold exactly
// twelve loads and eleven gaps.
TEST_F(Distribution, ALoadThatGivesNothingIsRetriedWithGrowingWaits) {
  StartWith(nullptr, Remote());
  RunFor(112.0, kStep);
  EXPECT_THAT(Gaps(remote_->loadTimes),
              ElementsAre(100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 30000, 30000));
  EXPECT_EQ(progress_->States().size(), 0u);
}

// Loads run at 0, 0.1 and 0.3 s; the first two throw and the third delivers the copy, which
// becomes the current state.
TEST_F(Distribution, AFailingLoadIsLoggedAndRetriedUntilACopyArrives) {
  auto local = Local();
  local->failLoads = 2;
  local->offered = Copy(StateSource::Local, {"C"}, 5, 0);
  StartWith(local, nullptr);
  RunFor(0.5, kStep);
  EXPECT_THAT(Gaps(local_->loadTimes), ElementsAre(100, 200));
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            std::vector<std::string>(2,
                                     "Progress distributor for Local could not load: load "
                                     "exploded"));
  ASSERT_NE(progress_->CurrentState(), nullptr);
  EXPECT_EQ(progress_->OwnedBuildings(), std::vector<std::string>{"C"});
}

TEST_F(Distribution, StartsEveryLoopOnceAndNamesTheSourcesInOrder) {
  StartWith(Local(), Remote());
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Progress distributing is started for: [Local,Remote]"));
  EXPECT_TRUE(local_->IsLooping());
  EXPECT_TRUE(remote_->IsLooping());
  // A second Start must not launch a second loop, which would show up as another Load.
  progress_->GetDistributor()->Start();
  EXPECT_THAT(local_->calls, ElementsAre("Load"));
}

TEST_F(Distribution, SavesAtOnceAfterTheMergeThenEveryPeriodWhileOverwritable) {
  auto local = Local();
  local->offered = Copy(StateSource::Local, {"C"}, 5, 0);
  StartWith(local, Remote());
  // Saves fall at about 0, 1, 2 and 3 s; the extra 0.05 s makes sure the fourth is included. That
  // gives three gaps and four saves.
  RunFor(3.05, kStep);
  // The first save follows the merge at once. The remote destination, still loading its own
  // copy, writes nothing yet.
  EXPECT_THAT(Gaps(local_->saveTimes), ElementsAre(1000, 1000, 1000));
  EXPECT_TRUE(remote_->saved.empty());
  // The local copy came from this destination, so nothing is dirty for it until a change.
  EXPECT_THAT(local_->saved,
              ElementsAre(ElementsAre(), ElementsAre(), ElementsAre(), ElementsAre()));
  progress_->AddMoney(Common::Currency::Soft, 10);
  RunFor(1.0, kStep);
  EXPECT_THAT(local_->saved.back(), ElementsAre("global"));
}

// Both copies stay in the list until a choice is made, and the remote one may not be overwritten
// meanwhile. The 25 s span more than two of its 10 s periods, so an unwanted save would have had
// time to happen.
TEST_F(Distribution, ADestinationWithAConcurrentCopyWaitsForTheChoice) {
  auto local = Local();
  auto remote = Remote();
  local->offered = Copy(StateSource::Local, {"C"}, 5, 0);
  remote->offered = Copy(StateSource::Remote, {"C", "D", "E", "F"}, 5, 0);
  StartWith(local, remote);
  RunFor(0.05, kStep);
  ASSERT_EQ(progress_->States().size(), 2u);
  const size_t before = remote_->saved.size();
  RunFor(25.0, kStep);
  EXPECT_EQ(remote_->saved.size(), before);
  EXPECT_TRUE(log_.Has(LogLevel::Info,
                       "Progress distributor for Remote waits for the conflict to be resolved"));

  progress_->ResolveConflict(StateSource::Local);
  // One full remote period plus a margin. The save then names global and C, the two slots filled
  // in the chosen local copy.
  RunFor(10.05, kStep);
  ASSERT_GT(remote_->saved.size(), before);
  EXPECT_THAT(remote_->saved.back(), ElementsAre("global", "C"));
}

TEST_F(Distribution, AFailedSaveIsLoggedAndTheLoopGoesOnWithGrowingWaits) {
  auto local = Local();
  local->offered = Copy(StateSource::Local, {"C"}, 5, 0);
  local->failSaves = 3;
  StartWith(local, nullptr);
  // Money is added before any frame has run, so the very first save attempt already has a dirty
  // global slot to write.
  progress_->AddMoney(Common::Currency::Soft, 10);
  // Attempts fall at 0, 0.1, 0.3, 0.7 and 1.7 s. The next would come at 2.7 s, outside the run.
  RunFor(2.0, kStep);
  // Three failures (waits 100, 200, 400 ms), then a save and the normal period.
  EXPECT_THAT(Gaps(local_->saveTimes), ElementsAre(100, 200, 400, 1000));
  EXPECT_TRUE(log_.HasPart(LogLevel::Error,
                           "Progress distributor for Local failed to save, retrying in 100 ms"));
  EXPECT_THAT(local_->saved.front(), ElementsAre("global"));
}

TEST_F(Distribution, DeleteStopsTheLoopThenDeletesAndNothingIsSavedAgain) {
  auto local = Local();
  local->offered = Copy(StateSource::Local, {"C"}, 5, 0);
  StartWith(local, Remote());
  RunFor(0.05, kStep);
  engine::Task<void> deletion = progress_->GetDistributor()->Delete(StateSource::Local);
  // Longer than the local save period of 1 s, so a loop that is waiting for its next save has time
  // to end before the deletion is checked.
  RunFor(1.1, kStep);
  ASSERT_TRUE(deletion.IsCompletedSuccessfully());
  EXPECT_EQ(local_->calls.back(), "Delete");
  EXPECT_FALSE(local_->IsLooping());
  const size_t calls = local_->calls.size();
  progress_->AddMoney(Common::Currency::Soft, 10);
  RunFor(5.0, kStep);
  EXPECT_EQ(local_->calls.size(), calls);
  // The other destination goes on.
  EXPECT_TRUE(remote_->IsLooping());
}

TEST_F(Distribution, DeleteWhileTheLoadIsRetryingEndsTheLoopAndMergesNothingLoadedAfter) {
  StartWith(Local(), Remote());
  RunFor(2.0, kStep);  // the remote load has given nothing several times; it waits 1.6 s now
  ASSERT_FALSE(remote_->loadTimes.empty());
  engine::Task<void> deletion = progress_->GetDistributor()->Delete(StateSource::Remote);
  // The copy that would arrive next is never merged, and the wait under way is cut short.
  remote_->offered = Copy(StateSource::Remote, {"C", "D", "E", "F"}, 5, 0);
  RunFor(0.05, kStep);
  ASSERT_TRUE(deletion.IsCompletedSuccessfully());
  EXPECT_EQ(remote_->calls.back(), "Delete");
  const size_t calls = remote_->calls.size();
  // Sixty seconds outlast the longest retry wait of 30 s, so a loop still alive would have loaded
  // again. No gap is measured here, so coarser frames do.
  RunFor(60.0, 0.1);
  EXPECT_EQ(remote_->calls.size(), calls);
  EXPECT_FALSE(log_.HasPart(LogLevel::Info, "Adding state from Remote"));
  EXPECT_TRUE(progress_->States().empty());
}

// Version 7 against a current 6 is reported once through the error event and ends the remote loop
// before a merge. The local copy carries on as the only state.
TEST_F(Distribution, ACopyOfANewerVersionIsNeitherMergedNorWrittenOver) {
  auto local = Local();
  auto remote = Remote();
  local->offered = Copy(StateSource::Local, {"C"}, 5, 0);
  remote->offered = Copy(StateSource::Remote, {"C"}, 1, 0);
  remote->offered->Global().version = 7;
  std::vector<Progress::ErrorType> errors;
  progress_->OnError.AddListener([&](Progress::ErrorType type) { errors.push_back(type); });
  StartWith(local, remote);
  RunFor(0.05, kStep);
  EXPECT_THAT(errors, ElementsAre(Progress::ErrorType::NewerVersion));
  EXPECT_TRUE(log_.Has(LogLevel::Error,
                       "Progress from Remote was saved by a newer version of the game (save "
                       "version 7, this version reads up to 6): it is kept as it is and not "
                       "written over"));
  EXPECT_FALSE(log_.HasPart(LogLevel::Info, "Adding state from Remote"));
  EXPECT_EQ(progress_->States().size(), 1u);
  EXPECT_FALSE(remote_->IsLooping());

  // Not even a choice made later lets that destination write again.
  progress_->AddMoney(Common::Currency::Soft, 10);
  progress_->ResolveConflict(StateSource::Local);
  RunFor(25.0, 0.1);
  EXPECT_TRUE(remote_->saved.empty());
  // The added money was written by an earlier save, so the last of the many periodic saves has
  // nothing dirty left.
  EXPECT_THAT(local_->saved.back(), ElementsAre());
  EXPECT_THAT(errors, ElementsAre(Progress::ErrorType::NewerVersion));
}

// The returned task is already complete without a single frame being run, so callers may wait on
// it whether or not the destination exists.
TEST_F(Distribution, DeleteOfASourceWithoutADestinationDoesNothing) {
  StartWith(Local(), nullptr);
  engine::Task<void> deletion = progress_->GetDistributor()->Delete(StateSource::Remote);
  EXPECT_TRUE(deletion.IsCompletedSuccessfully());
}

TEST_F(Distribution, ASecondMediatorOfOneSourceIsRefused) {
  auto first = Local();
  auto second = Local();
  // Built directly and not through the factory, since only the collecting of destinations is
  // checked. The first one stays and the second is reported.
  Progress::Distributor distributor(*progress_, first, second);
  EXPECT_THAT(distributor.Collection(), ElementsAre(first.get()));
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Duplicate progress distributor for Local"));
}

}  // namespace progress_distributor_test
