#include "platform/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/base/Console.h"
#include "platform/base/PersistentStorage.h"

namespace {
// Values of the kind column.
constexpr int KindInt = 1;
constexpr int KindFloat = 2;
constexpr int KindString = 3;

constexpr const char* SelectAllSql = "SELECT key, kind, i, f, s FROM prefs";
constexpr const char* UpsertSql =
    "INSERT INTO prefs(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, i = excluded.i, f = excluded.f, s = excluded.s";

// How long a set waits for another connection (a second game instance) before it gives up.
constexpr int BusyTimeoutMs = 2000;

// Failures that say nothing against the file itself (another instance holds it, the disk is full or failing):
// moving a healthy store aside for them would look to the player like lost progress.
bool LeavesFileAlone(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// A string_view made from nothing has a null data pointer, which SQLite would bind as NULL.
const char* TextOf(std::string_view v) { return v.data() ? v.data() : ""; }

int BindText(sqlite3_stmt* st, int index, std::string_view v) {
  return sqlite3_bind_text64(st, index, TextOf(v), v.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Runs fixed SQL (pragmas, schema) to completion; the text never carries keys or values.
int RunFixed(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (first && firstText) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      *firstText = t ? reinterpret_cast<const char*>(t) : "";
    }
    first = false;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An empty file is a valid empty database; anything else must start with SQLite's header.
bool LooksLikeDatabase(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;  // absent (created fresh) or unreadable (SQLite reports why)
  static constexpr char header[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char start[16] = {};
  in.read(start, sizeof start);
  if (in.gcount() == 0) return true;
  return in.gcount() == sizeof start && std::equal(start, start + sizeof start, header);
}

// A file: URI for `path` (RFC 3986 escapes for the characters a URI gives a meaning to).
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Moves the store file and its WAL companions to "<path>.corrupt-<unix seconds>[-n]" and says what went where.
std::string MoveAside(const std::string& path) {
  std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::string report;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::string from = path + suffix;
    if (!Exists(from)) continue;
    std::string to = target + suffix;
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!report.empty()) report += ", ";
    report += ec ? "could not move " + from + " (" + ec.message() + ")" : "moved " + from + " to " + to;
  }
  return report.empty() ? "no file to move" : report;
}
}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, const std::string& vfs) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, vfs));
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) Console::LogError("Preferences: cannot create folder " + parent.string() + ": " + ec.message());
  }

  std::string why;
  OpenResult result = store->TryOpen(why);
  // A path with no file behind it cannot be damaged: that is an unwritable place, not a file to move.
  if (result == OpenResult::Damaged && Exists(path)) {
    store->Close();
    std::string moved = MoveAside(path);
    Console::LogError("Preferences: store " + path + " is damaged (" + why + "); " + moved +
                      "; starting a fresh store");
    result = store->TryOpen(why);
  }
  if (result != OpenResult::Ok) {
    // A second running instance holds the file, the disk is full, or the folder cannot be written: play on
    // with what is stored, without saving, rather than refuse to start or start from nothing.
    store->Close();
    std::string readWhy;
    if (Exists(path) && store->LoadReadOnly(readWhy)) {
      Console::LogError("Preferences: store " + path + " cannot be written (" + why +
                        "); playing on with its stored values, changes last only until the game quits");
    } else {
      Console::LogError("Preferences: cannot open store " + path + " (" + why +
                        "); preferences will last only until the game quits");
    }
  }
  return store;
}

SqlitePrefStore::~SqlitePrefStore() { Close(); }

