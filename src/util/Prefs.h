// Typed wrappers over the preference store (PlayerPrefs) with the stored forms the saves rely on:
//   bool        integer 1 / 0, read back as "== 1"
//   date        SDKPrefs: the packed 64-bit form as signed decimal text ("-8584...");
//               PrefsExtension: JSON text {"value":<packed>}
//   bool array  "True|False|" (every element followed by "|")
//   int array   "3|-1|7|"
// Dates taken from the game clock are local, so their packed form (kind 2 in the top bits) is negative.
// Unreadable stored texts log an error and read as the caller's default (an unreadable array element as
// false / 0, so positions stay where they were).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/clock/DateTime.h"

// A date in the JSON form the preference store keeps: {"value": packed}.
struct JsonDateTime {
  int64_t value = 0;  // DateTime::ToBinary form

  JsonDateTime() = default;
  explicit JsonDateTime(DateTime date) : value(date.ToBinary()) {}
  DateTime ToDateTime() const { return DateTime::FromBinary(value); }

  // Exactly {"value":<packed>}, no blanks.
  std::string ToJson() const;
  // False (out untouched) unless the text is an object whose "value" is a 64-bit integer.
  static bool FromJson(std::string_view text, JsonDateTime& out);
};
void to_json(nlohmann::json& j, const JsonDateTime& date);
// A malformed object logs an error and leaves the record as it was.
void from_json(const nlohmann::json& j, JsonDateTime& date);

// A list of ints as designers edit and save it: {"Values":[...]}.
struct SerializableInts {
  std::vector<int32_t> values;
};
void to_json(nlohmann::json& j, const SerializableInts& ints);
// Missing or non-integer entries log an error; the valid ones are kept.
void from_json(const nlohmann::json& j, SerializableInts& ints);

class SDKPrefs {
 public:
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static void SetBoolean(std::string_view key, bool value);
  // When the key is absent the default is first written to the store, then the stored value is read.
  static bool GetBoolean(std::string_view key, bool defaultValue = false);

  static void SetDateTime(std::string_view key, DateTime date);
  // Absent or empty text gives the default.
  static DateTime GetDateTime(std::string_view key, DateTime defaultValue);

  static void SetBoolArray(std::string_view key, const std::vector<bool>& array);
  // Absent key: empty.
  static std::vector<bool> GetBoolArray(std::string_view key);
  static void SetIntArray(std::string_view key, const std::vector<int32_t>& array);
  // From element texts; one that is not a whole number logs an error and is stored as 0.
  static void SetIntArray(std::string_view key, const std::vector<std::string>& texts);
  // Absent key: empty.
  static std::vector<int32_t> GetIntArray(std::string_view key);
};

// The same as SDKPrefs' operations of the same names.
class MyPrefs {
 public:
  static void SetInt(std::string_view key, int32_t value) { SDKPrefs::SetInt(key, value); }
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return SDKPrefs::GetInt(key, defaultValue); }
  static void SetBoolean(std::string_view key, bool value) { SDKPrefs::SetBoolean(key, value); }
  static bool GetBoolean(std::string_view key, bool defaultValue = false) {
    return SDKPrefs::GetBoolean(key, defaultValue);
  }
};

class PrefsExtension {
 public:
  static void SetBool(std::string_view key, bool value);
  // Unlike SDKPrefs::GetBoolean this never writes the default.
  static bool GetBool(std::string_view key, bool defaultValue = false);
  // JSON date form; empty text gives the default.
  static void SetDateTime(std::string_view key, DateTime value);
  static DateTime GetDateTime(std::string_view key, DateTime defaultValue);
  // Writes "test .abc" to the console (a smoke check of the logging path).
  static void Test(Vec3 vector);
};
