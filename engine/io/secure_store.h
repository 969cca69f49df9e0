// SecureStore: secrets (session tokens, device credentials) by key, in "secure.json" in the data
// directory, a file only the user can read (mode 0600, also while it is being written). Every
// change is written at once, atomically. Values never reach the log: lines may name a key, never
// a value, and a file that does not parse is reported without quoting it. Main thread only;
// with WriteInBackground a worker writes each change, so the frame never waits for the disk
// (a token refreshed every minute would otherwise sync the disk inside a frame), and Flush
// writes at once on pause and quit.
//
// File format: one JSON object of strings, {key: value}. A file that does not parse is renamed
// to "secure.json.unreadable-<unix seconds>" (keeping its mode) and the store starts empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/file_error.h"

namespace engine {

class OrderedWriter;
class WorkerPool;

class SecureStore {
 public:
  static constexpr std::string_view kFileName = "secure.json";

  /// Loads `directory`/secure.json when it exists, narrowing its mode to 0600 if it was wider.
  explicit SecureStore(std::filesystem::path directory);
  ~SecureStore();
  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  /// From now on a worker of `pool` (which must outlive the writes queued) writes the changes;
  /// Poll must then be called every frame.
  void WriteInBackground(WorkerPool& pool) { pool_ = &pool; }

  std::optional<std::string> Get(std::string_view key) const;
  /// Stores the value and writes the file. When the write fails (logged as an error) the value
  /// is still kept in memory for this run and the next change writes everything again. In the
  /// background the write is only queued: the result is Ok, and a failure is logged by Poll.
  FileResult Set(std::string_view key, std::string_view value);
  /// Removes the key and writes the file; the same failure rule as Set.
  FileResult Delete(std::string_view key);
  /// Main thread, every frame in the background: takes the outcome of the write under way and
  /// queues the changes that came meanwhile.
  void Poll();
  /// Writes now what the file may not hold yet (a queued change, a failed write), after any
  /// write under way.
  FileResult Flush();

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Load();
  std::string Text() const;
  /// Writes the change to `key`: queued in the background, else at once.
  FileResult Write(std::string_view key);
  FileResult WriteNow(std::string_view key);
  void Queue();
  void Failed(std::string_view key, const FileResult& result);

  std::filesystem::path directory_;
  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
  bool unwritten_ = false;  // memory holds changes a failed write did not store
  WorkerPool* pool_ = nullptr;
  std::shared_ptr<OrderedWriter> writer_;  // shared with the writes queued on workers
  uint64_t lastSequence_ = 0;
  uint64_t background_ = 0;    ///< Sequence of the background write not yet collected; 0: none.
  std::string backgroundKey_;  ///< The key whose change the write under way carries.
  std::optional<std::string> queuedKey_;  ///< A change waiting for the write under way.
};

}  // namespace engine
