// SmallTmpfs: a tiny tmpfs mounted for one test, for real "no space left" and "read-only"
// errors. Mounting needs root in a namespace that allows it, so callers fall back to the file
// layer's seam (or skip) when Mounted() is false. Unmounted when it goes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace testing_support {

class SmallTmpfs {
 public:
  /// Creates `where` and mounts a tmpfs of `bytes` on it.
  explicit SmallTmpfs(std::filesystem::path where, std::size_t bytes = 64 * 1024);
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return where_; }
  bool RemountReadOnly();

 private:
  std::filesystem::path where_;
  std::string options_;
  bool mounted_ = false;
};

}  // namespace testing_support
