// Asset lookup under the root folders, the JSON cache and the polled asynchronous loads.
#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "platform/base/Console.h"

namespace {

// Splits the environment list at colons and drops empty parts, so "a::b" gives a and b. A list
// with nothing but colons falls through to the roots built into the program.
std::vector<std::string> DefaultRoots() {
  std::vector<std::string> out;
  if (const char* env = std::getenv("SPIREBOUND_ASSETS"); env && *env) {
    std::string_view list(env);
    while (!list.empty()) {
      size_t colon = list.find(':');
      std::string_view part = list.substr(0, colon);
      if (!part.empty()) out.emplace_back(part);
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
    if (!out.empty()) return out;
  }
#ifdef SPIREBOUND_BUILT_ASSETS
  out.emplace_back(SPIREBOUND_BUILT_ASSETS);
#endif
#ifdef SPIREBOUND_SOURCE_ASSETS
  out.emplace_back(SPIREBOUND_SOURCE_ASSETS);
#endif
  return out;
}

// "name" + ".ext" unless the name already ends with that extension.
std::string WithExtension(std::string_view name, std::string_view ext) {
  std::string out(name);
  if (ext.empty()) return out;
  std::string dotted;
  if (ext.front() != '.') dotted.push_back('.');
  dotted.append(ext);
  if (out.size() < dotted.size() || out.compare(out.size() - dotted.size(), dotted.size(), dotted) != 0) out += dotted;
  return out;
}

bool IsRegularFile(const std::string& path) {
  // The error_code overload makes an unreachable path answer false where the other one would
  // throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// `out` is assigned only after a complete read, so a failure leaves the caller's text alone. An
// empty file counts as a success.
bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(ss).str();
  return true;
}

uint32_t BigEndian32(const unsigned char* p) {
  // Each byte is widened before its shift, which keeps a high first byte out of the sign bit of an
  // int. Bytes 0, 0, 1, 0 give 256.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

AssetDatabase::AssetDatabase() : roots(DefaultRoots()) {}
AssetDatabase::~AssetDatabase() = default;

void AssetDatabase::SetRoots(std::vector<std::string> newRoots) {
  roots = std::move(newRoots);
  // Cached results, failures included, were found under the old roots and may differ under the new
  // ones.
  ClearCache();
}

void AssetDatabase::AddRoot(std::string root) {
  roots.push_back(std::move(root));
  // Earlier failures may now resolve; successful loads stay valid because earlier roots still win.
  for (auto it = jsonCache.begin(); it != jsonCache.end();) it = it->second ? std::next(it) : jsonCache.erase(it);
  // A width of 0 marks a picture that was not found or not readable.
  for (auto it = pngCache.begin(); it != pngCache.end();) it = it->second.width ? std::next(it) : pngCache.erase(it);
}

// Compares whole path parts, so "a/../b" is refused while "a..b" passes. A zero byte is refused
// because file calls would end the path there.
bool AssetDatabase::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name)
    if (c == '\\' || c == ':' || c == '\0') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Only a refused name is logged here; a missing file answers empty in silence, which lets Exists
// and ResolveImagePath probe for files that may not be there.
std::string AssetDatabase::ResolvePath(std::string_view name, std::string_view ext) const {
  if (!IsSafeName(name)) {
    Console::LogError("Asset name refused (it would leave the asset folders): \"" + std::string(name) + "\"");
    return {};
  }
  std::string rel = WithExtension(name, ext);
  for (const std::string& root : roots) {
    std::string path = root.empty() || root.back() == '/' ? root + rel : root + "/" + rel;
    if (IsRegularFile(path)) return path;
  }
  return {};
}

bool AssetDatabase::Exists(std::string_view name, std::string_view ext) const {
  return !ResolvePath(name, ext).empty();
}

bool AssetDatabase::ReadFile(std::string_view name, std::string_view ext, std::string& out) const {
  std::string path = ResolvePath(name, ext);
  if (path.empty()) {
    // ResolvePath has already logged a refused name, so only a missing file is reported here.
    if (IsSafeName(name)) Console::LogError("Asset not found: " + WithExtension(name, ext));
    return false;
  }
  if (!ReadWhole(path, out)) {
    Console::LogError("Asset could not be read: " + path);
    return false;
  }
  return true;
}

// The map owns each document through a unique_ptr, so pointers handed out survive a rehash when
// further documents are added.
const nlohmann::json* AssetDatabase::LoadJson(const std::string& name) {
  if (auto it = jsonCache.find(name); it != jsonCache.end()) return it->second.get();
  std::unique_ptr<nlohmann::json> parsed;
  std::string text;
  if (ReadFile(name, "json", text)) {
    try {
      // The last two arguments make a syntax error throw, for the handler below, and let the file
      // contain comments.
      parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(text, nullptr, true, true));
    } catch (const nlohmann::json::exception& ex) {
      Console::LogError("JSON asset " + ResolvePath(name, "json") + " is broken: " + ex.what());
    }
  }
  // Failures are kept too, so a missing record is reported once rather than on every lookup.
  return jsonCache.emplace(name, std::move(parsed)).first->second.get();
}

// Nothing completes inside this call, so the caller can still set `completed` on the returned
// request before the next PollAsync.
std::shared_ptr<JsonLoadRequest> AssetDatabase::LoadJsonAsync(const std::string& name) {
  auto req = std::make_shared<JsonLoadRequest>();
  req->name = name;
  if (!IsSafeName(name)) ResolvePath(name);  // logs the refusal now; the request completes empty
  pending.push_back(req);
  return req;
}

void AssetDatabase::PollAsync() {
  if (pending.empty()) return;
  // Loads started from a completion callback wait for the next poll, as they would on a loader thread.
  completing.swap(pending);
  for (auto& req : completing) {
    // The refusal was logged when the load was requested; skipping LoadJson avoids logging it
    // again.
    req->asset = IsSafeName(req->name) ? LoadJson(req->name) : nullptr;
    req->progress = 1;
    req->isDone = true;
    // Runs last, so the callback sees a finished request with its asset filled in.
    if (req->completed) req->completed(*req);
  }
  // Releases the requests but keeps the vector's storage, which the next poll swaps in for
  // `pending`.
  completing.clear();
}

// Both root lists are searched for "@2x" before the plain name is tried, so a double-density
// picture in a later root beats a plain one in an earlier root.
std::string AssetDatabase::ResolveImagePath(const std::string& name, int& density) const {
  density = 2;
  std::string path = ResolvePath(name + "@2x", "png");
  if (!path.empty()) return path;
  density = 1;
  return ResolvePath(name, "png");
}

AssetDatabase::ImageSize AssetDatabase::PngSize(const std::string& name) {
  if (auto it = pngCache.find(name); it != pngCache.end()) return it->second;
  ImageSize size;
  int density = 1;
  std::string path = ResolveImagePath(name, density);
  if (!path.empty()) {
    const ImageSize texels = PngFileSize(path);
    if (texels.width > 0) {
      // Integer division rounds down: 101 texels at density 2 give 50. The lower bound of 1 keeps
      // a single-texel picture from becoming 0, which would read as a failure.
      size.width = std::max(1, texels.width / density);
      size.height = std::max(1, texels.height / density);
    } else {
      Console::LogError("Not a PNG image: " + path);
    }
  }
  // A failure is stored as {0, 0}, so a broken picture is logged once and not on each call.
  pngCache.emplace(name, size);
  return size;
}

// The first 24 bytes suffice: 8 of signature, 4 of chunk length, the type "IHDR" at 12, width at
// 16 and height at 20. A shorter file fails the read and gives {0, 0}.
AssetDatabase::ImageSize AssetDatabase::PngFileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ImageSize size;
  if (in.read(reinterpret_cast<char*>(head), sizeof head) && std::equal(kSignature, kSignature + 8, head) &&
      std::string_view(reinterpret_cast<char*>(head + 12), 4) == "IHDR") {
    const uint32_t w = BigEndian32(head + 16), h = BigEndian32(head + 20);
    // PNG allows up to 2^31 - 1 a side; nothing the game draws comes near.
    if (w > 0 && h > 0 && w <= (1u << 15) && h <= (1u << 15)) size = {static_cast<int>(w), static_cast<int>(h)};
  }
  return size;
}

