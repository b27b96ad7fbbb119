// The win screen: celebrates the level, offers the multiplier wheel (one spin for a rewarded advert, the
// prize credited at once and shown by a coin flight into the coin bar), and leaves either to the next
// level, into the castle-building mode when the princess was rescued, or home.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tween/TweenRef.h"
#include "ui/LevelEndUIMenu.h"

class Image;
class Text;
class SceneObject;
class UIParticleSystem;
class CoinBarControllerVorn;
class LuckySpinAnimControllerVorn;

// Home stays open during a spin: the prize is credited when the screen closes.
class WinUIControllerVorn : public LevelEndUIMenu {
 public:
  WinUIControllerVorn() : LevelEndUIMenu("Win screen") {}

  // Coins per unit of a sector's multiplier.
  static constexpr int32_t kCoinsPerStep = 100;
  // From this level on (the level after the one won) No thanks plays an interstitial first.
  static constexpr int32_t kFirstLevelWithInterstitial = 4;
  // Seconds before No thanks appears; seconds between the coin flight and leaving.
  static constexpr float kNoThanksDelay = 1.5f;
  static constexpr float kLeaveDelay = 2.0f;

  // ---- authored (found once from the node paths of the template) ----
  Button* ClaimButton = nullptr;
  std::vector<Text*> listTextSpin;
  std::vector<int32_t> listRewardStep = {5, 4, 3, 2, 3, 2, 4, 3};
  LuckySpinAnimControllerVorn* luckySpinAnimControllerVorn = nullptr;
  CoinBarControllerVorn* coinBar = nullptr;
  Image* princes = nullptr;
  std::vector<std::string> winAudio;
  std::string BGwinAudio;
  std::string spinAudio;
  UIParticleSystem* winEffect = nullptr;
  // What the level paid ("+100") and what the wheel does ("Spin: x2 to x5 of 100 coins", then after the
  // spin "x3 → +300"); both optional on the template.
  Text* rewardText = nullptr;
  Text* spinText = nullptr;

  // The label a sector shows for its multiplier ("x5").
  static std::string SectorLabel(int32_t step);
  // The level's own prize as the screen states it: "+100", "+200 +1 tape"; empty when it paid nothing.
  static std::string PrizeLabel(int32_t coins, int32_t tapes);
  // What a spin can bring, from the sectors: "Spin: x2 to x5 of 100 coins".
  std::string SpinOfferLabel() const;
  // The landed sector and its prize: "x3 → +300".
  static std::string SpinResultLabel(int32_t step);
  // Index of the sector the last granted spin landed on, and its prize in coins (-1 and 0 before any).
  int32_t LastRewardIndex() const { return lastIndex; }
  int32_t LastPrize() const { return lastPrize; }
  // A granted spin is turning the wheel or its prize is on its way.
  bool IsSpinning() const { return spinning; }

  void Init(const UIParams& initParams) override;
  // Hides the screen and stops the celebration; a prize not yet credited is credited here.
  void Close() override;
  // Spin the wheel for a rewarded advert.
  void OnClaimButtonClick();
  // Continue without spinning.
  void OnNoThankButtonClick();

  // Fields: UILayer; node paths HomeButton, ClaimButton, NoThankButton, princes, winEffect, coinBar,
  // luckySpinAnimControllerVorn (the node carrying the wheel animation), Spiner (the node it turns; by
  // default the animation's own node); listTextSpin (node paths, in sector order); listRewardStep;
  // winAudio (clip names), BGwinAudio, spinAudio.
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Lookup();
  void Bind();
  void WriteLabels();
  // Ends what the present opening started: credits a prize still on its way, stops the timers.
  void EndOpening();
  void StartSpin();
  void OnSpinFinished();
  void CreditPrize();
  void Leave();
  void LeaveToCastle();
  void LeaveToNextLevel();

  std::string claimPath = "ClaimButton";
  std::vector<std::string> labelPaths;
  std::string animPath, spinerPath, coinBarPath, princessPath, effectPath;
  std::string rewardPath = "RewardText", spinTextPath = "SpinText";
  bool looked = false;
  bool bound = false;

  bool spinning = false;
  int32_t pendingPrize = 0;
  int32_t lastIndex = -1;
  int32_t lastPrize = 0;
  TweenRef leaveTween;
};
