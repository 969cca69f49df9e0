#include "tests/support/small_tmpfs.h"

#include <sys/mount.h>

#include <string>
#include <system_error>
#include <utility>

namespace testing_support {

SmallTmpfs::SmallTmpfs(std::filesystem::path where, std::size_t bytes)
    : where_(std::move(where)), options_("size=" + std::to_string(bytes)) {
  std::error_code ec;
  std::filesystem::create_directories(where_, ec);
  mounted_ =
      !ec && ::mount("tmpfs", where_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options_.c_str()) == 0;
}

SmallTmpfs::~SmallTmpfs() {
  if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
}

bool SmallTmpfs::RemountReadOnly() {
  return mounted_ &&
         ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
}

}  // namespace testing_support
