/*
 * Runs the local save destination against a real directory, from loading slot files to writing and
 * deleting them. A test puts slot files in place, calls Start to load them, changes the progress,
 * lets a save period pass, and then reads the directory back. Damaged, oversized, repaired and
 * newer files each have their own rule, and the tests compare bytes to show that the player's data
 * is not lost. Write failures are injected through FileWriteSeam, and reported errors are gathered
 * by a listener of the fixture.
 */
#include "data/progress/local_mediator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/progress/distributor.h"
#include "data/progress/progress.h"
#include "engine/io/file_write_seam.h"
#include "engine/io/storage.h"
#include "tests/data/progress_content.h"
#include "tests/support/file_text.h"

namespace local_mediator_test {

namespace fs = std::filesystem;
using Data::Progress;
using Data::progress::LocalMediator;
using Data::progress::State;
using Data::progress::StateSource;
using engine::FileWriteSeam;
using engine::FileWriteStep;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// The UTF-8 byte order mark. Written slot files begin with it, so tests cut off these three bytes
// before handing the text to a State.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The iteration order of a directory is unspecified, so results with more than one name have to be
// compared without regard to order. Subfolders are not entered.
std::vector<std::string> FileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  return names;
}

/// The game's local destination on a real directory: the facade's distribution is the default
/// one over `slots_`, started when the test calls Start.
class LocalSaves : public testing_support::SaveContent {
 protected:
  // The directory and the listener are set before Start, so loading already uses the directory and
  // load errors are recorded too.
  LocalSaves() {
    engine::Storage::SetDataDirectory(Engine(), slots_.Path());
    progress_->OnError.AddListener([this](Progress::ErrorType type) { errors_.push_back(type); });
  }
  // Clears failures that were armed but not used up, so none reaches the next test.
  ~LocalSaves() override { FileWriteSeam::Reset(); }

  // Loading finishes over several frames, so this pumps until a state exists. It fits just those
  // cases where loading succeeds; a failed ASSERT here leaves this helper, not the calling test.
  void Start() {
    progress_->SetDistributionFactory(
        [](Progress& progress) { return Progress::Distributor::CreateDefault(progress, nullptr); });
    ASSERT_TRUE(PumpUntil([&] { return progress_->CurrentState() != nullptr; }));
  }
  // The cast is unchecked and relies on the default distribution using a LocalMediator for Local.
  // Call it after Start, when the distributor exists.
  LocalMediator& Local() {
    return static_cast<LocalMediator&>(*progress_->GetDistributor()->Find(StateSource::Local));
  }
  /// Lets one save period pass and waits until its write has landed.
  void SavePeriod() {
    // The period passing merely starts the write; the wait after it is what makes reading the
    // files meaningful.
    RunFor(1.0);
    ASSERT_TRUE(PumpUntil([&] { return !Local().IsWriting(); }));
  }

  // Writes the bytes unchanged and adds no mark, so a test decides for itself whether the file has
  // one.
  void WriteSlot(const std::string& name, std::string_view bytes) {
    std::ofstream(slots_ / (name + ".slot"), std::ios::binary) << bytes;
  }
  std::string Slot(const std::string& name) {
    return testing_support::ReadFileText(slots_ / (name + ".slot"));
  }

  testing_support::TempDir slots_;
  // Holds the error types in the order they were raised, so tests can check that a failure is
  // reported once.
  std::vector<Progress::ErrorType> errors_;
};

TEST_F(LocalSaves, AnEmptyDirectoryGivesAFreshStateAtOnce) {
  const auto before = std::chrono::system_clock::now();
  Start();
  const State& state = *progress_->CurrentState();
  EXPECT_TRUE(state.IsFreshInstall());
  EXPECT_GE(state.ChangeTime(), before - std::chrono::seconds(1));
  EXPECT_EQ(state.OwnedBuildings(), std::vector<std::string>{"Alpha"});
  EXPECT_TRUE(
      log_.Has(LogLevel::Info,
               "Adding state from Local, migrated=False [initial and future] concurrents=1"));
}

