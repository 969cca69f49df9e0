/*
 * Keeps accounts, device links and versioned storage objects in one SQLite connection. Each public
 * call on an open store takes the mutex for its whole duration, prepares its statements afresh and
 * turns SQLite's step codes into a StoreResult. Calls that change data open a transaction first,
 * check the current rows inside it, and then commit or roll back. The batch calls share an
 * unlocked read helper, so their version and permission checks see earlier changes of the same
 * batch. Open must have created the tables before anything else runs.
 */
#include "tools/local-services/store.h"

#include <utility>

namespace local_services {
namespace {

// Lets a unique_ptr own a prepared statement, so every early return finalizes it. The statements
// are locals of the methods, so they are gone before the connection in db_ is closed.
struct Finalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// IF NOT EXISTS lets Open run this on a database that already has the tables. The storage primary
// key is also the conflict target of the upsert in WriteOne, so the two must name the same
// columns.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
  user_id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, create_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS devices (
  device_id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES accounts(user_id));
CREATE TABLE IF NOT EXISTS storage (
  collection TEXT NOT NULL, key TEXT NOT NULL, user_id TEXT NOT NULL, value TEXT NOT NULL,
  version TEXT NOT NULL, read INTEGER NOT NULL, write INTEGER NOT NULL,
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL,
  PRIMARY KEY (collection, user_id, key));
)";

// Returns an empty pointer when the SQL cannot be compiled, because SQLite then leaves `raw` null.
// Callers must test for that before binding or stepping.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Statement(raw);
}

// Parameter indexes start at 1, while the column indexes in Column start at 0. SQLITE_TRANSIENT
// makes SQLite copy the text, so the string need not outlive the call.
void Bind(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// The text is fetched before its byte count, since the fetch may convert the value and the count
// must describe the converted form. A NULL column becomes an empty string.
std::string Column(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, index))) : "";
}

// ObjectRow reads these columns by position, so a change of order here needs the same change
// there.
constexpr const char* kObjectColumns =
    "collection, key, user_id, value, version, read, write, create_time, update_time";

StorageObject ObjectRow(sqlite3_stmt* statement) {
  StorageObject object;
  object.collection = Column(statement, 0);
  object.key = Column(statement, 1);
  object.userId = Column(statement, 2);
  object.value = Column(statement, 3);
  object.version = Column(statement, 4);
  object.permissionRead = sqlite3_column_int(statement, 5);
  object.permissionWrite = sqlite3_column_int(statement, 6);
  object.createTime = sqlite3_column_int64(statement, 7);
  object.updateTime = sqlite3_column_int64(statement, 8);
  return object;
}

// `sql` must take one text parameter and select user id, username and creation time in that order.
// `*account` is filled only on kOk; on kNotFound or an error it keeps what it held.
StoreResult FindAccountBy(sqlite3* db, const char* sql, const std::string& id, Account* account) {
  Statement statement = Prepare(db, sql);
  if (!statement) return StoreResult::kDatabaseError;
  Bind(statement.get(), 1, id);
  const int step = sqlite3_step(statement.get());
  if (step == SQLITE_DONE) return StoreResult::kNotFound;
  if (step != SQLITE_ROW) return StoreResult::kDatabaseError;
  account->userId = Column(statement.get(), 0);
  account->username = Column(statement.get(), 1);
  account->createTime = sqlite3_column_int64(statement.get(), 2);
  return StoreResult::kOk;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& file, std::string* error) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  const int opened =
      sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &raw, flags, nullptr);
  // The handle gets its owner before the result is checked, because SQLite usually hands one back
  // even when opening fails, and it must still be closed. It is null only when SQLite could not
  // allocate it, which the message below allows for.
  std::unique_ptr<Store> store(new Store(raw));
  if (opened != SQLITE_OK) {
    *error = "cannot open database " + file + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
    return nullptr;
  }
  // Waits up to 2000 ms for a lock held by another connection to the same file before a statement
  // fails as busy.
  sqlite3_busy_timeout(raw, 2000);
  if (!store->Exec(kSchema)) {
    *error = "cannot create tables in " + file + ": " + sqlite3_errmsg(raw);
    return nullptr;
  }
  return store;
}

