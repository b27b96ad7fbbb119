/*
 * Recognises the game's own command line options one at a time and stores their values in
 * GameOptions. The caller walks the arguments and passes its index, which moves forward only when
 * an option's value is consumed. Bad values are reported through the error text, while the return
 * value tells only whether the option was known.
 */
#include "app/GameOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// Accepts a whole decimal number from 1 to INT_MAX and leaves out untouched otherwise. "12x" fails
// because parsing stops at the x, "0" and "-3" fail the lower bound.
bool ParsePositive(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an older error would reject a good
  // number.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

// True means the argument belongs here, even when its value was bad, so error must be checked as
// well. After success i stands on the last argument used: for "--level 7" it ends on the 7, and
// the caller still steps past it.
bool ParseGameOption(const std::vector<std::string>& args, size_t& i, GameOptions& out, std::string& error) {
  const std::string& a = args[i];
  if (a == "--dev") {
    out.dev = true;
    return true;
  }
  if (a == "--layoutcheck") {
    out.layoutCheck = true;
    return true;
  }
  if (a == "--layoutcheck-skip") {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = a + " needs a list of checks";
      return true;
    }
    out.layoutCheckSkip = args[++i];
    return true;
  }
  if (a == "--level-data") {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = a + " needs a file";
      return true;
    }
    out.levelData = args[++i];
    return true;
  }
  if (a == "--screenshot-dir") {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = a + " needs a folder";
      return true;
    }
    out.screenshotDir = args[++i];
    return true;
  }
  // Only the two options taking a number go on from here; false leaves any other argument to the
  // caller, with i and out unchanged.
  if (a != "--level" && a != "--autoplay") return false;
  int n = 0;
  if (i + 1 >= args.size() || !ParsePositive(args[i + 1], n)) {
    error = a + " needs a whole number >= 1";
    return true;
  }
  ++i;
  (a == "--level" ? out.level : out.autoplay) = n;
  return true;
}

std::string GameOptionsUsage() {
  return "  --level N           start level N directly\n"
         "  --autoplay N        a bot plays N levels and their screens through pointer input; exit status 1 if one\n"
         "                      is lost\n"
         "  --screenshot-dir DIR  save a PNG each time a screen opens and at each level's win and loss\n"
         "  --dev               developer tools on screen (the gameplay screen's level-jump field, the advert "
         "overlay)\n"
         "  --layoutcheck       look at every level (or --level N) at its start and after each winning drop;\n"
         "                      exit status 1 when a label is hidden, cut off or overlapping, or a figure\n"
         "                      leaves its floor\n"
         "  --layoutcheck-skip LIST  leave out these parts of the check, comma-separated: walls (a label past\n"
         "                      its floor's wall), beside (the towers beside the one in play), loss (the\n"
         "                      moment the hero is beaten), popping (numbers popping up over labels)\n"
         "  --level-data FILE   the level database --layoutcheck looks at (default: the shipped one)\n";
}
