/*
 * Checks that a file is replaced as a whole or not at all, along with the helpers for reading,
 * keeping copies and clearing leftovers. A write goes to a temporary file beside the target and is
 * then renamed over it. FileWriteSeam makes a chosen step fail, shortens writes or runs a hook
 * just before the rename. After a failure the tests look at three things: the reported error, the
 * old bytes in the target, and the directory listing, which would show a forgotten temporary.
 */
#include "engine/io/file_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/io/file_write_seam.h"
#include "tests/support/file_text.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileErrorKind;
using engine::FileWriteSeam;
using engine::FileWriteStep;
using engine::WriteFileAtomic;
using testing_support::SmallTmpfs;

// Writes directly, without WriteFileAtomic, so a test can place any name and bytes. Binary mode
// keeps the bytes exact.
void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted because directory_iterator promises no order. Subdirectories are listed as well.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The file type bits are masked off, so the result compares directly with a plain mode.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class FileWriteTest : public ::testing::Test {
 protected:
  // The seam is static, so a fault or hook left set would reach the next test.
  void TearDown() override { FileWriteSeam::Reset(); }

  testing_support::TempDir dir;
  // Built from dir, which therefore has to be declared above it.
  fs::path target = dir / "save.json";
};

TEST_F(FileWriteTest, ReplacesTheTargetWithExactlyTheRequestedMode) {
  // A strict umask must not narrow the mode, nor a loose one widen it.
  for (const mode_t mask : {mode_t{077}, mode_t{0}}) {
    const mode_t old = ::umask(mask);
    for (const mode_t mode : {mode_t{0600}, mode_t{0644}, mode_t{0640}}) {
      SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask << " mode " << mode);
      // The first write uses the default mode, so the second has to apply the requested one rather
      // than rely on what the target already had. With a plain open, umask 077 would cut 0644 down
      // to 0600.
      ASSERT_TRUE(WriteFileAtomic(target, "first").Ok());
      const engine::FileResult result = WriteFileAtomic(target, "second", mode);
      EXPECT_TRUE(result.Ok()) << result.message;
      EXPECT_EQ(testing_support::ReadFileText(target), "second");
      EXPECT_EQ(ModeOf(target), mode);
      EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"});
    }
    ::umask(old);
  }
}

TEST_F(FileWriteTest, ShortAndInterruptedWritesStillWriteEveryByte) {
  std::string payload(1 << 20, '\0');
  // A fixed seed makes a failure repeatable; random bytes reveal a chunk that was lost, repeated
  // or out of place.
  std::mt19937 random(7);
  for (char& c : payload)
    c = static_cast<char>(random());
  // The 1048576 bytes do not divide evenly: 256 writes of 4093 cover 1047808 and leave a last one
  // of 768.
  FileWriteSeam::SetMaxWriteChunk(4093);
  // An interrupted write is not a failure; it has to be tried again.
  FileWriteSeam::FailNext(FileWriteStep::Write, EINTR);

  const engine::FileResult result = WriteFileAtomic(target, payload);

  ASSERT_TRUE(result.Ok()) << result.message;
  // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of binary data.
  EXPECT_TRUE(testing_support::ReadFileText(target) == payload);
}

