// Assets by name: JSON records, textures, sounds and templates are found under an ordered list of root
// folders (the build tree's generated assets first, then the source assets folder), so "data/MapTowers_Old"
// names data/MapTowers_Old.json in the first root that holds it. JSON is parsed once and kept; asynchronous
// loads complete when the engine polls once per frame. Names often come from data files, so a name that
// could leave the roots ("..", an absolute path, a backslash) is refused. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A JSON load that completes at the next PollAsync.
struct JsonLoadRequest {
  std::string name;
  bool isDone = false;
  float progress = 0;
  const nlohmann::json* asset = nullptr;  // null when missing, unreadable or refused
  // Called once, when the request completes (from PollAsync).
  std::function<void(const JsonLoadRequest&)> completed;
};

class AssetDatabase {
 public:
  // Roots from $SPIREBOUND_ASSETS (a colon-separated list) when set, else the built then the source assets.
  AssetDatabase();
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  const std::vector<std::string>& Roots() const { return roots; }
  // Replaces the roots (searched in order) and forgets cached assets.
  void SetRoots(std::vector<std::string> newRoots);
  // Appends a root searched after the present ones.
  void AddRoot(std::string root);

  // Whether a name stays inside the roots: relative, no "..", no backslash, no drive colon.
  static bool IsSafeName(std::string_view name);
  // Full path of `name` with extension `ext` ("png" or ".png"; empty: the name as given) in the first root
  // holding it; empty when absent or refused (refusals are logged).
  std::string ResolvePath(std::string_view name, std::string_view ext = {}) const;
  bool Exists(std::string_view name, std::string_view ext = {}) const;

  // Parsed JSON of `name`.json, cached: the pointer stays valid until ClearCache or SetRoots. Missing and
  // broken files log an error (once) and answer nullptr.
  const nlohmann::json* LoadJson(const std::string& name);
  // Starts a JSON load; the request is done after the next PollAsync.
  std::shared_ptr<JsonLoadRequest> LoadJsonAsync(const std::string& name);
  // Completes pending loads; the engine calls it once per frame.
  void PollAsync();
  int PendingCount() const { return static_cast<int>(pending.size()); }

  // Whole file contents of `name` + `ext`; false (logged) when absent, unreadable or refused.
  bool ReadFile(std::string_view name, std::string_view ext, std::string& out) const;
  // Size of the picture `name` read from its PNG header (no decoding), cached; {0, 0} when absent. A
  // double-density picture reports half its texels.
  struct ImageSize {
    int width = 0, height = 0;
  };
  ImageSize PngSize(const std::string& name);
  // The texels of the PNG file at `path` from its header; {0, 0} when it is not a PNG image.
  static ImageSize PngFileSize(const std::string& path);
  // The file of the picture `name`: its double-density version "<name>@2x.png" when there is one (more
  // texels for the same size; `density` is then 2), else "<name>.png" (`density` 1). Empty when neither.
  std::string ResolveImagePath(const std::string& name, int& density) const;

  // The pictures a document names: every text in `name`.json that is an asset name under "sprites/", in
  // document order, each once (empty when the document is missing).
  std::vector<std::string> PictureNames(const std::string& name);
  // Forgets the cached JSON of `name` (its pointers become invalid): a document read once into the game's
  // own records need not stay parsed (a large one takes several times its file's size); a later load
  // reads the file again.
  void Forget(const std::string& name);
  // Forgets cached JSON and image sizes (pointers from LoadJson become invalid).
  void ClearCache();

 private:
  std::vector<std::string> roots;
  std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> jsonCache;  // null entry: failed load
  std::unordered_map<std::string, ImageSize> pngCache;
  std::vector<std::shared_ptr<JsonLoadRequest>> pending;
  std::vector<std::shared_ptr<JsonLoadRequest>> completing;  // reused by PollAsync
};