void SqlitePrefStore::Close() {
  sqlite3_finalize(upsert);
  sqlite3_finalize(removeOne);
  sqlite3_finalize(removeAll);
  upsert = removeOne = removeAll = nullptr;
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

SqlitePrefStore::OpenResult SqlitePrefStore::TryOpen(std::string& why) {
  cache.DeleteAll();
  auto fail = [&](int rc) {
    why = Describe(db, rc);
    Close();
    return LeavesFileAlone(rc) ? OpenResult::Unavailable : OpenResult::Damaged;
  };

  // Garbage is recognised before SQLite touches the file: closing a connection would delete the -wal and -shm
  // files that belong with it, and those are moved aside too.
  if (!LooksLikeDatabase(path)) {
    why = "not a database file";
    return OpenResult::Damaged;
  }

  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           vfs.empty() ? nullptr : vfs.c_str());
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  // The system opens a file it may not write read-only without a word: every later set would fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    why = "the file is read-only";
    Close();
    return OpenResult::Unavailable;
  }

  std::string check;
  rc = RunFixed(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    Close();
    why = "integrity check: " + check;
    return OpenResult::Damaged;
  }

  // A prefs table that is not this store's shape makes the file someone else's: it is checked before anything
  // is written, so that it is moved aside as it was.
  std::string hasTable;
  rc = RunFixed(db, "SELECT 'yes' FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &hasTable);
  if (rc != SQLITE_OK) return fail(rc);
  if (hasTable == "yes") {
    for (const char* sql : {SelectAllSql, UpsertSql}) {
      sqlite3_stmt* probe = nullptr;
      rc = sqlite3_prepare_v2(db, sql, -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (rc != SQLITE_OK) return fail(rc);
    }
  }

  std::string mode;
#ifdef __EMSCRIPTEN__
  // In the browser the file lives in memory and is copied out whole after each commit: a rollback journal
  // leaves every commit in the one file, where a write-ahead log would need its side files copied with it.
  rc = RunFixed(db, "PRAGMA journal_mode=DELETE", &mode);
  if (rc != SQLITE_OK) return fail(rc);
  if (mode != "delete") Console::LogWarning("Preferences: " + path + " runs in journal mode " + mode);
#else
  rc = RunFixed(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc);
  if (mode != "wal") Console::LogWarning("Preferences: " + path + " runs in journal mode " + mode + ", not WAL");
#endif
  rc = RunFixed(db, "PRAGMA synchronous=NORMAL");
  if (rc != SQLITE_OK) return fail(rc);
  rc = RunFixed(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, i INTEGER, f REAL, s TEXT)");
  if (rc != SQLITE_OK) return fail(rc);

  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } statements[] = {
      {UpsertSql, &upsert},
      {"DELETE FROM prefs WHERE key = ?1", &removeOne},
      {"DELETE FROM prefs", &removeAll},
  };
  for (const auto& s : statements) {
    rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  if (!LoadRows(why)) {
    Close();
    cache.DeleteAll();
    return OpenResult::Damaged;
  }
  return OpenResult::Ok;
}

bool SqlitePrefStore::LoadReadOnly(std::string& why) {
  cache.DeleteAll();
  // Read-only first, which still sees commits left in the WAL; where not even the WAL index can be made (a
  // read-only folder), as an immutable file.
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    std::string uri = FileUri(path, query);
    int rc =
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs.empty() ? nullptr : vfs.c_str());
    std::string check;
    if (rc == SQLITE_OK) rc = RunFixed(db, "PRAGMA quick_check", &check);
    bool loaded = rc == SQLITE_OK && check == "ok" && LoadRows(why);
    if (rc != SQLITE_OK) why = Describe(db, rc);
    if (check != "ok" && rc == SQLITE_OK) why = "integrity check: " + check;
    if (db) sqlite3_close_v2(db);
    db = nullptr;  // nothing is written through a read-only connection: sets stay in the cache
    if (loaded) return true;
    cache.DeleteAll();
  }
  return false;
}

bool SqlitePrefStore::LoadRows(std::string& why) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, SelectAllSql, -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    why = Describe(db, rc);
    return false;
  }
  int skipped = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) {
      ++skipped;
      continue;
    }
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string_view key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    int kind = sqlite3_column_int(st, 1);
    if (kind == KindInt) {
      sqlite3_int64 v = sqlite3_column_int64(st, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        ++skipped;
        continue;
      }
      cache.SetInt(key, static_cast<int32_t>(v));
    } else if (kind == KindFloat) {
      // SQLite stores a NaN as NULL.
      bool isNull = sqlite3_column_type(st, 3) == SQLITE_NULL;
      cache.SetFloat(
          key, isNull ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(sqlite3_column_double(st, 3)));
    } else if (kind == KindString) {
      const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
      cache.SetString(key, std::string_view(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, 4))));
    } else {
      ++skipped;
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = Describe(db, rc);
    return false;
  }
  if (skipped > 0) {
    Console::LogWarning("Preferences: ignored " + std::to_string(skipped) + " unreadable row(s) in " + path);
  }
  return true;
}

void SqlitePrefStore::Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc != SQLITE_DONE) {
    Console::LogError("Preferences: " + std::string(what) + " of '" + std::string(key) + "' in " + path +
                      " was not saved: " + Describe(db, rc));
    return;
  }
  PersistentStorageChanged();
}

int32_t SqlitePrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex);
  return cache.GetInt(key, defaultValue);
}

float SqlitePrefStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex);
  return cache.GetFloat(key, defaultValue);
}

std::string SqlitePrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex);
  return cache.GetString(key, defaultValue);
}

bool SqlitePrefStore::HasKey(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex);
  return cache.HasKey(key);
}

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard<std::mutex> lock(mutex);
  cache.SetInt(key, value);
  if (!db) return;
  BindText(upsert, 1, key);
  sqlite3_bind_int(upsert, 2, KindInt);
  sqlite3_bind_int(upsert, 3, value);
  Commit(upsert, "set", key);
}

void SqlitePrefStore::SetFloat(std::string_view key, float value) {
  std::lock_guard<std::mutex> lock(mutex);
  cache.SetFloat(key, value);
  if (!db) return;
  BindText(upsert, 1, key);
  sqlite3_bind_int(upsert, 2, KindFloat);
  if (!std::isnan(value)) sqlite3_bind_double(upsert, 4, static_cast<double>(value));
  Commit(upsert, "set", key);
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard<std::mutex> lock(mutex);
  cache.SetString(key, value);
  if (!db) return;
  BindText(upsert, 1, key);
  sqlite3_bind_int(upsert, 2, KindString);
  BindText(upsert, 5, value);
  Commit(upsert, "set", key);
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> lock(mutex);
  cache.DeleteKey(key);
  if (!db) return;
  BindText(removeOne, 1, key);
  Commit(removeOne, "delete", key);
}

void SqlitePrefStore::DeleteAll() {
  std::lock_guard<std::mutex> lock(mutex);
  cache.DeleteAll();
  if (!db) return;
  Commit(removeAll, "delete", "*");
}
