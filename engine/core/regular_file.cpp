#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

bool RegularFileRead::Missing() const {
  return failure == FileReadFailure::Open && errorNumber == ENOENT;
}

std::string RegularFileRead::Describe(std::size_t maxBytes) const {
  switch (failure) {
    case FileReadFailure::None:
      return {};
    case FileReadFailure::NotRegular:
      return "not a regular file";
    case FileReadFailure::TooLarge:
      return "larger than " + std::to_string(maxBytes) + " bytes";
    case FileReadFailure::Open:
    case FileReadFailure::Read:
      break;
  }
  return std::strerror(errorNumber);
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileRead result;
  const auto fail = [&](FileReadFailure failure, int errorNumber) {
    result.failure = failure;
    result.errorNumber = errorNumber;
    result.bytes.clear();
    return std::move(result);
  };
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer; on a regular file it
  // changes nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(FileReadFailure::Open, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(FileReadFailure::Open, errno);
  if (!S_ISREG(info.st_mode)) return fail(FileReadFailure::NotRegular, 0);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return fail(FileReadFailure::TooLarge, EFBIG);
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(FileReadFailure::Read, errno);
    }
    if (n == 0) break;
    // The file may grow while it is read: the limit holds for what is read.
    if (static_cast<std::size_t>(n) > maxBytes - result.bytes.size())
      return fail(FileReadFailure::TooLarge, EFBIG);
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return result;
}

}  // namespace engine
