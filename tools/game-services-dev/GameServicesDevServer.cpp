// The local game-services server: cpp-httplib on the loopback interface, SQLite for the players.
#include "GameServicesDevServer.h"

#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

namespace {
using nlohmann::json;

// Serves a small JSON API on the loopback interface: it registers players, returns an audience
// document for a known player and tells how long a leaderboard period still runs. Start opens the
// database, checks the audience document, sets up the routes and binds the port before it launches
// the thread that accepts connections. The handlers run on the server's threads and share one
// SQLite connection, which the player methods guard with dbMutex. Stop ends the accept loop and
// joins the thread; the destructor calls it before Impl closes the database.
void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}
void ReplyError(httplib::Response& res, int status, const std::string& message) {
  Reply(res, status, json{{"error", message}});
}

// Reads a JSON object from text; anything else (not JSON, an array, a number) is refused: the handlers
// below look members up by name.
bool ParseObject(const std::string& text, json& out, std::string& error) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  out = json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    error = "the body is not JSON";
    return false;
  }
  if (!out.is_object()) {
    error = "the body is not a JSON object";
    return false;
  }
  return true;
}

std::string TextMember(const json& obj, const char* key) {
  auto it = obj.find(key);
  // A missing member and one of another type both read as empty, so a numeric name is handled like
  // no name at all.
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string RandomDeviceId() {
  static std::mt19937_64 rng{std::random_device{}()};
  std::ostringstream s;
  s << "dev-" << std::hex << rng();
  return s.str();
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  // When the file cannot be opened, out keeps what it held.
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}
}  // namespace

struct GameServicesDevServer::Impl {
  httplib::Server server;
  std::thread thread;
  sqlite3* db = nullptr;
  // Mutable, so that the const queries HasPlayer and Count can lock it too.
  mutable std::mutex dbMutex;
  std::string audiencePath;

  // The serving thread must be joined by now: a handler could still use the connection, and
  // destroying a joinable std::thread ends the process.
  ~Impl() {
    if (db) sqlite3_close(db);
  }