bool Store::Exec(const char* sql) {
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The join returns the account itself, so a device id without a link gives no row and ends as
// kNotFound.
StoreResult Store::FindDevice(const std::string& deviceId, Account* account) {
  std::lock_guard lock(mutex_);
  return FindAccountBy(db_.get(),
                       "SELECT a.user_id, a.username, a.create_time FROM devices d "
                       "JOIN accounts a ON a.user_id = d.user_id WHERE d.device_id = ?",
                       deviceId, account);
}

StoreResult Store::FindAccount(const std::string& userId, Account* account) {
  std::lock_guard lock(mutex_);
  return FindAccountBy(db_.get(),
                       "SELECT user_id, username, create_time FROM accounts WHERE user_id = ?",
                       userId, account);
}

StoreResult Store::CreateDeviceAccount(const std::string& deviceId, const Account& account) {
  std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock at once, so no other connection can claim the username between
  // the check and the insert.
  if (!Exec("BEGIN IMMEDIATE")) return StoreResult::kDatabaseError;
  Statement taken = Prepare(db_.get(), "SELECT 1 FROM accounts WHERE username = ?");
  Statement insertAccount =
      Prepare(db_.get(), "INSERT INTO accounts (user_id, username, create_time) VALUES (?, ?, ?)");
  Statement insertDevice =
      Prepare(db_.get(), "INSERT INTO devices (device_id, user_id) VALUES (?, ?)");
  // Starts as a failure, so a failed prepare, step or insert needs no branch of its own. A device
  // id that is already linked breaks the primary key of devices and ends here too, as
  // kDatabaseError, with the new account row rolled back.
  StoreResult result = StoreResult::kDatabaseError;
  if (taken && insertAccount && insertDevice) {
    Bind(taken.get(), 1, account.username);
    const int step = sqlite3_step(taken.get());
    if (step == SQLITE_ROW) {
      result = StoreResult::kAlreadyExists;
    } else if (step == SQLITE_DONE) {
      Bind(insertAccount.get(), 1, account.userId);
      Bind(insertAccount.get(), 2, account.username);
      sqlite3_bind_int64(insertAccount.get(), 3, account.createTime);
      Bind(insertDevice.get(), 1, deviceId);
      Bind(insertDevice.get(), 2, account.userId);
      if (sqlite3_step(insertAccount.get()) == SQLITE_DONE &&
          sqlite3_step(insertDevice.get()) == SQLITE_DONE) {
        result = StoreResult::kOk;
      }
    }
  }
  Exec(result == StoreResult::kOk ? "COMMIT" : "ROLLBACK");
  return result;
}

StoreResult Store::Read(const std::string& collection, const std::string& key,
                        const std::string& userId, std::optional<StorageObject>* object) {
  std::lock_guard lock(mutex_);
  return ReadLocked(collection, key, userId, object);
}

// The caller must hold mutex_. It is not recursive, so WriteOne and Delete come here instead of
// calling Read, which would lock it again. A missing object is kOk with an empty optional; only a
// database failure gives another result.
StoreResult Store::ReadLocked(const std::string& collection, const std::string& key,
                              const std::string& userId, std::optional<StorageObject>* object) {
  const std::string sql = std::string("SELECT ") + kObjectColumns +
                          " FROM storage WHERE collection = ? AND user_id = ? AND key = ?";
  Statement statement = Prepare(db_.get(), sql.c_str());
  if (!statement) return StoreResult::kDatabaseError;
  Bind(statement.get(), 1, collection);
  Bind(statement.get(), 2, userId);
  Bind(statement.get(), 3, key);
  const int step = sqlite3_step(statement.get());
  object->reset();
  if (step == SQLITE_ROW) {
    *object = ObjectRow(statement.get());
  } else if (step != SQLITE_DONE) {
    return StoreResult::kDatabaseError;
  }
  return StoreResult::kOk;
}

// Runs inside the transaction and lock of Write. Permission is checked before the version, so a
// write-0 object reports kPermissionDenied even when the version is wrong as well.
StoreResult Store::WriteOne(const std::string& userId, const ObjectWrite& write, int64_t now,
                            StorageObject* written) {
  std::optional<StorageObject> existing;
  if (ReadLocked(write.collection, write.key, userId, &existing) != StoreResult::kOk) {
    return StoreResult::kDatabaseError;
  }
  if (existing && existing->permissionWrite == 0) return StoreResult::kPermissionDenied;
  // With "a1" stored, a write asking for "a1" or "" passes, while "b2" or "*" is rejected. With
  // nothing stored, "*" and "" pass and "a1" is rejected.
  if (write.version == "*" && existing) return StoreResult::kVersionRejected;
  if (!write.version.empty() && write.version != "*" &&
      (!existing || existing->version != write.version)) {
    return StoreResult::kVersionRejected;
  }
  StorageObject object{write.collection,      write.key, userId,
                       write.value,           "",        write.permissionRead,
                       write.permissionWrite, now,       now};
  object.version = write.contentVersion;
  if (existing) {
    object.createTime = existing->createTime;
    // Equality is judged by version and permissions, not by comparing the values. A repeated write
    // then returns the stored row and leaves its update time alone.
    const bool unchanged = existing->version == object.version &&
                           existing->permissionRead == object.permissionRead &&
                           existing->permissionWrite == object.permissionWrite;
    if (unchanged) {
      *written = *existing;
      return StoreResult::kOk;
    }
  }
  // On conflict the update list leaves out create_time, so the row keeps its first creation time,
  // matching the value copied into `object` above.
  Statement statement = Prepare(
      db_.get(),
      "INSERT INTO storage (collection, key, user_id, value, version, read, write, create_time, "
      "update_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (collection, user_id, key) DO "
      "UPDATE SET value = excluded.value, version = excluded.version, read = excluded.read, "
      "write = excluded.write, update_time = excluded.update_time");
  if (!statement) return StoreResult::kDatabaseError;
  Bind(statement.get(), 1, object.collection);
  Bind(statement.get(), 2, object.key);
  Bind(statement.get(), 3, object.userId);
  Bind(statement.get(), 4, object.value);
  Bind(statement.get(), 5, object.version);
  sqlite3_bind_int(statement.get(), 6, object.permissionRead);
  sqlite3_bind_int(statement.get(), 7, object.permissionWrite);
  sqlite3_bind_int64(statement.get(), 8, object.createTime);
  sqlite3_bind_int64(statement.get(), 9, object.updateTime);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) return StoreResult::kDatabaseError;
  *written = std::move(object);
  return StoreResult::kOk;
}

