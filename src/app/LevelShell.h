// The minimal screens that carry the game from level to level until the real home, gameplay, win and lose
// screens exist: the home screen starts the current level (or the level asked for on the command line) as
// soon as the game data is loaded, the gameplay screen shows the level, the goal and the coins, and the win
// and lose screens show their banner and then load the next or the same level. They stand in for screens
// that have no template; a screen template always replaces them.
#pragma once

#include "ui/BaseUIMenu.h"

class LevelShell {
 public:
  // Registers the four screens with the screen manager as stand-ins.
  static void RegisterScreens();
  // The level the first start plays instead of the stored one (0: the stored one); used once.
  static void SetStartLevel(int level) { startLevel = level; }
  // Seconds (real time) the win and lose banners stay before the next level loads.
  static inline float bannerSeconds = 1.2f;

 private:
  friend class ShellHomeScreen;
  static inline int startLevel = 0;
};

class ShellHomeScreen : public BaseUIMenu {
 public:
  ShellHomeScreen() { uiLayer = UILayer::Menu; }
  void Init(const UIParams& initParams) override;
  void DrawScreen(Renderer& renderer) override;

 private:
  Routine StartWhenReady();
};

class ShellGameplayScreen : public BaseUIMenu {
 public:
  ShellGameplayScreen() { uiLayer = UILayer::Menu; }
  void DrawScreen(Renderer& renderer) override;
};

class ShellResultScreen : public BaseUIMenu {
 public:
  explicit ShellResultScreen(bool won) : isWin(won) { uiLayer = UILayer::Popup; }
  void Init(const UIParams& initParams) override;
  void DrawScreen(Renderer& renderer) override;

 private:
  Routine Continue();
  bool isWin;
  int coinsAtOpen = 0;
};
