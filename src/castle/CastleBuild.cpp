/*
 * Runs one castle floor, which is paid for in coin slices or by an advert and then produces coins.
 * ReadFields must come before Awake, which looks up the nodes from the kept fields and has Load
 * restore the unpaid remainder from PlayerPrefs. GetCoinUnlock and BuyAds are the two ways to pay;
 * both lead to DoValueFillAmount, which unlocks the floor once nothing is owed. Figures are kept
 * in two lists and placed on stand points by step counters, and while the girls' list has an entry
 * FixedUpdate keeps sending out coins.
 */
#include "castle/CastleBuild.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "battle/BattleEffect.h"
#include "castle/MovingObject.h"
#include "castle/PlayerCastle.h"
#include "core/AudioManager.h"
#include "core/PoolObjectsController.h"
#include "core/SceneRefs.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/ProgressKeys.h"

// The remainder is stored per tower id, so two floors with the same id would share one entry.
std::string CastleBuild::PrefKey(int32_t id) {
  return std::string(DataKeys::BUY_CASTLE_REMAINNING_PRICE_COUNT) + std::to_string(id);
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. At a
// price of 100, a stored 150 becomes 100 and -5 becomes 0.
int32_t CastleBuild::ClampRemainder(int32_t stored, int32_t price) { return std::clamp(stored, 0, std::max(price, 0)); }

// The bar shows what is still owed: 30 left of 120 gives 0.25.
float CastleBuild::FillFor(int32_t remain, int32_t price) {
  // An advert sets the price to 0 once it has paid for the floor; 0 over 0 must not reach the bar.
  if (remain <= 0 || price <= 0) return 1;
  return std::clamp(static_cast<float>(remain) / static_cast<float>(price), 0.0f, 1.0f);
}

// A price of 100 in 30 steps gives slices of 3; after 33 of them 1 is left, and the min makes that
// the last slice. Steps never exceed the price, so a slice is at least 1 while something is owed.
int32_t CastleBuild::SliceFor(int32_t price, int32_t maxStep, int32_t remain) {
  if (price <= 0 || remain <= 0) return 0;
  int32_t steps = std::clamp(std::min(maxStep, price), 1, kMaxBuyStepLimit);
  return std::min(price / steps, remain);
}

void CastleBuild::ReadFields(const Fields& fields) {
  RecylableObjectController::ReadFields(fields);
  // Kept because the node paths in it are only looked up in Awake.
  authored = fields.Keep();
  fields.Read("listAnimationBoyTower", listAnimationBoyTower);
  fields.Read("listAnimationGirlTower", listAnimationGirlTower);
  idTower = fields.Int("idTower", idTower);
  isBuyAds = fields.Bool("isBuyAds", isBuyAds);
  // A slice count outside 1 to 50 would divide by zero or pay in slices of nothing.
  maxBuyStep = std::clamp(fields.Int("maxBuyStep", maxBuyStep), 1, kMaxBuyStepLimit);
  originalPrice = fields.Int("originalPrice", originalPrice);
  // The second copy is the starting value that ClearFigures goes back to.
  boxingStep = authoredBoxingStep = fields.Int("boxingStep", boxingStep);
  boxingGirlStep = authoredBoxingGirlStep = fields.Int("boxingGirlStep", boxingGirlStep);
  std::string money = fields.String("moneyPrefab", "");
  if (!money.empty()) moneyPrefab = Template::Load(money);
  builtAudio = fields.String("builtAudio", builtAudio);
}

void CastleBuild::Awake() {
  // A repeated call must not load the stored state over the running one.
  if (loaded) return;
  loaded = true;
  SceneObject* self = gameObject();
  // A key that is not authored gives null silently, while a path that leads nowhere is logged; the
  // users of these nodes test for null.
  auto node = [&](const char* key) -> SceneObject* {
    std::string path = authored.String(key, "");
    if (path.empty()) return nullptr;
    SceneObject* o = self->FindOrNull(path);
    if (!o)
      Console::LogError("Castle floor " + std::to_string(idTower) + ": nothing at \"" + path + "\" (" + key + ")");
    return o;
  };
  listPosStand.clear();
  for (const std::string& p : authored.Strings("listPosStand"))
    if (SceneObject* o = self->FindOrNull(p)) listPosStand.push_back(o);
  if (static_cast<int>(listPosStand.size()) < kStandPoints)
    Console::LogError("Castle floor " + std::to_string(idTower) + " has fewer than six stand points");
  if (SceneObject* o = node("priceText")) priceText = o->GetComponent<TextRenderer>();
  SliceCoinToBuy = node("SliceCoinToBuy");
  coinInput = node("coinInput");
  fill = node("fill");
  if (SceneObject* o = node("builtEffect")) builtEffect = o->GetComponent<BattleEffect>();
  // The coins a floor produces fly to a point of the castle's, outside the floor.
  std::string target = authored.String("spawnCoinInput", "");
  if (!target.empty()) spawnCoinInput = SceneRefs::Resolve(this, target);
  Load();
}

// Shows the floor as locked first, then opens it without celebration if the stored remainder is
// already 0.
void CastleBuild::Load() {
  IsLocked = true;
  if (SliceCoinToBuy) SliceCoinToBuy->SetActive(true);
  if (priceText) priceText->gameObject()->SetActive(true);
  // With nothing stored the full price is owed.
  SetCoinToBuy(ClampRemainder(PlayerPrefs::GetInt(PrefKey(idTower), originalPrice), originalPrice));
  ShowFill(FillFor(remainCoinToBuy, originalPrice));
  if (remainCoinToBuy <= 0) Unlock(false);
  if (priceText) {
    priceText->text = std::to_string(remainCoinToBuy);
    priceText->color = kPriceColor;
    if (isBuyAds) {
      // SetCoinToBuy has already written the number, so the advert label has to be set after it.
      priceText->text = "Build";
      priceText->color = kAdvertColor;
    }
  }
}

void CastleBuild::SetCoinToBuy(int32_t value) {
  remainCoinToBuy = value;
  if (priceText) priceText->text = std::to_string(value);
}

void CastleBuild::ShowFill(float amount) {
  fillAmount = amount;
  if (!fill) return;
  Vec3 s = fill->transform().localScale();
  // Only x is scaled, so the bar keeps its authored height.
  fill->transform().SetLocalScale({amount, s.y, s.z});
}

void CastleBuild::Unlock(bool celebrate) {
  // Read before the flag is cleared, so the effect, punch and sound play only on the change from
  // locked to open.
  const bool wasLocked = IsLocked;
  IsLocked = false;
  if (SliceCoinToBuy) SliceCoinToBuy->SetActive(false);
  if (priceText) priceText->gameObject()->SetActive(false);
  if (!celebrate || !wasLocked) return;
  ::PlayEffect(builtEffect);
  if (SceneObject* room = gameObject()->FindOrNull("Room")) {
    // A punch cut short could leave the room off its size, so the scale is reset before the new
    // one starts.
    engine().tweens().KillTarget(room->Id());
    room->transform().SetLocalScale({1, 1, 1});
    DOPunchScale(room, {0.08f, 0.08f, 0}, 0.4f, 6);
  }
  if (AudioManager* audio = AudioManager::Ins(); audio && !builtAudio.empty()) audio->PlaySFX(builtAudio);
}

void CastleBuild::DoValueFillAmount() {
  ShowFill(FillFor(remainCoinToBuy, originalPrice));
  if (remainCoinToBuy <= 0) Unlock(true);
}

// Touches only the remainder and the bar; the lock and the stored value stay as they are.
void CastleBuild::ResetValue() {
  SetCoinToBuy(originalPrice);
  ShowFill(1);
}

// The coin becomes a child of coinInput where there is one, which lets ProduceCoin place it with a
// local position of zero.
MovingObject* CastleBuild::SpawnCoin() {
  PoolObjectsController* pool = PoolObjectsController::Ins();
  if (!pool || !moneyPrefab) return nullptr;
  return pool->SpawnObject<MovingObject>(moneyPrefab.get(), coinInput ? &coinInput->transform() : nullptr);
}

// Pays one slice per call and does nothing for an advert floor or an open one.
void CastleBuild::GetCoinUnlock(PlayerCastle* player) {
  if (!IsLocked || isBuyAds) return;
  maxBuyStep = std::clamp(std::min(maxBuyStep, originalPrice), 1, kMaxBuyStepLimit);
  int32_t slice = SliceFor(originalPrice, maxBuyStep, remainCoinToBuy);
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // The purse must cover the whole slice: with 9 coins and a slice of 10 nothing is paid.
  if (slice < 1 || !progress || progress->NumCoin() < slice) return;
  progress->SetNumCoin(progress->NumCoin() - slice);
  SetCoinToBuy(remainCoinToBuy - slice);
  // The flying coin is only for show; the payment is already booked, and goes through without a
  // pool or prefab.
  MovingObject* coin = nullptr;
  if (PoolObjectsController* pool = PoolObjectsController::Ins(); pool && moneyPrefab) {
    Vec3 from = player ? player->transform().position() : transform().position();
    coin = pool->SpawnObject<MovingObject>(moneyPrefab.get(), from + Vec3{0, 1, 0}, nullptr);
  }
  DoValueFillAmount();
  if (coin) {
    Vec3 to = coinInput ? coinInput->transform().position() : transform().position();
    coin->Move(to, kPaidCoinFlight, [coin] { coin->Recyle(); });
  }
  // Every slice is stored as it is paid: a crash loses at most the slice in flight.
  PlayerPrefs::SetInt(PrefKey(idTower), remainCoinToBuy);
}

// Each call takes one frame's time off the hold, so it is meant to be called every frame. The bar
// drains with it, and the advert is asked for once the time is used up.
void CastleBuild::BuyAds() {
  if (!IsLocked || !isBuyAds) return;
  timeToUnlock -= engine().time().deltaTime;
  Console::LogDebug("Time Unlock " + std::to_string(timeToUnlock));
  float amount = std::max(timeToUnlock / kAdvertHoldSeconds, 0.0f);
  ShowFill(amount);
  if (amount > 0) return;
  AdsController* ads = AdsController::Instances();
  if (!ads) return;
  // The floor may be destroyed while the advert plays, so the callback carries its id and looks
  // the component up again.
  ObjectId self = gameObject()->Id();
  ads->ShowRewardedVideo([] {},
                         [self](bool rewarded) {
                           SceneObject* o = self.Get();
                           if (CastleBuild* floor = o ? o->GetComponent<CastleBuild>() : nullptr)
                             floor->OnAdvertClosed(rewarded);
                         },
                         kAdvertPositionId, kAdvertPositionName);
}

void CastleBuild::OnAdvertClosed(bool rewarded) {
  // A floor that is already open ignores a late answer.
  if (!IsLocked) return;
  if (!rewarded) {
    // Without the reward the hold starts again from its full length.
    timeToUnlock = kAdvertHoldSeconds;
    ShowFill(1);
    return;
  }
  // A price of 0 makes the bar read full, and the 0 stored below makes the next Load open the
  // floor.
  originalPrice = 0;
  SetCoinToBuy(0);
  DoValueFillAmount();
  PlayerPrefs::SetInt(PrefKey(idTower), 0);
}

// Advances the step first, so PlayerInTowerTowerPosition and SetParentForPlayer called afterwards
// mean the newcomer's point. From a fresh start the first figure gets point 1, and point 0 comes
// last in the cycle.
void CastleBuild::AddPlayerToList(PlayerCastle* human) {
  if (!human) return;
  towerPositionStep = (towerPositionStep + 1) % kStandPoints;
  if (human->IsGirl())
    listGirl.push_back(human);
  else
    listVorn.push_back(human);
}

// Removes every entry of the figure and does nothing if it is absent; the placement step is not
// taken back.
void CastleBuild::RemovePlayerToList(PlayerCastle* player) {
  listGirl.erase(std::remove(listGirl.begin(), listGirl.end(), player), listGirl.end());
  listVorn.erase(std::remove(listVorn.begin(), listVorn.end(), player), listVorn.end());
}

void CastleBuild::ClearFigures() {
  listGirl.clear();
  listVorn.clear();
  // Every opening starts with an empty floor, so its placements start over as they were authored.
  towerPositionStep = 0;
  boxingStep = authoredBoxingStep;
  boxingGirlStep = authoredBoxingGirlStep;
}

void CastleBuild::FaceOpponents() {
  // The figures' rigs face right; each boxer turns to the nearest other one in the ring.
  for (PlayerCastle* male : listVorn) {
    const float x = male->transform().position().x;
    float best = 0;
    bool found = false;
    for (PlayerCastle* other : listVorn) {
      if (other == male) continue;
      float dx = other->transform().position().x - x;
      // The sign is kept while sizes are compared: opponents at -1 and 3 give -1, so the boxer
      // turns left.
      if (!found || std::fabs(dx) < std::fabs(best)) best = dx, found = true;
    }
    Vec3 s = male->transform().localScale();
    // The absolute value makes repeated calls harmless to the size; a boxer alone faces right.
    male->transform().SetLocalScale({found && best < 0 ? -std::fabs(s.x) : std::fabs(s.x), s.y, s.z});
  }
}

Vec3 CastleBuild::PlayerInTowerTowerPosition() const {
  // Without a matching stand point the floor's own position is used.
  if (towerPositionStep < 0 || towerPositionStep >= static_cast<int>(listPosStand.size()))
    return transform().position();
  return listPosStand[static_cast<size_t>(towerPositionStep)]->transform().position();
}

void CastleBuild::SetParentForPlayer(PlayerCastle* player) {
  if (!player || towerPositionStep < 0 || towerPositionStep >= static_cast<int>(listPosStand.size())) return;
  player->gameObject()->SetParent(listPosStand[static_cast<size_t>(towerPositionStep)], true);
}

// Girls alternate between points 0 and 1. For males a step of 0 becomes 1 and gives point 2, the
// next three give 3 to 5, the fifth gets no point, and then the step returns to 1.
void CastleBuild::SetParentForPlayerBoxing(PlayerCastle* player) {
  if (!player) return;
  auto point = [&](int i) -> SceneObject* {
    return i >= 0 && i < static_cast<int>(listPosStand.size()) ? listPosStand[static_cast<size_t>(i)] : nullptr;
  };
  if (player->IsGirl()) {
    if (SceneObject* p = point(boxingGirlStep)) player->gameObject()->SetParent(p, true);
    boxingGirlStep = boxingGirlStep == 0 ? 1 : 0;
    return;
  }
  boxingStep = boxingStep + 1 >= kStandPoints ? 1 : boxingStep + 1;
  int k = boxingStep - 1;
  // Points 2 to 5 are the ring's corners; the fifth male in a cycle stays where he was dropped.
  if (k >= 0 && k <= 3)
    if (SceneObject* p = point(k + 2)) player->gameObject()->SetParent(p, true);
}

// Returns a position in the list, not the animation number stored there; an empty list also gives
// 0.
int CastleBuild::RandomInlistBoy(bool isBoy) const {
  const std::vector<int32_t>& list = isBoy ? listAnimationBoyTower : listAnimationGirlTower;
  if (list.empty()) return 0;
  return Random::Global().Range(0, static_cast<int>(list.size()));
}

void CastleBuild::FixedUpdate() {
  if (listGirl.empty()) return;
  // The countdown stands still while no girl is on the floor, and several girls do not make it
  // faster.
  counter -= engine().time().fixedDeltaTime;
  if (counter < 0) {
    ProduceCoin();
    counter = kCoinPeriod;
  }
}

void CastleBuild::ProduceCoin() {
  MovingObject* coin = SpawnCoin();
  if (!coin) return;
  coin->transform().SetLocalPosition({0, 0, 0});
  Vec3 to = spawnCoinInput ? spawnCoinInput->transform().position() : transform().position();
  // The coin is credited when it arrives, not when it is spawned. At the largest int32_t the purse
  // stays as it is, since one more would overflow, but the coin is still recycled.
  coin->Move(to, kProducedCoinFlight, [coin] {
    DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
    if (progress && progress->NumCoin() < std::numeric_limits<int32_t>::max())
      progress->SetNumCoin(progress->NumCoin() + 1);
    coin->Recyle();
  });
}
