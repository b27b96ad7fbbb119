// game-services-dev: runs the local game-services server until interrupted.
//   game-services-dev [--port N] [--db FILE] [--audience FILE]
// Prints "listening on 127.0.0.1:PORT" (flushed) once it answers, so a script can start it on a free port.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "GameServicesDevServer.h"

namespace {
// The handler does no more than set this flag, because very little is allowed inside a signal
// handler; main polls it and shuts down on its own thread.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

const char* Usage() {
  return "Usage: game-services-dev [--port N] [--db FILE] [--audience FILE]\n"
         "  --port N         port on 127.0.0.1 (default 0: a free port, printed at start)\n"
         "  --db FILE        SQLite file of the registered players (default game-services-dev.sqlite)\n"
         "  --audience FILE  JSON object answered as the audience data (default: built-in rules)\n"
         "Prints \"listening on 127.0.0.1:PORT\" when ready; stops on SIGINT or SIGTERM.\n";
}
}  // namespace

int main(int argc, char** argv) {
  GameServicesDevServer::Options options;
  options.databasePath = "game-services-dev.sqlite";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Advances the loop's own i, captured by reference, so the value is not parsed again as an
    // option. Whatever follows is taken: "--db --port" names the database "--port".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << arg << " needs a value\n" << Usage();
        std::exit(2);
      }
      out = argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage();
      return 0;
    } else if (arg == "--port") {
      std::string text;
      value(text);
      char* end = nullptr;
      long port = std::strtol(text.c_str(), &end, 10);
      // Parsing "80x" leaves end at the x, so it is refused. Empty text needs its own test, since
      // it would otherwise parse as 0 and mean a free port.
      if (text.empty() || *end != '\0' || port < 0 || port > 65535) {
        std::cerr << "--port needs a number from 0 to 65535, not " << text << "\n";
        return 2;
      }
      options.port = static_cast<int>(port);
    } else if (arg == "--db") {
      value(options.databasePath);
    } else if (arg == "--audience") {
      value(options.audiencePath);
    } else {
      std::cerr << "unknown option " << arg << "\n" << Usage();
      return 2;
    }
  }

  // Installed before Start, so a signal during startup is remembered and ends the wait loop at
  // once.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  GameServicesDevServer server;
  std::string error;
  if (!server.Start(options, error)) {
    std::cerr << "game-services-dev: " << error << "\n";
    return 1;
  }
  // Asks the server for the port, as options.port may still be 0.
  std::cout << "listening on 127.0.0.1:" << server.Port() << std::endl;
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.Stop();
  return 0;
}
