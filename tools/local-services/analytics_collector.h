// AnalyticsCollector: the test collector of the analytics stand-ins: it takes batches
// ({"client": text, "entries": [objects with a text "kind"]}, at most kMaxBodyBytes and
// kMaxEntries) by POST /analytics/batch, keeps every entry in its SQLite table and lists them as
// JSON lines. Anything else is refused with 400 and the reason. It is a development tool: it
// stands where the real services would be and shares nothing with them.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace local_services {

class AnalyticsCollector {
 public:
  static constexpr size_t kMaxBodyBytes = 65536;
  static constexpr size_t kMaxEntries = 500;

  /// Opens (or creates) its table in `databaseFile`; an empty path keeps it in memory.
  static std::unique_ptr<AnalyticsCollector> Open(const std::filesystem::path& databaseFile,
                                                  std::string* error);
  ~AnalyticsCollector();

  /// True when the request was for the collector (and is answered).
  bool Handle(const httplib::Request& request, httplib::Response& response);
  /// Every entry kept, oldest first, one JSON object per line:
  /// {"client": ..., "kind": ..., "name": ..., "entry": {...}}.
  std::vector<std::string> Dump() const;

 private:
  explicit AnalyticsCollector(sqlite3* db) : db_(db) {}
  /// Empty when the batch was kept; the reason otherwise.
  std::string Take(const std::string& body);

  sqlite3* db_;
  mutable std::mutex mutex_;
};

}  // namespace local_services
