// The local outside services as a whole: data folder, settings, shutdown, and the files they share.
#include "platform/outside/OutsideServices.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/OutsideInput.h"
#include "platform/outside/AdvertisingId.h"
#include "platform/outside/DeviceInformation.h"
#include "platform/outside/LocalAnalyticsService.h"
#include "platform/outside/LocalAttributionService.h"
#include "platform/outside/LocalRemoteConfigService.h"
#include "platform/outside/PushMessaging.h"

namespace {
// The data folder of a game context and the ids read or made there. One lock for the folder, the files and
// the ids: the services write rarely, from any thread.
struct FilesState {
  // Not recursive: code that holds it must build paths with PathIn(Folder(), ...), because
  // DataPath and DataFolder lock it again.
  std::mutex mutex;
  std::string folder;
  // Keyed by file name and valid for the current folder only.
  std::map<std::string, std::string> knownIds;
};
// Looked up on each call, so the state follows whichever game context is current.
FilesState& Files() { return GameContext::Current().Get<FilesState>(); }
std::mutex& FilesMutex() { return Files().mutex; }
std::string& Folder() { return Files().folder; }
std::map<std::string, std::string>& KnownIds() { return Files().knownIds; }

std::string PathIn(const std::string& folder, std::string_view fileName) {
  // An empty path stands for "no data folder". AppendLine then succeeds without writing,
  // ReadDataFile returns false, and PersistentId keeps its id in memory.
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / std::string(fileName)).string();
}

template <typename Settings>
void ReadSection(const Fields& root, const char* name, Settings settings, void (*apply)(const Settings&)) {
  // `settings` arrives as a copy of the current ones, so members the section leaves out keep their
  // values. With no section, nothing is applied.
  if (!root.Has(name)) return;
  const Fields section = root.Object(name);
  if (!section.IsObject()) return;  // reported by the reader
  settings.Read(section);
  apply(settings);
}
}  // namespace

void OutsideServices::SetDataFolder(std::string folder) {
  std::lock_guard<std::mutex> guard(FilesMutex());
  // The ids belong to files of the old folder. The comparison has to come before the assignment,
  // and setting the same folder again keeps them.
  if (folder != Folder()) KnownIds().clear();
  Folder() = std::move(folder);
}

std::string OutsideServices::DataFolder() {
  std::lock_guard<std::mutex> guard(FilesMutex());
  return Folder();
}

std::string OutsideServices::DataPath(std::string_view fileName) {
  std::lock_guard<std::mutex> guard(FilesMutex());
  return PathIn(Folder(), fileName);
}

void OutsideServices::LoadSettings(const nlohmann::json& root, const std::string& source) {
  if (!root.is_object()) {
    Console::LogError("Outside services settings: not a JSON object");
    return;
  }
  const Fields fields(root, source);
  // A section is applied only while the local service is the installed one; otherwise it is passed
  // over.
  if (auto* local = LocalAnalyticsService::Local())
    ReadSection<LocalAnalyticsService::Settings>(fields, "analytics", local->settings(),
                                                 [](const LocalAnalyticsService::Settings& s) {
                                                   // The service is looked up again because ReadSection
                                                   // takes a plain function pointer, which a lambda
                                                   // capturing `local` could not become.
                                                   if (auto* l = LocalAnalyticsService::Local()) l->Configure(s);
                                                 });
  if (auto* local = LocalRemoteConfigService::Local())
    ReadSection<LocalRemoteConfigService::Settings>(fields, "remoteConfig", local->settings(),
                                                    [](const LocalRemoteConfigService::Settings& s) {
                                                      if (auto* l = LocalRemoteConfigService::Local()) l->Configure(s);
                                                    });
  if (auto* local = LocalAttributionService::Local())
    ReadSection<LocalAttributionService::Settings>(fields, "attribution", local->settings(),
                                                   [](const LocalAttributionService::Settings& s) {
                                                     if (auto* l = LocalAttributionService::Local()) l->Configure(s);
                                                   });
  // This section and the two after it do not depend on which service is installed, so they are
  // read without such a test.
  ReadSection<PushMessaging::Settings>(fields, "push", PushMessaging::Global().settings(),
                                       [](const PushMessaging::Settings& s) { PushMessaging::Global().Configure(s); });
  ReadSection<AdvertisingId::Settings>(fields, "advertisingId", AdvertisingId::settings(), &AdvertisingId::Configure);
  ReadSection<DeviceInformation::Settings>(fields, "device", DeviceInformation::settings(),
                                           &DeviceInformation::Configure);
}

bool OutsideServices::LoadSettingsAsset(AssetDatabase& assets) {
  const nlohmann::json* root = assets.LoadJson(SettingsAsset);
  if (!root) return false;  // the asset database has logged why
  LoadSettings(*root, SettingsAsset);
  return true;
}

