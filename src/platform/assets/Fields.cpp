/*
 * Reads typed values out of a JSON node by key, so that authored data can override defaults
 * already held by the caller. Lookups go through Find, which treats a missing key and a null
 * alike: the caller's value stays and nothing is logged. A value of the wrong type also leaves it
 * alone, but is reported with its place in the document. Object and List make readers for nested
 * nodes that extend this place and share the record of reported lines, so a repeated mistake is
 * logged once where such a record exists. Nodes are borrowed from their document unless Keep has
 * copied them.
 */
#include "platform/assets/Fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"

namespace {
// One shared null node that lives until the program ends. Readers without data point at it, so
// `node` can be followed without a null check.
const nlohmann::json& Nothing() {
  static const nlohmann::json none;
  return none;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char may hold
  // for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "data/a" and "b" give "data/a.b"; an empty side brings no dot.
std::string JoinWhere(const std::string& asset, const std::string& path) {
  if (asset.empty()) return path;
  if (path.empty()) return asset;
  return asset + "." + path;
}
}  // namespace

Fields::Fields() : node(&Nothing()) {}

// Copies the node so the reader outlives the cached document, which Forget or ClearCache may drop.
// `node` must then point at the copy. Readers made from it by Object or List borrow from this copy
// without owning it, so the kept reader has to outlive them.
Fields Fields::Keep() const {
  Fields kept(*this);
  kept.owned = std::make_shared<const nlohmann::json>(*node);
  kept.node = kept.owned.get();
  return kept;
}

// Both strings are passed on by copy: JoinWhere reads them in the same argument list, whose
// evaluation order is not fixed, so moving them could leave it empty text.
Fields::Fields(const nlohmann::json& node_, std::string asset, std::string path)
    : Fields(node_, asset, path, JoinWhere(asset, path)) {}

// Only the address of the node is stored, so the document must stay in place for as long as the
// reader is used.
Fields::Fields(const nlohmann::json& node_, std::string asset, std::string path, std::string where)
    : node(&node_), assetName(std::move(asset)), nodePath(std::move(path)), at(std::move(where)) {}

Fields Fields::Component(const nlohmann::json& record, const std::string& asset, const std::string& nodePath,
                         const std::string& type) {
  // Messages from this reader begin with "asset: nodePath: type", and Place adds the key after a
  // dot.
  return Fields(record, asset, nodePath, asset + ": " + nodePath + ": " + type);
}

bool Fields::IsObject() const { return node->is_object(); }

bool Fields::RequireObject() const {
  if (node->is_object()) return true;
  Report(at + ": expected an object");
  return false;
}

// Answers nullptr for a node that is not an object too, so a reader on the wrong kind of node acts
// as if it had no fields.
const nlohmann::json* Fields::Find(const char* key) const {
  if (!node->is_object()) return nullptr;
  auto it = node->find(key);
  if (it == node->end() || it->is_null()) return nullptr;
  return &*it;
}

bool Fields::Has(const char* key) const { return Find(key) != nullptr; }

bool Fields::IsNumber(const char* key) const {
  const nlohmann::json* v = Find(key);
  return v && v->is_number();
}

bool Fields::IsText(const char* key) const {
  const nlohmann::json* v = Find(key);
  return v && v->is_string();
}

bool Fields::IsList(const char* key) const {
  const nlohmann::json* v = Find(key);
  return v && v->is_array();
}

// A value that is not a list counts as 0 entries and is not reported.
size_t Fields::ListSize(const char* key) const {
  const nlohmann::json* v = Find(key);
  return v && v->is_array() ? v->size() : 0;
}

std::string Fields::Place(const char* key) const { return at.empty() ? std::string(key) : at + "." + key; }

void Fields::Report(const std::string& line) const {
  // insert tells whether the line is new. Without a shared set every line is logged.
  if (reported && !reported->insert(line).second) return;
  Console::LogError(line);
}

void Fields::Mistyped(const char* key, const std::string& what) const {
  Report(Place(key) + ": expected " + what + ", keeping the default");
}

void Fields::MistypedEntry(const char* key, size_t i, const std::string& what) const {
  Report(Place(key) + "[" + std::to_string(i) + "]: expected " + what + ", skipped");
}

// Integers are accepted as well and converted to double.
bool Fields::Number(const char* key, double& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_number()) {
    Mistyped(key, "a number");
    return false;
  }
  out = v->get<double>();
  return true;
}

