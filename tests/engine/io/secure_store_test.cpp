#include "engine/io/secure_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/file_write_seam.h"
#include "engine/tasks/worker_pool.h"
#include "tests/support/gated_pool.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileWriteSeam;
using engine::FileWriteStep;
using engine::LogLevel;
using engine::SecureStore;
using testing_support::LogCapture;

// Uses EXPECT because ASSERT needs a function returning void; if stat fails, the zeroed struct
// yields mode 0. The mask 07777 keeps setuid, setgid and sticky bits, so a stray one would fail
// the comparison.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The new file's mode depends on the umask, so tests that rely on a mode call chmod afterwards.
void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class SecureStoreTest : public ::testing::Test {
 protected:
  // One test installs a hook that captures its own locals, so the hook must not stay set once that
  // test ends.
  void TearDown() override { FileWriteSeam::Reset(); }

  testing_support::TempDir temp;
  fs::path data = temp / "Company" / "Game";
  fs::path file = data / "secure.json";
  LogCapture log{LogLevel::Exception};
};

TEST_F(SecureStoreTest, TheFileIsTheUsersAloneFromTheFirstByte) {
  // With no umask at all, only the store's own mode keeps others out.
  const mode_t oldMask = ::umask(0);
  std::vector<mode_t> temporaryModes;
  // Looks at the temporary just before it takes the final name, when it already holds the value.
  FileWriteSeam::SetBeforeRename(
      [&](const fs::path& temporary) { temporaryModes.push_back(ModeOf(temporary)); });

  SecureStore store(data);
  ASSERT_TRUE(store.Set("session", "token-1").Ok());
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(data), 0700u);
  ASSERT_TRUE(store.Set("session", "token-2").Ok());
  EXPECT_EQ(ModeOf(file), 0600u);
  ASSERT_TRUE(store.Delete("session").Ok());
  EXPECT_EQ(ModeOf(file), 0600u);
  ::umask(oldMask);

  // One entry for each write, two Sets and one Delete, each private before its rename.
  EXPECT_EQ(temporaryModes, (std::vector<mode_t>{0600, 0600, 0600}));
}

TEST_F(SecureStoreTest, AFileOthersCouldReadIsNarrowedOnLoad) {
  Put(file, R"({"session": "token"})");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);

  SecureStore store(data);

  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(store.Get("session"), "token");
  EXPECT_TRUE(log.HasPart(LogLevel::Warning, "was readable by others"));
}

TEST_F(SecureStoreTest, ADirectoryInItsPlaceIsAnErrorAndKeepsItsMode) {
  // Creating a child makes secure.json itself a directory.
  fs::create_directories(file / "inside");
  ASSERT_EQ(::chmod(file.c_str(), 0755), 0);

  SecureStore store(data);

  // Narrowing applies to regular files; a directory reduced to 0600 could no longer be entered.
  EXPECT_EQ(ModeOf(file), 0755u);
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "SecureStore: " + file.string() + " is not a regular file; starting empty"));
  EXPECT_FALSE(log.HasPart(LogLevel::Warning, "was readable by others"));
  // Secrets of this run stay in memory; the directory is left as it was.
  EXPECT_FALSE(store.Set("session", "token").Ok());
  EXPECT_EQ(store.Get("session"), "token");
  EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST_F(SecureStoreTest, ValuesRoundTripAndDeletesPersist) {
  {
    SecureStore store(data);
    // An absent key gives nullopt, which stays distinct from the stored empty string of "device"
    // below.
    EXPECT_EQ(store.Get("session"), std::nullopt);
    ASSERT_TRUE(store.Set("session", "abc\"\n\\").Ok());
    ASSERT_TRUE(store.Set("device", "").Ok());
    ASSERT_TRUE(store.Set("other", "x").Ok());
    ASSERT_TRUE(store.Delete("other").Ok());
    // Deleting a key that was never set counts as success.
    ASSERT_TRUE(store.Delete("never-set").Ok());
  }
  SecureStore reloaded(data);
  EXPECT_EQ(reloaded.Get("session"), "abc\"\n\\");
  EXPECT_EQ(reloaded.Get("device"), "");
  EXPECT_EQ(reloaded.Get("other"), std::nullopt);
}

TEST_F(SecureStoreTest, AFailedWriteKeepsTheValueAndTheNextChangeStoresIt) {
  SecureStore store(data);
  ASSERT_TRUE(store.Set("session", "old").Ok());

  FileWriteSeam::FailNext(FileWriteStep::Write, ENOSPC);
  EXPECT_EQ(store.Set("session", "new").kind, engine::FileErrorKind::NoSpace);
  // Memory takes the new value even though the write failed, while the file still holds the old
  // one.
  EXPECT_EQ(store.Get("session"), "new");
  EXPECT_EQ(SecureStore(data).Get("session"), "old");

  // Setting the same value again is not skipped while the file lags behind memory.
  ASSERT_TRUE(store.Set("session", "new").Ok());
  EXPECT_EQ(SecureStore(data).Get("session"), "new");
}

