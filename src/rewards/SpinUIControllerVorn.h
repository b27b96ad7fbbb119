// The lucky-spin screen: the wheel with one display per sector, the free-spin button (one free spin every
// ten minutes), the advert spin and its countdown, the back button and the coin-claim panel. The rules of a
// spin live in LuckySpinVorn and LuckySpinFlowVorn; this screen finds its widgets, mirrors the free-spin
// state in them, and plays the sounds and popups the flow asks for. It is built once and kept: the set-up
// runs at creation, and the countdown runs on the progress store so it goes on while the screen is hidden.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "progress/EquipmentData.h"
#include "rewards/SpinRewardData.h"
#include "screens/BaseUIControllerVorn.h"

class Button;
class ClaimSpinPopupControllerVorn;
class FreeSpinControllerVorn;
class LuckySpinAnimControllerVorn;
class LuckySpinFlowVorn;
class LuckySpinVorn;
class SceneObject;
class SpinClaimVorn;
class SpinRewardItemControllerVorn;
class TimerControllerVorn;

class SpinUIControllerVorn : public BaseUIControllerVorn {
 public:
  // Advert position id of the back button's interstitial.
  static constexpr int32_t kBackInterstitialPosition = 1;

  // ---- authored widgets (node paths in the template's fields) ----
  Button* BackButton = nullptr;
  Button* SpinFreeButton = nullptr;
  Button* WatchToSpinButton = nullptr;
  std::vector<SpinRewardItemControllerVorn*> spinRewardItems;  // one per sector, in wheel order
  ClaimSpinPopupControllerVorn* ClaimSpinObject = nullptr;
  SceneObject* timerGroup = nullptr;
  TimerControllerVorn* FreeSpinTimer = nullptr;
  LuckySpinAnimControllerVorn* luckySpinAnim = nullptr;

  // ---- authored data ----
  SpinRewardDataVorn spinRewardDatas;  // the sectors, read from the "spinRewardDatas" asset
  // Sound clips: spinAudio then SpinAudio when a spin starts, ShowPopup when the coin panel opens.
  // GetCoinAudio is kept for the coin pick-up; nothing plays it here.
  std::string SpinAudio = "sounds/spin_tick";
  std::string spinAudio = "sounds/button_click";
  std::string ShowPopup = "sounds/reward";
  std::string GetCoinAudio = "sounds/coin";
  int32_t specialStep = 3;

  // ---- state ----
  std::string previousUIName;                     // reopened when this screen closes
  std::vector<SkinDataVorn> listSpecialSkinData;  // the catalogue's spin skins, in the order they are given

  bool isSpinning() const;

  // The logic behind the screen (null until the first opening).
  LuckySpinVorn* spin() const { return spinLogic.get(); }
  FreeSpinControllerVorn* freeSpin() const { return freeSpinLogic.get(); }
  LuckySpinFlowVorn* flow() const { return flowLogic.get(); }

  // params[0], when given, is the std::string name of the screen to reopen on closing.
  void Init(const UIParams& initParams) override;
  // Hides the screen, then opens previousUIName when it is set.
  void Close() override;
  void OnBackClick() override;

  // The special sector's display: the next special skin's picture, or the sector itself once all are given.
  void RefreshSpecialDisplay();

  // Fields: those of a popup; node paths "BackButton", "SpinFreeButton", "WatchToSpinButton",
  // "spinRewardItems" (one per sector), "ClaimSpinObject", "timerGroup", "FreeSpinTimer", "luckySpinAnim";
  // the wheel asset "spinRewardDatas"; the clips "SpinAudio", "spinAudio", "ShowPopup", "GetCoinAudio";
  // "specialStep".
  void ReadFields(const Fields& fields) override;

  SpinUIControllerVorn();
  ~SpinUIControllerVorn() override;

 protected:
  void OnDestroy() override;

 private:
  void SetUpOnce();
  void Lookup();
  void LoadData();
  void ShowFreeSpinState();
  void PlaySound(const std::string& clip) const;
  void CloseIfOpen();

  struct Paths {
    std::string back = "BackButton";
    std::string freeSpin = "SpinFreeButton";
    std::string watch = "WatchToSpinButton";
    std::vector<std::string> items;
    std::string claim = "ClaimSpinObject";
    std::string timerGroup = "TimerGroup";
    std::string timer = "TimerGroup/Timer";
    std::string wheel = "Wheel";
  } paths;
  std::string wheelAsset = "data/SpinRewardData";

  std::unique_ptr<SpinClaimVorn> fallbackClaim;  // when the template has no claim panel
  std::unique_ptr<LuckySpinVorn> spinLogic;
  std::unique_ptr<FreeSpinControllerVorn> freeSpinLogic;
  std::unique_ptr<LuckySpinFlowVorn> flowLogic;
  bool setUp = false;
};
