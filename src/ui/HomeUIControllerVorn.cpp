#include "ui/HomeUIControllerVorn.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "battle/GameControllerVorn.h"
#include "castle/ZoomCamera.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/UIConfigVorn.h"

namespace {
// Where the side columns wait before they slide in: just off their screen edge.
constexpr float kGroupSlide = 147;
constexpr float kGroupSlideTime = 0.4f;
constexpr float kLevelBoxGrowTime = 0.4f;
constexpr float kIconGrowTime = 0.2f;
constexpr float kIconStagger = 0.2f;

}  // namespace

int HomeUIControllerVorn::GroupPosition(int curLevel) {
  // In 64 bits, so that even a damaged stored level cannot overflow.
  int64_t i = (static_cast<int64_t>(curLevel) - 1) % kLevelsPerGroup;
  return static_cast<int>(i < 0 ? i + kLevelsPerGroup : i);
}

HomeUIControllerVorn::TowerPicture HomeUIControllerVorn::PictureFor(int position, int current) {
  if (position < current) return Passed;
  if (position == current) return Current;
  return Waiting;
}

void HomeUIControllerVorn::ReadFields(const Fields& fields) {
  BaseUIMenu::ReadFields(fields);
  fields.Read("BGAudio", BGAudio);
  fields.Read("PlayOnClickAudio", PlayOnClickAudio);
  fields.Read("smallTowerIcon", smallTowerIcon);
  fields.Read("bigTowerIcon", bigTowerIcon);
  if (smallTowerIcon.size() != 3 || bigTowerIcon.size() != 3)
    Console::LogError("Home screen: smallTowerIcon and bigTowerIcon need three pictures (waiting, current, passed)");
  fields.Read("TowerIcon", towerIconPaths);
  fields.Read("LevelText", levelTextPath);
  fields.Read("castleButton", castlePath);
  fields.Read("SettingButton", settingPath);
  fields.Read("SpinButton", spinPath);
  fields.Read("AchievementButton", achievementPath);
  fields.Read("DailyGiftButton", dailyGiftPath);
  fields.Read("PlayButton", playPath);
  fields.Read("VHSButton", vhsPath);
  fields.Read("WeaponButton", weaponPath);
  fields.Read("SkinButton", skinPath);
  fields.Read("LeftButtonGroup", leftGroupPath);
  fields.Read("RightButtonGroup", rightGroupPath);
  fields.Read("CurrentLevelBox", levelBoxPath);
  looked = false;
}

void HomeUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Home screen");
  LevelText = widgets.Get<Text>(levelTextPath);
  TowerIcon.clear();
  // A missing icon keeps its place so that the others stay at their level's position.
  for (const std::string& path : towerIconPaths) TowerIcon.push_back(widgets.Get<Image>(path));
  const std::pair<Button**, const std::string*> buttons[] = {{&castleButton, &castlePath},
                                                             {&SettingButton, &settingPath},
                                                             {&SpinButton, &spinPath},
                                                             {&AchievementButton, &achievementPath},
                                                             {&DailyGiftButton, &dailyGiftPath},
                                                             {&PlayButton, &playPath},
                                                             {&VHSButton, &vhsPath},
                                                             {&WeaponButton, &weaponPath},
                                                             {&SkinButton, &skinPath}};
  for (const auto& [button, path] : buttons) *button = widgets.Get<Button>(*path);
  LeftButtonGroup = widgets.Get<RectTransform>(leftGroupPath);
  RightButtonGroup = widgets.Get<RectTransform>(rightGroupPath);
  CurrentLevelBox = widgets.Get<RectTransform>(levelBoxPath);
}

void HomeUIControllerVorn::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  // Once Play has started a level, the screen stays up behind the curtain while the level is built: a
  // second tap on Play would start the load again (and again), another button would open a screen over
  // the level. Every button waits for the next opening.
  auto on = [this](Button* b, std::function<void()> fn) {
    if (b)
      b->onClick.Add([this, fn = std::move(fn)] {
        if (!starting) fn();
      });
  };
  on(PlayButton, [this] { OnPlay(); });
  on(castleButton, [this] { OnCastle(); });
  on(SettingButton, [this] { OpenOver(UIConfigVorn::SettingPopup); });
  on(SpinButton, [this] { OpenOver(UIConfigVorn::SpinPopup); });
  on(AchievementButton, [this] { OpenOver(UIConfigVorn::AchievementPopup); });
  on(DailyGiftButton, [this] { OpenOver(UIConfigVorn::DailyPopup); });
  on(VHSButton, [this] { ReplaceWith(UIConfigVorn::VHSPopup, {UIConfigVorn::HomeMenu}); });
  on(WeaponButton, [this] { ReplaceWith(UIConfigVorn::WeaponUpgradePopup, {}); });
  on(SkinButton, [this] { ReplaceWith(UIConfigVorn::SkinPopup, {UIConfigVorn::HomeMenu}); });
}