std::vector<std::string> AssetDatabase::PictureNames(const std::string& name) {
  std::vector<std::string> names;
  const nlohmann::json* doc = LoadJson(name);
  if (!doc) return names;
  std::unordered_set<std::string> seen;
  // Iterative: a document from the roots is ours, but a walk needs no stack for its depth either way.
  std::vector<const nlohmann::json*> todo{doc};
  while (!todo.empty()) {
    const nlohmann::json* j = todo.back();
    todo.pop_back();
    if (j->is_string()) {
      const std::string& text = j->get_ref<const std::string&>();
      // rfind from position 0 tests the prefix alone, without scanning the rest of the text. The
      // set drops repeats while the vector keeps the order of first sight.
      if (text.rfind("sprites/", 0) == 0 && IsSafeName(text) && seen.insert(text).second) names.push_back(text);
    } else if (j->is_structured()) {
      // Children are pushed in reverse because the stack pops the last one first; for ["a", "b"]
      // this brings "a" out before "b". Only values are visited, not object keys.
      for (auto it = j->rbegin(); it != j->rend(); ++it) todo.push_back(&*it);
    }
  }
  return names;
}

// A remembered failure is dropped as well, so a later load tries the file again.
void AssetDatabase::Forget(const std::string& name) { jsonCache.erase(name); }

void AssetDatabase::ClearCache() {
  // Completed requests also point into this cache, so their `asset` pointers end here too.
  jsonCache.clear();
  pngCache.clear();
}