TEST_F(SecureStoreTest, InTheBackgroundAChangeLeavesTheFrameAndTheFileOnlyMovesForward) {
  testing_support::GatedPool worker;
  SecureStore store(data);
  store.WriteInBackground(worker.pool);
  ASSERT_TRUE(store.Set("session", "one").Ok());  // handed to the worker, which is busy
  ASSERT_TRUE(store.Set("session", "two").Ok());  // waits for the write under way
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(store.Get("session"), "two");

  // Pausing writes the newest text at once; the older one, written later, must not replace it.
  ASSERT_TRUE(store.Flush().Ok());
  EXPECT_EQ(SecureStore(data).Get("session"), "two");
  EXPECT_EQ(ModeOf(file), 0600u);
  worker.Open();
  store.Poll();
  worker.pool.WaitIdle();
  EXPECT_EQ(SecureStore(data).Get("session"), "two");

  // A change that waits for a write under way goes out once that one is seen to have ended.
  ASSERT_TRUE(store.Set("session", "three").Ok());
  ASSERT_TRUE(store.Set("device", "d").Ok());
  worker.pool.WaitIdle();
  store.Poll();
  worker.pool.WaitIdle();
  const SecureStore reloaded(data);
  EXPECT_EQ(reloaded.Get("session"), "three");
  EXPECT_EQ(reloaded.Get("device"), "d");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SecureStoreTest, AChangeWaitingForTheWriteUnderWayIsWrittenWhenTheStoreCloses) {
  testing_support::GatedPool worker;
  {
    SecureStore store(data);
    store.WriteInBackground(worker.pool);
    ASSERT_TRUE(store.Set("session", "one").Ok());
    ASSERT_TRUE(store.Set("session", "two").Ok());
  }
  EXPECT_EQ(SecureStore(data).Get("session"), "two");
  worker.Open();
  EXPECT_EQ(SecureStore(data).Get("session"), "two");
}

TEST_F(SecureStoreTest, AFailedBackgroundWriteIsLoggedByPollAndTheSameValueIsWrittenAgain) {
  engine::WorkerPool pool(1);
  SecureStore store(data);
  store.WriteInBackground(pool);
  FileWriteSeam::FailNext(FileWriteStep::Write, ENOSPC);
  ASSERT_TRUE(store.Set("session", "SECRET-token").Ok());
  pool.WaitIdle();
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);  // seen at the next frame
  store.Poll();
  EXPECT_TRUE(log.HasPart(LogLevel::Error, "SecureStore: writing \"session\" failed (NoSpace)"));
  EXPECT_FALSE(log.HasPart(LogLevel::Error, "SECRET"));

  ASSERT_TRUE(store.Set("session", "SECRET-token").Ok());
  pool.WaitIdle();
  store.Poll();
  EXPECT_EQ(SecureStore(data).Get("session"), "SECRET-token");
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(SecureStoreTest, ValuesNeverReachTheLog) {
  const std::vector<std::string> secrets = {"SECRET-one", "SECRET-two", "SECRET-three",
                                            "SECRET-four"};
  {
    SecureStore store(data);
    ASSERT_TRUE(store.Set("session", secrets[0]).Ok());
    FileWriteSeam::FailNext(FileWriteStep::Write, ENOSPC);
    EXPECT_FALSE(store.Set("session", secrets[1]).Ok());
  }
  // A broken file: the parser's message would quote the secret.
  Put(file, "{\"session\": \"" + secrets[2] + "\" " + secrets[2]);
  { SecureStore broken(data); }
  // The number under "device" forces a warning while a valid secret sits in the same object.
  Put(file, "{\"device\": 5, \"session\": \"" + secrets[3] + "\"}");
  { SecureStore mixed(data); }

  // These three checks prove that the error paths did log, so the search below does not pass
  // merely because the log is empty.
  EXPECT_TRUE(log.HasPart(LogLevel::Error, "SecureStore: writing \"session\" failed (NoSpace)"));
  EXPECT_TRUE(log.HasPart(LogLevel::Error, "is not a JSON object; kept as "));
  EXPECT_TRUE(log.HasPart(LogLevel::Warning, "ignored \"device\""));
  for (const auto& line : log.Lines())
    for (const auto& secret : secrets)
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(SecureStoreTest, AnUnreadableFileIsSetAsideWithItsMode) {
  // Valid JSON, but an array; its element must not become reachable under its index as a key.
  Put(file, "[\"not an object\"]");
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

  SecureStore store(data);

  EXPECT_EQ(store.Get("0"), std::nullopt);
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(data))
    aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].filename().string().rfind("secure.json.unreadable-", 0), 0u);
  // Setting the file aside must not widen access, since it may still contain secrets.
  EXPECT_EQ(ModeOf(aside[0]), 0600u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
