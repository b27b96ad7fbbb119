// The attribution service as the game needs it: debug mode, initialise with the dev key and app id (with an
// optional conversion-data listener), start, events with text maps, the customer user id, the
// uninstall-measurement token, its own log, and the conversion and app-open attribution callbacks, which
// always arrive on the main thread. A real SDK's bridge implements this class; the game ships with
// LocalAttributionService.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Receives the attribution data the service learns about the install. The texts are JSON objects.
class IConversionListener {
 public:
  virtual ~IConversionListener() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// A callback text as entries in the text's order; a value is absent when the text held null there.
using AttributionData = std::vector<std::pair<std::string, std::optional<std::string>>>;

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  virtual void SetIsDebug(bool debug) = 0;
  // `listener` (may be null) receives the attribution callbacks until it is cleared.
  virtual void InitSDK(const std::string& devKey, const std::string& appId, IConversionListener* listener) = 0;
  virtual void StartSDK() = 0;
  virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void UpdateServerUninstallToken(const std::string& token) = 0;
  // Writes a line to the service's own log, tagged with the method it concerns.
  virtual void AFLog(const std::string& methodName, const std::string& text) = 0;
  // Forgets `listener` if it is the one registered (a listener that is going away).
  virtual void ClearConversionListener(IConversionListener* listener) = 0;
  // The service's id for this install; empty before the service was initialised.
  virtual std::string InstallId() = 0;

  // A callback text turned into entries. Texts keep their characters, true/false read "True"/"False",
  // numbers their decimal text, nested objects and arrays their JSON text. A text that is not a JSON object
  // gives no entries (logged).
  static AttributionData CallbackStringToDictionary(const std::string& text);

  // The service game code uses: the one installed in the current game context, else its local service.
  static AttributionService& Global();
  static void Install(std::shared_ptr<AttributionService> service);
};