// The manager builds and opens the screen in one call, so Init usually runs before Start; whichever comes
// first finds the widgets and binds the buttons.
void HomeUIControllerVorn::Start() { Bind(); }

void HomeUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  starting = false;
  Bind();
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (game) game->ShowHomeScene();
  if (ZoomCamera* zoom = ZoomCamera::Ins()) zoom->ZoomInCamera();
  if (AudioManager* audio = AudioManager::Ins()) audio->ChangeBGMusic(BGAudio);
  if (game) game->PlayAnimIdle();
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) Console::LogError("Home screen: no progress store; showing level 1");
  ShowLevel(progress ? progress->CurLevel() : 1);
  PlayOpenAnimation();
}

void HomeUIControllerVorn::ShowLevel(int curLevel) {
  if (LevelText) LevelText->text = "Level " + std::to_string(curLevel);
  const int current = GroupPosition(curLevel);
  for (size_t p = 0; p < TowerIcon.size(); ++p) {
    Image* icon = TowerIcon[p];
    if (!icon) continue;
    const int position = static_cast<int>(p);
    const std::vector<std::string>& set = IsBigIcon(position) ? bigTowerIcon : smallTowerIcon;
    const size_t picture = static_cast<size_t>(PictureFor(position, current));
    if (picture >= set.size()) continue;
    icon->SetSprite(set[picture]);
    icon->SetNativeSize();
  }
}

void HomeUIControllerVorn::PlayOpenAnimation() {
  // Killed where it stands: the start positions below are set anyway, and completing it first would flash
  // the rest layout for one frame.
  openTween.Kill();
  if (LeftButtonGroup) LeftButtonGroup->SetAnchoredPosition({-kGroupSlide, 0});
  if (RightButtonGroup) RightButtonGroup->SetAnchoredPosition({kGroupSlide, 0});
  if (CurrentLevelBox) CurrentLevelBox->transform().SetLocalScale({0, 1, 1});
  for (Image* icon : TowerIcon)
    if (icon) icon->transform().SetLocalScale({1, 0, 1});

  openTween = engine().tweens().Sequence();
  if (LeftButtonGroup)
    openTween.Insert(0, DOAnchorPos(LeftButtonGroup, {0, 0}, kGroupSlideTime).SetEase(Ease::OutBack));
  if (RightButtonGroup)
    openTween.Insert(0, DOAnchorPos(RightButtonGroup, {0, 0}, kGroupSlideTime).SetEase(Ease::OutBack));
  if (CurrentLevelBox)
    openTween.Insert(0, DOScale(CurrentLevelBox->gameObject(), Vec3{1, 1, 1}, kLevelBoxGrowTime).SetEase(Ease::Linear));
  for (size_t p = 0; p < TowerIcon.size(); ++p)
    if (Image* icon = TowerIcon[p])
      openTween.Insert(kIconStagger * static_cast<float>(p),
                       DOScale(icon->gameObject(), Vec3{1, 1, 1}, kIconGrowTime).SetEase(Ease::Linear));
  openTween.SetTarget(gameObject()->Id()).OnComplete([this] { openTween = {}; });
}

void HomeUIControllerVorn::OpenOver(const std::string& name) {
  if (CanvasManager* manager = CanvasManager::Ins())
    manager->OpenUI(name, {});
  else
    Console::LogError("Home screen: no screen manager to open " + name);
}

// The screens that replace the home screen bring it back when they are left; one that cannot open would
// leave the player on an empty screen, so home comes straight back.
void HomeUIControllerVorn::ReplaceWith(const std::string& name, const UIParams& params) {
  CanvasManager* manager = CanvasManager::Ins();
  if (!manager) {
    Console::LogError("Home screen: no screen manager to open " + name);
    return;
  }
  manager->CloseUI(this);
  if (!manager->OpenUI(name, params)) manager->OpenUI(UIConfigVorn::HomeMenu, {});
}

void HomeUIControllerVorn::OnPlay() {
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(PlayOnClickAudio);
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game) {
    Console::LogError("Home screen: no gameplay controller to start a level");
    return;
  }
  // The home screen is one reused instance owned by the manager, so closing it later by its UIID is safe;
  // it closes while the curtain hides the screen.
  starting = true;
  ObjectId self = gameObject()->Id();
  game->LoadNewLevel([this, self] {
    CanvasManager* manager = CanvasManager::Ins();
    if (self.Get() && manager && manager->IsShown(UIConfigVorn::HomeMenu)) manager->CloseUI(this);
  });
}

void HomeUIControllerVorn::OnCastle() {
  if (GameControllerVorn* game = GameControllerVorn::Ins())
    game->SelectBuildCastleGame();
  else
    Console::LogError("Home screen: no gameplay controller for the castle mode");
}

void HomeUIControllerVorn::AddGold() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) {
    Console::LogError("Home screen: no progress store to add coins to");
    return;
  }
  progress->AddNumCoin(kGoldGift);
}
