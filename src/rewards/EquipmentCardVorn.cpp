// One card of the skin and armour shop.
#include "rewards/EquipmentCardVorn.h"

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

// Draws one shop card from a record and the progress store, and turns its button presses into
// equip, buy and advert actions. Setup keeps a copy of the record and ends in CheckLockSkin, which
// reads ownership, coins and the worn ID from the store and sets the widgets to match. The click
// handlers ask the store again instead of relying on what was drawn, because it may have changed
// since. The advert count text follows a store event that is joined at Awake or Setup and left in
// OnDestroy.
template <class Record>
void EquipmentCardVorn<Record>::ReadFields(const Fields& f) {
  BaseUIComp::ReadFields(f);
  paths.equipedBox = f.String("EquipedBox", paths.equipedBox);
  paths.equip = f.String("EquipButton", paths.equip);
  paths.buy = f.String("BuyButton", paths.buy);
  paths.watch = f.String("WatchButton", paths.watch);
  paths.price = f.String("PriceText", paths.price);
  paths.picture = f.String("SkinCharacter", paths.picture);
  paths.lock = f.String("LockImage", paths.lock);
  paths.selectedTag = f.String("SelectedTag", paths.selectedTag);
  paths.watchText = f.String("WatchText", paths.watchText);
  paths.name = f.String("NameText", paths.name);
  BuyAudio = f.String("BuyAudio", BuyAudio);
  UnlockAudio = f.String("UnlockAudio", UnlockAudio);
  // The paths may have changed, so the next Lookup has to find the widgets again.
  looked = false;
}

template <class Record>
void EquipmentCardVorn<Record>::Lookup() {
  // Both Awake and Setup call this, so a card can be filled before it wakes; whichever comes
  // second returns here.
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), std::string(Kind()) + " " + gameObject()->name());
  EquipedBox = widgets.Node(paths.equipedBox);
  EquipButton = widgets.Get<Button>(paths.equip);
  BuyButton = widgets.Get<Button>(paths.buy);
  WatchButton = widgets.Get<Button>(paths.watch);
  PriceText = widgets.Get<Text>(paths.price);
  SkinCharacter = widgets.Get<Image>(paths.picture);
  LockImage = widgets.Node(paths.lock);
  SelectedTag = widgets.Node(paths.selectedTag);
  WatchText = widgets.Get<Text>(paths.watchText);
  NameText = widgets.Optional<Text>(paths.name);
}

// Once, when the card is built: its buttons, and its advert text following every advert counted anywhere.
template <class Record>
void EquipmentCardVorn<Record>::Awake() {
  // Has to come first: the click handlers go on the button pointers it fills, and a button that is
  // null gets none.
  Lookup();
  if (EquipButton) EquipButton->onClick.Add([this] { OnEquipClick(); });
  if (BuyButton) BuyButton->onClick.Add([this] { OnBuyClick(); });
  if (WatchButton) WatchButton->onClick.Add([this] { OnWatchClick(); });
  Subscribe();
}

// Runs at Awake and at each Setup. The same store as before returns early, so a reused card does
// not add a second handler to it. With no store yet nothing is recorded, and the next Setup tries
// again.
template <class Record>
void EquipmentCardVorn<Record>::Subscribe() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress || progress == subscribedTo) return;
  subscribedTo = progress;
  watchSubscription = progress->OnWatchShopPack.Add([this] { ResetWatchCount(); });
}

template <class Record>
void EquipmentCardVorn<Record>::OnDestroy() {
  // Only the store subscribed to is told; one that went first took the subscription with it.
  if (subscribedTo && subscribedTo == DynamicDataManagerVorn::Ins())
    subscribedTo->OnWatchShopPack.Remove(watchSubscription);
  subscribedTo = nullptr;
  // Expires the weak tokens held by pending advert callbacks. Such a callback can still credit the
  // store, but it stops before it touches this card.
  alive.reset();
}