  bool OpenDatabase(const std::string& path, std::string& error) {
    // SQLite normally hands back a connection even when opening fails. That is why its message can
    // be read here and why the destructor still closes it.
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
      error = "cannot open the database " + path + ": " + sqlite3_errmsg(db);
      return false;
    }
    // An existing file keeps its players from earlier runs. Its table is also left as it is, so a
    // column added here does not reach an old database.
    const char* schema =
        "CREATE TABLE IF NOT EXISTS players ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL, name TEXT NOT NULL,"
        " advertising_id TEXT, afid TEXT, package TEXT, registration TEXT NOT NULL,"
        " created_at TEXT NOT NULL DEFAULT (datetime('now')))";
    char* message = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
      error = std::string("cannot create the players table: ") + (message ? message : "");
      // SQLite allocated the message, so it must be released with SQLite's own function, which
      // accepts null.
      sqlite3_free(message);
      return false;
    }
    return true;
  }

  // Adds a player and answers its number, or -1.
  int64_t InsertPlayer(const std::string& deviceId, const std::string& name, const json& body,
                       const std::string& package) {
    // Held until after the new row number is read: that number belongs to the connection, so an
    // insert by another handler in between would return the wrong player.
    std::lock_guard<std::mutex> guard(dbMutex);
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "INSERT INTO players (device_id, name, advertising_id, afid, package, registration) VALUES (?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return -1;
    std::string advertisingId = TextMember(body, "advertisingId");
    std::string afid = TextMember(body, "afid");
    // The whole body is stored as well, which keeps members that have no column of their own.
    std::string registration = body.dump();
    // Parameters count from 1, in the order of the column list. SQLITE_TRANSIENT makes SQLite take
    // its own copy of each text.
    sqlite3_bind_text(stmt, 1, deviceId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, advertisingId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 4, afid.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 5, package.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 6, registration.c_str(), -1, SQLITE_TRANSIENT);
    int64_t id = sqlite3_step(stmt) == SQLITE_DONE ? sqlite3_last_insert_rowid(db) : -1;
    sqlite3_finalize(stmt);
    return id;
  }

  // A name given at registration is kept; an install without one gets "Player<id>".
  bool NamePlayer(int64_t id, const std::string& name) {
    std::lock_guard<std::mutex> guard(dbMutex);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "UPDATE players SET name = ? WHERE id = ?", -1, &stmt, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, id);
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return ok;
  }

  bool HasPlayer(int64_t id) const {
    std::lock_guard<std::mutex> guard(dbMutex);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM players WHERE id = ?", -1, &stmt, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_int64(stmt, 1, id);
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
  }

  int Count() const {
    std::lock_guard<std::mutex> guard(dbMutex);
    sqlite3_stmt* stmt = nullptr;
    // The connection is null until Start has opened the database, and the count is then 0.
    if (!db || sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM players", -1, &stmt, nullptr) != SQLITE_OK) return 0;
    int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return n;
  }

  // The audience document to answer, re-read so that editing the file changes the next answer.
  bool Audience(std::string& text, std::string& error) const {
    // The built-in document stands in when no path is set; otherwise the file's text replaces it.
    text = DefaultAudienceJson();
    if (!audiencePath.empty() && !ReadFile(audiencePath, text)) {
      error = "cannot read the audience file " + audiencePath;
      return false;
    }
    json parsed;
    // The parsed value serves just as a check; callers get the text itself.
    if (!ParseObject(text, parsed, error)) {
      error = "audience file " + audiencePath + ": " + error;
      return false;
    }
    return true;
  }

  // On false the 400 answer is already written, so a handler just returns.
  static bool HasClientHeaders(const httplib::Request& req, httplib::Response& res) {
    if (req.has_header("pn") && req.has_header("p")) return true;
    ReplyError(res, 400, "missing the \"pn\" or \"p\" header");
    return false;
  }

  void Routes() {
    server.Post("/v3/games/players", [this](const httplib::Request& req, httplib::Response& res) {
      if (!HasClientHeaders(req, res)) return;
      json body;
      std::string error;
      if (!ParseObject(req.body, body, error)) return ReplyError(res, 400, error);
      std::string deviceId = TextMember(body, "dIdentifier");
      // A client that sends no identifier gets a generated one and learns it from the answer.
      if (deviceId.empty()) deviceId = RandomDeviceId();
      std::string name = TextMember(body, "name");
      int64_t id = InsertPlayer(deviceId, name, body, req.get_header_value("pn"));
      if (id < 0) return ReplyError(res, 500, "cannot store the player");
      // The default name contains the row number, which exists only after the insert, so the row
      // is stored with an empty name and updated: number 7 becomes Player7.
      if (name.empty()) {
        name = "Player" + std::to_string(id);
        NamePlayer(id, name);
      }
      // The ordered type keeps the members in the order written here; plain json would sort them
      // by name.
      nlohmann::ordered_json answer{{"playerId", id}, {"deviceId", deviceId}, {"name", name}};
      res.status = 200;
      res.set_content(answer.dump(), "application/json");
    });

    server.Get("/v4/games/players/audiencewelfare", [this](const httplib::Request& req, httplib::Response& res) {
      if (!HasClientHeaders(req, res)) return;
      std::string idText = req.get_param_value("playerId");
      int64_t id = 0;
      try {
        size_t used = 0;
        id = std::stoll(idText, &used);
        // stoll stops at the first character that does not fit, so 12abc would pass as 12.
        // Comparing the length used rejects that, and the throw joins stoll's own errors for empty
        // or too large text in the same 400 answer.
        if (used != idText.size()) throw std::invalid_argument(idText);
      } catch (const std::exception&) {
        return ReplyError(res, 400, "\"playerId\" is not a number: " + idText);
      }
      if (!HasPlayer(id)) return ReplyError(res, 404, "no player " + idText);
      std::string audience, error;
      if (!Audience(audience, error)) return ReplyError(res, 500, error);
      res.status = 200;
      res.set_content(audience, "application/json");  // as written, so the file's member order is kept
    });

    // The number in the path has to be digits but is not read, so each leaderboard gets the same
    // answer.
    server.Get(R"(/v3/games/leaderboards/(\d+)/scopes/periodically/info)",
               [](const httplib::Request& req, httplib::Response& res) {
                 if (!HasClientHeaders(req, res)) return;
                 // Periods run Monday to Monday, UTC.
                 std::time_t now = std::time(nullptr);
                 std::tm utc{};
                 gmtime_r(&now, &utc);
                 // Sunday is 0 in tm_wday: Wednesday (3) gives 5 days and Sunday gives 1. Monday
                 // gives 0, which the next line turns into a full week.
                 int daysToMonday = (8 - utc.tm_wday) % 7;
                 if (daysToMonday == 0) daysToMonday = 7;
                 int64_t secondsToday = utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec;
                 // Counts from the start of today and takes off the time already gone: Wednesday
                 // at 12:00 leaves 5 * 86400 - 43200 = 388,800 seconds.
                 Reply(res, 200, json{{"remainSeconds", daysToMonday * 86400 - secondsToday}});
               });

    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // The library calls this for error answers as well, so a body already set by a handler is
      // kept. An unmatched path has none and gets the message.
      if (res.body.empty()) ReplyError(res, res.status, "not found");
    });
  }
};

