// Settings of the game-services client (assets/settings/GameServicesSettings.json): the server's base
// address, the package identifier sent with every request, the time-outs, the plugin package of the
// platform bridges, and the client's salt. An empty base address means "no server": every request then
// fails at once with status 0 and the game plays on.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/Singleton.h"

class GameServicesSettings : public SingletonAsset<GameServicesSettings> {
 public:
  std::string baseUrl;                              // "https://host" without a trailing slash
  std::string packageName = "com.spirebound.game";  // the "pn" header
  double connectTimeoutSeconds = 15;
  double timeoutSeconds = 60;                            // a whole request, connection included
  int64_t maxResponseBytes = 8 << 20;                    // longer answers fail with an error
  std::string pluginPackage = "com.spirebound.support";  // package of the platform plugin classes
  std::string salt = "zK7qP2xa";                         // 8 characters; no request signs with it yet

 protected:
  void Read(const Fields& f) override;
};
