// The game-services server's vocabulary: paths (appended to the base address) and parameter names.
#pragma once

// Holds the fixed strings from which requests are built, with no state or logic. Each path starts
// with "/" because RestClient::BaseUrl strips trailing slashes and BuildUrl joins the two without
// adding one. The version is part of each path, as the endpoints do not share a single one.
struct RestAPIConstant {
  static constexpr const char* API_CONFIG_EVENT = "/v4/games/events";
  static constexpr const char* API_SAVE_EVENT_USER_DATA = "/v4/games/events/savedata";
  static constexpr const char* API_UPDATE_EVENT_USER_DATA = "/v4/games/events/updatedata";
  static constexpr const char* API_LOAD_EVENT_USER_DATA = "/v4/games/events/getdata";
  static constexpr const char* API_AUDIENCE = "/v4/games/players/audiencewelfare";
  static constexpr const char* API_LOGIN = "/v4/games/services/login";
  static constexpr const char* API_LOGOUT = "/v4/games/services/logout";
  static constexpr const char* API_SWAP_LOGIN = "/v4/games/services/swaplogin";
  static constexpr const char* API_PLAYER_PROFILE = "/v4/games/players/data";
  static constexpr const char* API_GIFTCODE = "/v4/games/giftcodes/redeem";
  static constexpr const char* API_LOGIN_DATA = "/v4/games/players/logindata";
  static constexpr const char* API_PATH_CATEGORY = "/v2/games/cn/library";
  // Registration of a new player, and the periodic leaderboard's info ({0}: the leaderboard id).
  static constexpr const char* API_REPORT_PLAYER = "/v3/games/players";
  // BuildUrl appends a path unchanged, so {0} has to be replaced before the path is passed on;
  // otherwise the braces go out literally.
  static constexpr const char* API_LEADERBOARD_PERIODICALLY_INFO =
      "/v3/games/leaderboards/{0}/scopes/periodically/info";

  // These names are the keys of QueryParams pairs or JSON members and must match the server's
  // spelling exactly. ReportPlayerTask spells "playerId", "deviceId" and "name" itself, so a
  // change here does not reach it.
  static constexpr const char* PARAM_PLAYER_ID = "playerId";
  static constexpr const char* PARAM_PLAYER_NAME = "playerName";
  static constexpr const char* PARAM_LOGIN_TOKEN = "loginToken";
  static constexpr const char* PARAM_EVENT_ID = "eventId";
  static constexpr const char* PARAM_APP_VERSION = "appVersion";
  static constexpr const char* PARAM_TEST = "test";
  static constexpr const char* PARAM_EVENT_USER_DATA = "eventData";
  static constexpr const char* PARAM_DEVICE_ID = "deviceId";
  static constexpr const char* PARAM_AVA_URL = "avatarUrl";
  static constexpr const char* PARAM_NAME = "name";
  static constexpr const char* PARAM_HASH = "hash";
  static constexpr const char* PARAM_TIME_STAMP = "clientTimestamp";
};