// The global slot has the mark and C does not; both have to load. Ghost names no known building,
// and global.json lacks the slot extension.
TEST_F(LocalSaves, ReadsSlotFilesWithOrWithoutTheMarkAndSkipsOtherFiles) {
  WriteSlot("global", std::string(kBom) +
                          R"({"version": 6, "money": [12, 3], "ownedBuildings": ["Alpha", "C"]})");
  WriteSlot("C", R"({"version": 6, "decorBits": 5})");
  WriteSlot("Ghost", R"({"version": 6})");
  std::ofstream(slots_ / "global.json") << "not a slot";
  const auto older = fs::file_time_type::clock::now() - std::chrono::hours(2);
  const auto newer = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // The times are set after all the writes, since writing would update them again.
  fs::last_write_time(slots_ / "global.slot", older);
  fs::last_write_time(slots_ / "C.slot", newer);
  fs::last_write_time(slots_ / "Ghost.slot", older);

  Start();

  EXPECT_FALSE(progress_->CurrentState()->IsFreshInstall());
  EXPECT_EQ(progress_->GetMoney(Common::Currency::Soft), 12);
  EXPECT_EQ(progress_->GetMoney(Common::Currency::Hard), 3);
  // The value 5 is binary 101, so two decorations are set.
  EXPECT_EQ(progress_->GetDecorCount("C"), 2);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Unknown slot Ghost"));
  // The state takes the time of its newest slot file, here C. The file clock differs from the
  // system clock, so the time is converted and brought to the state's own resolution before
  // comparing.
  const auto expected = std::chrono::time_point_cast<State::TimePoint::duration>(
      std::chrono::file_clock::to_sys(newer));
  EXPECT_EQ(progress_->CurrentState()->ChangeTime(), expected);
  // Nothing is set aside: an unknown slot is not an unreadable file.
  EXPECT_THAT(FileNames(slots_.Path()),
              UnorderedElementsAre("global.slot", "C.slot", "Ghost.slot", "global.json"));
}

TEST_F(LocalSaves, AnUnreadableFileIsSetAsideBeforeAnythingCanOverwriteIt) {
  // Cut off in the middle of the money list, so it cannot be parsed.
  const std::string damaged = std::string(kBom) + R"({"version": 6, "money": [1)";
  WriteSlot("global", damaged);
  WriteSlot("C", R"({"version": 6, "decorBits": 1})");
  Start();

  EXPECT_TRUE(log_.HasPart(LogLevel::Error, "Slot global could not be read, kept initial"));
  EXPECT_TRUE(log_.HasPart(LogLevel::Error,
                           "Unreadable slot file set aside as global.slot."
                           "unreadable-"));
  // The end of the name varies, so the file is found by its prefix.
  std::string aside;
  for (const std::string& name : FileNames(slots_.Path()))
    if (name.starts_with("global.slot.unreadable-")) aside = name;
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(testing_support::ReadFileText(slots_ / aside), damaged);
  EXPECT_FALSE(fs::exists(slots_ / "global.slot"));
  // The damaged global slot does not stop C from loading.
  EXPECT_EQ(progress_->GetDecorCount("C"), 1);

  // Makes the global slot dirty, so a new file is written under the old name. The copy set aside
  // has to keep its bytes.
  progress_->AddMoney(Common::Currency::Soft, 5);
  SavePeriod();
  EXPECT_THAT(Slot("global"), StartsWith(std::string(kBom) + "{"));
  EXPECT_EQ(testing_support::ReadFileText(slots_ / aside), damaged);
}

