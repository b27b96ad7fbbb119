#include "app/LevelShell.h"

#include <memory>
#include <string>

#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/StaticDataManagerVorn.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"
#include "services/GameAnalytics.h"
#include "ui/CanvasManager.h"
#include "ui/UIConfigVorn.h"

namespace {
const Color kInk = Color::Hex(0x2B2340);
const Color kPaper = Color::Hex(0xFFF6E0);
const Color kGold = Color::Hex(0xFFC94A);

TextStyle Style(float px, Color color, float outline) {
  TextStyle s;
  s.pixelSize = px;
  s.color = color;
  s.outlineColor = kInk;
  s.outlinePx = outline;
  return s;
}

bool DataReady() {
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  return data && data->IsDataLoaded && progress && progress->IsDataLoaded && GameControllerVorn::Ins();
}

int Coins() {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  return progress ? progress->NumCoin() : 0;
}

// A coin badge: a gold disc and the balance beside it, right-aligned at `right`.
void DrawCoins(Renderer& r, Vec2 right, int coins) {
  TextStyle s = Style(26, Color::White(), 3);
  std::string text = std::to_string(coins);
  Vec2 size = r.MeasureText(text, s);
  r.FillRoundedRect({right.x - size.x - 62, right.y - 22, size.x + 62, 44}, 22, Color::Hex(0x2B2340, 0.55f), {900, 0});
  r.FillCircle({right.x - size.x - 38, right.y}, 15, kGold, {900, 1});
  r.FillCircle({right.x - size.x - 38, right.y}, 9, Color::Hex(0xF0A020), {900, 2});
  r.DrawText(text, {right.x - 12, right.y}, s, {900, 3}, {1.0f, 0.5f});
}
}  // namespace

void LevelShell::RegisterScreens() {
  CanvasManager::RegisterStandIn(UIConfigVorn::HomeMenu, [] { return std::make_unique<ShellHomeScreen>(); });
  CanvasManager::RegisterStandIn(UIConfigVorn::GameplayMenu, [] { return std::make_unique<ShellGameplayScreen>(); });
  CanvasManager::RegisterStandIn(UIConfigVorn::WinPopup, [] { return std::make_unique<ShellResultScreen>(true); });
  CanvasManager::RegisterStandIn(UIConfigVorn::LosePopup, [] { return std::make_unique<ShellResultScreen>(false); });
}

// ---- home: start the level as soon as the data is there ---------------------------------------------------

void ShellHomeScreen::Init(const UIParams&) { StartCoroutine(StartWhenReady()); }

Routine ShellHomeScreen::StartWhenReady() {
  co_await WaitUntil([] { return DataReady(); });
  if (LevelShell::startLevel > 0) {
    DynamicDataManagerVorn::Ins()->SetCurLevel(LevelShell::startLevel);
    LevelShell::startLevel = 0;
  }
  GameControllerVorn* game = GameControllerVorn::Ins();
  Close();
  game->LoadNewLevel();
}

void ShellHomeScreen::DrawScreen(Renderer& r) {
  Vec2 size = r.ScreenSize();
  r.DrawText("Spirebound", {size.x / 2, size.y * 0.3f}, Style(56, kPaper, 5), {900, 0});
}

// ---- gameplay: level, goal and coins ------------------------------------------------------------------

void ShellGameplayScreen::DrawScreen(Renderer& r) {
  const GameControllerVorn* game = GameControllerVorn::Ins();
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!game || !progress) return;
  Vec2 size = r.ScreenSize();
  // The stored level moves on at the win; the level on screen is the one being played.
  int level = progress->CurLevel() - (game->Outcome() == LevelOutcome::Won ? 1 : 0);
  if (level < 1) level = 1;
  std::string title = "LEVEL " + std::to_string(level);
  if (game->curMap.MapType != MapType::Normal) title += "  " + std::string(MapTypeName(game->curMap.MapType));
  TextStyle titleStyle = Style(28, kPaper, 3);
  Vec2 titleSize = r.MeasureText(title, titleStyle);
  r.FillRoundedRect({16, 32, titleSize.x + 40, 44}, 22, Color::Hex(0x2B2340, 0.55f), {900, 0});
  r.DrawText(title, {36, 54}, titleStyle, {900, 1}, {0.0f, 0.5f});
  r.DrawText(game->PlayTarget, {size.x / 2, 108}, Style(24, Color::White(), 3), {900, 1});
  DrawCoins(r, {size.x - 16, 54}, Coins());
}

// ---- win and lose: a banner, then the next or the same level -------------------------------------------

void ShellResultScreen::Init(const UIParams&) {
  coinsAtOpen = Coins();
  // The level funnel's end, as the real win and lose screens report it when they open. On a win the store
  // already holds the next level's number.
  if (auto* progress = DynamicDataManagerVorn::Ins()) {
    GameAnalytics::LogGamePlayData(progress->CurLevel(), isWin ? GAMEPLAY_STATE::WIN : GAMEPLAY_STATE::LOSE);
    GameAnalytics::LogEventFirebase(isWin ? "win_level" : "lose_level");
  }
  StartCoroutine(Continue());
}

Routine ShellResultScreen::Continue() {
  co_await WaitForSecondsRealtime(LevelShell::bannerSeconds);
  Close();
  // The win already stored the next level; a loss plays the same one again.
  if (GameControllerVorn* game = GameControllerVorn::Ins()) game->LoadNewLevel();
}

void ShellResultScreen::DrawScreen(Renderer& r) {
  Vec2 size = r.ScreenSize();
  float y = size.y * 0.36f;
  r.FillRect({0, 0, size.x, size.y}, Color::Hex(0x1B1530, 0.35f), {950, 0});
  r.FillRoundedRect({40, y - 90, size.x - 80, 180}, 36, isWin ? Color::Hex(0x4CB96A) : Color::Hex(0xD9534F), {950, 1});
  r.FillRoundedRect({52, y - 78, size.x - 104, 156}, 28, Color::Hex(0xFFFFFF, 0.12f), {950, 2});
  r.DrawText(isWin ? "VICTORY!" : "DEFEATED", {size.x / 2, y - 22}, Style(58, Color::White(), 5), {950, 3});
  r.DrawText(isWin ? "Next level..." : "Try again...", {size.x / 2, y + 44}, Style(28, kPaper, 3), {950, 3});
  DrawCoins(r, {size.x - 16, 54}, coinsAtOpen);
}
