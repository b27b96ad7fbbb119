/*
 * Turns the argument list into an AppOptions in two stages. A single pass first reads each option
 * and its value, handing names it doesn't know to ParseGameOption; then the finished set is
 * checked for combinations that --replay or --record can't accept. The checks come last so that
 * the order of options on the command line makes no difference. Usage text and the default data
 * folder are built from the environment when they are asked for.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>

namespace {
// Accepts a decimal number only when it fills the whole string: for "12x" strtoll stops at the x,
// so *end isn't the terminator and the call fails. out is written only on success.
bool ParseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but doesn't clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}
}  // namespace

// Writes into out while reading, so after an error it still holds the options that came before the
// bad one. When one of the options handled here is repeated, the last value wins.
ParseResult ParseOptions(const std::vector<std::string>& args, AppOptions& out) {
  auto value = [&](size_t& i, const std::string& name, std::string& v) -> bool {
    if (i + 1 >= args.size()) return false;
    // Moves the caller's index onto the value, and the loop's own ++i then steps past it. Without
    // this the value would be parsed as an option of its own.
    v = args[++i];
    (void)name;
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--verbose") {
      out.verbose = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--frames") {
      int64_t n;
      if (!value(i, a, v) || !ParseInt(v, n) || n < 0) return {false, "--frames needs a whole number >= 0"};
      out.frames = n;
    } else if (a == "--screenshot") {
      if (!value(i, a, v) || v.empty()) return {false, "--screenshot needs a file name"};
      out.screenshot = v;
    } else if (a == "--seed") {
      int64_t n;
      if (!value(i, a, v) || !ParseInt(v, n)) return {false, "--seed needs a whole number"};
      // A negative seed wraps to the top of the unsigned range: -1 becomes 18446744073709551615.
      out.seed = static_cast<uint64_t>(n);
      // Kept apart from the number because 0 is a valid seed and also the field's default.
      out.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(i, a, v) || v.empty()) return {false, "--data-dir needs a folder"};
      out.dataDir = v;
    } else if (a == "--game-services-url") {
      if (!value(i, a, v) || v.empty()) return {false, "--game-services-url needs an address"};
      out.gameServicesUrl = v;
    } else if (a == "--attribution") {
      if (!value(i, a, v) || v.empty()) return {false, "--attribution needs a file"};
      out.attributionFile = v;
    } else if (a == "--record") {
      if (!value(i, a, v) || v.empty()) return {false, "--record needs a file"};
      out.recordFile = v;
    } else if (a == "--replay") {
      if (!value(i, a, v) || v.empty()) return {false, "--replay needs a file"};
      out.replayFile = v;
    } else if (std::string e; ParseGameOption(args, i, out.game, e)) {
      // A true return with text in e is a recognised option with a bad value; with e empty, the
      // option was taken.
      if (!e.empty()) return {false, e};
    } else {
      return {false, "unknown option: " + a};
    }
  }
  // A replay is started by its recording alone, and a recorded run may not take in what the recording
  // cannot carry.
  if (!out.replayFile.empty()) {
    // Only the first clash in this order is named: with both --seed and --level given, the message
    // says --seed. --frames 0 passes because it equals the default. --headless, --verbose and
    // --screenshot aren't listed, so they combine with a replay.
    const char* clash = !out.recordFile.empty()        ? "--record"
                        : out.seedGiven                ? "--seed"
                        : out.game.level > 0           ? "--level"
                        : out.game.autoplay > 0        ? "--autoplay"
                        : out.frames > 0               ? "--frames"
                        : out.game.layoutCheck         ? "--layoutcheck"
                        : !out.attributionFile.empty() ? "--attribution"
                        : !out.dataDir.empty()         ? "--data-dir"
                        : !out.gameServicesUrl.empty() ? "--game-services-url"
                                                       : nullptr;
    if (clash)
      return {false, std::string("--replay takes everything from the recording; it cannot be combined with ") + clash};
  }
  if (!out.recordFile.empty()) {
    // --seed and --level are absent here because the recording has its own entries for both.
    const char* clash = out.game.layoutCheck           ? "--layoutcheck"
                        : !out.attributionFile.empty() ? "--attribution"
                        : !out.dataDir.empty()         ? "--data-dir"
                        : !out.gameServicesUrl.empty() ? "--game-services-url"
                                                       : nullptr;
    if (clash) return {false, std::string("--record cannot be combined with ") + clash};
  }
  return {};
}

// Calls DefaultDataDir() while building the text, so the help shows the folder that applies in the
// user's own environment.
std::string UsageText() {
  return "Usage: spirebound [options]\n"
         "  --headless          run without a window (fixed 1/60 s steps, as fast as the machine goes)\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write the last frame as a PNG\n"
         "  --seed N            seed of the random generator (default: from the clock)\n"
         "  --data-dir DIR      where the player's data lives (default: " +
         DefaultDataDir() +
         ")\n"
         "  --game-services-url URL   address of the game-services server (default: the settings)\n"
         "  --attribution FILE  deliver attribution data from a JSON file, as the attribution service would\n"
         "  --verbose           print debug lines too: per-frame readings, network and advert chatter\n"
         "  --record FILE       record the run (seed, clock, start level, input by frame, final-state hash) as a\n"
         "                      new player in memory, at fixed 1/60 s steps; the data folder is not touched\n"
         "  --replay FILE       play a recording back and compare its final-state hash; exit status 1 when the\n"
         "                      replay diverged\n"
         "  --help              this text\n" +
         GameOptionsUsage();
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset; otherwise the path would start at the root, as
  // "/spirebound".
  if (xdg && *xdg) return std::string(xdg) + "/spirebound";
  const char* home = std::getenv("HOME");
  // With no usable HOME the path becomes relative to the working directory:
  // ./.local/share/spirebound.
  return std::string(home && *home ? home : ".") + "/.local/share/spirebound";
}
