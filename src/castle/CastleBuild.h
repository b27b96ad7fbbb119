// One floor of the castle. A locked floor shows its price plate and a bar of what is still to pay, and is
// bought by holding the hero over it: a slice of its price a frame in coins, or, on an advert floor,
// three seconds of holding and then a rewarded advert. What is still to pay is stored per floor, so a
// half-paid floor stays half-paid across launches; a built floor never locks again. Figures dropped on a
// built floor stand on its six stand points and dance; on floor 1, the boxing ring, the males box. Every
// princess on a floor earns a coin every three seconds while the castle is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RecylableObjectController.h"
#include "platform/assets/Fields.h"
#include "platform/base/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

class PlayerCastle;
class MovingObject;
class TextRenderer;
class BattleEffect;

class CastleBuild : public RecylableObjectController {
 public:
  // The ring where males box rather than dance.
  static constexpr int32_t kBoxingFloor = 1;
  static constexpr int kStandPoints = 6;
  static constexpr float kAdvertHoldSeconds = 3;
  static constexpr float kCoinPeriod = 3;
  static constexpr float kPaidCoinFlight = 0.3f;
  static constexpr float kProducedCoinFlight = 1.5f;
  static constexpr int32_t kMaxBuyStepLimit = 50;
  // Rewarded-advert placement of an advert floor.
  static constexpr int32_t kAdvertPositionId = 1;
  static inline const std::string kAdvertPositionName = "StartGame";
  static inline const Color kPriceColor{1, 0.92156863f, 0.015686275f, 1};
  static inline const Color kAdvertColor{0, 1, 0, 1};

  // --- authored ---
  std::vector<SceneObject*> listPosStand;
  std::vector<int32_t> listAnimationBoyTower;
  std::vector<int32_t> listAnimationGirlTower;
  int32_t idTower = 0;
  bool isBuyAds = false;
  int32_t maxBuyStep = 10;
  TextRenderer* priceText = nullptr;
  SceneObject* SliceCoinToBuy = nullptr;
  SceneObject* coinInput = nullptr;
  SceneObject* spawnCoinInput = nullptr;
  std::shared_ptr<const Template> moneyPrefab;
  int32_t originalPrice = 0;
  // The bar of what is still to pay: its object's x scale is the fill amount (its art is pivoted left).
  SceneObject* fill = nullptr;
  int32_t boxingStep = 0;
  int32_t boxingGirlStep = 0;
  // The moment a room is built before the player's eyes: a burst over it, its room swelling for a beat,
  // and a sound (authored as "builtEffect", a node path below the floor, and "builtAudio").
  BattleEffect* builtEffect = nullptr;
  std::string builtAudio;

  // --- state ---
  std::vector<PlayerCastle*> listGirl;
  std::vector<PlayerCastle*> listVorn;
  int32_t towerPositionStep = 0;
  bool IsLocked = true;
  float counter = kCoinPeriod;
  float timeToUnlock = kAdvertHoldSeconds;

  // The stored key of a floor id: "BUY_ZONE_REMAINNING_PRICE_COUNT" + id.
  static std::string PrefKey(int32_t id);
  // What a stored remainder means for a floor of `price`: never above the price nor below 0, so a price
  // lowered by an update does not ask for more than it costs and the bar stays between empty and full.
  static int32_t ClampRemainder(int32_t stored, int32_t price);
  // The bar for `remain` of `price`: the fraction still to pay; a built floor (nothing left, even one
  // whose price an advert set to 0) is full and hidden.
  static float FillFor(int32_t remain, int32_t price);
  // The coins of one slice: the price over the (price-capped) step count, cut to what remains; 0 when
  // there is nothing to pay.
  static int32_t SliceFor(int32_t price, int32_t maxStep, int32_t remain);

  int32_t CoinToBuy() const { return remainCoinToBuy; }
  // Writes the remainder and shows it in the price text.
  void SetCoinToBuy(int32_t value);
  float FillAmount() const { return fillAmount; }

  // The hero held over this locked coin floor, once a frame: pays one slice when the balance covers it.
  void GetCoinUnlock(PlayerCastle* player);
  // The hero held over this locked advert floor, once a frame: the countdown, then the advert.
  void BuyAds();
  void AddPlayerToList(PlayerCastle* human);
  void RemovePlayerToList(PlayerCastle* player);
  Vec3 PlayerInTowerTowerPosition() const;
  void SetParentForPlayer(PlayerCastle* player);
  void SetParentForPlayerBoxing(PlayerCastle* player);
  // A random index into the male (isBoy) or princess dance list; 0 when the list is empty.
  int RandomInlistBoy(bool isBoy) const;
  void ResetValue();
  void DoValueFillAmount();
  // Empties both figure lists and starts the placements over (every opening of the castle).
  void ClearFigures();
  // Turns every male in the ring towards his nearest opponent.
  void FaceOpponents();

  const std::vector<PlayerCastle*>& ListGirl() const { return listGirl; }
  const std::vector<PlayerCastle*>& ListVorn() const { return listVorn; }
  const std::vector<int32_t>& ListAnimationBoyTower() const { return listAnimationBoyTower; }
  const std::vector<int32_t>& ListAnimationGirlTower() const { return listAnimationGirlTower; }
  int32_t IDTower() const { return idTower; }
  bool IsBuyAds() const { return isBuyAds; }

  // Fields: those of a pooled object, and listPosStand (node paths below this floor), listAnimationBoyTower,
  // listAnimationGirlTower, idTower, isBuyAds, maxBuyStep, priceText, SliceCoinToBuy, coinInput,
  // spawnCoinInput, fill (node paths below this floor), moneyPrefab (template), originalPrice, boxingStep,
  // boxingGirlStep.
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Load();
  // `celebrate`: built just now by the player, not found built at load.
  void Unlock(bool celebrate);
  void ShowFill(float amount);
  void ProduceCoin();
  void OnAdvertClosed(bool rewarded);
  MovingObject* SpawnCoin();

  Fields authored;
  bool loaded = false;
  int32_t remainCoinToBuy = 0;
  int32_t authoredBoxingStep = 0;
  int32_t authoredBoxingGirlStep = 0;
  float fillAmount = 1;
};