// The lookup for callers that cannot do their work without the store, so its absence is logged.
// IsLocked and ResetWatchCount ask for the store directly and stay silent.
template <class Record>
DynamicDataManagerVorn* EquipmentCardVorn<Record>::Progress() const {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) Console::LogError(std::string(Kind()) + ": no progress store");
  return progress;
}

// A card with no record, or with no store to ask, counts as locked. That refuses an equip, but it
// also means true alone does not prove there is an item, which is why OnWatchClick tests hasData
// as well.
template <class Record>
bool EquipmentCardVorn<Record>::IsLocked() const {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  return !hasData || !progress || progress->IsEquipmentLocked(CurrentData);
}

// The record, hasData and the screen are set before the two refresh calls, which read them. If the
// item is worn, the refresh reaches Select(true) and runs OnSelect, so a screen that wants that
// call must set its handler before Setup.
template <class Record>
bool EquipmentCardVorn<Record>::Setup(const Record& record, BaseUIMenu* screen) {
  Lookup();
  Subscribe();  // a store built after the card (a new scene) is followed from now on
  CurrentData = record;
  hasData = true;
  currentController = screen;
  if (PriceText) PriceText->text = std::to_string(record.CoinUnlock);
  if (NameText) NameText->text = record.Name;
  ResetWatchCount();
  return ResetState();
}

template <class Record>
bool EquipmentCardVorn<Record>::ResetState() {
  isSelected = false;
  if (SkinCharacter && hasData) {
    SkinCharacter->SetSprite(CurrentData.Avatar);
    // Follows SetSprite because the native size is taken from the sprite now shown.
    SkinCharacter->SetNativeSize();
  }
  return CheckLockSkin();
}

template <class Record>
bool EquipmentCardVorn<Record>::CheckLockSkin() {
  isSelected = false;
  DynamicDataManagerVorn* progress = Progress();
  // Without a store or a record only isSelected has been cleared; the widgets keep their last
  // look.
  if (!progress || !hasData) return false;
  const bool locked = progress->IsEquipmentLocked(CurrentData);
  if (locked) {
    // Every unlock type other than Coin goes to the watch button, so a locked card offers one of
    // the two and not both.
    const bool coinType = CurrentData.Type == UnlockType::Coin;
    const bool affordable = progress->NumCoin() >= CurrentData.CoinUnlock;
    if (BuyButton) {
      BuyButton->gameObject()->SetActive(coinType);
      // At a price of 500, a balance of 499 leaves the button visible but not pressable, and 500
      // makes it pressable.
      BuyButton->interactable = affordable;
    }
    if (WatchButton) WatchButton->gameObject()->SetActive(!coinType);
    LogCoinCheck(coinType, affordable);
  } else {
    if (BuyButton) BuyButton->gameObject()->SetActive(false);
    if (WatchButton) WatchButton->gameObject()->SetActive(false);
  }
  if (LockImage) LockImage->SetActive(locked);
  const bool worn = progress->SelectedEquipmentID(CurrentData.EquipType) == CurrentData.ID;
  // Must run before the frame and wear button are set below, because Select decides both from worn
  // alone. For a locked item that is not worn, Select(false) switches the wear button on, and the
  // last step switches it off again.
  Select(worn);
  if (EquipedBox) EquipedBox->SetActive(worn && !locked);
  if (EquipButton) EquipButton->gameObject()->SetActive(!locked && !worn);
  return worn;
}

// OnSelect runs before the widgets and isSelected change, so a handler still sees the card's
// previous state. Nothing is written to the store here; recording the choice is left to the
// handler.
template <class Record>
void EquipmentCardVorn<Record>::Select(bool isSelect) {
  if (isSelect && OnSelect) OnSelect(this);
  if (EquipedBox) EquipedBox->SetActive(isSelect);
  if (SelectedTag) SelectedTag->SetActive(isSelect);
  if (EquipButton) EquipButton->gameObject()->SetActive(!isSelect);
  isSelected = isSelect;
}

