// Text helpers of Algorithm: blank tests, locale-independent number parsing, character sets and query strings.
#include "util/Algorithm.h"

#include <cfloat>
#include <locale>
#include <regex>
#include <sstream>

namespace {
// One code point from UTF-8 at pos (advancing pos). A malformed byte becomes its own unit above the
// Unicode range, so it only ever matches the same malformed byte.
uint32_t NextCodePoint(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(pos);
  int extra = 0;
  uint32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // The lead byte gives the number of continuation bytes and the top bits of the code point. For
    // the bytes C3 A9, extra is 1 and cp starts at 3; the loop then yields (3 << 6) | 0x29 = 0xE9.
    extra = 1;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07u;
  } else {
    ++pos;
    return 0x110000u + lead;
  }
  // The last byte of the sequence would lie past the end. Only the lead is consumed, so the bytes
  // after it are decoded by later calls.
  if (pos + static_cast<size_t>(extra) >= s.size()) {
    ++pos;
    return 0x110000u + lead;
  }
  for (int i = 1; i <= extra; ++i) {
    const uint8_t c = byte(pos + static_cast<size_t>(i));
    if ((c & 0xC0) != 0x80) {
      ++pos;
      // Again only the lead is used up: C3 41 gives 0x1100C3 and then a normal "A".
      return 0x110000u + lead;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

// Takes decoded code points, so a no-break space (0xA0) is blank. The zero-width space 0x200B lies
// just outside the range and counts as content, as does any malformed byte.
bool IsWhiteSpace(uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Returns a view into s, so the caller's text must outlive it. Blank input gives an empty view,
// which the number parsers reject.
std::string_view TrimAscii(std::string_view s) {
  const char* blanks = " \t\n\v\f\r";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The path-and-query part of a URI: after "scheme://authority" (or "scheme:"), before any "#fragment".
std::string_view PathAndQuery(std::string_view uri) {
  // The fragment goes first, so that a colon or question mark inside it is not taken for part of
  // the address.
  uri = uri.substr(0, uri.find('#'));
  size_t i = 0;
  if (!uri.empty() && IsAsciiLetter(uri[0])) {
    while (i < uri.size() && (IsAsciiLetter(uri[i]) || (uri[i] >= '0' && uri[i] <= '9') || uri[i] == '+' ||
                              uri[i] == '-' || uri[i] == '.')) {
      ++i;
    }
    // Only a colon straight after the leading run makes it a scheme: "x:y?id=5" becomes "y?id=5",
    // while "a/b:c" is left whole.
    if (i < uri.size() && uri[i] == ':') {
      uri.remove_prefix(i + 1);
      if (uri.substr(0, 2) == "//") {
        uri.remove_prefix(2);
        // The authority may be followed directly by a query with no slash, so either character
        // ends it; if neither occurs, nothing is left.
        const size_t end = uri.find_first_of("/?");
        uri.remove_prefix(end == std::string_view::npos ? uri.size() : end);
      }
    }
  }
  return uri;
}
}  // namespace

bool Algorithm::HasContent(std::string_view source) {
  size_t pos = 0;
  while (pos < source.size()) {
    if (!IsWhiteSpace(NextCodePoint(source, pos))) return true;
  }
  return false;
}

// Accepts one optional sign and then digits only, so "+-5" fails. On failure out is left
// unchanged.
bool Algorithm::TryParseInt64(std::string_view str, int64_t& out) {
  std::string_view s = TrimAscii(str);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // Accumulate as a negative number so that the minimum value is reachable.
  int64_t value = 0;
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // Tests for overflow before it can happen; the division rounds towards zero. At
    // -922337203685477580 a further 8 passes and gives exactly the minimum, while a 9 is refused.
    if (value < (kMin + digit) / 10) return false;
    value = value * 10 - digit;
  }
  if (!negative) {
    // The minimum has no positive counterpart, so 9223372036854775808 without a minus sign is out
    // of range.
    if (value == kMin) return false;
    value = -value;
  }
  out = value;
  return true;
}

bool Algorithm::TryParseInt(std::string_view str, int32_t& out) {
  int64_t wide = 0;
  if (!TryParseInt64(str, wide)) return false;
  // A value such as 3000000000 parses as 64-bit but must not be cut down to a different 32-bit
  // number.
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(wide);
  return true;
}

bool Algorithm::TryParseFloat(std::string_view str, float& out) {
  const std::string_view s = TrimAscii(str);
  if (s.empty()) return false;
  // A classic-locale stream, so a player's locale never turns "1.5" into 1; trailing characters are rejected.
  std::istringstream in{std::string(s)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
  // Checked as a double before narrowing: 1e39 is a finite double but lies beyond the float range.
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) return false;
  out = static_cast<float>(value);
  return true;
}

int32_t Algorithm::ToInt(std::string_view str) {
  int32_t value = 0;
  if (TryParseInt(str, value)) return value;
  // The caller gets 0 both for "0" and for bad text; where that matters, TryParseInt tells them
  // apart.
  Console::LogError("Algorithm.ToInt: not a whole number: \"" + std::string(str) + "\"");
  return 0;
}

float Algorithm::ToFloat(std::string_view str) {
  float value = 0;
  if (TryParseFloat(str, value)) return value;
  Console::LogError("Algorithm.ToFloat: not a number: \"" + std::string(str) + "\"");
  return 0;
}

bool Algorithm::OnlyCharactersIn(std::string_view source, std::string_view allowedChars) {
  std::vector<uint32_t> allowed;
  // Both strings are compared by code point, so a multi-byte character matches only as a whole and
  // not through bytes it shares with another. Sorting is what allows the binary search below. An
  // empty source passes, while an empty allowed set rejects any other source.
  for (size_t pos = 0; pos < allowedChars.size();) allowed.push_back(NextCodePoint(allowedChars, pos));
  std::sort(allowed.begin(), allowed.end());
  for (size_t pos = 0; pos < source.size();) {
    if (!std::binary_search(allowed.begin(), allowed.end(), NextCodePoint(source, pos))) return false;
  }
  return true;
}

std::map<std::string, std::string> Algorithm::ParseQueryString(std::string_view uri) {
  // A value needs at least one character and runs to the next "?" or "&". From "?a=1&b=&c=x=y"
  // come a = "1" and c = "x=y", while b is skipped. Percent escapes are not decoded.
  static const std::regex pattern(R"([?&](\w[\w.]*)=([^?&]+))");
  // A named string, because the regex iterators point into it for the whole loop.
  const std::string text(PathAndQuery(uri));
  std::map<std::string, std::string> result;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    // emplace does not overwrite, so the first value of a repeated name is kept and the later one
    // is only logged.
    if (!result.emplace(name, (*it)[2].str()).second) {
      Console::LogError("Algorithm.ParseQueryString: repeated parameter \"" + name + "\"");
    }
  }
  return result;
}
