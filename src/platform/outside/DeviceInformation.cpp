// What this machine says about itself, and its network reachability.
#include "platform/outside/DeviceInformation.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/net/Reachability.h"
#include "platform/outside/OutsideServices.h"

namespace {
// The settings of a game context.
struct DeviceSettingsState {
  std::mutex mutex;
  DeviceInformation::Settings settings;
};
// Guards the settings that Configured() refers to. The mutex is not recursive, so code that
// already holds it must not call settings(), IsOffline() or Current().
std::mutex& DeviceSettingsMutex() { return GameContext::Current().Get<DeviceSettingsState>().mutex; }
DeviceInformation::Settings& Configured() { return GameContext::Current().Get<DeviceSettingsState>().settings; }

// Gives the first line without trailing white space. A missing or unreadable file gives an empty
// text, as does a blank line, so callers need only one test.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// The vendor is used only beside a product name: "X1" from "Acme" reads "X1 (Acme)". Without a
// product the hardware name from uname stands in, as in "x86_64 PC".
std::string MachineModel() {
  std::string product = FirstLine("/sys/class/dmi/id/product_name");
  std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
  if (!product.empty()) return vendor.empty() ? product : product + " (" + vendor + ")";
  utsname u{};
  if (uname(&u) == 0) return std::string(u.machine) + " PC";
  return "Unknown PC";
}

std::string HostName() {
  // The zeroed buffer and the length of one byte less keep the name terminated even if gethostname
  // cuts it off.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) == 0 && name[0]) return name;
  return "localhost";
}

std::string OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int32_t MemoryMegabytes() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf answers -1 when it cannot tell. The result 0 then means the size is unknown.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, because the byte count can exceed a 32-bit long. For example
  // 4194304 pages of 4096 bytes are 17179869184 bytes, or 16384 MB.
  long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return mb > 0x7fffffff ? 0x7fffffff : static_cast<int32_t>(mb);
}

// The language code of the user's locale settings ("en" from "en_GB.UTF-8"); "en" when none is set.
std::string LocaleLanguageCode() {
  // This is the POSIX order of precedence for the message language. Unset and empty variables are
  // passed over.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (!value || !*value) continue;
    std::string code;
    // Stops at the first character that is not a letter, so "pt_BR.UTF-8" gives "pt" and "C.UTF-8"
    // gives "c".
    for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // The C and POSIX locales name no language. They end the search here, so a variable of lower
    // precedence is not consulted.
    if (code == "c" || code == "posix") return "en";
    // A value that does not start with a letter leaves the code empty, and the next variable is
    // tried.
    if (!code.empty()) return code;
  }
  return "en";
}

}  // namespace

void DeviceInformation::Settings::Read(const Fields& f) {
  f.Read("deviceModel", deviceModel);
  f.Read("deviceName", deviceName);
  f.Read("deviceUniqueIdentifier", deviceUniqueIdentifier);
  f.Read("operatingSystem", operatingSystem);
  f.Read("systemLanguage", systemLanguage);
  // Zero has to stay in range because it stands for the machine's own value; Current() replaces
  // it. The same holds for the memory size.
  f.ReadWithin("processorCount", processorCount, 0, INT32_MAX);
  f.ReadWithin("systemMemorySize", systemMemorySize, 0, INT32_MAX);
  f.Read("offline", offline);
}

void DeviceInformation::Configure(const Settings& s) {
  std::lock_guard<std::mutex> guard(DeviceSettingsMutex());
  Configured() = s;
}

DeviceInformation::Settings DeviceInformation::settings() {
  std::lock_guard<std::mutex> guard(DeviceSettingsMutex());
  return Configured();
}

DeviceInfo DeviceInformation::Current() {
  // Works on one copy, so the fields all come from the same settings and the mutex is not held
  // during the system queries below.
  Settings s = settings();
  DeviceInfo info;
  info.deviceModel = s.deviceModel.empty() ? MachineModel() : s.deviceModel;
  info.deviceName = s.deviceName.empty() ? HostName() : s.deviceName;
  info.deviceUniqueIdentifier =
      s.deviceUniqueIdentifier.empty()
          ? OutsideServices::PersistentId(IdFileName, [] { return OutsideServices::RandomHex(32); })
          : s.deviceUniqueIdentifier;
  info.operatingSystem = s.operatingSystem.empty() ? OperatingSystem() : s.operatingSystem;
  // hardware_concurrency may return 0 when the count is unknown; the result is then 1, so the
  // reported count is at least 1.
  unsigned cores = std::thread::hardware_concurrency();
  info.processorCount = s.processorCount > 0 ? s.processorCount : (cores > 0 ? static_cast<int32_t>(cores) : 1);
  info.systemMemorySize = s.systemMemorySize > 0 ? s.systemMemorySize : MemoryMegabytes();
  // A configured language is passed on as written. Only the code from the locale goes through
  // LanguageName, so a configured "en" stays "en".
  info.systemLanguage = s.systemLanguage.empty() ? LanguageName(LocaleLanguageCode()) : s.systemLanguage;
  return info;
}

bool DeviceInformation::IsOffline() { return settings().offline; }

void DeviceInformation::InstallReachability() {
  // The source captures no settings and reads them at each question, so a later Configure takes
  // effect without installing it again.
  Reachability::SetSource([] {
    return IsOffline() ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
  });
}

std::string DeviceInformation::LanguageName(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},        {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},         {"da", "Danish"},     {"nl", "Dutch"},
      {"en", "English"},    {"et", "Estonian"},  {"fo", "Faroese"},       {"fi", "Finnish"},    {"fr", "French"},
      {"de", "German"},     {"el", "Greek"},     {"he", "Hebrew"},        {"hu", "Hungarian"},  {"is", "Icelandic"},
      {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},      {"ko", "Korean"},     {"lv", "Latvian"},
      {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},     {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"},   {"ru", "Russian"},   {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
      {"es", "Spanish"},    {"sv", "Swedish"},   {"th", "Thai"},          {"tr", "Turkish"},    {"uk", "Ukrainian"},
      {"vi", "Vietnamese"}, {"hi", "Hindi"},     {"ms", "Malay"}};
  // The match is exact and the keys are lower case: "EN" gives "Unknown". LocaleLanguageCode
  // lowers its letters for this reason.
  auto it = names.find(code);
  return it == names.end() ? "Unknown" : it->second;
}