// Writes are applied in order and the first failure ends the batch. Two "*" writes to the same new
// key therefore fail together: the second finds the row of the first, gets kVersionRejected, and
// both are undone. `written` holds one object per write on kOk and is empty otherwise.
StoreResult Store::Write(const std::string& userId, const std::vector<ObjectWrite>& writes,
                         int64_t now, std::vector<StorageObject>* written) {
  std::lock_guard lock(mutex_);
  written->clear();
  if (!Exec("BEGIN IMMEDIATE")) return StoreResult::kDatabaseError;
  StoreResult result = StoreResult::kOk;
  for (const ObjectWrite& write : writes) {
    StorageObject object;
    result = WriteOne(userId, write, now, &object);
    if (result != StoreResult::kOk) break;
    written->push_back(std::move(object));
  }
  // A COMMIT that fails, for instance as busy, can leave the transaction open. Turning it into an
  // error leads to the ROLLBACK below, without which the next BEGIN would fail.
  if (result == StoreResult::kOk && !Exec("COMMIT")) result = StoreResult::kDatabaseError;
  if (result != StoreResult::kOk) {
    Exec("ROLLBACK");
    written->clear();
  }
  return result;
}

// Naming the same object twice rejects the whole batch, since the second entry no longer finds it.
// Unlike in a write, "*" has no special meaning here and is compared as an ordinary version.
StoreResult Store::Delete(const std::string& userId, const std::vector<ObjectDelete>& deletes) {
  std::lock_guard lock(mutex_);
  if (!Exec("BEGIN IMMEDIATE")) return StoreResult::kDatabaseError;
  StoreResult result = StoreResult::kOk;
  for (const ObjectDelete& del : deletes) {
    std::optional<StorageObject> existing;
    if (ReadLocked(del.collection, del.key, userId, &existing) != StoreResult::kOk) {
      result = StoreResult::kDatabaseError;
      break;
    }
    // The missing-object test must come first, because the other two read through `existing`.
    if (!existing || existing->permissionWrite == 0 ||
        (!del.version.empty() && del.version != existing->version)) {
      result = StoreResult::kDeleteRejected;
      break;
    }
    Statement statement =
        Prepare(db_.get(), "DELETE FROM storage WHERE collection = ? AND user_id = ? AND key = ?");
    if (!statement) {
      result = StoreResult::kDatabaseError;
      break;
    }
    Bind(statement.get(), 1, del.collection);
    Bind(statement.get(), 2, userId);
    Bind(statement.get(), 3, del.key);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
      result = StoreResult::kDatabaseError;
      break;
    }
  }
  if (result == StoreResult::kOk && !Exec("COMMIT")) result = StoreResult::kDatabaseError;
  if (result != StoreResult::kOk) Exec("ROLLBACK");
  return result;
}

StoreResult Store::List(const ListQuery& query, std::vector<StorageObject>* objects) {
  std::lock_guard lock(mutex_);
  objects->clear();
  // Numbered parameters keep their index when an optional clause is left out, so ?7 is the limit
  // in every variant.
  std::string sql = std::string("SELECT ") + kObjectColumns +
                    " FROM storage WHERE collection = ?1 AND read >= ?2";
  if (!query.ownerId.empty()) sql += " AND user_id = ?3";
  // The row comparison goes left to right and must use the same columns as ORDER BY, or pages
  // would skip or repeat objects. After (1, "b", "u1") come (1, "b", "u2"), (1, "c", "a") and (2,
  // "a", "a"), but not (1, "a", "z").
  if (query.after) sql += " AND (read, key, user_id) > (?4, ?5, ?6)";
  sql += " ORDER BY read, key, user_id LIMIT ?7";
  Statement statement = Prepare(db_.get(), sql.c_str());
  if (!statement) return StoreResult::kDatabaseError;
  Bind(statement.get(), 1, query.collection);
  sqlite3_bind_int(statement.get(), 2, query.minimumRead);
  if (!query.ownerId.empty()) Bind(statement.get(), 3, query.ownerId);
  if (query.after) {
    sqlite3_bind_int(statement.get(), 4, query.after->permissionRead);
    Bind(statement.get(), 5, query.after->key);
    Bind(statement.get(), 6, query.after->userId);
  }
  sqlite3_bind_int(statement.get(), 7, query.limit + 1);
  int step;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    objects->push_back(ObjectRow(statement.get()));
  }
  // The loop also ends on an error, in which case `objects` may already hold some rows.
  return step == SQLITE_DONE ? StoreResult::kOk : StoreResult::kDatabaseError;
}

}  // namespace local_services