namespace {
// A whole number in [lo, hi] from any JSON number; false when it is not one.
bool WholeValue(const nlohmann::json& v, int64_t lo, int64_t hi, int64_t& out) {
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64 maximum would wrap to a negative number there.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    // A negative `hi` is ruled out before the cast, which would turn it into a huge limit that
    // lets everything through.
    if (hi < 0 || u > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int64_t>(u);  // every target's lower bound is at most 0
    return true;
  }
  if (v.is_number_integer()) {
    int64_t s = v.get<int64_t>();
    if (s < lo || s > hi) return false;
    out = s;
    return true;
  }
  if (v.is_number_float()) {
    // A float passes when it has no fraction: 3.0 is read as 3, while 3.5 is refused.
    double d = v.get<double>();
    // Compared in double: both bounds convert exactly enough for a whole-number check.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return false;
    out = static_cast<int64_t>(d);
    return true;
  }
  return false;
}

std::string RangeText(int64_t lo, int64_t hi) {
  if (lo == std::numeric_limits<int32_t>::min() && hi == std::numeric_limits<int32_t>::max()) return "a 32-bit integer";
  return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}
}  // namespace

// A wrong type and a number outside the range get separate messages, the second naming the limits.
// `out` is written only on success.
bool Fields::Whole(const char* key, int64_t& out, int64_t lo, int64_t hi) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_number()) {
    Mistyped(key, "an integer");
    return false;
  }
  if (!WholeValue(*v, lo, hi, out)) {
    Mistyped(key, RangeText(lo, hi));
    return false;
  }
  return true;
}

bool Fields::Read(const char* key, bool& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  // Strict: the numbers 0 and 1 and the text "true" are reported, not converted.
  if (!v->is_boolean()) {
    Mistyped(key, "true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool Fields::Read(const char* key, std::string& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_string()) {
    Mistyped(key, "a text");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool Fields::Read(const char* key, Vec3& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  // Starts from the caller's value so that a short list changes only its leading parts: [5] over
  // (1, 2, 3) gives (5, 2, 3). An empty list changes nothing and still answers true.
  Vec3 r = out;
  if (v->is_array() && v->size() <= 3 &&
      std::all_of(v->begin(), v->end(), [](const auto& e) { return e.is_number(); })) {
    float* parts[3] = {&r.x, &r.y, &r.z};
    for (size_t i = 0; i < v->size(); ++i) *parts[i] = (*v)[i].get<float>();
  } else if (v->is_object()) {
    // The nested reader names its parts below this key, as in "pos.x". A mistyped part is reported
    // and keeps its old value, while the read as a whole still succeeds.
    Fields o(*v, assetName, nodePath, Place(key));
    o.reported = reported;
    o.Read("x", r.x);
    o.Read("y", r.y);
    o.Read("z", r.z);
  } else {
    Mistyped(key, "a vector ([x, y, z] or {\"x\", \"y\", \"z\"})");
    return false;
  }
  out = r;
  return true;
}

bool Fields::Read(const char* key, Vec2& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  // Two parts are expected; a third (a depth) is accepted and ignored.
  Vec3 r{out.x, out.y, 0};
  if (!Read(key, r)) return false;
  out = {r.x, r.y};
  return true;
}

// Accepts three notations and writes `out` only when the whole colour is valid. Channels not given
// are 1, so a colour without alpha is opaque.
bool ParseColor(const nlohmann::json& v, Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The exact lengths, 6 or 8 digits after the "#", guarantee that digits can be taken in pairs
    // without running past the end.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      // "#FF8000" gives 255, 128 and 0, so channels of 1, about 0.5 and 0. Numbers in the list and
      // object forms are taken as they stand, neither divided by 255 nor clamped.
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      channels[i] = v[i].get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (v.is_object()) {
    float channels[4] = {1, 1, 1, 1};
    const char* names[4] = {"r", "g", "b", "a"};
    for (size_t i = 0; i < 4; ++i) {
      auto it = v.find(names[i]);
      // A missing channel keeps 1, not 0: {"r": 0} reads as (0, 1, 1, 1).
      if (it == v.end()) continue;
      if (!it->is_number()) return false;
      channels[i] = it->get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  return false;
}

bool Fields::Read(const char* key, Color& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  Color c = out;
  if (!ParseColor(*v, c)) {
    Mistyped(key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] or {\"r\", \"g\", \"b\", \"a\"})");
    return false;
  }
  out = c;
  return true;
}

// The list read replaces the caller's, it is not appended. Bad entries are left out, so later ones
// move up: ["a", 3, "b"] gives a and b, with index 1 reported.
bool Fields::Read(const char* key, std::vector<std::string>& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_array()) {
    Mistyped(key, "a list of texts");
    return false;
  }
  std::vector<std::string> r;
  for (size_t i = 0; i < v->size(); ++i) {
    if ((*v)[i].is_string())
      r.push_back((*v)[i].get<std::string>());
    else
      MistypedEntry(key, i, "a text");
  }
  out = std::move(r);
  return true;
}

// Entries pass through WholeValue, so 3.0 is taken as 3, while 3.5 or a number beyond 32 bits is
// reported and skipped.
bool Fields::Read(const char* key, std::vector<int32_t>& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_array()) {
    Mistyped(key, "a list of integers");
    return false;
  }
  std::vector<int32_t> r;
  for (size_t i = 0; i < v->size(); ++i) {
    int64_t n = 0;
    if (WholeValue((*v)[i], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n))
      r.push_back(static_cast<int32_t>(n));
    else
      MistypedEntry(key, i, "a 32-bit integer");
  }
  out = std::move(r);
  return true;
}

bool Fields::Read(const char* key, std::vector<float>& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_array()) {
    Mistyped(key, "a list of numbers");
    return false;
  }
  std::vector<float> r;
  for (size_t i = 0; i < v->size(); ++i) {
    if ((*v)[i].is_number())
      r.push_back((*v)[i].get<float>());
    else
      MistypedEntry(key, i, "a number");
  }
  out = std::move(r);
  return true;
}

bool Fields::Read(const char* key, std::vector<Color>& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_array()) {
    Mistyped(key, "a list of colours");
    return false;
  }
  std::vector<Color> r;
  for (size_t i = 0; i < v->size(); ++i) {
    // Declared inside the loop so that each entry starts from a default colour, not from the one
    // before it.
    Color c;
    if (ParseColor((*v)[i], c))
      r.push_back(c);
    else
      MistypedEntry(key, i, "a colour");
  }
  out = std::move(r);
  return true;
}

// The result replaces the caller's map. RigPlayer::ReadFields reads into an empty map for this
// reason and merges the entries itself.
bool Fields::Read(const char* key, std::map<std::string, std::string>& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_object()) {
    Mistyped(key, "an object of texts");
    return false;
  }
  std::map<std::string, std::string> r;
  for (auto it = v->begin(); it != v->end(); ++it) {
    if (it.value().is_string())
      r[it.key()] = it.value().get<std::string>();
    else
      Report(Place(key) + "." + it.key() + ": expected a text, skipped");
  }
  out = std::move(r);
  return true;
}

