// The one reader of authored fields: the component records of templates, the records of the databases and
// the settings assets. Authored data is never trusted to be well formed, and one bad value must not cost the
// others: a missing key keeps the default silently; a value of the wrong type (or out of range) logs one
// error line naming the asset, the place in it and the key, and keeps the default. Nothing here throws.
//
// Accepted forms: integers are whole JSON numbers within the target's range (3.0 counts as 3); floats are
// any number; vectors are [x, y(, z)] or {"x", "y"(, "z")}, a missing part keeping its default; colours are
// "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or {"r", "g", "b", "a"} with channels in [0, 1]. A null value
// counts as missing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Math.h"

class Fields {
 public:
  // A reader over nothing: every read keeps its default.
  Fields();
  // A record at the root of an asset (or at `path` inside it): errors read "<asset>.<path>.<key>: ...".
  explicit Fields(const nlohmann::json& node, std::string asset = {}, std::string path = {});
  // The record of one component of a template node: errors name the asset, the node path and the type.
  static Fields Component(const nlohmann::json& record, const std::string& asset, const std::string& nodePath,
                          const std::string& type);

  // Lines already reported for this source: a reader given a set logs each line only the first time, so a
  // template instantiated again and again (pooled objects) reports a bad field once. Passed on to nested
  // readers.
  using Reported = std::set<std::string>;
  Fields& ReportOnceInto(Reported* lines) {
    reported = lines;
    return *this;
  }

  // A reader over its own copy of the record, for components that resolve some fields later (once the
  // scene around them is built).
  Fields Keep() const;

  const nlohmann::json& json() const { return *node; }
  const std::string& asset() const { return assetName; }
  const std::string& path() const { return nodePath; }
  // What error lines start with: the asset and the place of this record in it.
  const std::string& where() const { return at; }
  bool IsObject() const;
  // For records that must be objects: false, logged, when this one is not.
  bool RequireObject() const;
  // Present and not null.
  bool Has(const char* key) const;
  // What the key holds, for fields that take more than one form.
  bool IsNumber(const char* key) const;
  bool IsText(const char* key) const;
  bool IsList(const char* key) const;

  // In-place readers: `out` changes only when the key holds a value of the right form. They answer whether
  // it did; a value of the wrong form is logged.
  bool Read(const char* key, bool& out) const;
  bool Read(const char* key, std::string& out) const;
  bool Read(const char* key, Vec2& out) const;
  bool Read(const char* key, Vec3& out) const;
  bool Read(const char* key, Color& out) const;
  // Lists of texts, whole numbers, numbers or colours: a value that is not a list keeps `out`; an entry of
  // the wrong form is logged and skipped.
  bool Read(const char* key, std::vector<std::string>& out) const;
  bool Read(const char* key, std::vector<int32_t>& out) const;
  bool Read(const char* key, std::vector<float>& out) const;
  bool Read(const char* key, std::vector<Color>& out) const;
  // A list taken whole: when any entry has the wrong form (each is logged), `out` is kept as it was.
  template <typename T>
  bool ReadWhole(const char* key, std::vector<T>& out) const {
    std::vector<T> all;
    if (!Read(key, all) || all.size() != ListSize(key)) return false;
    out = std::move(all);
    return true;
  }
  // An object of texts by name; entries of the wrong form are logged and skipped.
  bool Read(const char* key, std::map<std::string, std::string>& out) const;
  template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) bool Read(const char* key, T& out) const {
    if constexpr (std::is_floating_point_v<T>) {
      double v = 0;
      if (!Number(key, v)) return false;
      out = static_cast<T>(v);
    } else {
      int64_t v = 0;
      if (!Whole(key, v, static_cast<int64_t>(std::numeric_limits<T>::min()),
                 static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<T>::max(), INT64_MAX))))
        return false;
      out = static_cast<T>(v);
    }
    return true;
  }
  // A number that must lie in [lo, hi]; one outside is logged and keeps `out`.
  template <typename T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) bool ReadWithin(const char* key, T& out, T lo,
                                                                                T hi) const {
    T v = out;
    if (!Read(key, v)) return false;
    if (!(v >= lo && v <= hi)) {
      Mistyped(key, "a number from " + NumberText(lo) + " to " + NumberText(hi));
      return false;
    }
    out = v;
    return true;
  }
  // An enumeration stored as its number. Numbers outside the enumeration are kept: callers that know the
  // valid range check it (see Choice).
  template <typename E>
  requires std::is_enum_v<E>
  bool Read(const char* key, E& out) const {
    using U = std::underlying_type_t<E>;
    U raw = static_cast<U>(out);
    if (!Read(key, raw)) return false;
    out = static_cast<E>(raw);
    return true;
  }
  // An enumeration authored by name (matched without regard to case) or by its number in `names`: anything
  // else is logged and keeps `out`.
  template <typename E>
  bool Choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) const {
    std::vector<std::pair<std::string, int64_t>> table;
    for (const auto& [name, value] : names) table.emplace_back(name, static_cast<int64_t>(value));
    int64_t v = 0;
    if (!ChoiceOf(key, table, v)) return false;
    out = static_cast<E>(v);
    return true;
  }

  // Value forms of the readers above, for expressions.
  int Int(const char* key, int def) const { return Get(key, def); }
  float Float(const char* key, float def) const { return Get(key, def); }
  bool Bool(const char* key, bool def) const { return Get(key, def); }
  std::string String(const char* key, std::string def) const { return Get(key, std::move(def)); }
  Vec2 Vector2(const char* key, Vec2 def) const { return Get(key, def); }
  Vec3 Vector3(const char* key, Vec3 def) const { return Get(key, def); }
  Color ColorValue(const char* key, Color def) const { return Get(key, def); }
  std::vector<std::string> Strings(const char* key, std::vector<std::string> def = {}) const {
    return Get(key, std::move(def));
  }
  template <typename T>
  T Get(const char* key, T def) const {
    Read(key, def);
    return def;
  }

  // The nested record under `key`: a reader over nothing (every read keeps its default) when it is absent,
  // or, logged, when it is not an object.
  Fields Object(const char* key) const;
  // The records of the list under `key`, each with its element path; none when absent or (logged) not a list.
  std::vector<Fields> List(const char* key) const;
  // Reports a value the caller found unusable (a list of the wrong length, a number out of the allowed
  // range): "<where>.<key>: expected <what>, keeping the default".
  void Mistyped(const char* key, const std::string& what) const;
  // Reports one entry of a list that was skipped.
  void MistypedEntry(const char* key, size_t i, const std::string& what) const;

 private:
  Fields(const nlohmann::json& node, std::string asset, std::string path, std::string where);
  const nlohmann::json* Find(const char* key) const;
  bool Number(const char* key, double& out) const;
  bool Whole(const char* key, int64_t& out, int64_t lo, int64_t hi) const;
  bool ChoiceOf(const char* key, const std::vector<std::pair<std::string, int64_t>>& names, int64_t& out) const;
  std::string Place(const char* key) const;
  size_t ListSize(const char* key) const;
  void Report(const std::string& line) const;
  template <typename T>
  static std::string NumberText(T v) {
    std::string s = std::to_string(v);
    if constexpr (std::is_floating_point_v<T>) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  }

  const nlohmann::json* node;
  std::shared_ptr<const nlohmann::json> owned;  // set by Keep
  Reported* reported = nullptr;
  std::string assetName;
  std::string nodePath;
  std::string at;
};

// A colour from one JSON value in any of the forms above; false when it is none of them.
bool ParseColor(const nlohmann::json& value, Color& out);
