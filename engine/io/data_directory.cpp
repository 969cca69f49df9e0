/*
 * Works out the path of the user's data directory and creates it on disk. Resolve only computes a
 * path, while Create makes whatever is missing along the one it is given; they share no state.
 */
#include "engine/io/data_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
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

}  // namespace engine
