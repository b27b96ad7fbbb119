// The player's identity on the game-services server, over the preference store.
#include "services/OrvanePrefs.h"

#include "platform/base/GameContext.h"
#include "platform/outside/AttributionService.h"
#include "platform/prefs/PrefStore.h"
#include "util/Prefs.h"

namespace {
// The identity of a game context: the stored player id as last read or set, and its notification.
struct Identity {
  // Empty means the store has not been read yet, while a cached -1 means it was read and held no
  // id.
  std::optional<int32_t> cachedPlayerId;
  Event<> playerKnown;
};
Identity& Ident() { return GameContext::Current().Get<Identity>(); }

// Tells a text that was never stored (no value) from one stored as empty. The setters write
// through SDKPrefs and this reads through PlayerPrefs, so both must reach the same entry for a
// key.
std::optional<std::string> OptionalText(const char* key) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  return PlayerPrefs::GetString(key);
}
}  // namespace

int32_t OrvanePrefs::PlayerId() {
  std::optional<int32_t>& cachedPlayerId = Ident().cachedPlayerId;
  // The -1 default is cached as well, so a later write to the store that bypasses SetPlayerId goes
  // unnoticed in this game context.
  if (!cachedPlayerId) cachedPlayerId = SDKPrefs::GetInt(KEY_PLAYER_ID, -1);
  return *cachedPlayerId;
}

void OrvanePrefs::SetPlayerId(int32_t value) {
  // Memory and store are updated before the event is raised, so a listener that calls PlayerId()
  // gets the new value: after -1, SetPlayerId(42) lets it read 42. The event is raised on every
  // call, even when the id is unchanged.
  Ident().cachedPlayerId = value;
  SDKPrefs::SetInt(KEY_PLAYER_ID, value);
  OnPlayerKnown().Invoke();
}

Event<>& OrvanePrefs::OnPlayerKnown() { return Ident().playerKnown; }

std::optional<std::string> OrvanePrefs::PlayerName() { return OptionalText(KEY_PLAYER_NAME); }
void OrvanePrefs::SetPlayerName(std::string_view value) { SDKPrefs::SetString(KEY_PLAYER_NAME, value); }
std::string OrvanePrefs::DeviceId() { return SDKPrefs::GetString(KEY_DEVICE_ID, ""); }
void OrvanePrefs::SetDeviceId(std::string_view value) { SDKPrefs::SetString(KEY_DEVICE_ID, value); }
std::optional<std::string> OrvanePrefs::AdvertisingId() { return OptionalText(KEY_ADVERTISING_ID); }
void OrvanePrefs::SetAdvertisingId(std::string_view value) { SDKPrefs::SetString(KEY_ADVERTISING_ID, value); }
// The default must stay DateTime(), since GameServices::Initialize compares against it to
// recognise a first open.
DateTime OrvanePrefs::FirstOpen() { return SDKPrefs::GetDateTime(KEY_FIRST_OPEN, DateTime()); }
void OrvanePrefs::SetFirstOpen(DateTime value) { SDKPrefs::SetDateTime(KEY_FIRST_OPEN, value); }
std::string OrvanePrefs::CampaignSource() { return SDKPrefs::GetString(KEY_CAMPAIGN_SOURCE, "Default"); }
void OrvanePrefs::SetCampaignSource(std::string_view value) { SDKPrefs::SetString(KEY_CAMPAIGN_SOURCE, value); }
std::string OrvanePrefs::NetworkSource() { return SDKPrefs::GetString(KEY_NETWORK_SOURCE, "Default"); }
void OrvanePrefs::SetNetworkSource(std::string_view value) { SDKPrefs::SetString(KEY_NETWORK_SOURCE, value); }

// Flags are stored as integers and only exactly 1 reads as true; a missing key gives 0, hence
// false. The other flags below follow the same rule.
bool OrvanePrefs::FacebookLoggedIn() { return SDKPrefs::GetInt(KEY_FB_LOGGED_IN, 0) == 1; }
std::string OrvanePrefs::AvatarUrl() { return SDKPrefs::GetString(KEY_AVATAR_URL, ""); }
std::string OrvanePrefs::ReferralDynamicLink() { return SDKPrefs::GetString(KEY_REFERRAL_DYNAMIC_LINK, ""); }
bool OrvanePrefs::ReferralEventConfigured() { return SDKPrefs::GetInt(KEY_REFERRAL_EVENT_CONFIGURED, 0) == 1; }
bool OrvanePrefs::ReferralReported() { return SDKPrefs::GetInt(KEY_REFERRAL_REPORTED, 0) == 1; }
bool OrvanePrefs::FcmTokenReported() { return SDKPrefs::GetInt(KEY_FCM_TOKEN_REPORTED, 0) == 1; }
std::string OrvanePrefs::FcmToken() { return SDKPrefs::GetString(KEY_FCM_TOKEN, ""); }
std::string OrvanePrefs::LoginToken() { return SDKPrefs::GetString(KEY_LOGIN_TOKEN, ""); }

// Asked from the attribution service on each call and never stored here, so the result can change
// from "default" to a real id within one launch.
std::string OrvanePrefs::AppsFlyerId() {
  std::string id = AttributionService::Global().InstallId();
  return id.empty() ? std::string("default") : id;
}
