// Prefs: the player's stored preferences, int (32-bit), float and string values by key. Kept in
// memory; written atomically to "prefs.json" in the data directory by Save(), and by
// SaveIfDue() once changes are a second old. A key holds one type at a time: setting it with
// another type replaces it, and getting it as another type returns the default. Main thread
// only; with WriteInBackground, SaveIfDue takes the text on the main thread and a worker writes
// it, so the frame never waits for the disk. Every text carries a sequence number and the file
// only ever moves to a newer one: a background write that starts after a newer text landed (a
// synchronous Save on pause or quit) is skipped, and Save waits for a write under way.
//
// File format: {"ints": {key: integer}, "floats": {key: number}, "strings": {key: string}}.
// Floats are written as numbers that read back bit-exact; non-finite ones as the strings
// "Infinity", "-Infinity" and "NaN". Strings that are not valid UTF-8 are saved with U+FFFD in
// place of the bad bytes. Reading is defensive: a file that does not parse (or whose sections
// are not objects) is renamed to "prefs.json.unreadable-<unix seconds>" with an error line and
// the prefs start empty; a single bad value is skipped with a warning.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/io/file_error.h"

namespace engine {

class OrderedWriter;
class WorkerPool;

class Prefs {
 public:
  static constexpr std::string_view kFileName = "prefs.json";
  /// How long changes wait in memory before SaveIfDue writes them.
  static constexpr double kSaveDelaySeconds = 1.0;
  /// Longest wait between retries after failed saves (the wait doubles from kSaveDelaySeconds).
  static constexpr double kMaxRetrySeconds = 32.0;

  /// Loads `directory`/prefs.json when it exists; the directory is created on the first save.
  explicit Prefs(std::filesystem::path directory);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// From now on SaveIfDue hands its writes to `pool` (which must outlive the writes queued).
  void WriteInBackground(WorkerPool& pool) { pool_ = &pool; }

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  void SetInt(std::string_view key, int32_t value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);

  /// Writes every value now when anything changed since the last successful save (or a
  /// background write has not been confirmed yet), after any write under way. A failure is
  /// logged as an error and the prefs stay dirty.
  FileResult Save();
  /// True when memory holds changes the file does not (a background write under way counts as
  /// done until it fails).
  bool Dirty() const { return dirty_; }
  /// Called every frame with the monotonic clock: saves once the prefs have been dirty for
  /// kSaveDelaySeconds, counted from the first call that saw them dirty. After a failed save
  /// (a background one is seen at the next call, logged there) the next try waits twice as
  /// long as the last, up to kMaxRetrySeconds. One background write at a time.
  void SaveIfDue(double nowMonotonicSeconds);

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void Load();
  std::string Text() const;
  /// Main thread: takes the outcome of a finished background write.
  void CollectBackground(double nowMonotonicSeconds);
  void Failed(const FileResult& result);
  void Put(std::string_view key, Value value);
  template <typename T>
  const T* Find(std::string_view key) const;

  std::filesystem::path directory_;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  std::optional<double> dueAt_;
  double retryDelay_ = kSaveDelaySeconds;
  WorkerPool* pool_ = nullptr;
  std::shared_ptr<OrderedWriter> writer_;  // shared with the writes queued on workers
  uint64_t lastSequence_ = 0;
  uint64_t background_ = 0;  ///< Sequence of the background write not yet collected; 0: none.
};

}  // namespace engine