// Repairable content differs from unreadable content: it loads with corrected values, and the
// original is copied aside when the slot is first rewritten, not at load.
TEST_F(LocalSaves, ARepairedSlotKeepsItsOriginalAsideBeforeItsFirstRewrite) {
  // Holds a negative amount, a NaN and an unknown building. The text of C below names an unknown
  // element.
  const std::string global = std::string(kBom) + R"({"version": 6, "money": [-5, NaN], )" +
                             R"("ownedBuildings": ["Alpha", "Zeta"]})";
  const std::string building = R"({"version": 6, "decorBits": 1, "_elements": [)" +
                               std::string(R"({"e": "Ghost", "d": {"step": 3}}, )") +
                               R"({"e": "Stone", "d": {"step": 2}}]})";
  WriteSlot("global", global);
  WriteSlot("C", building);
  Start();
  // Loading alone changes nothing on disk, even though the values in memory are already repaired.
  EXPECT_THAT(FileNames(slots_.Path()), UnorderedElementsAre("global.slot", "C.slot"));

  const auto asides = [&](const std::string& slot) {
    std::vector<std::string> found;
    for (const std::string& name : FileNames(slots_.Path()))
      if (name.starts_with(slot + ".slot.repaired-")) found.push_back(name);
    return found;
  };
  // Runs twice to show that the second rewrite does not put a second copy aside, which would hold
  // repaired text instead of the original.
  for (int rewrite = 0; rewrite < 2; ++rewrite) {
    progress_->AddMoney(Common::Currency::Soft, 5);
    progress_->AddElementSteps("C", stone_, 1);
    SavePeriod();
    // The repaired values are written, the text as loaded is kept once, byte for byte.
    State reread(
        StateSource::Local, {},
        {{"global", Slot("global").substr(kBom.size())}, {"C", Slot("C").substr(kBom.size())}});
    // The repair turned -5 and NaN into 0, so the passes give 0 + 5 = 5 and then 10, while the
    // second amount stays 0.
    EXPECT_EQ(reread.Global().money, (std::vector<double>{5.0 * (rewrite + 1), 0.0}));
    EXPECT_EQ(reread.OwnedBuildings(), std::vector<std::string>{"Alpha"});
    // The stored step 2 survives the repair and grows by one in each pass, to 3 and then 4.
    EXPECT_EQ(progress_->GetElementStep("C", stone_), 3 + rewrite);
    EXPECT_THAT(Slot("C"), Not(HasSubstr("Ghost")));
    for (const auto& [slot, original] : {std::pair{"global", global}, {"C", building}}) {
      const std::vector<std::string> kept = asides(slot);
      ASSERT_EQ(kept.size(), 1u) << slot;
      EXPECT_EQ(testing_support::ReadFileText(slots_ / kept[0]), original) << slot;
    }
  }
  EXPECT_TRUE(log_.HasPart(LogLevel::Warning, "Repaired slot file kept as global.slot.repaired-"));
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(LocalSaves, AFileAboveTheLimitIsSetAsideUnreadAndTheOthersLoad) {
  WriteSlot("global", R"({"version": 6, "money": [12, 3]})");
  // Valid, but one byte too long.
  std::string large = R"({"version": 6, "decorBits": 1})";
  // JSON allows trailing spaces, so the text stays valid and its size is the one thing that can
  // have it refused.
  large.resize(LocalMediator::MaxSlotFileBytes + 1, ' ');
  WriteSlot("C", large);
  Start();

  EXPECT_EQ(progress_->GetMoney(Common::Currency::Soft), 12);
  // C falls back to its initial value, though its text would have given one decoration.
  EXPECT_EQ(progress_->GetDecorCount("C"), 0);
  EXPECT_TRUE(progress_->CurrentState()->HasSetAsideSlots());
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Slot file C.slot is larger than 4194304 bytes; not read"));
  EXPECT_TRUE(
      log_.HasPart(LogLevel::Error, "Unreadable slot file set aside as C.slot.unreadable-"));
  std::string aside;
  for (const std::string& name : FileNames(slots_.Path()))
    if (name.starts_with("C.slot.unreadable-")) aside = name;
  ASSERT_FALSE(aside.empty());
  // The whole file is kept, not a part cut at the limit.
  EXPECT_EQ(fs::file_size(slots_ / aside), large.size());
  EXPECT_FALSE(fs::exists(slots_ / "C.slot"));
}

// Uses the thread that logs a message as evidence of where the work ran.
TEST_F(LocalSaves, SlotFilesAreReadAndParsedOffTheFrameThread) {
  // As large as allowed: it is read and parsed, on a worker.
  std::string global = R"({"version": 6, "money": [12, 3]})";
  // Exactly at the limit, which is still accepted; one more byte would have it set aside.
  global.resize(LocalMediator::MaxSlotFileBytes, ' ');
  WriteSlot("global", global);
  // Left incomplete on purpose, so that parsing it logs a line.
  WriteSlot("C", R"({"version": 6, "decorBits": )");
  // The hook is called from a worker as well as from this thread, so the list needs a lock.
  std::mutex mutex;
  std::vector<std::pair<std::string, std::thread::id>> lines;
  engine::Log::SetHook([&](LogLevel, std::string_view text) {
    const std::lock_guard lock(mutex);
    lines.emplace_back(std::string(text), std::this_thread::get_id());
  });
  Start();
  // Removes the hook, which refers to the local variables above, before they go out of scope.
  engine::Log::SetHook({});

  EXPECT_EQ(progress_->GetMoney(Common::Currency::Soft), 12);
  const std::lock_guard lock(mutex);
  // The parse error comes from the worker, so its thread differs from this one.
  const auto parsed = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
    return line.first.starts_with("Slot file C.slot is not JSON: ");
  });
  ASSERT_NE(parsed, lines.end());
  EXPECT_NE(parsed->second, std::this_thread::get_id());
  // Filling the slot from the parsed result stays on the frame thread, so this line carries this
  // thread's id.
  const auto filled = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
    return line.first.starts_with("Slot C could not be read, kept initial: ");
  });
  ASSERT_NE(filled, lines.end());
  EXPECT_EQ(filled->second, std::this_thread::get_id());
}

