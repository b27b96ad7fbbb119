// The minimal JSON-over-HTTPS client of the game-services server. Every request goes to the base address +
// path, carries the headers "pn" (package identifier) and "p" = "1", and answers through one callback on
// the main thread: (HTTP status or 0 when no response arrived, transport error text or empty, body).
// The base address comes from GameServicesSettings unless the app overrides it (--game-services-url).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using OnRequestFinished = std::function<void(int64_t statusCode, const std::string& message, const std::string& data)>;
// Query parameters in the order they are sent.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

class RestClient {
 public:
  static void SendPostRequest(std::string_view path, std::string_view sJson, OnRequestFinished onRequestFinished);
  static void SendGetRequest(std::string_view path, const QueryParams& queryParams,
                             OnRequestFinished onRequestFinished);
  // A body is sent (as JSON) only for POST or PUT with a non-empty sJson.
  static void SendRequest(std::string_view method, std::string_view path, const QueryParams& queryParams,
                          std::string_view sJson, OnRequestFinished onRequestFinished);

  // key=value pairs joined by "&", each side URL-escaped in form encoding (blank as "+").
  static std::string FormEncode(const QueryParams& queryParams);
  // Base address + path, plus "?" and the form-encoded query when there are parameters.
  static std::string BuildUrl(std::string_view path, const QueryParams& queryParams);

  // Overrides the settings' base address for this run (the --game-services-url option; tests).
  static void SetBaseUrl(std::string url);
  // Drops the override: the settings' address applies again.
  static void ClearBaseUrlOverride();
  // The address in use, trailing "/" removed; empty when none is configured.
  static std::string BaseUrl();

 private:
  // One per game context.
  struct Shared {
    std::optional<std::string> baseUrlOverride;
    bool warnedNoServer = false;  // the missing address is logged once
  };
  static Shared& State();
};
