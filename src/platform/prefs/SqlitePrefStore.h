// The preference store on disk: one SQLite file in WAL mode, one committed upsert per set, and an in-memory
// copy of every row so that reads never touch SQL. A damaged file is moved aside and replaced by a fresh
// store, so the game always starts. Safe to use from several threads.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefStore : public PrefStore {
 public:
  // Never fails: a damaged file goes to "<path>.corrupt-<unix seconds>" (with its -wal and -shm files) and a
  // fresh store is made; when even that cannot be written the store keeps values for this run only.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  const std::string& Path() const { return path; }
  // False when the file could not be opened at all: sets then last only until the process ends.
  bool IsPersistent() const { return db != nullptr; }

 private:
  enum class OpenResult { Ok, Damaged, Unavailable };

  explicit SqlitePrefStore(std::string path_) : path(std::move(path_)) {}
  OpenResult TryOpen(std::string& why);
  bool LoadRows(std::string& why);
  void Close();
  // Steps a prepared write whose parameters are bound, then resets it; logs a failure.
  void Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  std::string path;
  mutable std::mutex mutex;  // one statement in flight at a time, and the cache with it
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* removeOne = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  MemoryPrefStore cache;
};
