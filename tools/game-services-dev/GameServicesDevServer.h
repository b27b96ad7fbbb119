// A local stand-in for the game-services server, for development and tests. It answers on 127.0.0.1 only:
//   POST /v3/games/players                          registers a player (kept in a SQLite file), answers
//                                                   {"playerId", "deviceId", "name"}
//   GET  /v4/games/players/audiencewelfare?playerId  the audience data (a JSON file, re-read per request)
//   GET  /v3/games/leaderboards/<id>/scopes/periodically/info   {"remainSeconds"} to the next Monday (UTC)
// Requests without the client's "pn" and "p" headers, and bodies that are not JSON objects, get 400.
#pragma once

#include <memory>
#include <string>

class GameServicesDevServer {
 public:
  struct Options {
    std::string databasePath;  // SQLite file of the players; ":memory:" keeps them for this run only
    std::string audiencePath;  // JSON object answered as the audience data; empty: the built-in rules
    int port = 0;              // 0: a free port
  };

  GameServicesDevServer();
  ~GameServicesDevServer();
  GameServicesDevServer(const GameServicesDevServer&) = delete;
  GameServicesDevServer& operator=(const GameServicesDevServer&) = delete;

  // Opens the database, checks the audience file, binds 127.0.0.1 and starts answering on a thread of its
  // own. False with `error` set when any step fails.
  bool Start(const Options& options, std::string& error);
  // Stops answering and waits for the serving thread; safe to call twice.
  void Stop();
  int Port() const { return port; }
  // Players registered so far (all runs that used the same database).
  int PlayerCount() const;

  // The audience data answered when no file is given.
  static std::string DefaultAudienceJson();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  int port = 0;
};
