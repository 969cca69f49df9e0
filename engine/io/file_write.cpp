#include "engine/io/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/regular_file.h"
#include "engine/io/file_write_seam.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMark = ".tmp-";

// Closes on scope exit; Release() hands the descriptor back for a checked close.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Unlinks the temporary file unless the rename consumed it.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const fs::path& Path() const { return path_; }
  void Consumed() { path_.clear(); }

 private:
  fs::path path_;
};

// Sets errno and returns true when the test seam fails this step.
bool Injected(FileWriteStep step) {
  const int err = FileWriteSeam::TakeFailure(step);
  if (err == 0) return false;
  errno = err;
  return true;
}

FileResult Failure(std::string_view what, const fs::path& path) {
  const int err = errno;
  return FileResult::FromErrno(err, std::string(what) + " " + path.string());
}

fs::path DirectoryOf(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

std::string TemporaryName(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  return target.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) +
         "-" + std::to_string(counter.fetch_add(1));
}

// write() as the seam lets it: failing, or taking less than asked, as a real one may.
ssize_t WriteSome(int fd, const char* data, std::size_t count) {
  if (Injected(FileWriteStep::Write)) return -1;
  const std::size_t cap = FileWriteSeam::MaxWriteChunk();
  return ::write(fd, data, cap != 0 && count > cap ? cap : count);
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // A regular file never takes nothing without an error; do not spin on it.
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncFd(int fd) {
  if (Injected(FileWriteStep::Sync)) return false;
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

FileResult SyncDirectory(const fs::path& dir) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return Failure("open directory", dir);
  while (::fsync(fd.Get()) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot sync a directory; the rename is as durable as they allow.
    if (errno == EINVAL) break;
    return Failure("fsync directory", dir);
  }
  return {};
}

}  // namespace

FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes, mode_t mode) {
  const fs::path dir = DirectoryOf(path);
  // O_EXCL never reuses a stale file: a dead process with our pid may have left one.
  int rawFd = -1;
  fs::path temporaryPath;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = dir / TemporaryName(path);
    rawFd = Injected(FileWriteStep::Open)
                ? -1
                : ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (rawFd >= 0 || errno != EEXIST) break;
  }
  if (rawFd < 0) return Failure("create", temporaryPath);
  UniqueFd fd(rawFd);
  TemporaryFile temporary(temporaryPath);

  // The umask may have narrowed the mode; the caller asked for exactly this one.
  if (::fchmod(fd.Get(), mode) != 0) return Failure("chmod", temporary.Path());
  if (!WriteAll(fd.Get(), bytes)) return Failure("write", temporary.Path());
  if (!SyncFd(fd.Get())) return Failure("fsync", temporary.Path());
  // close() can report a deferred write error (network file systems); EINTR still closed it.
  if (::close(fd.Release()) != 0 && errno != EINTR) return Failure("close", temporary.Path());

  FileWriteSeam::BeforeRename(temporary.Path());
  if (Injected(FileWriteStep::Rename) || ::rename(temporary.Path().c_str(), path.c_str()) != 0)
    return Failure("rename " + temporary.Path().string() + " to", path);
  temporary.Consumed();
  return SyncDirectory(dir);
}

ReadFileResult ReadFile(const fs::path& path) {
  return ReadFile(path, std::numeric_limits<std::size_t>::max());
}

ReadFileResult ReadFile(const fs::path& path, std::size_t maxBytes) {
  RegularFileRead read = ReadRegularFile(path, maxBytes);
  ReadFileResult result;
  switch (read.failure) {
    case FileReadFailure::None:
      result.bytes = std::move(read.bytes);
      break;
    case FileReadFailure::Open:
      result.status = FileResult::FromErrno(read.errorNumber, "open " + path.string());
      break;
    case FileReadFailure::NotRegular:
      result.status = {FileErrorKind::Other, kNotRegularFile,
                       "open " + path.string() + ": not a regular file"};
      break;
    case FileReadFailure::TooLarge:
    case FileReadFailure::Read:
      result.status = FileResult::FromErrno(read.errorNumber, "read " + path.string());
      break;
  }
  return result;
}

std::size_t RemoveStaleTemporaryFiles(const fs::path& directory, std::string_view targetName) {
  const std::string prefix = std::string(targetName) + std::string(kTemporaryMark);
  const std::string ownPid = std::to_string(::getpid());
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (rest.substr(0, dash) == ownPid) continue;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

namespace {

fs::path AsideBase(const fs::path& path, std::string_view reason) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  fs::path base = path;
  base += "." + std::string(reason) + "-" + std::to_string(seconds);
  return base;
}

fs::path AsideName(const fs::path& base, int attempt) {
  fs::path aside = base;
  if (attempt > 0) aside += "." + std::to_string(attempt);
  return aside;
}

// Copies `bytes` to a new file `aside`, durably; never replaces one (errno EEXIST).
bool CopyToNewFile(std::string_view bytes, const fs::path& aside) {
  UniqueFd fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.Get() < 0) return false;
  if (!WriteAll(fd.Get(), bytes) || !SyncFd(fd.Get()) || ::close(fd.Release()) != 0) {
    const int err = errno;
    ::unlink(aside.c_str());
    errno = err;
    return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> SetFileAside(const fs::path& path, std::string_view reason) {
  const fs::path base = AsideBase(path, reason);
  // A file set aside earlier in the same second is kept too: link() never replaces a name.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path aside = AsideName(base, attempt);
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      return aside;
    }
    if (errno == EEXIST) continue;
    // File systems without hard links: a plain rename, unless the name is taken.
    std::error_code ec;
    if (fs::exists(aside, ec)) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<fs::path> SetAsideIfUnusable(const fs::path& path, const FileResult& readStatus) {
  if (readStatus.errorNumber != kNotRegularFile && readStatus.errorNumber != EFBIG)
    return std::nullopt;
  return SetFileAside(path, "unreadable");
}

FileResult KeepFileCopy(const fs::path& path, std::string_view reason, fs::path* kept) {
  const fs::path base = AsideBase(path, reason);
  std::optional<ReadFileResult> read;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path aside = AsideName(base, attempt);
    if (::link(path.c_str(), aside.c_str()) != 0) {
      if (errno == EEXIST) continue;
      if (errno == ENOENT) return Failure("link", path);
      // File systems without hard links: a copy of the bytes.
      if (!read) read = ReadFile(path);
      if (!read->status.Ok()) return read->status;
      if (!CopyToNewFile(read->bytes, aside)) {
        if (errno == EEXIST) continue;
        return Failure("copy to", aside);
      }
    }
    if (kept != nullptr) *kept = aside;
    return SyncDirectory(DirectoryOf(path));
  }
  return FileResult::FromErrno(EEXIST, "keep a copy of " + path.string());
}

}  // namespace engine