TEST_F(FileWriteTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    FileWriteStep step;
    int errorNumber;
    FileErrorKind kind;
  };
  // EACCES, EROFS and EPERM become Permission, ENOSPC and EDQUOT become NoSpace, and the others
  // become Other. Sync is listed with ENOSPC too, since a file system may report a full disk only
  // when data is flushed.
  const Case cases[] = {
      {FileWriteStep::Open, EACCES, FileErrorKind::Permission},
      {FileWriteStep::Open, EROFS, FileErrorKind::Permission},
      {FileWriteStep::Open, EMFILE, FileErrorKind::Other},
      {FileWriteStep::Write, ENOSPC, FileErrorKind::NoSpace},
      {FileWriteStep::Write, EDQUOT, FileErrorKind::NoSpace},
      {FileWriteStep::Write, EIO, FileErrorKind::Other},
      {FileWriteStep::Sync, ENOSPC, FileErrorKind::NoSpace},
      {FileWriteStep::Sync, EIO, FileErrorKind::Other},
      {FileWriteStep::Rename, EPERM, FileErrorKind::Permission},
      {FileWriteStep::Rename, EXDEV, FileErrorKind::Other},
  };
  // The old content that must survive all the failures below.
  ASSERT_TRUE(WriteFileAtomic(target, "old").Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "step " << static_cast<int>(c.step) << " errno " << c.errorNumber);
    // Set again in each round, as it applies to the next call of that step. Had it not fired, the
    // write would succeed and the checks on the kind would fail.
    FileWriteSeam::FailNext(c.step, c.errorNumber);

    const engine::FileResult result = WriteFileAtomic(target, std::string(5000, 'n'));

    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.errorNumber, c.errorNumber);
    // The message must name the target, so a log line tells which file was concerned.
    EXPECT_NE(result.message.find("save.json"), std::string::npos) << result.message;
    EXPECT_EQ(testing_support::ReadFileText(target), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"});
  }
}

TEST_F(FileWriteTest, ADeathRightBeforeTheRenameKeepsTheOldFile) {
  ASSERT_TRUE(WriteFileAtomic(target, "old content").Ok());
  const std::string fresh(200000, 'n');

  // A child process is used because SIGKILL cannot be caught: no destructor or cleanup runs, just
  // as in a sudden death. The hook is set after the fork, so it exists only in the child's memory.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileWriteSeam::SetBeforeRename([](const fs::path&) { ::raise(SIGKILL); });
    WriteFileAtomic(target, fresh);
    ::_exit(0);  // reached only when the hook did not run
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A normal exit would mean that the hook never ran and the test proved nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed before the rename";
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  EXPECT_EQ(testing_support::ReadFileText(target), "old content");
  const std::vector<std::string> names = Names(dir.Path());
  ASSERT_EQ(names.size(), 2u);
  // "save.json" sorts before the longer name that begins with it, so the temporary is second.
  const std::string stale = names[1];
  // rfind with position 0 tests for a prefix. The name carries the writer's process id, which lets
  // the cleanup tell this process's files from others.
  EXPECT_EQ(stale.rfind("save.json.tmp-" + std::to_string(child) + "-", 0), 0u) << stale;
  // All the bytes were in the temporary before the rename, so the rename could not have exposed a
  // partial file.
  EXPECT_TRUE(testing_support::ReadFileText(dir / stale) == fresh)
      << "the write was not complete when it died";

  // The id in the name is the child's, not this process's, so the file counts as stale.
  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir.Path(), "save.json"), 1u);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"});
  EXPECT_EQ(testing_support::ReadFileText(target), "old content");
}

TEST_F(FileWriteTest, AFullDiskReportsNoSpaceAndKeepsTheOldFile) {
  // Mounting can be refused, so the test has two branches; the recorded property tells which one
  // ran.
  SmallTmpfs disk(dir / "small");
  const fs::path onDisk = dir / "small" / "save.json";
  ASSERT_TRUE(WriteFileAtomic(onDisk, "old").Ok());

  engine::FileResult result;
  if (disk.Mounted()) {
    RecordProperty("disk", "tmpfs of 64 KiB");
    // 256 KiB cannot fit into 64 KiB, so the error comes from the file system itself.
    result = WriteFileAtomic(onDisk, std::string(256 * 1024, 'n'));
  } else {
    RecordProperty("disk", "injected ENOSPC");
    FileWriteSeam::FailNext(FileWriteStep::Write, ENOSPC);
    result = WriteFileAtomic(onDisk, "new");
  }

  EXPECT_EQ(result.kind, FileErrorKind::NoSpace) << result.message;
  EXPECT_EQ(testing_support::ReadFileText(onDisk), "old");
  EXPECT_EQ(Names(dir / "small"), std::vector<std::string>{"save.json"});
}