// Takes a name, ignoring case, or a number equal to one of the listed values. When several entries
// match, the first one wins.
bool Fields::ChoiceOf(const char* key, const std::vector<std::pair<std::string, int64_t>>& names, int64_t& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (v->is_string()) {
    const std::string want = Lower(v->get<std::string>());
    for (const auto& [name, value] : names)
      if (Lower(name) == want) {
        out = value;
        return true;
      }
  } else if (v->is_number()) {
    int64_t n = 0;
    if (WholeValue(*v, INT64_MIN, INT64_MAX, n))
      for (const auto& entry : names)
        if (entry.second == n) {
          out = n;
          return true;
        }
  }
  // Reached by an unknown name, an unlisted number and a wrong type alike; the message lists the
  // accepted names, as in "one of a, b".
  std::string list;
  for (const auto& entry : names) list += (list.empty() ? "" : ", ") + entry.first;
  Mistyped(key, "one of " + list);
  return false;
}

Fields Fields::Object(const char* key) const {
  const nlohmann::json* v = Find(key);
  if (v && !v->is_object()) {
    Mistyped(key, "an object");
    v = nullptr;
  }
  // A missing or mistyped object still yields a usable reader: it stands on the shared null node,
  // so its lookups find nothing and the caller's defaults stay.
  Fields child(v ? *v : Nothing(), assetName, nodePath, Place(key));
  child.reported = reported;
  return child;
}

// Entries are handed over whatever their type, so the caller checks them, for instance with
// RequireObject. Each reader points into the array, which must not change meanwhile.
std::vector<Fields> Fields::List(const char* key) const {
  std::vector<Fields> out;
  const nlohmann::json* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) {
    Mistyped(key, "a list");
    return out;
  }
  out.reserve(v->size());
  for (size_t i = 0; i < v->size(); ++i) {
    out.push_back(Fields((*v)[i], assetName, nodePath, Place(key) + "[" + std::to_string(i) + "]"));
    out.back().reported = reported;
  }
  return out;
}
