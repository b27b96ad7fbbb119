// Reading what comes from outside the binary (files in the data folder, command-line files, server answers,
// stored texts) without letting it end the game: files are read only when they are regular files of a
// bounded size, JSON is parsed only within a size and a nesting depth, and text that came from outside is
// written back out with its invalid UTF-8 replaced. Nothing here throws.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

struct OutsideLimits {
  size_t maxBytes = 4u << 20;  // far above any real settings file or server answer
  int maxDepth = 64;           // real documents nest a handful of levels
};

// Reads the whole file at `path` into `out`. False, with `error` saying why in a few words, when it is
// missing, not a regular file (a FIFO or a device would block the main thread), or larger than maxBytes.
bool ReadRegularFile(const std::string& path, std::string& out, std::string& error,
                     size_t maxBytes = OutsideLimits{}.maxBytes);

// The deepest nesting of arrays and objects in a JSON text (strings skipped), counted in one linear pass.
int JsonNestingDepth(std::string_view text);

// Parses `text` into `out` when it is at most maxBytes long, nests at most maxDepth deep and is valid JSON.
// Otherwise `out` is left discarded and `error` says which limit or what was wrong.
bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string& error, OutsideLimits limits = {});
bool ParseOutsideJson(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                      OutsideLimits limits = {});

// A JSON value as text with invalid UTF-8 replaced (U+FFFD) instead of throwing.
std::string DumpOutside(const nlohmann::json& value);
std::string DumpOutside(const nlohmann::ordered_json& value);

// At most `maxChars` bytes of `text` for a log line, with the full length said when it was cut.
std::string LogPrefix(std::string_view text, size_t maxChars = 200);
