// The engine's console: every log line of the game goes through here so that tests can capture and
// assert on it. Lines quoted by the game's design are logged exactly as written; what is printed is only
// how they look: colour tags become terminal colours on a terminal and are stripped elsewhere, and
// debug lines (per-frame readings, network and advert chatter) are printed only when verbose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;  // as logged, colour tags and all
};

class Console {
 public:
  static void LogDebug(std::string_view text);
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Switches printing to stderr on or off (capture is unaffected). Default: on.
  static void SetEcho(bool on);
  static bool Echo();
  // Whether debug lines are printed too (capture always keeps them). Default: off.
  static void SetVerbose(bool on);
  static bool Verbose();
  // Whether colour tags are printed as ANSI colours. Default: when stderr is a terminal and NO_COLOR is
  // not set.
  static void SetColour(bool on);
  static bool Colour();

  // The printed form of a line: every <color=NAME> or <color=#RRGGBB[AA]> ... </color> pair becomes ANSI
  // colour codes when ansi is set (the outer colour comes back after a nested pair closes, and a colour
  // left open is reset at the end of the line), and is removed otherwise. Any other text, a stray
  // </color> aside (dropped), stays as it is.
  static std::string Format(std::string_view text, bool ansi);

  // While a Capture lives, every line is also kept in it (captures nest; each sees all lines).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& Lines() const { return lines; }
    // True when some captured line contains the text (at the given level, or any level).
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines.clear(); }

   private:
    friend class Console;
    std::vector<LogLine> lines;
  };
};