TEST_F(LocalSaves, SlotFilesOfANewerVersionAreLeftUntouched) {
  const std::string global = std::string(kBom) + R"({"version": 7, "money": [5, 5], )" +
                             R"("ownedBuildings": ["Alpha", "Zeta"], "gems": 3})";
  // A member this version reads differently: the text does not parse here, yet it is kept.
  const std::string building = R"({"version": 7, "decorBits": "all of them"})";
  WriteSlot("global", global);
  WriteSlot("C", building);
  // Does not use Start, which waits for a current state. None appears here, so the test waits for
  // the error instead.
  progress_->SetDistributionFactory(
      [](Progress& progress) { return Progress::Distributor::CreateDefault(progress, nullptr); });
  ASSERT_TRUE(PumpUntil([&] { return !errors_.empty(); }));
  // Several save periods and then a pause give both the regular and the immediate save a chance to
  // write; neither may touch the files.
  RunFor(3.0);
  Engine().SetPaused(true);

  EXPECT_THAT(errors_, ElementsAre(Progress::ErrorType::NewerVersion));
  EXPECT_TRUE(log_.HasPart(LogLevel::Error,
                           "Progress from Local was saved by a newer version of the game (save "
                           "version 7, this version reads up to 6)"));
  EXPECT_EQ(progress_->CurrentState(), nullptr);
  EXPECT_THAT(FileNames(slots_.Path()), UnorderedElementsAre("global.slot", "C.slot"));
  EXPECT_EQ(Slot("global"), global);
  EXPECT_EQ(Slot("C"), building);
}

TEST_F(LocalSaves, TemporaryFilesOfAKilledWriterAreRemovedAtLoad) {
  WriteSlot("global", R"({"version": 6})");
  std::ofstream(slots_ / "global.slot.tmp-999999999-3") << "half a slot";
  // There is no Beta.slot, so a leftover is removed even when its slot has no finished file.
  std::ofstream(slots_ / "Beta.slot.tmp-999999999-4") << "half a slot";
  Start();
  EXPECT_THAT(FileNames(slots_.Path()), ElementsAre("global.slot"));
}

// Changes one slot at a time to show that a pass writes just what changed: first the global file
// alone, then C.
TEST_F(LocalSaves, WritesOnlyDirtySlotsWithTheMarkAndKeepsOtherDestinationsBits) {
  Start();
  progress_->AddMoney(Common::Currency::Soft, 100);
  SavePeriod();
  EXPECT_THAT(FileNames(slots_.Path()), ElementsAre("global.slot"));
  const std::string text = Slot("global");
  ASSERT_THAT(text, StartsWith(kBom));
  EXPECT_THAT(text, HasSubstr("\n"));  // pretty-printed unless obfuscated
  State reread(StateSource::Local, {}, {{"global", text.substr(kBom.size())}});
  EXPECT_EQ(reread.Global().money[0], progress_->GetMoney(Common::Currency::Soft));
  // The remote bit stays for the remote destination.
  EXPECT_TRUE(progress_->CurrentState()->Global().IsDirty(1));

  // With this flag set, the text is written without line breaks.
  progress_->obfuscate = true;
  progress_->SetElementStep("C", stone_, 4);
  SavePeriod();
  EXPECT_THAT(FileNames(slots_.Path()), UnorderedElementsAre("global.slot", "C.slot"));
  EXPECT_THAT(Slot("C"), Not(HasSubstr("\n")));
}