TEST_F(FileWriteTest, ADeniedDirectoryReportsPermissionAndKeepsTheOldFile) {
  ASSERT_TRUE(WriteFileAtomic(target, "old").Ok());
  engine::FileResult result;
  // Mode 0500 on the directory is what blocks the write: the temporary must be created there,
  // whatever the target's own mode. The directory is made writable again before the checks, so a
  // failed one cannot leave it locked.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
    result = WriteFileAtomic(target, "new");
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(result.errorNumber, EACCES);
  } else {
    // Root passes permission checks, so the denial is injected.
    FileWriteSeam::FailNext(FileWriteStep::Open, EACCES);
    result = WriteFileAtomic(target, "new");
  }
  EXPECT_EQ(result.kind, FileErrorKind::Permission) << result.message;
  EXPECT_EQ(testing_support::ReadFileText(target), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(FileWriteTest, AReadOnlyFileSystemReportsPermission) {
  SmallTmpfs disk(dir / "ro");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount here; the denied-directory test covers it";
  const fs::path onDisk = dir / "ro" / "save.json";
  ASSERT_TRUE(WriteFileAtomic(onDisk, "old").Ok());
  // The old file has to be written first, while the mount still accepts writes.
  ASSERT_TRUE(disk.RemountReadOnly());

  const engine::FileResult result = WriteFileAtomic(onDisk, "new");

  EXPECT_EQ(result.kind, FileErrorKind::Permission) << result.message;
  EXPECT_EQ(result.errorNumber, EROFS);
  EXPECT_EQ(testing_support::ReadFileText(onDisk), "old");
}

TEST_F(FileWriteTest, ReadFileReturnsExactBytesOrTheError) {
  // The length is given because the bytes include a zero, where a plain C string would end.
  const std::string bytes("a\0b\xff\n", 5);
  Put(target, bytes);
  const engine::ReadFileResult read = engine::ReadFile(target);
  EXPECT_TRUE(read.status.Ok()) << read.status.message;
  EXPECT_EQ(read.bytes, bytes);

  const engine::ReadFileResult missing = engine::ReadFile(dir / "missing.json");
  // A missing file has no kind of its own; callers recognise it by ENOENT.
  EXPECT_EQ(missing.status.kind, FileErrorKind::Other);
  EXPECT_EQ(missing.status.errorNumber, ENOENT);
  EXPECT_TRUE(missing.bytes.empty());

  // Root can read a file with mode 0, so the check would not hold there.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(target.c_str(), 0), 0);
    EXPECT_EQ(engine::ReadFile(target).status.kind, FileErrorKind::Permission);
  }
}

TEST_F(FileWriteTest, StaleTemporaryCleanupRemovesOnlyDeadWritersOfThatTarget) {
  const std::string own = std::to_string(::getpid());
  const std::vector<std::string> kept = {
      "other.json.tmp-1-0",           // another target
      "save.json",                    // the target itself
      "save.json.tmp-",               // no writer named
      "save.json.tmp-" + own + "-4",  // this process may be writing it
      "save.jsonl.tmp-1-0",           // a target whose name only starts the same
  };
  for (const auto& name : kept)
    Put(dir / name, "x");
  // A directory is kept even though its name fits the pattern of a temporary.
  fs::create_directory(dir / "save.json.tmp-5-5");
  // This name and the next carry a foreign process id and a counter, so they are the two that get
  // removed.
  Put(dir / "save.json.tmp-1-0", "x");
  Put(dir / "save.json.tmp-99999999-12", "x");

  EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir.Path(), "save.json"), 2u);

  std::vector<std::string> expected = kept;
  // The directory belongs to the survivors too; sorting puts the list in the order Names returns.
  expected.push_back("save.json.tmp-5-5");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.Path()), expected);
}

