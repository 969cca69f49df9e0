// Store: accounts, device links and storage objects in SQLite (a file, or memory when no file is
// given). Every method is safe to call from any thread; a batch write or delete is one
// transaction, so it changes everything or nothing.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace local_services {

struct Account {
  std::string userId;
  std::string username;
  int64_t createTime = 0;
};

struct StorageObject {
  std::string collection;
  std::string key;
  std::string userId;
  std::string value;
  std::string version;
  int permissionRead = 1;
  int permissionWrite = 1;
  int64_t createTime = 0;
  int64_t updateTime = 0;
};

struct ObjectWrite {
  std::string collection;
  std::string key;
  /// The text to store (as the database gives it back).
  std::string value;
  /// The MD5 of the text as submitted, which becomes the object's version.
  std::string contentVersion;
  /// "" writes unconditionally, "*" only creates, anything else must equal the stored version.
  std::string version;
  int permissionRead = 1;
  int permissionWrite = 1;
};

struct ObjectDelete {
  std::string collection;
  std::string key;
  /// When non-empty, must equal the stored version.
  std::string version;
};

/// Where a listing resumes: strictly after this (read, key, user id).
struct ListPosition {
  int permissionRead = 0;
  std::string key;
  std::string userId;
};

enum class StoreResult {
  kOk,
  kNotFound,          ///< unknown account, or a delete of a missing object
  kAlreadyExists,     ///< username taken
  kVersionRejected,   ///< a write's version check failed
  kPermissionDenied,  ///< a write to an object with write permission 0
  kDeleteRejected,    ///< a delete of a missing, mismatching or write-0 object
  kDatabaseError,
};

class Store {
 public:
  /// Opens (and creates the tables of) `file`; an empty path is an in-memory database.
  static std::unique_ptr<Store> Open(const std::string& file, std::string* error);
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// The account linked to `deviceId`, when there is one; kNotFound otherwise.
  StoreResult FindDevice(const std::string& deviceId, Account* account);
  /// Links `deviceId` to a new account; kAlreadyExists when the username is taken.
  StoreResult CreateDeviceAccount(const std::string& deviceId, const Account& account);
  StoreResult FindAccount(const std::string& userId, Account* account);

  StoreResult Write(const std::string& userId, const std::vector<ObjectWrite>& writes, int64_t now,
                    std::vector<StorageObject>* written);
  StoreResult Delete(const std::string& userId, const std::vector<ObjectDelete>& deletes);
  /// The stored object, whatever its permissions.
  StoreResult Read(const std::string& collection, const std::string& key, const std::string& userId,
                   std::optional<StorageObject>* object);

  struct ListQuery {
    std::string collection;
    /// Empty lists every user's objects.
    std::string ownerId;
    int minimumRead = 2;
    int limit = 1;
    std::optional<ListPosition> after;
  };
  /// Up to `limit + 1` objects in (read, key, user id) order, so the caller can tell whether
  /// more remain.
  StoreResult List(const ListQuery& query, std::vector<StorageObject>* objects);

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  explicit Store(sqlite3* db) : db_(db) {}
  bool Exec(const char* sql);
  StoreResult ReadLocked(const std::string& collection, const std::string& key,
                         const std::string& userId, std::optional<StorageObject>* object);
  StoreResult WriteOne(const std::string& userId, const ObjectWrite& write, int64_t now,
                       StorageObject* written);

  std::mutex mutex_;
  std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace local_services
