// OrderedWriter: the one writer of a file that is written from the main thread and from
// workers. One write at a time, and the file never goes back to an older text: every text
// carries a sequence number, and a write whose number is not newer than the one that landed is
// skipped. The outcome of a background write waits here until the main thread takes it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/io/data_directory.h"
#include "engine/io/file_error.h"
#include "engine/io/file_write.h"
#include "engine/tasks/worker_pool.h"

namespace engine {

class OrderedWriter {
 public:
  OrderedWriter(std::filesystem::path directory, std::filesystem::path file, mode_t mode)
      : directory_(std::move(directory)), file_(std::move(file)), mode_(mode) {}

  FileResult Write(uint64_t sequence, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (sequence <= landed_) return {};  // a newer text is already in the file
    FileResult result = DataDirectory::Create(directory_);
    if (result.Ok()) result = WriteFileAtomic(file_, text, mode_);
    if (result.Ok()) landed_ = sequence;
    return result;
  }
  /// Writes `sequence` on a worker of `pool`; its outcome then waits for Outcome.
  static void WriteOn(WorkerPool& pool, std::shared_ptr<OrderedWriter> writer, uint64_t sequence,
                      std::string text) {
    pool.Submit([writer = std::move(writer), sequence, text = std::move(text)] {
      writer->Finish(sequence, writer->Write(sequence, text));
    });
  }

  /// The outcome of background write `sequence` once it has ended.
  std::optional<FileResult> Outcome(uint64_t sequence) {
    std::lock_guard lock(mutex_);
    if (finished_ != sequence) return std::nullopt;
    return result_;
  }

 private:
  void Finish(uint64_t sequence, FileResult result) {
    std::lock_guard lock(mutex_);
    finished_ = sequence;
    result_ = std::move(result);
  }

  const std::filesystem::path directory_;
  const std::filesystem::path file_;
  const mode_t mode_;
  std::mutex mutex_;
  uint64_t landed_ = 0;
  uint64_t finished_ = 0;
  FileResult result_;
};

}  // namespace engine
