// Keys shared by the advert layer, analytics and remote configuration: the remote keys (RC_) and three
// preference keys of the advert timers (PREF_).
#pragma once

// Gathers setting keys as compile-time constants, so that code reading a value and code writing it
// share one spelling. A lookup uses the text and not the identifier, and the two can differ.
// Changing a PREF_ text would orphan values already stored on a device under the old key.
struct StringConstants {
  static constexpr const char* RC_NETWORK_CONFIG = "ads_config";
  static constexpr const char* RC_CHECK_INTERNET_CONNECT = "check_level_internet_connect";
  static constexpr const char* PREF_INTERSTITIAL_LAST_SHOWN = "interstitial_last_shown";
  static constexpr const char* PREF_REWARDED_LAST_SHOWN = "rewarded_last_shown";
  static constexpr const char* PREF_CAN_SHOW_INTER_FROM_FIST_OPEN = "interstitial_can_show_from_install";
  static constexpr const char* RC_ENABLE_SERVER_ANALYTICS = "enable_server_analytics";
  static constexpr const char* RC_ENABLE_SPLASH_ADS = "enable_splash_ads";
  static constexpr const char* RC_ENABLE_FORCE_UPDATE = "enable_force_update";
  // The text is "latest_version": the remote entry has to be named so, whatever the identifier
  // says.
  static constexpr const char* RC_CURRENT_LASTEST_VERSION = "latest_version";
  static constexpr const char* RC_APP_UPDATE_TYPE = "force_update_type";
  static constexpr const char* RC_VERSION_UPDATE_MESSAGE = "update_message";
  static constexpr const char* RC_KPI_PER_USER = "kpi_threshold";
  static constexpr const char* RC_CHECKING_LEVEL_AMOUNT = "checking_level_amount";
  static constexpr const char* RC_GAME_NAME = "palvoran_for_event";
};