// Two adverts watched out of three gives "2/3"; with no store the count shows as 0. The store
// event names no item, so each subscribed card rewrites its own text whenever any advert is
// counted.
template <class Record>
void EquipmentCardVorn<Record>::ResetWatchCount() {
  if (!WatchText || !hasData) return;
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  const int32_t watched = progress ? progress->NumWatchShopPack(CurrentData.ID) : 0;
  WatchText->text = std::to_string(watched) + "/" + std::to_string(CurrentData.NumRewardVideo);
}

template <class Record>
void EquipmentCardVorn<Record>::OnEquipClick() {
  // The isSelected test keeps a second press on the worn card from running OnSelect again.
  if (!hasData || isSelected || IsLocked()) return;
  Select(true);
}

template <class Record>
void EquipmentCardVorn<Record>::OnBuyClick() {
  DynamicDataManagerVorn* progress = Progress();
  // An item that is already owned stops here, so pressing again does not charge for it twice.
  if (!progress || !hasData || !progress->IsEquipmentLocked(CurrentData)) return;
  // The button is pressable only while the balance covers the price, but the balance may have changed
  // since the card was drawn: a purchase the coins do not cover is refused rather than going below zero.
  const int32_t balance = progress->NumCoin();
  // A negative price is refused too: the payment below adds the negated price, so -100 would hand
  // out 100 coins.
  if (CurrentData.CoinUnlock < 0 || balance < CurrentData.CoinUnlock) {
    Console::LogWarning(std::string(Kind()) + ": " + std::to_string(balance) + " coins do not buy \"" + CurrentData.ID +
                        "\" at " + std::to_string(CurrentData.CoinUnlock));
    // Redraws from the current balance, so the buy button stops offering what was just refused.
    CheckLockSkin();
    return;
  }
  progress->UnlockEquipment(CurrentData);
  progress->AddNumCoin(-static_cast<int64_t>(CurrentData.CoinUnlock));
  PlaySound(BuyAudio);
  // Comes after both store changes, so the refresh reads the new ownership and balance, and before
  // the screen's action, which then finds the card up to date.
  RefreshAfterPurchase();
  RunPurchaseAction();
}

template <class Record>
void EquipmentCardVorn<Record>::OnWatchClick() {
  if (!hasData || !IsLocked()) return;
  AdsController* ads = AdsController::Instances();
  if (!ads) {
    Console::LogError(std::string(Kind()) + ": no advert controller for the watch button");
    return;
  }
  // The advert counts for the item shown when it was asked for, even if the card shows another by then.
  ads->ShowRewardedVideo(
      [] {},
      [this, token = std::weak_ptr<int>(alive), record = CurrentData](bool gotRewarded) {
        // An advert that was not rewarded counts nothing.
        if (!gotRewarded) return;
        DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
        if (!progress) return;
        // Uses only the copied record and a freshly fetched store, so the advert is counted even
        // if the card was destroyed while it played.
        progress->WatchShopPack(record.ID);
        // With NumRewardVideo at 3, the first two adverts leave counts of 1 and 2 and stop here;
        // the third reaches 3 and unlocks. An item that became owned in the meantime also stops
        // here.
        if (!progress->IsEquipmentLocked(record) || progress->NumWatchShopPack(record.ID) < record.NumRewardVideo)
          return;
        progress->UnlockEquipment(record);
        // Everything below uses the card's own members, so the token has to be tested first.
        if (token.expired()) return;
        PlaySound(UnlockAudio);
        // The card may show another record by now; its look is left alone unless it is still the
        // same item.
        if (hasData && CurrentData.ID == record.ID) CheckLockSkin();
      },
      kWatchPositionId, kWatchPositionName);
}

template <class Record>
void EquipmentCardVorn<Record>::PlaySound(const std::string& clip) const {
  if (clip.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
}

// The member bodies live in this source file and the header declares these two versions extern, so
// they must be instantiated here. Another record type needs its own line in both places, or
// linking fails.
template class EquipmentCardVorn<SkinDataVorn>;
template class EquipmentCardVorn<ArmorDataVorn>;