TEST_F(FileWriteTest, SetFileAsideKeepsTheBytesUnderADatedName) {
  Put(target, "broken");
  // The file is moved, not copied: the target is gone afterwards and its bytes live under the new
  // name.
  const auto aside = engine::SetFileAside(target, "unreadable");
  ASSERT_TRUE(aside.has_value());
  EXPECT_FALSE(fs::exists(target));
  const std::string name = aside->filename();
  ASSERT_EQ(name.rfind("save.json.unreadable-", 0), 0u) << name;
  const std::string seconds = name.substr(std::string("save.json.unreadable-").size());
  EXPECT_FALSE(seconds.empty());
  // No earlier copy exists here, so no counter is added and what follows the reason is digits
  // alone.
  EXPECT_TRUE(std::all_of(seconds.begin(), seconds.end(), [](char c) {
    return c >= '0' && c <= '9';
  })) << name;
  EXPECT_EQ(testing_support::ReadFileText(*aside), "broken");

  // With nothing to move the result is empty.
  EXPECT_FALSE(engine::SetFileAside(dir / "missing.json", "unreadable").has_value());
}

TEST_F(FileWriteTest, SetFileAsideNeverReplacesOneSetAsideBefore) {
  std::vector<fs::path> asides;
  for (const char* bytes : {"first", "second", "third"}) {
    // The previous round moved the target away, so it is written anew.
    Put(target, bytes);
    const auto aside = engine::SetFileAside(target, "unreadable");
    ASSERT_TRUE(aside.has_value());
    asides.push_back(*aside);
  }
  // Within one second the names differ by a counter; every copy is kept.
  EXPECT_EQ(testing_support::ReadFileText(asides[0]), "first");
  EXPECT_EQ(testing_support::ReadFileText(asides[1]), "second");
  EXPECT_EQ(testing_support::ReadFileText(asides[2]), "third");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(FileWriteTest, KeepFileCopyKeepsTheBytesAsideAndTheFileInPlace) {
  Put(target, "as loaded");
  fs::path first;
  // Unlike SetFileAside, this leaves the target where it was and reports the new name through the
  // last argument.
  ASSERT_TRUE(engine::KeepFileCopy(target, "repaired", &first).Ok());
  EXPECT_EQ(first.filename().string().rfind("save.json.repaired-", 0), 0u) << first;
  EXPECT_EQ(testing_support::ReadFileText(target), "as loaded");
  // An atomic write replaces the name, never the bytes kept under the other one.
  ASSERT_TRUE(engine::WriteFileAtomic(target, "repaired").Ok());
  // Would fail if the write had changed the target's bytes in place and the kept name shared them.
  EXPECT_EQ(testing_support::ReadFileText(first), "as loaded");
  fs::path second;
  ASSERT_TRUE(engine::KeepFileCopy(target, "repaired", &second).Ok());
  // Both copies have the same reason and may fall in the same second, yet they need different
  // names, or the second would replace the first.
  EXPECT_NE(second, first);
  EXPECT_EQ(testing_support::ReadFileText(second), "repaired");
  EXPECT_EQ(testing_support::ReadFileText(first), "as loaded");

  // The last argument can be left out when the name is not needed.
  EXPECT_EQ(engine::KeepFileCopy(dir / "missing.json", "repaired").errorNumber, ENOENT);
}

TEST_F(FileWriteTest, ReadFileRefusesAFileAboveTheLimit) {
  Put(target, "12345");
  // The limit is inclusive: five bytes pass a limit of 5. With 4 the file is refused with EFBIG,
  // and no partial content is returned.
  EXPECT_EQ(engine::ReadFile(target, 5).bytes, "12345");
  const engine::ReadFileResult tooLarge = engine::ReadFile(target, 4);
  EXPECT_EQ(tooLarge.status.errorNumber, EFBIG);
  EXPECT_TRUE(tooLarge.bytes.empty());
}

}  // namespace
