// The engine's console: every log line of the game goes through here so that tests can capture and
// assert on it. Lines quoted by the game's design are logged exactly as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Console {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Switches printing to stderr on or off (capture is unaffected). Default: on.
  static void SetEcho(bool on);
  static bool Echo();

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