// One injected error number with the error types the game has to report and the level of its log
// line.
struct FailureCase {
  const char* name;
  int errorNumber;
  std::vector<Progress::ErrorType> errors;
  LogLevel level;
};

class LocalSaveFailures : public LocalSaves, public ::testing::WithParamInterface<FailureCase> {};

// A failed write has to leave the previous file complete and the slot dirty, so the next period
// tries again without a second report.
TEST_P(LocalSaveFailures, ReportOnceLeaveTheOldFileAndRetryNextPeriod) {
  const FailureCase& c = GetParam();
  Start();
  progress_->AddMoney(Common::Currency::Soft, 1);
  // A first, successful save provides the old file that the failed one must not damage.
  SavePeriod();
  const std::string saved = Slot("global");
  // Empties the log, so the wait below reacts to the injected failure and not to an earlier line.
  log_.Clear();

  // Arms a single failure, so the retry in the next period goes through.
  FileWriteSeam::FailNext(FileWriteStep::Write, c.errorNumber);
  progress_->AddMoney(Common::Currency::Soft, 1);
  RunFor(1.0);
  ASSERT_TRUE(PumpUntil([&] { return log_.Count(c.level) > 0; }));
  EXPECT_EQ(errors_, c.errors);
  EXPECT_TRUE(log_.HasPart(c.level, "Slot global was not saved: "));
  EXPECT_TRUE(progress_->CurrentState()->Global().IsDirty(0));
  EXPECT_EQ(Slot("global"), saved);
  // No temporary file of the failed attempt is left behind.
  EXPECT_THAT(FileNames(slots_.Path()), ElementsAre("global.slot"));

  SavePeriod();
  EXPECT_NE(Slot("global"), saved);
  EXPECT_EQ(errors_, c.errors);
}

// A full disk and an exhausted quota are both reported as DiskFull with a warning; the other
// errors are Unknown and logged as exceptions.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalSaveFailures,
    ::testing::Values(
        FailureCase{"NoSpace", ENOSPC, {Progress::ErrorType::DiskFull}, LogLevel::Warning},
        FailureCase{"Quota", EDQUOT, {Progress::ErrorType::DiskFull}, LogLevel::Warning},
        FailureCase{"InputOutput", EIO, {Progress::ErrorType::Unknown}, LogLevel::Exception},
        // A refused access is not an I/O failure, but a pass that saved nothing is reported.
        FailureCase{"Refused", EACCES, {Progress::ErrorType::Unknown}, LogLevel::Exception}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalSaves, SavingThatNeverSucceedsIsReportedOnceUntilASaveSucceedsAgain) {
  Start();
  progress_->SetElementStep("C", stone_, 1);
  // A pass with two dirty slots, C and global, needs two failures to save nothing: one is armed at
  // Open and one at Write.
  const auto refusedPass = [&] {
    FileWriteSeam::FailNext(FileWriteStep::Write, EACCES);
    FileWriteSeam::FailNext(FileWriteStep::Open, EACCES);
    progress_->AddMoney(Common::Currency::Soft, 1);
    SavePeriod();
  };
  // Only part of a pass refused: the other slot was saved, nothing to report.
  FileWriteSeam::FailNext(FileWriteStep::Write, EACCES);
  progress_->AddMoney(Common::Currency::Soft, 1);
  SavePeriod();
  EXPECT_THAT(errors_, IsEmpty());
  // One failure was armed for two dirty slots. C was saved, so the refused one was global, which
  // stays dirty.
  EXPECT_TRUE(fs::exists(slots_ / "C.slot"));

  progress_->SetElementStep("C", stone_, 2);
  // Three refused passes in a row give one report, not three.
  for (int pass = 0; pass < 3; ++pass)
    refusedPass();
  EXPECT_THAT(errors_, ElementsAre(Progress::ErrorType::Unknown));
  // Nothing is armed now, so this pass succeeds. That raises no error, and it lets the next
  // refusal be reported again.
  SavePeriod();
  EXPECT_THAT(errors_, ElementsAre(Progress::ErrorType::Unknown));
  progress_->SetElementStep("C", stone_, 3);
  refusedPass();
  EXPECT_THAT(errors_, ElementsAre(Progress::ErrorType::Unknown, Progress::ErrorType::Unknown));
}

