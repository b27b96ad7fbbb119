// Stored forms of booleans, dates and arrays over PlayerPrefs.
#include "util/Prefs.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/base/OutsideInput.h"
#include "platform/prefs/PrefStore.h"
#include "util/Algorithm.h"

namespace {
// The pieces of an array text; only a final empty piece (the closing "|") is dropped, so a text written
// without it still keeps its last element.
std::vector<std::string_view> SplitArray(std::string_view text) {
  // The pieces are views into the caller's text, so that string must outlive them; GetBoolArray
  // and GetIntArray keep theirs in a local for the whole loop.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      // In "3|-1|7|" the last bar is at index 6, so start is 7, the text's size, and nothing more
      // is added. An empty text gives no pieces at all, while the empty middle of "3||7" is kept
      // and holds its position.
      if (start < text.size()) pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
}

// Folds only A to Z, so the result does not depend on the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r\n");
  // Text of blanks only must leave here, because substr throws when its start is npos.
  if (first == std::string_view::npos) return {};
  // Both positions are inclusive, hence the + 1: " True " has first 1 and last 4, giving a length
  // of 4.
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }
}  // namespace

// ---- records ---------------------------------------------------------------------------------------------

std::string JsonDateTime::ToJson() const { return nlohmann::json(*this).dump(); }

// Assigns out only after every check has passed, so callers can go on using its earlier value when
// this returns false.
bool JsonDateTime::FromJson(std::string_view text, JsonDateTime& out) {
  nlohmann::json j;
  std::string error;
  if (!ParseOutsideJson(text, j, error) || !j.is_object()) return false;
  const auto it = j.find("value");
  // True for signed and unsigned integers alike, but not for 1.0, which the parser holds as a
  // float, nor for true or "1".
  if (it == j.end() || !it->is_number_integer()) return false;
  // The parser holds non-negative integers as unsigned 64-bit values. One above the int64 maximum
  // would wrap to a negative number in the conversion below and pass as a different date.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return false;
  out.value = it->get<int64_t>();
  return true;
}

void to_json(nlohmann::json& j, const JsonDateTime& date) { j = nlohmann::json{{"value", date.value}}; }

// Goes back through text so that a nested record meets the same checks as a stored one. A bad
// record is only logged, not thrown, so the surrounding read continues.
void from_json(const nlohmann::json& j, JsonDateTime& date) {
  if (!JsonDateTime::FromJson(DumpOutside(j), date))
    Console::LogError("JsonDateTime: malformed " + LogPrefix(DumpOutside(j)));
}

void to_json(nlohmann::json& j, const SerializableInts& ints) { j = nlohmann::json{{"Values", ints.values}}; }

void from_json(const nlohmann::json& j, SerializableInts& ints) {
  // Cleared before the checks, so a failed read leaves an empty list rather than the previous
  // values.
  ints.values.clear();
  const auto it = j.is_object() ? j.find("Values") : j.end();
  if (it == j.end() || !it->is_array()) {
    Console::LogError("SerializableInts: no \"Values\" list in " + LogPrefix(DumpOutside(j)));
    return;
  }
  for (const auto& element : *it) {
    bool fits = false;
    // Must come before the signed test, which is also true for unsigned values:
    // 18446744073709551615 would become -1 there and seem to fit an int32.
    if (element.is_number_unsigned()) {
      fits = element.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    } else if (element.is_number_integer()) {
      const int64_t v = element.get<int64_t>();
      fits = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    if (fits) {
      ints.values.push_back(element.get<int32_t>());
    } else {
      // The bad entry is skipped, so later ones move up: [1, "x", 3] gives 1, 3. GetIntArray
      // differs, putting 0 in its place.
      Console::LogError("SerializableInts: not an int32: " + LogPrefix(DumpOutside(element)));
    }
  }
}

// ---- SDKPrefs ----------------------------------------------------------------------------------------------

void SDKPrefs::SetInt(std::string_view key, int32_t value) { PlayerPrefs::SetInt(key, value); }
int32_t SDKPrefs::GetInt(std::string_view key, int32_t defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); }
void SDKPrefs::SetFloat(std::string_view key, float value) { PlayerPrefs::SetFloat(key, value); }
float SDKPrefs::GetFloat(std::string_view key, float defaultValue) { return PlayerPrefs::GetFloat(key, defaultValue); }
void SDKPrefs::SetString(std::string_view key, std::string_view value) { PlayerPrefs::SetString(key, value); }
std::string SDKPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return PlayerPrefs::GetString(key, defaultValue);
}

