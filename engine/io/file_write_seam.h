// FileWriteSeam: test-only faults inside WriteFileAtomic, for failures a test cannot cause for
// real (a full disk or a denied directory when running as root, a crash right before the
// rename). With nothing set, each step costs one relaxed atomic load.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace engine {

/// The steps of WriteFileAtomic a fault can be injected into.
enum class FileWriteStep {
  Open,    ///< Creating the temporary file.
  Write,   ///< One write() of the data (EINTR is retried, like a real one).
  Sync,    ///< fsync of the temporary file.
  Rename,  ///< Renaming the temporary file over the target.
};

class FileWriteSeam {
 public:
  using BeforeRenameHook = std::function<void(const std::filesystem::path& temporary)>;

  /// The next call of `step` fails once with `errorNumber`, as the system call would.
  static void FailNext(FileWriteStep step, int errorNumber);
  /// Every write() takes at most `bytes` of what it is asked (0: no cap): real short writes.
  static void SetMaxWriteChunk(std::size_t bytes);
  /// Called with the complete, synced temporary file right before it is renamed.
  static void SetBeforeRename(BeforeRenameHook hook);
  /// Removes every fault and hook.
  static void Reset();

  // Used by WriteFileAtomic.
  /// The injected errno for `step` (consumed), or 0.
  static int TakeFailure(FileWriteStep step);
  static std::size_t MaxWriteChunk();
  static void BeforeRename(const std::filesystem::path& temporary);
};

}  // namespace engine
