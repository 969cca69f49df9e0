/*
 * Checks where the data directory is placed and how it is made on disk. Resolve is run against a
 * table of environment settings, and Create against real directories whose modes and error numbers
 * are read back. The environment and the umask belong to the whole process, so the tests put them
 * back for those that run later.
 */
#include "engine/io/data_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirectory;

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, because setenv and unsetenv may invalidate the
  // pointer from getenv. No value means unset, which is not the same as an empty string.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, at the wrong moment.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Not copied, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// The mask drops the file type and keeps the permission and special bits.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(DataDirectory, ResolvesFromTheEnvironmentUnlessOverridden) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<fs::path> override;
    fs::path expected;
  };
  // XDG_DATA_HOME counts only as an absolute path; unset, empty or relative values fall back to
  // HOME. The override is used as it is, with no names appended.
  const Case cases[] = {
      {"XDG_DATA_HOME", "/xdg/data", std::nullopt, "/xdg/data/Acme/Tower"},
      {"no XDG_DATA_HOME", std::nullopt, std::nullopt, "/home/player/.local/share/Acme/Tower"},
      {"empty XDG_DATA_HOME", "", std::nullopt, "/home/player/.local/share/Acme/Tower"},
      {"relative XDG_DATA_HOME", "rel/data", std::nullopt, "/home/player/.local/share/Acme/Tower"},
      {"override", "/xdg/data", fs::path("/chosen/dir"), "/chosen/dir"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataDirectory::Resolve("Acme", "Tower", c.override), c.expected);
  }
}

TEST(DataDirectory, CreateMakesMissingDirectoriesForTheUserOnly) {
  testing_support::TempDir temp;
  // Under this mask a plain mkdir with 0777 would give 0755, so finding 0700 shows that the mode
  // was asked for.
  const mode_t oldMask = ::umask(022);
  const fs::path existing = temp / "existing";
  fs::create_directory(existing);
  ::chmod(existing.c_str(), 0755);
  const fs::path target = existing / "Acme" / "Tower";

  const engine::FileResult created = DataDirectory::Create(target);
  // Creating a directory that is already there must succeed too.
  const engine::FileResult again = DataDirectory::Create(target);
  ::umask(oldMask);

  EXPECT_TRUE(created.Ok()) << created.message;
  EXPECT_TRUE(again.Ok()) << again.message;
  // A directory that existed before keeps its own mode.
  EXPECT_EQ(ModeOf(existing), 0755u);
  EXPECT_EQ(ModeOf(existing / "Acme"), 0700u);
  EXPECT_EQ(ModeOf(target), 0700u);
}

TEST(DataDirectory, CreateFailsWhereThePathCannotBeADirectory) {
  testing_support::TempDir temp;
  std::ofstream(temp / "file") << "x";
  const engine::FileResult underFile = DataDirectory::Create(temp / "file" / "Tower");
  EXPECT_EQ(underFile.kind, engine::FileErrorKind::Other);
  EXPECT_EQ(underFile.errorNumber, ENOTDIR);

  const engine::FileResult onFile = DataDirectory::Create(temp / "file");
  EXPECT_EQ(onFile.errorNumber, ENOTDIR);

  // Root would pass the permission check. Mode 0500 allows entering the directory but not adding
  // to it.
  if (::geteuid() != 0) {
    fs::create_directory(temp / "locked");
    ::chmod((temp / "locked").c_str(), 0500);
    EXPECT_EQ(DataDirectory::Create(temp / "locked" / "Tower").kind,
              engine::FileErrorKind::Permission);
    ::chmod((temp / "locked").c_str(), 0700);
  }
}

}  // namespace
