// The home screen, the hub of the gameplay scene: the current level and the player's place in its group of
// five levels, the Play and Castle buttons, and the round buttons to every shop and reward popup. Each
// opening rebuilds the strip from the stored level and replays the opening slide-in.
#pragma once

#include <string>
#include <vector>

#include "platform/tween/TweenRef.h"
#include "screens/BaseUIMenu.h"

class Button;
class Image;
class RectTransform;
class Text;

class HomeUIControllerVorn : public BaseUIMenu {
 public:
  // Levels per group: the strip has one icon per level of the group, the ends drawn as big towers.
  static constexpr int kLevelsPerGroup = 5;
  // Coins AddGold gives.
  static constexpr int kGoldGift = 1000;
  // Picture indices of smallTowerIcon and bigTowerIcon.
  enum TowerPicture : int { Waiting = 0, Current = 1, Passed = 2 };

  // The strip position of a level: (level - 1) mod 5, always 0 to 4.
  static int GroupPosition(int curLevel);
  // The picture a strip icon at `position` shows while the player stands at `current`.
  static TowerPicture PictureFor(int position, int current);
  // Whether the strip icon at `position` uses the big tower pictures.
  static bool IsBigIcon(int position) { return position == 0 || position == kLevelsPerGroup - 1; }

  std::string BGAudio = "sounds/music_home";
  std::string PlayOnClickAudio = "sounds/button_click";
  Text* LevelText = nullptr;
  std::vector<Image*> TowerIcon;
  // Three sprite names each: waiting, current, passed.
  std::vector<std::string> smallTowerIcon;
  std::vector<std::string> bigTowerIcon;
  Button* castleButton = nullptr;
  Button* SettingButton = nullptr;
  Button* SpinButton = nullptr;
  Button* AchievementButton = nullptr;
  Button* DailyGiftButton = nullptr;
  Button* PlayButton = nullptr;
  Button* VHSButton = nullptr;
  Button* WeaponButton = nullptr;
  Button* SkinButton = nullptr;
  RectTransform* LeftButtonGroup = nullptr;
  RectTransform* RightButtonGroup = nullptr;
  RectTransform* CurrentLevelBox = nullptr;
  // The opening animation while it runs.
  TweenRef openTween;

  // Parameters are ignored: the screen always shows the stored level.
  void Init(const UIParams& initParams) override;
  // Adds 1000 coins to the stored balance (a cheat hook; no button is bound to it by code).
  void AddGold();
  // Fields: those of every screen, BGAudio and PlayOnClickAudio (sound names), smallTowerIcon and
  // bigTowerIcon (three sprite names), and the node paths (below this one) of the widgets above;
  // TowerIcon is a list of paths.
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Lookup();
  void Bind();
  void ShowLevel(int curLevel);
  void PlayOpenAnimation();
  void OpenOver(const std::string& name);
  void ReplaceWith(const std::string& name, const UIParams& params);
  void OnPlay();
  void OnCastle();

  std::string levelTextPath = "LevelBox/LevelText";
  std::vector<std::string> towerIconPaths;
  std::string castlePath = "RightGroup/Castle/Button";
  std::string settingPath = "LeftGroup/Settings/Button";
  std::string spinPath = "LeftGroup/Spin/Button";
  std::string achievementPath = "LeftGroup/Achievement/Button";
  std::string dailyGiftPath = "LeftGroup/DailyGift/Button";
  std::string playPath = "PlayButton";
  std::string vhsPath = "RightGroup/VHS/Button";
  std::string weaponPath = "RightGroup/Weapon/Button";
  std::string skinPath = "RightGroup/Skin/Button";
  std::string leftGroupPath = "LeftGroup";
  std::string rightGroupPath = "RightGroup";
  std::string levelBoxPath = "LevelBox";
  bool looked = false;
  bool bound = false;
  bool starting = false;  // Play was pressed in this opening
};
