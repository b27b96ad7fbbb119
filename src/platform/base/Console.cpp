#include "platform/base/Console.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {
std::mutex consoleMutex;
std::vector<Console::Capture*>& Captures() {
  static std::vector<Console::Capture*> captures;
  return captures;
}
bool echo = true;
}  // namespace

void Console::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Console::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Console::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Console::Write(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(consoleMutex);
  for (Capture* c : Captures()) c->lines.push_back({level, std::string(text)});
  if (echo) {
    const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warn] " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
}

void Console::SetEcho(bool on) {
  std::lock_guard<std::mutex> lock(consoleMutex);
  echo = on;
}
bool Console::Echo() { return echo; }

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

bool Console::Capture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

int Console::Capture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}
