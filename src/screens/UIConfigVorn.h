// The names of every screen of the game: each is both the resource name of the screen's template (loaded
// from the screen manager's UI path) and the screen's UIID once opened. Other code names screens only
// through these constants.
#pragma once

#include <string>

struct UIConfigVorn {
  static inline const std::string WinPopup = "WinUI";
  static inline const std::string LosePopup = "LoseUI";
  static inline const std::string GameplayMenu = "GameplayUI";
  static inline const std::string HomeMenu = "HomeUI";
  // Stands in the start-up scene; nothing opens it by name.
  static inline const std::string LoadingMenu = "Loading";
  static inline const std::string SettingPopup = "SettingPopup";
  static inline const std::string SpinPopup = "LuckySpinner";
  static inline const std::string AchievementPopup = "AchievementPopup";
  static inline const std::string DailyPopup = "DailyPopup";
  static inline const std::string VHSPopup = "VHSGift";
  static inline const std::string WeaponUpgradePopup = "UpgradeWeaponPopup";
  // Listed for completeness; nothing opens these two.
  static inline const std::string BossBattleUI = "BossUI";
  static inline const std::string DialogPopup = "PopupDialog";
  static inline const std::string SkinPopup = "SkinPopup";
  static inline const std::string ClaimSkinPopup = "ClaimSkinPopup";
  static inline const std::string AskToPlayBonusPopup = "BonusLevelAskPopup";
  static inline const std::string AskToPlayHardPopup = "ChallengeAskPopup";
  static inline const std::string SelectWeapon = "SelectWeaponPopup";
  static inline const std::string CastlePopup = "CastlePopup";
};
