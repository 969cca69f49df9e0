// OrderedWriter: the one writer of a file that is written from the main thread and from
// workers. One write at a time, and the file never goes back to an older text: every text
// carries a sequence number, and a write whose number is not newer than the one that landed is
// skipped. The outcome of a background write waits here until the main thread takes it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/io/data_directory.h"
#include "engine/io/file_error.h"
#include "engine/io/file_write.h"

namespace engine {

class OrderedWriter {
 public:
  FileResult Write(uint64_t sequence, const std::filesystem::path& directory,
                   const std::filesystem::path& file, const std::string& text, mode_t mode) {
    std::lock_guard lock(mutex_);
    if (sequence <= landed_) return {};  // a newer text is already in the file
    FileResult result = DataDirectory::Create(directory);
    if (result.Ok()) result = WriteFileAtomic(file, text, mode);
    if (result.Ok()) landed_ = sequence;
    return result;
  }
  void Finish(uint64_t sequence, FileResult result) {
    std::lock_guard lock(mutex_);
    finished_ = sequence;
    result_ = std::move(result);
  }
  /// The outcome of background write `sequence` once it has ended.
  std::optional<FileResult> Outcome(uint64_t sequence) {
    std::lock_guard lock(mutex_);
    if (finished_ != sequence) return std::nullopt;
    return result_;
  }

 private:
  std::mutex mutex_;
  uint64_t landed_ = 0;
  uint64_t finished_ = 0;
  FileResult result_;
};

}  // namespace engine
