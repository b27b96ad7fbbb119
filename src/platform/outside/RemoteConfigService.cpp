// The remote-configuration service in use, and the conversions of its values between kinds.
#include "platform/outside/RemoteConfigService.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <mutex>
#include <sstream>

#include "platform/base/GameContext.h"
#include "platform/outside/LocalRemoteConfigService.h"

namespace {
// The service of a game context: the one installed, else the local one made on first use.
struct RemoteConfigContext {
  // Held by Global and Install while they touch the two pointers below, so two threads asking for
  // the first time cannot both create a local service.
  std::mutex mutex;
  std::shared_ptr<RemoteConfigService> installed;
  std::unique_ptr<LocalRemoteConfigService> local;
};

// Blank text gives an empty string, since b stops at e and the second loop has nothing left to
// strip.
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Whole text as a number, whatever the C locale says about decimal points.
bool ParseNumber(const std::string& text, double& out) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  std::istringstream in(t);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  // The trimmed text must be used up entirely: "12" ends at the end of the stream, while "12abc"
  // stops at the "a" and is refused, leaving out untouched.
  if (in.fail() || !in.eof()) return false;
  out = v;
  return true;
}

// Refuses "1.5", where reading stops at the point, and numbers beyond 64 bits, where the stream
// fails; LongValue then tries such texts as doubles.
bool ParseWhole(const std::string& text, int64_t& out) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  std::istringstream in(t);
  in.imbue(std::locale::classic());
  long long v = 0;
  in >> v;
  if (in.fail() || !in.eof()) return false;
  out = v;
  return true;
}

int64_t Truncate(double d) {
  if (std::isnan(d)) return 0;
  // The bound is 2^63, one above the largest int64_t, which a double cannot hold exactly. Casting
  // a double this large would be undefined, so it is clamped.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// The fewest significant digits that read back as the same double.
std::string ShortestText(double d) {
  for (int precision = 1; precision <= 17; ++precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << d;
    double back = 0;
    // For 0.25, one digit gives "0.2", which reads back differently, and two give "0.25", which is
    // returned. Seventeen digits always suffice for a double, and accepting them unchecked also
    // ends the search for NaN, which never equals itself.
    if (precision == 17 || (ParseNumber(out.str(), back) && back == d)) return out.str();
  }
  return {};
}

// Only these four words count, so the text "2" is false although the number 2 is true.
bool TextIsTrue(const std::string& text) {
  std::string t = Trimmed(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t == "true" || t == "1" || t == "yes" || t == "on";
}
}  // namespace

int64_t RemoteConfigValue::LongValue() const {
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) return Truncate(*d);
  const std::string& s = std::get<std::string>(value);
  int64_t whole = 0;
  // Whole numbers are tried first because a double is exact only up to 2^53: "9007199254740993"
  // would otherwise come back ending in 2. "1.9" falls through to the double and gives 1.
  if (ParseWhole(s, whole)) return whole;
  double number = 0;
  return ParseNumber(s, number) ? Truncate(number) : 0;
}

double RemoteConfigValue::DoubleValue() const {
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
  if (auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&value)) return *d;
  double number = 0;
  return ParseNumber(std::get<std::string>(value), number) ? number : 0.0;
}

bool RemoteConfigValue::BooleanValue() const {
  if (auto* b = std::get_if<bool>(&value)) return *b;
  if (auto* i = std::get_if<int64_t>(&value)) return *i != 0;
  if (auto* d = std::get_if<double>(&value)) return *d != 0;
  return TextIsTrue(std::get<std::string>(value));
}

std::string RemoteConfigValue::StringValue() const {
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) return ShortestText(*d);
  return std::get<std::string>(value);
}

RemoteConfigService& RemoteConfigService::Global() {
  GameContext& context = GameContext::Current();
  RemoteConfigContext& c = context.Get<RemoteConfigContext>();
  std::lock_guard<std::mutex> guard(c.mutex);
  if (c.installed) return *c.installed;
  if (!c.local) {
    c.local = std::make_unique<LocalRemoteConfigService>();
    // Its worker thread answers into other objects of the context: it stops before any of them goes.
    context.BeforeTeardown([local = c.local.get()] { local->Shutdown(); });
  }
  return *c.local;
}

void RemoteConfigService::Install(std::shared_ptr<RemoteConfigService> service) {
  RemoteConfigContext& c = GameContext::Current().Get<RemoteConfigContext>();
  std::lock_guard<std::mutex> guard(c.mutex);
  // A null service makes Global fall back to the local one. References handed out by Global own
  // nothing, so the replaced service is destroyed here unless someone else shares it.
  c.installed = std::move(service);
}
