// Starts the attribution service on its own (a scene may hold this instead of the full start-up) and sends
// the conversion data to analytics at most once per install.
#pragma once

#include <string>

#include "platform/outside/AttributionService.h"
#include "platform/scene/Component.h"

class AppsFlyersInitializer : public Component, public IConversionListener {
 public:
  std::string devKey;
  std::string appID;
  std::string UWPAppID;
  bool isDebug = false;
  bool getConversionData = true;

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};
