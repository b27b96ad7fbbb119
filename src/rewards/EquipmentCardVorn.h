// One card of the skin and armour shop, shared by both tabs: the item's picture and name, and below it what
// the player can do with it. A locked item bought with coins shows its price on the buy button (pressable
// only while the balance covers it); any other locked item shows its advert count ("2/3") on the watch
// button, each rewarded advert watched to the end counting one, across runs; an owned item shows the wear
// button, and the worn one its worn tag and frame. The screen sets the card's selection handler and its
// after-purchase action; the card reads and writes everything else through the progress store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "progress/EquipmentData.h"
#include "screens/BaseUIMenu.h"

class Button;
class Image;
class Text;
class SceneObject;
class DynamicDataManagerVorn;

template <class Record>
class EquipmentCardVorn : public BaseUIComp {
 public:
  using Card = EquipmentCardVorn<Record>;

  // Advert position of the watch button's rewarded advert.
  static constexpr int32_t kWatchPositionId = 1;
  static inline const std::string kWatchPositionName = "StartGame";

  // ---- authored widgets (node paths below this one, read in ReadFields) ----
  SceneObject* EquipedBox = nullptr;  // frame of the worn card
  Button* EquipButton = nullptr;
  Button* BuyButton = nullptr;
  Button* WatchButton = nullptr;
  Text* PriceText = nullptr;
  Image* SkinCharacter = nullptr;  // the item's picture
  SceneObject* LockImage = nullptr;
  SceneObject* SelectedTag = nullptr;
  Text* WatchText = nullptr;  // advert progress, "{watched}/{needed}"
  Text* NameText = nullptr;   // optional: the item's name
  // Sounds: a purchase, and an item earned by its last advert.
  std::string BuyAudio = "sounds/shop_buy";
  std::string UnlockAudio = "sounds/reward";

  // ---- state ----
  bool isSelected = false;
  Record CurrentData;  // the record shown
  // Set by the screen: runs with this card when it becomes the worn one.
  std::function<void(Card*)> OnSelect;
  BaseUIMenu* currentController = nullptr;

  // Shows the record; answers whether it is the worn item.
  bool Setup(const Record& record, BaseUIMenu* screen);
  // Picture at its own size, then the look from ownership; answers whether the item is worn.
  bool ResetState();
  // The look from ownership, unlock type, balance and selection; answers whether the item is worn.
  bool CheckLockSkin();
  // true runs OnSelect first; then the worn frame and tag follow, and the wear button the opposite.
  void Select(bool isSelect);
  // The advert progress text from the stored count.
  void ResetWatchCount();

  // The three buttons (bound when the card wakes; public so that tools and tests can press them).
  void OnEquipClick();
  void OnBuyClick();
  void OnWatchClick();

  bool HasData() const { return hasData; }
  bool IsLocked() const;

  // Fields: node paths "EquipedBox", "EquipButton", "BuyButton", "WatchButton", "PriceText",
  // "SkinCharacter", "LockImage", "SelectedTag", "WatchText", "NameText" (optional); clips "BuyAudio",
  // "UnlockAudio".
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // The skin card logs how its buy and watch buttons were decided; the armour card says nothing.
  virtual void LogCoinCheck(bool coinType, bool affordable) {
    (void)coinType;
    (void)affordable;
  }
  // After a purchase: the card's own refresh, then the screen's action.
  virtual void RefreshAfterPurchase() = 0;
  virtual void RunPurchaseAction() = 0;
  // "Skin card", "Armour card": the start of this card's log lines.
  virtual const char* Kind() const = 0;

 private:
  void Lookup();
  void Subscribe();
  void PlaySound(const std::string& clip) const;
  DynamicDataManagerVorn* Progress() const;

  struct Paths {
    std::string equipedBox = "Card/EquipedBox";
    std::string equip = "Card/EquipButton";
    std::string buy = "Card/BuyButton";
    std::string watch = "Card/WatchButton";
    std::string price = "Card/BuyButton/Price";
    std::string picture = "Card/Picture";
    std::string lock = "Card/Lock";
    std::string selectedTag = "Card/SelectedTag";
    std::string watchText = "Card/WatchButton/Count";
    std::string name = "Card/Name";
  } paths;
  bool looked = false;
  bool hasData = false;
  // Answers of adverts requested by this card check it, so that none reaches a destroyed card.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  DynamicDataManagerVorn* subscribedTo = nullptr;
  Event<>::Id watchSubscription = 0;
};

extern template class EquipmentCardVorn<SkinDataVorn>;
extern template class EquipmentCardVorn<ArmorDataVorn>;
