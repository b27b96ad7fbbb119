/*
 * Turns files and JSON text into values, reporting failure through a false result and an error
 * text. Each JSON parse first marks its output discarded, then checks size and nesting with a
 * plain scan, and only then lets the library build anything. Unordered documents go through the
 * library's own parser, while ordered ones are fed event by event to a builder that tracks the
 * containers still open. Values go back to text through one shared dump helper.
 */
#include "platform/base/OutsideInput.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

// A failure before the read starts leaves `out` as it was; one found while reading empties it.
// `error` is written only on failure.
bool ReadRegularFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot read " + path;
    return false;
  }
  // Checked before the file is opened, because opening a FIFO for reading can block until a writer
  // appears. stat follows symbolic links, so a link to a regular file passes.
  if (!S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    return false;
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // Read at most one byte past the limit: the file may have grown since it was looked at. The buffer grows
  // with what is read, so a small file costs its own size, not the limit.
  out.clear();
  std::vector<char> chunk(64u << 10);
  while (out.size() <= maxBytes && in) {
    // The extra byte tells a full file from an oversized one: with maxBytes = 100 at most 101
    // bytes are requested, and holding 101 proves the file is too large. A short read puts the
    // stream in a failed state, which ends the loop after gcount() has kept the last bytes.
    const size_t want = std::min(chunk.size(), maxBytes + 1 - out.size());
    in.read(chunk.data(), static_cast<std::streamsize>(want));
    out.append(chunk.data(), static_cast<size_t>(in.gcount()));
  }
  if (out.size() > maxBytes) {
    out.clear();
    error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  return true;
}

// Only counts brackets and does not validate: kinds need not match, and a closer at depth 0 is
// ignored. [{"a":"]"}] gives 2, as the bracket inside the string is skipped. Malformed text is
// left for the parser to reject.
int JsonNestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // A backslash uses up exactly one following character, so \" does not end the string, while
      // in \\" the second backslash is consumed and the quote does end it.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

namespace {
template <typename Json>
bool Parse(std::string_view text, Json& out, std::string& error, OutsideLimits limits) {
  // Set before the checks, so a caller that fails a limit sees a discarded value, not what `out`
  // held earlier.
  out = Json(nlohmann::json::value_t::discarded);
  if (text.size() > limits.maxBytes) {
    error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  // The limit itself is allowed: with maxDepth = 64, 64 levels pass and 65 fail.
  if (JsonNestingDepth(text) > limits.maxDepth) {
    error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    return false;
  }
  // The null is the unused parser callback; the false turns exceptions off, so bad syntax comes
  // back as a discarded value.
  out = Json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  return true;
}

template <typename Json>
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string& error, OutsideLimits limits) {
  return Parse(text, out, error, limits);
}

namespace {
// Builds an ordered document in one pass. nlohmann's own ordered parse looks each new key up along the whole
// object, which takes minutes for an object of a few hundred thousand keys; here every open object keeps an
// index of its keys. As with the library, a repeated key keeps its first place and takes its last value.
class OrderedBuilder {
 public:
  using Json = nlohmann::ordered_json;
  explicit OrderedBuilder(Json& root_) : root(root_) {}

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool v) { return Put(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return Put(Json(v)); }
  bool string(std::string& v) { return Put(Json(std::move(v))); }
  bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& k) {
    // The key arrives before its value, so it waits here until Place stores that value. A nested
    // container is placed under it on opening, before its own keys overwrite it.
    pendingKey = std::move(k);
    return true;
  }
  // Returning false makes sax_parse stop and report failure.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Open_ {
    // Points into the parent's storage. It stays valid because a parent gains no members while a
    // child is open: new values go to the innermost container until Close pops it.
    Json* node;
    std::unordered_map<std::string, size_t> keys;  // objects only: key -> place in the object
  };
  // Stores `value` where the parse stands and answers where it went.
  Json* Place(Json value) {
    if (open.empty()) {
      root = std::move(value);
      return &root;
    }
    Open_& top = open.back();
    if (top.node->is_array()) {
      auto& list = top.node->get_ref<Json::array_t&>();
      list.push_back(std::move(value));
      return &list.back();
    }
    auto& members = top.node->get_ref<Json::object_t&>();
    // try_emplace copies pendingKey, which leaves it intact for the move below. For
    // {"a":1,"b":2,"a":3} the index holds a -> 0 and b -> 1; the second "a" is not fresh, so place
    // 0 takes 3 and the result is {"a":3,"b":2}.
    auto [at, fresh] = top.keys.try_emplace(pendingKey, members.size());
    if (!fresh) {
      // The Container:: qualifier picks the underlying vector's access by position; the object
      // type's own operator[] looks up by key.
      Json& kept = members.Container::operator[](at->second).second;
      kept = std::move(value);
      return &kept;
    }
    // Appends straight to the vector, skipping the object's own emplace and its scan for an equal
    // key. The index has already shown the key to be new.
    members.Container::emplace_back(std::move(pendingKey), std::move(value));
    return &members.back().second;
  }
  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(Json container) {
    // The container is placed in its parent first, and the address of the stored copy is what gets
    // pushed, so later values fill the document itself.
    open.push_back({Place(std::move(container)), {}});
    return true;
  }
  bool Close() {
    open.pop_back();
    return true;
  }
  Json& root;
  std::vector<Open_> open;
  std::string pendingKey;
};
}  // namespace

bool ParseOutsideJson(std::string_view text, nlohmann::ordered_json& out, std::string& error, OutsideLimits limits) {
  out = nlohmann::ordered_json(nlohmann::json::value_t::discarded);
  if (text.size() > limits.maxBytes) {
    error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return false;
  }
  if (JsonNestingDepth(text) > limits.maxDepth) {
    error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    return false;
  }
  // Built aside and moved to `out` only on success, so a parse that fails halfway leaves no
  // partial document behind.
  nlohmann::ordered_json built;
  OrderedBuilder builder(built);
  // The final true is strict mode: anything but whitespace after the first complete value is an
  // error.
  if (!nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                         true)) {
    error = "not valid JSON";
    return false;
  }
  out = std::move(built);
  return true;
}

std::string DumpOutside(const nlohmann::json& value) { return Dump(value); }
std::string DumpOutside(const nlohmann::ordered_json& value) { return Dump(value); }

std::string LogPrefix(std::string_view text, size_t maxChars) {
  if (text.size() <= maxChars) return std::string(text);
  // The limit covers the quoted part only, so the result is a little longer: 250 bytes cut at 200
  // give those 200 followed by "… (250 bytes)".
  return std::string(text.substr(0, maxChars)) + "… (" + std::to_string(text.size()) + " bytes)";
}
