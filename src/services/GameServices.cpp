// Start-up of the game-services client: first-open record, registration, audience download.
#include "services/GameServices.h"

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/outside/AdvertisingId.h"
#include "services/GameAnalytics.h"
#include "services/GameServicesSettings.h"
#include "services/OrvanePrefs.h"
#include "services/ReportPlayerTask.h"
#include "services/ServerAnalytics.h"

// Takes an install from launch to a known player. Initialize finishes at once when a player id is
// stored; otherwise ReportNewPlayer, SendReport and OnReportFinished follow one another through
// callbacks, so Initialize can return before registration ends. The members initializing and
// isReportingPlayer keep a second run from starting meanwhile, and OnReportFinished clears both.
// The initialized flag belongs to the game context, not to this component.
std::string GameServices::SALT() { return GameServicesSettings::Instance().salt; }

bool& GameServices::Initialized() { return GameContext::Current().Get<LaunchState>().initialized; }

void GameServices::Initialize() {
  if (Initialized() || initializing) return;
  if (OrvanePrefs::FirstOpen() == DateTime()) {
    isFirstOpen = true;
    OrvanePrefs::SetFirstOpen(CheatClock::Global().Now());
  }
  initializing = true;
  if (OrvanePrefs::PlayerId() == -1) {
    ReportNewPlayer();
    return;  // initializing stays set until the registration answers (the client's time-outs bound it)
  }
  // A stored id never passes through SetPlayerId in this launch, so the event has to be raised
  // here.
  OrvanePrefs::OnPlayerKnown().Invoke();
  ServerAnalytics::State().isGameServicesInitialized = true;
  initializing = false;
  Initialized() = true;
}

void GameServices::ReportNewPlayer() {
  if (isReportingPlayer) return;
  isReportingPlayer = true;
  std::weak_ptr<bool> weak = alive;
  bool asked = AdvertisingId::Request([this, weak](const std::string& id, bool, const std::string&) {
    if (weak.expired()) return;
    OrvanePrefs::SetAdvertisingId(id);
    Console::LogDebug("advertising id = " + id);
    SendReport();
  });
  // When the request is not taken up, registration goes ahead with the advertising id stored
  // earlier, or with none.
  if (!asked) SendReport();
}

void GameServices::SendReport() {
  std::weak_ptr<bool> weak = alive;
  ReportPlayerTask task(
      [this, weak](bool success, int32_t playerId, const std::string& deviceId, const std::string& name) {
        if (!weak.expired()) OnReportFinished(success, playerId, deviceId, name);
      });
  task.Report(OrvanePrefs::AdvertisingId());
}

void GameServices::OnReportFinished(bool success, int32_t playerId, const std::string& deviceId,
                                    const std::string& name) {
  Console::LogDebug(std::string("success ") + (success ? "True" : "False") + "name " + name);
  if (success) {
    Console::Log("PlayerID " + std::to_string(playerId));
    OrvanePrefs::SetPlayerId(playerId);  // also starts the audience download
    OrvanePrefs::SetDeviceId(deviceId);
    OrvanePrefs::SetPlayerName(name);
    ServerAnalytics::State().isGameServicesInitialized = true;
    Initialized() = true;
    // Must follow SetPlayerId, because SetUserID sends the id known at that moment and ignores its
    // argument.
    if (OrvanePrefs::PlayerId() != -1) GameAnalytics::SetUserID(std::to_string(OrvanePrefs::PlayerId()));
  }
  // Cleared on failure too: the id is then still -1, so a later Initialize call registers again.
  initializing = false;
  isReportingPlayer = false;
}