TEST_F(LocalSaves, ASlotChangedWhileItsWriteIsInFlightIsWrittenOnePeriodLater) {
  Start();
  progress_->AddMoney(Common::Currency::Soft, 1);
  // Keeps the state to compare against the same object after the pass has ended.
  std::shared_ptr<State> current = progress_->CurrentStateShared();
  engine::Task<void> pass = Local().Save(current);  // the texts are taken at once
  progress_->AddMoney(Common::Currency::Soft, 1);
  ASSERT_TRUE(PumpUntil([&] { return pass.IsCompleted(); }));
  // The change came after the text was taken, so finishing the write must not clear the bit;
  // otherwise the second coin would never be saved.
  EXPECT_TRUE(current->Global().IsDirty(0));
  SavePeriod();
  State reread(StateSource::Local, {}, {{"global", Slot("global").substr(kBom.size())}});
  EXPECT_EQ(reread.Global().money[0], progress_->GetMoney(Common::Currency::Soft));
}

// An event after which the game may not get another frame.
struct ImmediateCase {
  const char* name;
  std::function<void(engine::Engine&)> event;
};

class LocalSavesAtOnce : public LocalSaves, public ::testing::WithParamInterface<ImmediateCase> {};

TEST_P(LocalSavesAtOnce, WhenTheGameMayEndWithoutNotice) {
  Start();
  progress_->AddMoney(Common::Currency::Soft, 7);
  GetParam().event(Engine());
  // No frame has run: the write happened inside the event.
  ASSERT_TRUE(fs::exists(slots_ / "global.slot"));
  State reread(StateSource::Local, {}, {{"global", Slot("global").substr(kBom.size())}});
  // The 7 added coins come on top of the starting amount of a fresh state.
  EXPECT_EQ(reread.Global().money[0], 7 + Data::progress::GlobalSlot::InitialMoneySoft());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocalSavesAtOnce,
    ::testing::Values(ImmediateCase{"Pause", [](engine::Engine& e) { e.SetPaused(true); }},
                      ImmediateCase{"FocusLoss", [](engine::Engine& e) { e.SetFocused(false); }},
                      ImmediateCase{"Quit", [](engine::Engine& e) { e.Quit(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts a write with one coin added, then pauses with two added. The immediate save has to wait
// for the older write, or the older text could replace the newer one.
TEST_F(LocalSaves, AWriteUnderWayIsAwaitedAndNeverLandsAfterANewerOne) {
  Start();
  progress_->AddMoney(Common::Currency::Soft, 1);
  engine::Task<void> pass = Local().Save(progress_->CurrentStateShared());
  progress_->AddMoney(Common::Currency::Soft, 1);
  Engine().SetPaused(true);
  // Lets the first pass finish before the file is read, so a late write would be caught.
  ASSERT_TRUE(PumpUntil([&] { return pass.IsCompleted(); }));
  State reread(StateSource::Local, {}, {{"global", Slot("global").substr(kBom.size())}});
  EXPECT_EQ(reread.Global().money[0], 2 + Data::progress::GlobalSlot::InitialMoneySoft());
}

TEST_F(LocalSaves, DeleteRemovesEverySlotFileAndNothingElse) {
  Start();
  progress_->AddMoney(Common::Currency::Soft, 1);
  progress_->SetElementStep("C", stone_, 1);
  SavePeriod();
  std::ofstream(slots_ / "notes.txt") << "keep";
  engine::Task<void> deletion = progress_->GetDistributor()->Delete(StateSource::Local);
  ASSERT_TRUE(PumpUntil([&] { return deletion.IsCompleted(); }));
  EXPECT_TRUE(deletion.IsCompletedSuccessfully());
  // Looks at the slot extension alone, since the directory also holds the notes file.
  std::vector<std::string> left;
  for (const std::string& name : FileNames(slots_.Path()))
    if (name.ends_with(".slot")) left.push_back(name);
  EXPECT_THAT(left, IsEmpty());
  EXPECT_TRUE(fs::exists(slots_ / "notes.txt"));
  // After the deletion a change is no longer written, even when three seconds pass, so the deleted
  // save does not come back.
  progress_->AddMoney(Common::Currency::Soft, 1);
  RunFor(3.0);
  EXPECT_FALSE(fs::exists(slots_ / "global.slot"));
}

}  // namespace local_mediator_test
