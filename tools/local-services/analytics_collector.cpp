#include "tools/local-services/analytics_collector.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace local_services {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_entries ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, client TEXT NOT NULL, kind TEXT NOT NULL,"
    "name TEXT NOT NULL, entry TEXT NOT NULL)";

std::string Dumped(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::unique_ptr<AnalyticsCollector> AnalyticsCollector::Open(
    const std::filesystem::path& databaseFile, std::string* error) {
  sqlite3* db = nullptr;
  const std::string path = databaseFile.empty() ? ":memory:" : databaseFile.string();
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    if (error) *error = "cannot open the analytics table in " + path + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    if (error)
      *error = std::string("cannot create the analytics table: ") + (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<AnalyticsCollector>(new AnalyticsCollector(db));
}

AnalyticsCollector::~AnalyticsCollector() {
  sqlite3_close(db_);
}

bool AnalyticsCollector::Handle(const httplib::Request& request, httplib::Response& response) {
  if (request.path != "/analytics/batch") return false;
  if (request.method != "POST") {
    response.status = 405;
    response.set_content("Method Not Allowed", "text/plain");
    return true;
  }
  const std::string reason = Take(request.body);
  response.status = reason.empty() ? 200 : 400;
  response.set_content(reason.empty() ? "{\"ok\":true}" : reason,
                       reason.empty() ? "application/json" : "text/plain");
  return true;
}

std::string AnalyticsCollector::Take(const std::string& body) {
  if (body.size() > kMaxBodyBytes)
    return "a batch holds at most " + std::to_string(kMaxBodyBytes) + " bytes";
  const nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
  if (!batch.is_object()) return "a batch is a JSON object";
  const auto client = batch.find("client");
  if (client == batch.end() || !client->is_string() ||
      client->get_ref<const std::string&>().empty())
    return "\"client\" must be a non-empty text";
  const auto entries = batch.find("entries");
  if (entries == batch.end() || !entries->is_array()) return "\"entries\" must be a list";
  if (entries->size() > kMaxEntries)
    return "a batch holds at most " + std::to_string(kMaxEntries) + " entries";
  for (const nlohmann::json& entry : *entries) {
    if (!entry.is_object()) return "every entry is a JSON object";
    const auto kind = entry.find("kind");
    if (kind == entry.end() || !kind->is_string()) return "every entry has a text \"kind\"";
    const auto name = entry.find("name");
    if (name != entry.end() && !name->is_string()) return "an entry's \"name\" is a text";
  }
  std::lock_guard lock(mutex_);
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db_, "INSERT INTO analytics_entries (client, kind, name, entry) VALUES (?, ?, ?, ?)", -1,
      &insert, nullptr);
  bool ok = insert != nullptr;
  for (const nlohmann::json& entry : *entries) {
    if (!ok) break;
    const std::string kind = entry["kind"].get<std::string>();
    const std::string name = entry.value("name", std::string());
    const std::string text = Dumped(entry);
    sqlite3_bind_text(insert, 1, client->get_ref<const std::string&>().c_str(), -1,
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, text.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok ? std::string() : std::string("the collector could not store the batch");
}

std::vector<std::string> AnalyticsCollector::Dump() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT client, kind, name, entry FROM analytics_entries ORDER BY id",
                         -1, &select, nullptr) != SQLITE_OK)
    return lines;
  auto column = [select](int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
    return std::string(text ? text : "");
  };
  while (sqlite3_step(select) == SQLITE_ROW) {
    nlohmann::json line = {{"client", column(0)},
                           {"kind", column(1)},
                           {"name", column(2)},
                           {"entry", nlohmann::json::parse(column(3), nullptr, false)}};
    lines.push_back(Dumped(line));
  }
  sqlite3_finalize(select);
  return lines;
}

}  // namespace local_services