// On false no setting has changed, since the file is read, parsed and checked before anything is
// applied.
bool OutsideServices::LoadSettingsFile(const std::string& path) {
  std::string text, error;
  if (!ReadRegularFile(path, text, error)) {
    Console::LogError("Outside services settings: " + error);
    return false;
  }
  nlohmann::json root;
  if (!ParseOutsideJson(text, root, error)) {
    Console::LogError("Outside services settings: " + path + " is " + error);
    return false;
  }
  if (!root.is_object()) {
    Console::LogError("Outside services settings: " + path + " is not a JSON object");
    return false;
  }
  LoadSettings(root, path);
  return true;
}

void OutsideServices::Start(AssetDatabase& assets) {
  // The asset comes first and the override file second, so the file wins. It needs to name only
  // what differs: if the asset sets a url and the file sets just fetchFails, the url stays. A
  // failed asset load does not stop the start.
  LoadSettingsAsset(assets);
  std::string overridePath = DataPath(OverrideFileName);
  std::error_code ec;
  // With the error code, a failed lookup does not throw and counts as no override.
  if (!overridePath.empty() && std::filesystem::exists(overridePath, ec)) LoadSettingsFile(overridePath);
  // Runs after both sources, when the device settings are already in place.
  DeviceInformation::InstallReachability();
}

// Stops the two services that own a worker. The attribution service has none and posts its
// deliveries to the engine.
void OutsideServices::Shutdown() {
  if (auto* local = LocalAnalyticsService::Local()) local->Shutdown();
  if (auto* local = LocalRemoteConfigService::Local()) local->Shutdown();
}

bool OutsideServices::DeliverAttributionFile(const std::string& path) {
  LocalAttributionService* local = LocalAttributionService::Local();
  if (!local) {
    Console::LogError("Attribution file " + path + " ignored: the attribution service is not the local one");
    return false;
  }
  return local->DeliverFile(path);
}

bool OutsideServices::AppendLine(std::string_view fileName, std::string_view line) {
  std::lock_guard<std::mutex> guard(FilesMutex());
  std::string path = PathIn(Folder(), fileName);
  // Having no folder is no failure, as the services keep their own records in memory.
  if (path.empty()) return true;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A file that does not exist yet sets `ec`, so the first line skips the rotation. The 1 is for
  // the newline: with 10 bytes left below the limit, a line of 9 characters fits exactly, and one
  // of 10 moves the old file aside first.
  if (!ec && size + line.size() + 1 > LineFileLimitBytes) {
    // The rename replaces an earlier ".1" file, so one older file is kept. If it fails, the line
    // is still appended to the current file.
    std::filesystem::rename(path, path + ".1", ec);
    if (ec) Console::LogError("Outside services: cannot rotate " + path + ": " + ec.message());
  }
  // Creates the file anew after a rotation. Binary mode keeps the newline at one byte, as the size
  // test assumes.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  // Also covers a failed open, since the stream is then already in a failed state.
  if (!out) {
    Console::LogError("Outside services: cannot append to " + path);
    return false;
  }
  return true;
}

bool OutsideServices::ReadDataFile(std::string_view fileName, std::string& out) {
  // DataPath releases the lock before returning, so the reading below does not hold up other
  // threads.
  std::string path = DataPath(fileName);
  if (path.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;  // an absent data file is the usual case
  std::string error;
  if (!ReadRegularFile(path, out, error)) {
    Console::LogError("Outside services: " + error);
    return false;
  }
  return true;
}

std::string OutsideServices::PersistentId(std::string_view fileName, const std::function<std::string()>& make) {
  // Held to the end, so two threads asking for the same new id get one result. `make` therefore
  // runs under this lock and must not call anything that takes it.
  std::lock_guard<std::mutex> guard(FilesMutex());
  std::string key(fileName);
  auto known = KnownIds().find(key);
  if (known != KnownIds().end()) return known->second;
  std::string path = PathIn(Folder(), fileName);
  std::string id;
  if (!path.empty()) {
    std::ifstream in(path);
    // Takes the first line without its newline. A missing file, an empty one or an empty first
    // line leaves `id` empty, and a new id is made.
    std::getline(in, id);
  }
  if (id.empty()) {
    id = make();
    if (!path.empty()) {
      std::ofstream out(path, std::ios::trunc);
      out << id << '\n';
      if (!out) Console::LogError("Outside services: cannot write " + path);
    }
  }
  // Remembered even when there is no folder or the write failed, so the id stays the same until
  // the folder changes.
  KnownIds()[key] = id;
  return id;
}

std::string OutsideServices::RandomHex(int digits) {
  // Guards the generator shared by all callers. Being separate from the files' lock, it lets an id
  // maker call this function from within PersistentId.
  static std::mutex m;
  static std::mt19937_64 generator{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::lock_guard<std::mutex> guard(m);
  std::string s;
  // The lowest four bits pick one of the 16 characters: a number ending in binary 1011 gives index
  // 11, which is 'b'. A count of zero or less yields an empty text.
  for (int i = 0; i < digits; ++i) s += hex[generator() & 15];
  return s;
}
