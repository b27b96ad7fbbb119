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
  // fresh store is made. A healthy file that cannot be written (a read-only folder, a full disk, another
  // instance holding it) is read as it stands and the game plays on with its values, keeping changes in
  // memory for this run; with no readable file at all the store starts empty in memory. `vfs` names the
  // SQLite file layer to use (empty: the system's); tests pass one that fails on purpose.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, const std::string& vfs = "");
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
  // False when the file could not be opened for writing: sets then last only until the process ends.
  bool IsPersistent() const { return db != nullptr; }

 private:
  enum class OpenResult { Ok, Damaged, Unavailable };

  SqlitePrefStore(std::string path_, std::string vfs_) : path(std::move(path_)), vfs(std::move(vfs_)) {}
  OpenResult TryOpen(std::string& why);
  // Reads the rows of a healthy file without writing anything (not even its WAL index); false when no
  // readable, intact store is there.
  bool LoadReadOnly(std::string& why);
  bool LoadRows(std::string& why);
  void Close();
  // Steps a prepared write whose parameters are bound, then resets it; logs a failure.
  void Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key);

  std::string path;
  std::string vfs;
  mutable std::mutex mutex;  // one statement in flight at a time, and the cache with it
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* removeOne = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  MemoryPrefStore cache;
};
