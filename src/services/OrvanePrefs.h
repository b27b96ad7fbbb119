// The device-local identity of the player on the game-services server and the install's data, kept in
// the preference store. Setting the player id also starts the audience download for that player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/clock/DateTime.h"

class OrvanePrefs {
 public:
  static constexpr const char* KEY_PLAYER_ID = "orvane_player_id";
  static constexpr const char* KEY_PLAYER_NAME = "orvane_player_name";
  static constexpr const char* KEY_DEVICE_ID = "orvane_device_id";
  static constexpr const char* KEY_ADVERTISING_ID = "orvane_advertising_id";
  static constexpr const char* KEY_FB_LOGGED_IN = "orvane_fb_logged_in";
  static constexpr const char* KEY_AVATAR_URL = "orvane_avatar_url";
  static constexpr const char* KEY_REFERRAL_DYNAMIC_LINK = "orvane_referral_dynamic_link";
  static constexpr const char* KEY_REFERRAL_EVENT_CONFIGURED = "orvane_referral_event_configured";
  static constexpr const char* KEY_REFERRAL_REPORTED = "orvane_referral_reported";
  static constexpr const char* KEY_FIRST_OPEN = "orvane_first_open";
  static constexpr const char* KEY_FCM_TOKEN_REPORTED = "orvane_fcm_token_reported";
  static constexpr const char* KEY_FCM_TOKEN = "orvane_fcm_token";
  static constexpr const char* KEY_LOGIN_TOKEN = "login_token";
  static constexpr const char* KEY_CAMPAIGN_SOURCE = "from_campaign_source";
  static constexpr const char* KEY_NETWORK_SOURCE = "from_network_source";

  // -1 while the server has not numbered this install. Read from the store once per game context, then
  // from memory.
  static int32_t PlayerId();
  // Stores the id (memory and store), then raises OnPlayerKnown.
  static void SetPlayerId(int32_t value);
  // Raised whenever the player's id on the server becomes known: stored after registration, or found in
  // the store at start-up. The advert layer listens to download the player's audience.
  static Event<>& OnPlayerKnown();

  // Absent texts read as no value (sent as null to the server).
  static std::optional<std::string> PlayerName();
  static void SetPlayerName(std::string_view value);
  static std::string DeviceId();
  static void SetDeviceId(std::string_view value);
  static std::optional<std::string> AdvertisingId();
  static void SetAdvertisingId(std::string_view value);
  // The first launch's date; the minimum date (DateTime{}) before it was recorded.
  static DateTime FirstOpen();
  static void SetFirstOpen(DateTime value);
  // Where the install came from; "Default" until the attribution data names it.
  static std::string CampaignSource();
  static void SetCampaignSource(std::string_view value);
  static std::string NetworkSource();
  static void SetNetworkSource(std::string_view value);

  // Read-only vocabulary of the maker's services (nothing in the game writes them).
  static bool FacebookLoggedIn();
  static std::string AvatarUrl();
  static std::string ReferralDynamicLink();
  static bool ReferralEventConfigured();
  static bool ReferralReported();
  static bool FcmTokenReported();
  static std::string FcmToken();
  static std::string LoginToken();

  // The attribution service's id for this install, or "default" when it has none.
  static std::string AppsFlyerId();
};
