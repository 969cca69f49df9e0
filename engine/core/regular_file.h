// Reading the files content and saves name, safely against whatever stands at the path: only
// a regular file is read (a FIFO is opened without blocking and refused, a device such as
// /dev/zero is refused before a byte is read), and never more than a limit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// The most a content file (scene, template, mesh, texture, font, table) may hold.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{64} << 20;

enum class FileReadFailure {
  None,
  Open,        ///< open() failed; `errorNumber` says why (ENOENT: there is no file).
  NotRegular,  ///< A directory, FIFO, socket or device: never read.
  TooLarge,    ///< Longer than the limit; only its size was looked at.
  Read,        ///< read() failed; `errorNumber` says why.
};

struct RegularFileRead {
  FileReadFailure failure = FileReadFailure::None;
  int errorNumber = 0;
  std::string bytes;  ///< The whole file; empty on failure.

  bool Ok() const { return failure == FileReadFailure::None; }
  bool Missing() const;
  /// What went wrong, for a log line: "not a regular file", "larger than 64 bytes", or the
  /// system's text of the error.
  std::string Describe(std::size_t maxBytes) const;
};

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
