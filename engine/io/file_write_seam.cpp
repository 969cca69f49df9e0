/*
 * Keeps process-wide fault settings that one side arms and the file-writing side polls. An
 * injected failure is used up by the first taker, while the chunk cap and the hook stay until
 * changed or Reset.
 */
#include "engine/io/file_write_seam.h"

#include <array>
#include <atomic>
#include <mutex>

namespace engine {
namespace {

// Must equal the number of FileWriteStep values, since Index does no range check.
constexpr std::size_t kStepCount = 4;

struct SeamState {
  std::array<std::atomic<int>, kStepCount> failures{};
  std::atomic<std::size_t> maxWriteChunk{0};
  std::atomic<bool> hasBeforeRename{false};
  std::mutex mutex;
  FileWriteSeam::BeforeRenameHook beforeRename;
};

SeamState& State() {
  static SeamState state;
  return state;
}

std::size_t Index(FileWriteStep step) {
  return static_cast<std::size_t>(step);
}

}  // namespace

void FileWriteSeam::FailNext(FileWriteStep step, int errorNumber) {
  State().failures[Index(step)].store(errorNumber);
}

void FileWriteSeam::SetMaxWriteChunk(std::size_t bytes) {
  State().maxWriteChunk.store(bytes);
}

void FileWriteSeam::SetBeforeRename(BeforeRenameHook hook) {
  SeamState& s = State();
  std::lock_guard lock(s.mutex);
  // Lets BeforeRename skip the mutex while no hook is set.
  s.hasBeforeRename.store(static_cast<bool>(hook));
  s.beforeRename = std::move(hook);
}

void FileWriteSeam::Reset() {
  SeamState& s = State();
  for (auto& f : s.failures)
    f.store(0);
  s.maxWriteChunk.store(0);
  // Called without holding the mutex, which SetBeforeRename locks itself.
  SetBeforeRename({});
}

int FileWriteSeam::TakeFailure(FileWriteStep step) {
  std::atomic<int>& f = State().failures[Index(step)];
  if (f.load(std::memory_order_relaxed) == 0) return 0;
  // If two threads both saw the failure, the exchange hands it to one and 0 to the other.
  return f.exchange(0);
}

std::size_t FileWriteSeam::MaxWriteChunk() {
  return State().maxWriteChunk.load(std::memory_order_relaxed);
}

void FileWriteSeam::BeforeRename(const std::filesystem::path& temporary) {
  SeamState& s = State();
  if (!s.hasBeforeRename.load(std::memory_order_relaxed)) return;
  BeforeRenameHook hook;
  {
    std::lock_guard lock(s.mutex);
    // Copied so that it runs unlocked; a hook may then call Reset without deadlock.
    hook = s.beforeRename;
  }
  if (hook) hook(temporary);
}

}  // namespace engine
