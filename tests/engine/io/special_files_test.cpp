// What stands in the data directory may be anything: a FIFO (which would block an open for
// ever), a link to a device (read without end), a file far too large. Each store starts empty,
// says so, and keeps the thing apart so that its next write puts a plain file in its place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/io/data_directory.h"
#include "engine/io/file_write.h"
#include "engine/io/prefs.h"
#include "engine/io/secure_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

enum class Special { Fifo, LinkToDevZero, Huge };

void Make(const fs::path& file, Special special) {
  switch (special) {
    case Special::Fifo:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Special::LinkToDevZero:
      fs::create_symlink("/dev/zero", file);
      break;
    case Special::Huge: {
      // Sparse: its size alone refuses it, nothing is read.
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, off_t{64} << 20), 0);
      ::close(fd);
      break;
    }
  }
}

struct Store {
  const char* name;
  const char* file;
  /// Opens the store on the directory, checks it is empty, writes one value and reads it back
  /// from a fresh store.
  std::function<void(const fs::path&)> openWriteAndReopen;
};

struct Case {
  Store store;
  Special special;
  const char* specialName;
};

class SpecialFilesInTheDataDirectory : public ::testing::TestWithParam<Case> {};

TEST_P(SpecialFilesInTheDataDirectory, AreReportedSetAsideAndReplaced) {
  const Case& c = GetParam();
  testing_support::TempDir dir;
  testing_support::LogCapture log{LogLevel::Exception};
  Make(dir / c.store.file, c.special);

  c.store.openWriteAndReopen(dir.Path());

  EXPECT_TRUE(log.HasPart(LogLevel::Error, (dir / c.store.file).string())) << c.specialName;
  EXPECT_TRUE(log.HasPart(LogLevel::Error, "starting empty"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / c.store.file)));
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (entry.path().filename().string().starts_with(std::string(c.store.file) + ".unreadable-"))
      ++aside;
  EXPECT_EQ(aside, 1);
}

const Store kPrefs{"Prefs", "prefs.json", [](const fs::path& dir) {
                     {
                       engine::Prefs prefs(dir);
                       EXPECT_FALSE(prefs.HasKey("a"));
                       prefs.SetInt("a", 7);
                       ASSERT_TRUE(prefs.Save().Ok());
                     }
                     EXPECT_EQ(engine::Prefs(dir).GetInt("a"), 7);
                   }};
const Store kSecure{"SecureStore", "secure.json", [](const fs::path& dir) {
                      {
                        engine::SecureStore store(dir);
                        EXPECT_EQ(store.Get("session"), std::nullopt);
                        ASSERT_TRUE(store.Set("session", "token").Ok());
                      }
                      EXPECT_EQ(engine::SecureStore(dir).Get("session"), "token");
                    }};

INSTANTIATE_TEST_SUITE_P(Stores, SpecialFilesInTheDataDirectory,
                         ::testing::Values(Case{kPrefs, Special::Fifo, "Fifo"},
                                           Case{kPrefs, Special::LinkToDevZero, "LinkToDevZero"},
                                           Case{kPrefs, Special::Huge, "Huge"},
                                           Case{kSecure, Special::Fifo, "Fifo"},
                                           Case{kSecure, Special::LinkToDevZero, "LinkToDevZero"},
                                           Case{kSecure, Special::Huge, "Huge"}),
                         [](const auto& info) {
                           return std::string(info.param.store.name) + info.param.specialName;
                         });

TEST(ReadFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
  testing_support::TempDir dir;
  Make(dir / "fifo", Special::Fifo);
  for (const fs::path& path : {dir / "fifo", fs::path("/dev/zero"), dir.Path()}) {
    const engine::ReadFileResult read = engine::ReadFile(path);
    EXPECT_EQ(read.status.errorNumber, engine::kNotRegularFile) << path;
    EXPECT_EQ(read.status.message, "open " + path.string() + ": not a regular file");
  }
}

TEST(DataDirectoryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  testing_support::TempDir dir;
  std::string error;
  std::optional<engine::DataDirectoryLock> first =
      engine::DataDirectoryLock::Take(dir.Path(), &error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(engine::DataDirectoryLock::Take(dir.Path(), &error));
  EXPECT_EQ(error, "another game is running on the data directory " + dir.Path().string());
  first.reset();
  EXPECT_TRUE(engine::DataDirectoryLock::Take(dir.Path(), &error));
  EXPECT_FALSE(engine::DataDirectoryLock::Take(dir / "missing", &error));
  EXPECT_EQ(error.rfind("cannot open the data directory " + (dir / "missing").string(), 0), 0u);
}

}  // namespace
