// The platform's advertising-id request. Locally the id is the install's generated id (kept in the data
// folder) unless the "advertisingId" settings give one; the settings can also make the platform refuse the
// request, or answer with an error.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

class Fields;
class AdvertisingId {
 public:
  static constexpr const char* FileName = "advertising_id";

  struct Settings {
    bool supported = true;  // false: requests are refused
    std::string id;         // empty: the install's generated id
    bool trackingEnabled = true;
    std::string error;  // non-empty: the request answers this error and an empty id
    void Read(const Fields& f);
  };
  using Callback =
      std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

  static void Configure(const Settings& s);
  static Settings settings();
  // Asks for the id; `done` runs once, on the main thread at the next frame. False when the platform
  // cannot answer (then `done` never runs).
  static bool Request(Callback done);
};