void SDKPrefs::SetBoolean(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

bool SDKPrefs::GetBoolean(std::string_view key, bool defaultValue) {
  // After this write the key exists, so a later call with another default still gets the first one
  // until SetBoolean changes it.
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, defaultValue ? 1 : 0);
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

// The plain decimal text is not interchangeable with PrefsExtension's JSON form. A key written by
// one class must be read by the same class, otherwise the date is reported as unreadable and the
// default is returned.
void SDKPrefs::SetDateTime(std::string_view key, DateTime date) {
  PlayerPrefs::SetString(key, std::to_string(date.ToBinary()));
}

DateTime SDKPrefs::GetDateTime(std::string_view key, DateTime defaultValue) {
  const std::string text = PlayerPrefs::GetString(key, "");
  if (text.empty()) return defaultValue;
  int64_t packed = 0;
  if (!Algorithm::TryParseInt64(text, packed)) {
    Console::LogError("SDKPrefs.GetDateTime: unreadable date under " + Quoted(key) + ": " + text);
    return defaultValue;
  }
  return DateTime::FromBinary(packed);
}

// {true, false} is stored as "True|False|". An empty array is stored as empty text, which
// GetBoolArray reads just like an absent key.
void SDKPrefs::SetBoolArray(std::string_view key, const std::vector<bool>& array) {
  std::string text;
  for (bool b : array) text += b ? "True|" : "False|";
  PlayerPrefs::SetString(key, text);
}

std::vector<bool> SDKPrefs::GetBoolArray(std::string_view key) {
  const std::string text = PlayerPrefs::GetString(key, "");
  std::vector<bool> result;
  for (std::string_view piece : SplitArray(text)) {
    const std::string_view word = Trim(piece);
    if (EqualsIgnoreCase(word, "True")) {
      result.push_back(true);
    } else {
      if (!EqualsIgnoreCase(word, "False")) {
        Console::LogError("SDKPrefs.GetBoolArray: not a bool under " + Quoted(key) + ": " + std::string(piece));
      }
      // Reached by a valid "False" and by an unreadable word alike, so "True|x|False|" still gives
      // three elements: true, false, false.
      result.push_back(false);
    }
  }
  return result;
}

void SDKPrefs::SetIntArray(std::string_view key, const std::vector<int32_t>& array) {
  std::string text;
  for (int32_t v : array) text += std::to_string(v) + "|";
  PlayerPrefs::SetString(key, text);
}

// Converts the texts first and then calls the int overload, so both write the same stored form.
void SDKPrefs::SetIntArray(std::string_view key, const std::vector<std::string>& texts) {
  std::vector<int32_t> values;
  values.reserve(texts.size());
  for (const std::string& t : texts) {
    int32_t v = 0;
    if (!Algorithm::TryParseInt(t, v)) {
      Console::LogError("SDKPrefs.SetIntArray: not an int under " + Quoted(key) + ": " + t);
    }
    values.push_back(v);
  }
  SetIntArray(key, values);
}

std::vector<int32_t> SDKPrefs::GetIntArray(std::string_view key) {
  const std::string text = PlayerPrefs::GetString(key, "");
  std::vector<int32_t> result;
  for (std::string_view piece : SplitArray(text)) {
    int32_t v = 0;
    if (!Algorithm::TryParseInt(piece, v)) {
      Console::LogError("SDKPrefs.GetIntArray: not an int under " + Quoted(key) + ": " + std::string(piece));
      // The element still takes its place: "3|x|7|" reads as 3, 0, 7.
      v = 0;
    }
    result.push_back(v);
  }
  return result;
}

// ---- PrefsExtension ----------------------------------------------------------------------------------------

void PrefsExtension::SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

// The default is passed as 1 or 0 so that the comparison turns it back into the same bool when the
// key is absent. A stored number other than 1 reads as false. SetBool and SDKPrefs::SetBoolean
// store the same form, so either class can read the other's flags.
bool PrefsExtension::GetBool(std::string_view key, bool defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsExtension::SetDateTime(std::string_view key, DateTime value) {
  PlayerPrefs::SetString(key, JsonDateTime(value).ToJson());
}

DateTime PrefsExtension::GetDateTime(std::string_view key, DateTime defaultValue) {
  const std::string text = PlayerPrefs::GetString(key, "");
  if (text.empty()) return defaultValue;
  JsonDateTime stored;
  // stored is used only when parsing succeeds; on failure the caller's default is returned, not
  // the date that a zero value would give.
  if (!JsonDateTime::FromJson(text, stored)) {
    Console::LogError("PrefsExtension.GetDateTime: unreadable date under " + Quoted(key) + ": " + text);
    return defaultValue;
  }
  return stored.ToDateTime();
}

void PrefsExtension::Test(Vec3 /*vector*/) { Console::Log("test .abc"); }
