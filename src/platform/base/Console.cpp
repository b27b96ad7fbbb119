/*
 * Sends log text to stderr and to registered captures, turning colour tags into terminal escapes
 * or stripping them. The four level calls funnel into Write, which holds one mutex while it hands
 * the raw text to the captures and then, if echo and level allow, formats and prints it. A Capture
 * registers itself when built and leaves when destroyed, so what it records does not depend on the
 * echo, verbose or colour switches.
 */
#include "platform/base/Console.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {
std::mutex consoleMutex;
// A function-local static is built on first use, so a Capture made during another file's static
// initialisation still finds a constructed list. The pointers are not owned, and callers hold
// consoleMutex.
std::vector<Console::Capture*>& Captures() {
  static std::vector<Console::Capture*> captures;
  return captures;
}
bool echo = true;
bool verbose = false;

// Tests stderr because Write prints there. A non-empty NO_COLOR overrules the rest; an unset TERM
// does not rule colour out.
bool TerminalWantsColour() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return false;
  const char* term = std::getenv("TERM");
  if (term && std::string_view(term) == "dumb") return false;
  return isatty(fileno(stderr)) != 0;
}
bool colour = TerminalWantsColour();

// std::tolower is undefined for negative values other than EOF, which non-ASCII bytes become where
// char is signed; hence the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

int ColourHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The SGR code of a colour tag's value, or empty for a value no terminal colour stands for (the tag is
// still a tag: it is removed, and its close restores what came before).
std::string ColourCode(std::string_view value) {
  // The size test keeps a lone quote from counting as both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return {};
    // Checks every digit before converting, so -1 never reaches the arithmetic. The alpha digits
    // of the 4 and 8 digit forms must be valid too, but are then ignored.
    for (char c : hex)
      if (ColourHexDigit(c) < 0) return {};
    std::array<int, 3> rgb{};
    // Times 17 doubles a short digit: #f80 gives 255, 136, 0, the same as #ff8800.
    for (int i = 0; i < 3; ++i)
      rgb[i] = hex.size() <= 4 ? ColourHexDigit(hex[i]) * 17
                               : ColourHexDigit(hex[2 * i]) * 16 + ColourHexDigit(hex[2 * i + 1]);
    return "\x1b[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]) + "m";
  }
  static const std::pair<const char*, const char*> names[] = {
      {"black", "30"},           {"red", "31"},          {"green", "32"},
      {"yellow", "33"},          {"blue", "34"},         {"magenta", "35"},
      {"fuchsia", "35"},         {"cyan", "36"},         {"aqua", "36"},
      {"white", "97"},           {"grey", "90"},         {"gray", "90"},
      {"silver", "37"},          {"lime", "92"},         {"orange", "38;5;214"},
      {"purple", "38;5;91"},     {"brown", "38;5;130"},  {"maroon", "38;5;88"},
      {"navy", "38;5;18"},       {"olive", "38;5;100"},  {"teal", "38;5;30"},
      {"lightblue", "38;5;153"}, {"darkblue", "38;5;19"}};
  for (const auto& [name, code] : names)
    if (EqualsNoCase(value, name)) return std::string("\x1b[") + code + "m";
  return {};
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr std::string_view kReset = "\x1b[0m";

// `at` must not exceed text.size(), as the subtraction is unsigned.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && EqualsNoCase(text.substr(at, prefix.size()), prefix);
}
}  // namespace

void Console::LogDebug(std::string_view text) { Write(LogLevel::Debug, text); }
void Console::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Console::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Console::LogError(std::string_view text) { Write(LogLevel::Error, text); }

// Tags nest through a stack: with ansi on, red around "a", blue around "b", then "c" comes out as
// red a, blue b, reset, red c, reset. With ansi off the same walk only removes the tags.
std::string Console::Format(std::string_view text, bool ansi) {
  std::string out;
  out.reserve(text.size());
  std::vector<std::string> open;  // the codes of the colour tags still open, innermost last
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (StartsWithNoCase(text, i, kOpen)) {
        size_t end = text.find('>', i + kOpen.size());
        // An opening tag with no '>' falls through and is copied as ordinary text.
        if (end != std::string_view::npos) {
          open.push_back(ColourCode(text.substr(i + kOpen.size(), end - i - kOpen.size())));
          if (ansi) out += open.back();
          i = end + 1;
          continue;
        }
      } else if (StartsWithNoCase(text, i, kClose)) {
        // A close with nothing open is still dropped from the output.
        if (!open.empty()) {
          bool coloured = !open.back().empty();
          open.pop_back();
          if (ansi && coloured) {
            // A reset clears every colour, so the enclosing one has to be sent again.
            out += kReset;
            // Back to the nearest enclosing colour that has one.
            for (auto it = open.rbegin(); it != open.rend(); ++it)
              if (!it->empty()) {
                out += *it;
                break;
              }
          }
        }
        i += kClose.size();
        continue;
      }
    }
    out += text[i++];
  }
  // One reset ends however many tags were left open, so their colour does not run into later
  // output.
  if (ansi && std::any_of(open.begin(), open.end(), [](const std::string& c) { return !c.empty(); })) out += kReset;
  return out;
}

void Console::Write(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(consoleMutex);
  // Captures come before the filter below, so they also get debug lines that are not printed, with
  // tags intact.
  for (Capture* c : Captures()) c->lines.push_back({level, std::string(text)});
  if (!echo || (level == LogLevel::Debug && !verbose)) return;
  const char* prefix = "";
  switch (level) {
    case LogLevel::Debug:
      prefix = colour ? "\x1b[2m[debug]\x1b[0m " : "[debug] ";
      break;
    case LogLevel::Info:
      break;
    case LogLevel::Warning:
      prefix = colour ? "\x1b[33m[warn]\x1b[0m " : "[warn] ";
      break;
    case LogLevel::Error:
      prefix = colour ? "\x1b[31m[error]\x1b[0m " : "[error] ";
      break;
  }
  // Newline included, the line goes out in one write under the lock, so threads logging here
  // cannot interleave.
  std::string shown = prefix + Format(text, colour) + '\n';
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void Console::SetEcho(bool on) {
  std::lock_guard<std::mutex> lock(consoleMutex);
  echo = on;
}
bool Console::Echo() { return echo; }

void Console::SetVerbose(bool on) {
  std::lock_guard<std::mutex> lock(consoleMutex);
  verbose = on;
}
bool Console::Verbose() { return verbose; }

void Console::SetColour(bool on) {
  std::lock_guard<std::mutex> lock(consoleMutex);
  colour = on;
}
bool Console::Colour() { return colour; }

Console::Capture::Capture() {
  std::lock_guard<std::mutex> lock(consoleMutex);
  Captures().push_back(this);
}

Console::Capture::~Capture() {
  std::lock_guard<std::mutex> lock(consoleMutex);
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool Console::Capture::Contains(std::string_view text) const { return Count(text) > 0; }

// Level and text must match on the same line.
bool Console::Capture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

// Counts lines, not occurrences: a line holding the text twice adds one. The search is
// case-sensitive and sees the raw tags.
int Console::Capture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}
