// SecureStore: secrets (session tokens, device credentials) by key, in "secure.json" in the data
// directory, a file only the user can read (mode 0600, also while it is being written). Every
// change is written at once, atomically. Values never reach the log: lines may name a key, never
// a value, and a file that does not parse is reported without quoting it. Main thread only.
//
// File format: one JSON object of strings, {key: value}. A file that does not parse is renamed
// to "secure.json.unreadable-<unix seconds>" (keeping its mode) and the store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/file_error.h"

namespace engine {

class SecureStore {
 public:
  static constexpr std::string_view kFileName = "secure.json";

  /// Loads `directory`/secure.json when it exists, narrowing its mode to 0600 if it was wider.
  explicit SecureStore(std::filesystem::path directory);
  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  std::optional<std::string> Get(std::string_view key) const;
  /// Stores the value and writes the file. When the write fails (logged as an error) the value
  /// is still kept in memory for this run and the next change writes everything again.
  FileResult Set(std::string_view key, std::string_view value);
  /// Removes the key and writes the file; the same failure rule as Set.
  FileResult Delete(std::string_view key);

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Load();
  FileResult Write(std::string_view key);

  std::filesystem::path directory_;
  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
  bool unwritten_ = false;  // memory holds changes a failed write did not store
};

}  // namespace engine