GameServicesDevServer::GameServicesDevServer() : impl(std::make_unique<Impl>()) {}
GameServicesDevServer::~GameServicesDevServer() { Stop(); }

bool GameServicesDevServer::Start(const Options& options, std::string& error) {
  if (options.databasePath.empty()) {
    error = "no database file given";
    return false;
  }
  if (!impl->OpenDatabase(options.databasePath, error)) return false;
  impl->audiencePath = options.audiencePath;
  std::string audience;
  // Reading the document once here makes a missing or malformed file fail at start, not at the
  // first request; the text is then dropped.
  if (!impl->Audience(audience, error)) return false;

  impl->server.set_tcp_nodelay(true);  // else a loopback round trip waits ~40 ms for delayed ACKs
  // One request per connection: a client's idle kept-alive connection would otherwise hold Stop() for the
  // keep-alive time-out, and reconnecting on the loopback costs next to nothing.
  impl->server.set_keep_alive_max_count(1);
  impl->Routes();
  // Port 0 lets the system pick a free one. Both branches leave -1 on failure, so a single check
  // below covers them.
  if (options.port == 0) {
    port = impl->server.bind_to_any_port("127.0.0.1");
  } else {
    port = impl->server.bind_to_port("127.0.0.1", options.port) ? options.port : -1;
  }
  if (port <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(options.port);
    // A failed start leaves the port at 0, not -1.
    port = 0;
    return false;
  }
  // The socket is already bound, so the port is final when Start returns, even if the thread has
  // not run yet.
  impl->thread = std::thread([this] { impl->server.listen_after_bind(); });
  return true;
}

void GameServicesDevServer::Stop() {
  // Not joinable means that the thread was never started or has already been joined, so a second
  // call, such as the destructor's, does nothing.
  if (!impl || !impl->thread.joinable()) return;
  // stop() only acts on a running accept loop: give the serving thread a moment to enter it.
  for (int i = 0; i < 500 && !impl->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  impl->server.stop();
  // Waits for the accept loop to return before the caller can go on to destroy the server.
  impl->thread.join();
}

int GameServicesDevServer::PlayerCount() const { return impl->Count(); }

std::string GameServicesDevServer::DefaultAudienceJson() {
  // The adjacent pieces join into one text. It must stay a valid JSON object, because Audience
  // parses it like a file and Start fails otherwise.
  return R"({"interstitials":[)"
         R"({"positionId":1,"name":"InGame","interval":25,"firstDelay":60,"rewardVideoInterval":20,)"
         R"("intervalInGame":30,"mediations":{"ironsource":1,"mopub":0,"maxapplovin":1}},)"
         R"({"positionId":2,"name":"PauseGame","interval":25,"firstDelay":60,"rewardVideoInterval":20,)"
         R"("intervalInGame":30,"mediations":{"ironsource":1,"mopub":0,"maxapplovin":1}}]})";
}
