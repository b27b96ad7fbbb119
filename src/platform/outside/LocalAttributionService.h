// The attribution service that really works here: events, the customer user id and the uninstall token go,
// one JSON object a line, to attribution.jsonl in the data folder and are kept in memory for tests. The
// attribution callbacks are delivered by a test, by the app (the --attribution FILE option), or from the
// settings; they reach the listener on the main thread, at the next frame, once the service has started.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/outside/AttributionService.h"

class Fields;
class LocalAttributionService : public AttributionService {
 public:
  static constexpr const char* FileName = "attribution.jsonl";
  static constexpr const char* InstallIdFileName = "attribution_install_id";

  struct Settings {
    // Conversion data delivered once at every start (a JSON object); empty: none.
    std::string conversionData;
    // Reads "conversionData" (an object, or its JSON text) from the "attribution" section.
    void Read(const Fields& f);
  };

  struct SentEvent {
    std::string name;
    std::map<std::string, std::string> values;
  };

  // The local service behind AttributionService::Global(), or null when a real one is installed.
  static LocalAttributionService* Local();

  void Configure(const Settings& s);
  Settings settings() const;

  void SetIsDebug(bool debug) override;
  void InitSDK(const std::string& devKey, const std::string& appId, IConversionListener* listener) override;
  void StartSDK() override;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) override;
  void SetCustomerUserId(const std::string& id) override;
  void UpdateServerUninstallToken(const std::string& token) override;
  void AFLog(const std::string& methodName, const std::string& text) override;
  void ClearConversionListener(IConversionListener* listener) override;
  std::string InstallId() override;

  // --- deliveries: queued until the service has started, then handed to the listener on the main thread ---
  void DeliverConversionData(const std::string& json);
  void DeliverConversionDataFailure(const std::string& error);
  void DeliverAppOpenAttribution(const std::string& json);
  void DeliverAppOpenAttributionFailure(const std::string& error);
  // A file holding one JSON object: either the conversion data themselves, or an object with any of
  // "conversionData", "conversionDataError", "appOpenAttribution", "appOpenAttributionError", each
  // delivered in that order. False (logged) when unreadable or not an object.
  bool DeliverFile(const std::string& path);

  // --- for tests and tools ---
  std::vector<SentEvent> Events() const;
  std::vector<std::string> EventNames() const;
  std::string CustomerUserId() const;
  std::string UninstallToken() const;
  // "method: text" lines written through AFLog.
  std::vector<std::string> LogLines() const;
  bool IsDebug() const;
  bool Started() const;
  std::string DevKey() const;
  std::string AppId() const;
  bool HasListener() const;
  void ClearRecords();
  // Built-in settings, not initialised, no listener, nothing queued or recorded.
  void Reset();

 private:
  enum class Kind { ConversionData, ConversionFailure, AppOpen, AppOpenFailure };
  struct Delivery {
    Kind kind;
    std::string text;
  };
  void Queue(Kind kind, std::string text);
  void Flush();
  void Dispatch(const Delivery& d);

  mutable std::mutex mutex;
  Settings config;
  bool debug = false;
  bool initialised = false;
  bool started = false;
  std::string devKey;
  std::string appId;
  IConversionListener* listener = nullptr;
  std::vector<Delivery> queued;
  std::deque<SentEvent> events;  // the latest OutsideServices::RecordsKeptInMemory
  std::vector<std::string> logLines;
  std::string customerUserId;
  std::string uninstallToken;
  std::string installId;
};
