// What every harness shares: the input as text, a quiet console (each rejected input logs its one error
// line, which would otherwise flood the run), and a file holding the input for decoders that read files.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/Console.h"

inline std::string FuzzText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// FUZZ_VERBOSE=1 keeps the game's log lines, to see why an input was rejected.
inline int FuzzQuietConsole() {
  if (!std::getenv("FUZZ_VERBOSE")) Console::SetEcho(false);
  return 0;
}

// A private folder, made once, for what the outside-service stand-ins write (never the player's own).
inline const std::string& FuzzDataFolder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/spirebound-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

// The input as a regular file in memory, named by a path the game's file readers accept.
class FuzzFile {
 public:
  FuzzFile(const uint8_t* data, size_t size) : fd(memfd_create("fuzz-input", 0)) {
    for (size_t done = 0; fd >= 0 && done < size;) {
      const ssize_t n = write(fd, data + done, size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  ~FuzzFile() {
    if (fd >= 0) close(fd);
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;
  bool Ok() const { return fd >= 0; }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }

 private:
  int fd;
};
