#include "engine/io/storage.h"

#include <gtest/gtest.h>

#include "engine/io/prefs.h"
#include "engine/io/secure_store.h"
#include "engine/tasks/worker_pool.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class StorageTest : public testing_support::EngineFixture {
 protected:
  // Redirects Storage to the temporary directory before a test body uses it.
  StorageTest() { engine::Storage::SetDataDirectory(Engine(), dir_.Path()); }
  bool Saved(const std::string& key) { return engine::Prefs(dir_.Path()).HasKey(key); }
  testing_support::TempDir dir_;
};

TEST_F(StorageTest, PrefsAreSavedASecondAfterAChange) {
  engine::Storage::Prefs().SetInt("a", 1);
  RunFor(0.5);
  EXPECT_FALSE(Saved("a"));
  // Brings the total to 1.1 seconds, past the one-second delay that 0.5 had not reached.
  RunFor(0.6);
  engine::WorkerPool::Shared().WaitIdle();  // written off the frame thread
  EXPECT_TRUE(Saved("a"));
}

TEST_F(StorageTest, PrefsAreSavedAtOnceOnPauseAndOnQuit) {
  engine::Storage::Prefs().SetInt("paused", 1);
  Engine().SetPaused(true);
  // No WaitIdle is needed here, because pausing writes before SetPaused returns.
  EXPECT_TRUE(Saved("paused"));
  Engine().SetPaused(false);
  engine::Storage::Prefs().SetInt("quit", 1);
  Engine().Quit();
  EXPECT_TRUE(Saved("quit"));
}

TEST_F(StorageTest, SecureStoreLivesInTheDataDirectoryAndIsWrittenOffTheFrameThread) {
  engine::Storage::Secure().Set("token", "s3cret");
  engine::WorkerPool::Shared().WaitIdle();
  EXPECT_EQ(engine::SecureStore(dir_.Path()).Get("token"), "s3cret");
  EXPECT_EQ(engine::Storage::DataDirectory(), dir_.Path());
  engine::Storage::Secure().Set("token", "newer");
  Engine().Quit();
  EXPECT_EQ(engine::SecureStore(dir_.Path()).Get("token"), "newer");
}

}  // namespace
