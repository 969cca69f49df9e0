// A full disk while the local destination saves at once (SaveNow, as on pause and quit): each
// slot that could not be written raises the facade's OnError(DiskFull) once per pass and logs a
// warning, its file keeps its old text whole, the slot stays dirty, and the first pass after
// space returns writes it. On a real small tmpfs where the test may mount one, and always
// through the file layer's seam.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/progress/local_mediator.h"
#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/io/file_write.h"
#include "engine/io/file_write_seam.h"
#include "tests/crash_child/save_pass.h"
#include "tests/data/local_save/saved_slots.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_dir.h"

namespace local_save_disk_full_test {

namespace fs = std::filesystem;
using Data::Progress;
using Data::progress::LocalMediator;
using engine::FileWriteSeam;
using engine::FileWriteStep;
using engine::LogLevel;
using ::testing::Each;
using ::testing::ElementsAre;
using testing_support::SavedSlots;
using testing_support::SavePass;

/// The progress on the crash child's content with a fresh local state, and a listener (with an
/// owner) that records every OnError.
class LocalSaveDiskFull : public testing_support::EngineFixture {
 protected:
  LocalSaveDiskFull() {
    SavePass::WriteContent(dir_ / "content");
    ResetEngine(dir_ / "content");
    MainScene();
    progress_ = Progress::Instance();
    progress_->SetCurrentState(std::make_shared<Progress::State>(Progress::StateSource::Local,
                                                                 Progress::State::TimePoint{}));
    progress_->OnError.AddListener(engine::GameObject::Create("SaveErrors"),
                                   [this](Progress::ErrorType type) { errors_.push_back(type); });
  }
  ~LocalSaveDiskFull() override { FileWriteSeam::Reset(); }

  /// Makes pass `n` (none for 0) and saves it at once.
  void Save(LocalMediator& mediator, int32_t n) {
    if (n > 0) SavePass::Apply(*progress_, n, 1);
    mediator.SaveNow(progress_->CurrentStateShared());
  }
  std::vector<std::string> DirtySlots() const {
    std::vector<std::string> dirty;
    for (const auto& [name, slot] : *progress_->CurrentState())
      if (slot->IsDirty(0)) dirty.push_back(name);
    return dirty;
  }
  /// Every file of `dir` with its bytes.
  static std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
      files[entry.path().filename()] = engine::ReadFile(entry.path()).bytes;
    return files;
  }
  static std::map<std::string, std::optional<int32_t>> Passes(const fs::path& dir) {
    const SavedSlots saved = SavedSlots::Scan(dir);
    EXPECT_EQ(saved.files, SavedSlots::AllSlots());
    EXPECT_TRUE(saved.unreadable.empty() && saved.unparsed.empty());
    return saved.passes;
  }
  static std::map<std::string, std::optional<int32_t>> All(int32_t pass) {
    std::map<std::string, std::optional<int32_t>> all;
    for (const std::string& slot : SavePass::SlotNames())
      all[slot] = pass;
    return all;
  }

  testing_support::TempDir dir_;
  Progress* progress_ = nullptr;
  std::vector<Progress::ErrorType> errors_;
};

struct SeamCase {
  const char* name;
  FileWriteStep step;
  int errorNumber;
};

class LocalSaveDiskFullSeam : public LocalSaveDiskFull,
                              public ::testing::WithParamInterface<SeamCase> {};

TEST_P(LocalSaveDiskFullSeam, OnlyTheFailedSlotIsReportedKeptAndWrittenNextPass) {
  const fs::path slots = dir_ / "slots";
  LocalMediator mediator(slots, *progress_);
  Save(mediator, 1);
  const std::map<std::string, std::string> before = Files(slots);
  ASSERT_EQ(before.size(), SavePass::SlotNames().size());
  log_.Clear();

  // "global" is written first, so it is the slot that meets the full disk.
  FileWriteSeam::FailNext(GetParam().step, GetParam().errorNumber);
  Save(mediator, 2);

  EXPECT_THAT(errors_, ElementsAre(Progress::ErrorType::DiskFull));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log_.HasPart(LogLevel::Warning, "Slot global was not saved: "));
  EXPECT_EQ(log_.Count(LogLevel::Exception), 0u);
  EXPECT_THAT(DirtySlots(), ElementsAre("global"));
  const std::map<std::string, std::string> after = Files(slots);
  EXPECT_EQ(after.size(), before.size()) << "a temporary file was left";
  EXPECT_EQ(after.at("global.slot"), before.at("global.slot"));
  std::map<std::string, std::optional<int32_t>> expected = All(2);
  expected["global"] = 1;
  EXPECT_EQ(Passes(slots), expected);

  Save(mediator, 0);

  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(DirtySlots().empty());
  EXPECT_EQ(Passes(slots), All(2));
}

INSTANTIATE_TEST_SUITE_P(Table, LocalSaveDiskFullSeam,
                         ::testing::Values(SeamCase{"WriteNoSpace", FileWriteStep::Write, ENOSPC},
                                           SeamCase{"WriteQuota", FileWriteStep::Write, EDQUOT},
                                           SeamCase{"SyncNoSpace", FileWriteStep::Sync, ENOSPC}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Fills the file system of `dir` with one file until a write fails; returns that errno.
int Fill(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const std::string chunk(4096, 'f');
  int error = 0;
  while (error == 0) {
    if (::write(fd, chunk.data(), chunk.size()) < 0 && errno != EINTR) error = errno;
  }
  ::close(fd);
  return error;
}

TEST_F(LocalSaveDiskFull, ARealFullDiskFailsEverySlotEachPassUntilSpaceReturns) {
  testing_support::SmallTmpfs disk(dir_ / "disk", 64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here; the seam cases cover it";
  const fs::path slots = disk.Path() / "slots";
  LocalMediator mediator(slots, *progress_);
  Save(mediator, 1);
  const std::map<std::string, std::string> before = Files(slots);
  ASSERT_EQ(before.size(), SavePass::SlotNames().size());
  ASSERT_EQ(Fill(disk.Path() / "filler"), ENOSPC);
  log_.Clear();

  Save(mediator, 2);
  Save(mediator, 0);

  // Each pass reports each slot it could not write, once.
  EXPECT_EQ(errors_.size(), 2 * SavePass::SlotNames().size());
  EXPECT_THAT(errors_, Each(Progress::ErrorType::DiskFull));
  EXPECT_EQ(log_.Count(LogLevel::Warning), errors_.size());
  EXPECT_TRUE(log_.HasPart(LogLevel::Warning, "Slot Keep was not saved: "));
  EXPECT_TRUE(log_.HasPart(LogLevel::Warning, "No space left on device"));
  EXPECT_EQ(log_.Count(LogLevel::Exception), 0u);
  EXPECT_EQ(DirtySlots(), SavePass::SlotNames());
  EXPECT_EQ(Files(slots), before);
  EXPECT_EQ(Passes(slots), All(1));

  ASSERT_TRUE(fs::remove(disk.Path() / "filler"));
  const size_t reported = errors_.size();
  Save(mediator, 0);

  EXPECT_EQ(errors_.size(), reported);
  EXPECT_TRUE(DirtySlots().empty());
  EXPECT_EQ(Passes(slots), All(2));
  EXPECT_EQ(Files(slots).size(), SavePass::SlotNames().size());
}

}  // namespace local_save_disk_full_test
