// The tape screen: the player plays one tape for a weapon not yet owned. The tape's rarity draw picks the
// weapon's rarity and one locked weapon of it is drawn (any locked one when none is of it); the roulette
// runs over all locked cards and stops on it, which is owned at once and carried into the next levels. Once every
// weapon is owned a tape gives coins. The claim panel then offers another spin for a rewarded advert, up to
// two per tape. Back returns to the screen named at the opening (home or the weapon roster).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenRef.h"
#include "progress/EquipmentData.h"
#include "rewards/ItemWeaponControllerVorn.h"
#include "screens/BaseUIControllerVorn.h"
#include "screens/OpeningGuard.h"

class Button;
class ClaimVHSPopupControllerVorn;
class Image;
class RectTransform;
class SceneObject;
class Text;
class WeaponBackground7;
class WeaponQualityControllerVorn;

class VHSGiftControllerVorn : public BaseUIControllerVorn, public WeaponCardHost {
 public:
  // Advert position of the spin-more advert.
  static constexpr int32_t kSpinMorePosition = 1;
  static inline const std::string kSpinMorePositionName = "VHSGift";

  // ---- authored (node paths below this one) ----
  Button* BackBtn = nullptr;
  Button* PlayTapeButton = nullptr;
  Text* tapeCountText = nullptr;
  Text* noticeText = nullptr;  // where to win tapes; shown while there are none
  SceneObject* CardParent = nullptr;
  ClaimVHSPopupControllerVorn* claimPanel = nullptr;
  WeaponQualityControllerVorn* quality = nullptr;
  WeaponBackground7* burst = nullptr;  // behind the weapon won (may be left out)
  RectTransform* tapeReel = nullptr;   // turns while a tape plays (may be left out)
  std::vector<Color> rarityColors;     // of the burst, quality 1 first
  int32_t coinReward = 300;            // what a tape gives once every weapon is owned
  std::string spinAudio = "sounds/tape_spin";
  std::string unlockAudio = "sounds/weapon_unlock";
  std::string coinAudio = "sounds/reward";
  std::string refuseAudio = "sounds/button_click";

  // ---- state ----
  std::string previousUIName;  // reopened when this screen closes
  std::vector<ItemWeaponControllerVorn*> cards;
  int32_t spinCount = 0;  // spins of the present tape: 1 for its own, then one more per advert
  bool IsRolling() const { return rolling; }
  bool IsWaitingForAdvert() const { return advertPending; }

  bool IsRandomming() const override { return rolling; }
  std::string SelectedWeaponID() const override { return {}; }

  // params[0]: the name of the screen to return to (std::string); home when absent or empty.
  void Init(const UIParams& initParams) override;
  void OnBackClick() override { OnBack(); }
  // Ignored while a tape plays or an advert is up; otherwise this screen closes and the one it came from
  // opens.
  void OnBack();
  // Plays a tape: refused (the notice says why, nothing is spent) without one; ignored while busy.
  void OnPlayTape();
  // The cards the tape can still give: the locked ones.
  std::vector<ItemWeaponControllerVorn*> LockedCards() const;

  // Fields: those of a popup; "BackBtn", "PlayTapeButton", "tapeCountText", "noticeText", "CardParent",
  // "claimPanel", "quality", "burst", "tapeReel" (node paths); "itemPrefab" (card template); "columns",
  // "cellSize", "spacing"; "rarityColors"; "coinReward"; the clips "spinAudio", "unlockAudio", "coinAudio",
  // "refuseAudio".
  void ReadFields(const Fields& fields) override;

  VHSGiftControllerVorn();
  ~VHSGiftControllerVorn() override;

 protected:
  void OnDestroy() override;

 private:
  void SetUpOnce();
  void Roll();
  void SetBusy(bool busy);
  void WinWeapon(ItemWeaponControllerVorn* card);
  void WinCoins();
  void ShowClaim();
  void OnSpinMore();
  void ShowTapeCount(int32_t count);
  void PlaySound(const std::string& clip) const;

  struct Paths {
    std::string back = "BackButton", play = "PlayButton", count = "TapeBox/Count", notice = "Notice", cards = "Cards",
                claim = "ClaimPanel", quality = "", burst, reel;
  } paths;
  std::string itemPrefab = "ui/WeaponCard";
  int columns = 3;
  Vec2 cell{150, 190}, spacing{14, 14};

  OpeningGuard guard;
  TweenRef roulette, reelSpin, refuseShake;
  uint64_t tapeSubscription = 0;
  bool rolling = false;
  bool advertPending = false;
  bool setUp = false;
  // What the claim panel shows, so that an advert that was not watched gives the panel back as it was.
  const ItemWeaponControllerVorn* lastWon = nullptr;
};
