// DataDirectory: where the game keeps what must survive a restart (prefs, secrets, saves, the
// log). `$XDG_DATA_HOME/<company>/<product>`, else `$HOME/.local/share/<company>/<product>`,
// unless an override (the --data-dir option, or a test's directory) names it outright. It is
// created on first use, readable by the user only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/file_error.h"

namespace engine {

class DataDirectory {
 public:
  /// The directory's path; nothing is created. XDG_DATA_HOME counts only when it is absolute
  /// (as the XDG rules say); without HOME the account's home directory is used.
  static std::filesystem::path Resolve(std::string_view company, std::string_view product,
                                       const std::optional<std::filesystem::path>& override);

  /// Creates `directory` and any missing parent with mode 0700; existing ones are left as they
  /// are. Fails when a part of the path is not a directory.
  static FileResult Create(const std::filesystem::path& directory);
};

/// An exclusive lock on a data directory, held for as long as this object lives (and released
/// by the system when the process dies), so that a second game on the same files refuses to
/// start instead of writing over the first one's.
class DataDirectoryLock {
 public:
  /// Nothing when another process holds the lock, with `error` saying so; `error` also tells
  /// when the directory cannot be opened.
  static std::optional<DataDirectoryLock> Take(const std::filesystem::path& directory,
                                               std::string* error);

  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  ~DataDirectoryLock();

 private:
  explicit DataDirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
