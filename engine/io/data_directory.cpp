#include "engine/io/data_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // An empty or relative value counts as unset.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

fs::path HomeDirectory() {
  if (auto home = AbsoluteEnv("HOME")) return *home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A missing account entry also returns 0, with found left null. pw_dir points into buffer, so it
  // is copied into a path before returning.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return fs::path(found->pw_dir);
  // No home at all (a bare service account): still somewhere writable rather than the cwd.
  return fs::temp_directory_path();
}

}  // namespace

fs::path DataDirectory::Resolve(std::string_view company, std::string_view product,
                                const std::optional<fs::path>& override) {
  if (override) return *override;
  fs::path base;
  if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"))
    base = *xdg;
  else
    base = HomeDirectory() / ".local" / "share";
  return base / fs::path(company) / fs::path(product);
}

FileResult DataDirectory::Create(const fs::path& directory) {
  fs::path partial;
  for (const fs::path& part : directory) {
    // "/a/b" is walked as "/", "/a", "/a/b"; a trailing slash yields an empty part, skipped below.
    partial /= part;
    if (part.empty() || part == "/") continue;
    // Trying mkdir first leaves no gap between a check and the creation if another process makes
    // the same directory.
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    // Saved because stat may overwrite errno. stat follows links, so a symlink to a directory is
    // accepted.
    const int err = errno;
    struct stat info {};
    if (::stat(partial.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      return FileResult::FromErrno(ENOTDIR, "create directory " + partial.string());
    }
    return FileResult::FromErrno(err, "create directory " + partial.string());
  }
  return {};
}

std::optional<DataDirectoryLock> DataDirectoryLock::Take(const fs::path& directory,
                                                         std::string* error) {
  const auto fail = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
  };
  // The directory itself carries the lock: no file to leave behind, and nothing to replace.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return fail("cannot open the data directory " + directory.string() + ": " +
                std::strerror(errno));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      return fail("another game is running on the data directory " + directory.string());
    return fail("cannot lock the data directory " + directory.string() + ": " + std::strerror(err));
  }
  return DataDirectoryLock(fd);
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
