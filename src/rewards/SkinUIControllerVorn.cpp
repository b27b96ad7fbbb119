// The skin and armour shop.
#include "rewards/SkinUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/DynamicDataManagerVorn.h"
#include "rewards/ArmorItemControllerVorn.h"
#include "rewards/SkinItemControllerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/UIConfigVorn.h"

namespace {
// Runs a shop screen whose widgets are looked up once by node path and whose cards are refilled
// from the progress store at each opening and after a purchase. Init wires the buttons if Awake
// has not, follows the store's equipment event, fills the cards, shows the skin tab and raises the
// tower. Choosing a card writes to the store, and the equipment event leads back to ShowWorn,
// which redraws the tower. While isAnimRuning is set, the back and spin buttons do nothing.
const Color kChosenTabText{1, 1, 1, 1};
const Color kOtherTabText{0, 0, 0, 1};
}  // namespace

SkinUIControllerVorn::SkinUIControllerVorn() = default;
SkinUIControllerVorn::~SkinUIControllerVorn() = default;

// Each single path passes its present value as the fallback, so an absent field keeps the default.
// This has to run before SetUpOnce, because Lookup reads the paths only that one time.
void SkinUIControllerVorn::ReadFields(const Fields& f) {
  BaseUIMenu::ReadFields(f);
  paths.back = f.String("BackBtn", paths.back);
  paths.skinTab = f.String("SkinButton", paths.skinTab);
  paths.armorTab = f.String("ArmorButton", paths.armorTab);
  paths.skinText = f.String("SkinText", paths.skinText);
  paths.armorText = f.String("ArmorText", paths.armorText);
  paths.tower = f.String("Tower", paths.tower);
  paths.skinGroup = f.String("SkinGroup", paths.skinGroup);
  paths.armorGroup = f.String("ArmorGroup", paths.armorGroup);
  paths.content = f.String("ContentGroup", paths.content);
  // The card lists have no default paths: unless these fields fill them, the screen has no cards.
  f.Read("SkinItems", paths.skinItems);
  f.Read("ArmorItems", paths.armorItems);
  paths.spin = f.String("SpinButton", paths.spin);
  paths.wornSkin = f.String("WornSkinPicture", paths.wornSkin);
  paths.wornArmor = f.String("WornArmorPicture", paths.wornArmor);
  paths.wornName = f.String("WornName", paths.wornName);
  paths.skinTabOn = f.String("SkinTabOn", paths.skinTabOn);
  paths.armorTabOn = f.String("ArmorTabOn", paths.armorTabOn);
}

void SkinUIControllerVorn::Awake() { SetUpOnce(); }

// The handler and the slide's completion both capture this object, so they are detached before it
// goes. The followed store is touched only if it is still the current instance; otherwise the
// pointer may be stale and is just dropped.
void SkinUIControllerVorn::OnDestroy() {
  if (followed && followed == DynamicDataManagerVorn::Ins()) followed->OnChangeEquipment.Remove(equipmentSubscription);
  followed = nullptr;
  slide.Kill();
}

void SkinUIControllerVorn::Lookup() {
  const ScreenWidgets widgets(gameObject(), "Skin shop");
  BackBtn = widgets.Get<Button>(paths.back);
  SkinButton = widgets.Get<Button>(paths.skinTab);
  ArmorButton = widgets.Get<Button>(paths.armorTab);
  SkinText = widgets.Get<Text>(paths.skinText);
  ArmorText = widgets.Get<Text>(paths.armorText);
  Tower = widgets.Get<RectTransform>(paths.tower);
  SkinGroup = widgets.Node(paths.skinGroup);
  ArmorGroup = widgets.Node(paths.armorGroup);
  ContentGroup = widgets.Node(paths.content);
  SkinItems.clear();
  // A lookup that gives null still takes its slot, so card i goes on matching record i; later
  // loops skip the null.
  for (const std::string& p : paths.skinItems) SkinItems.push_back(widgets.Get<SkinItemControllerVorn>(p, "skin card"));
  ArmorItems.clear();
  for (const std::string& p : paths.armorItems)
    ArmorItems.push_back(widgets.Get<ArmorItemControllerVorn>(p, "armour card"));
  SpinButton = widgets.Optional<Button>(paths.spin);
  WornSkinPicture = widgets.Optional<Image>(paths.wornSkin);
  WornArmorPicture = widgets.Optional<Image>(paths.wornArmor);
  WornName = widgets.Optional<Text>(paths.wornName);
  // An empty path means the optional node is not authored, so it is not searched for.
  auto optionalNode = [this](const std::string& path) {
    return path.empty() ? nullptr : gameObject()->FindOrNull(path);
  };
  SkinTabOn = optionalNode(paths.skinTabOn);
  ArmorTabOn = optionalNode(paths.armorTabOn);
}

// Once, when the screen is built: its buttons, and each card's after-purchase action.
void SkinUIControllerVorn::SetUpOnce() {
  // Awake and Init both come through here. Without the flag each reopening would add the click
  // handlers again, and one press would act several times.
  if (setUp) return;
  setUp = true;
  Lookup();
  if (BackBtn) BackBtn->onClick.Add([this] { OnBack(); });
  if (SkinButton) SkinButton->onClick.Add([this] { ShowSkinTab(); });
  if (ArmorButton) ArmorButton->onClick.Add([this] { ShowArmorTab(); });
  if (SpinButton) SpinButton->onClick.Add([this] { OnSpin(); });
  for (SkinItemControllerVorn* card : SkinItems)
    if (card) card->buyAction = [this] { ResestSetupCardInfo(); };
  for (ArmorItemControllerVorn* card : ArmorItems)
    if (card) card->BuyArmor = [this] { ResestSetupCardInfo(); };
}

void SkinUIControllerVorn::FollowEquipment() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // Reopening with the same store must not add a second handler; a replaced store gets a
  // subscription of its own.
  if (!progress || progress == followed) return;
  followed = progress;
  equipmentSubscription = progress->OnChangeEquipment.Add([this] { ShowWorn(); });
}

void SkinUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  SetUpOnce();
  FollowEquipment();
  // A slide of an earlier opening (left through the spin button, say) no longer finishes anything.
  guard.NextOpening();
  slide.Kill();
  ResestSetupCardInfo();
  ShowSkinTab();
  // Set before Slide, because without a tower Slide runs its callback at once. Setting it
  // afterwards would leave the flag on and block the back and spin buttons.
  isAnimRuning = true;
  if (ContentGroup) ContentGroup->SetActive(false);
  // An earlier opening may have left the tower at another height, so the rise starts from 0 and
  // covers 256 units in half a second.
  if (Tower) Tower->SetAnchoredPosition({0, 0});
  Slide(kTowerRaised, [this] {
    isAnimRuning = false;
    if (ContentGroup) ContentGroup->SetActive(true);
  });
}

void SkinUIControllerVorn::ResestSetupCardInfo() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) {
    Console::LogError("Skin shop: no progress store; the cards stay as they are");
    return;
  }
  listSkinData = progress->skinData;
  listArmorData = progress->armorData;
  const auto& skins = listSkinData.skindatas;
  const auto& armors = listArmorData.datas;
  if (skins.size() != SkinItems.size())
    Console::LogError("Skin shop: " + std::to_string(skins.size()) + " skins but " + std::to_string(SkinItems.size()) +
                      " skin cards");
  if (armors.size() != ArmorItems.size())
    Console::LogError("Skin shop: " + std::to_string(armors.size()) + " armours but " +
                      std::to_string(ArmorItems.size()) + " armour cards");
  // Cards and records are paired by index. With six cards and five skins the card at index 5 is
  // hidden; with seven skins the last one gets no card.
  for (size_t i = 0; i < SkinItems.size(); ++i) {
    SkinItemControllerVorn* card = SkinItems[i];
    if (!card) continue;
    if (i >= skins.size()) {
      card->gameObject()->SetActive(false);
      continue;
    }
    // Assignment replaces the callback of the previous refresh, so repeated refreshes do not
    // stack. The downcast holds because this callback is set only on cards from SkinItems.
    card->OnSelect = [this](EquipmentCardVorn<SkinDataVorn>* c) {
      SelectSkinCard(static_cast<SkinItemControllerVorn*>(c));
    };
    // When no card reports true, the selection from before stays.
    if (card->Setup(skins[i], this)) selectedSkinItem = card;
  }
  for (size_t i = 0; i < ArmorItems.size(); ++i) {
    ArmorItemControllerVorn* card = ArmorItems[i];
    if (!card) continue;
    if (i >= armors.size()) {
      card->gameObject()->SetActive(false);
      continue;
    }
    card->OnSelect = [this](EquipmentCardVorn<ArmorDataVorn>* c) {
      SelectArmorCard(static_cast<ArmorItemControllerVorn*>(c));
    };
    if (card->Setup(armors[i], this)) selectedArmorItem = card;
  }
  // Filling the cards need not raise the equipment event, so the tower is redrawn directly.
  ShowWorn();
}

// Only the previous card is switched off, and not when the same card is chosen again, which would
// clear its own mark. The new card becomes the selected one before the store is told, so handlers
// of the equipment event already see it.
void SkinUIControllerVorn::SelectSkinCard(SkinItemControllerVorn* card) {
  if (selectedSkinItem && selectedSkinItem != card) selectedSkinItem->Select(false);
  selectedSkinItem = card;
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) progress->SelectEquipment(card->CurrentData);
}

// Armour keeps its own selected card, so choosing one leaves the skin selection alone.
void SkinUIControllerVorn::SelectArmorCard(ArmorItemControllerVorn* card) {
  if (selectedArmorItem && selectedArmorItem != card) selectedArmorItem->Select(false);
  selectedArmorItem = card;
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) progress->SelectEquipment(card->CurrentData);
}

void SkinUIControllerVorn::ShowSkinTab() { ShowTab(true); }
void SkinUIControllerVorn::ShowArmorTab() { ShowTab(false); }
// Read from the group itself rather than from a stored flag; false when the group is missing.
bool SkinUIControllerVorn::SkinTabShown() const { return SkinGroup && SkinGroup->activeSelf(); }

// The chosen tab's button is made inactive and the other one active, so only a change of tab can
// be pressed. Each widget is checked by itself, so a missing one does not stop the rest.
void SkinUIControllerVorn::ShowTab(bool skins) {
  if (SkinGroup) SkinGroup->SetActive(skins);
  if (ArmorGroup) ArmorGroup->SetActive(!skins);
  if (SkinButton) SkinButton->interactable = !skins;
  if (ArmorButton) ArmorButton->interactable = skins;
  if (SkinText) SkinText->color = skins ? kChosenTabText : kOtherTabText;
  if (ArmorText) ArmorText->color = skins ? kOtherTabText : kChosenTabText;
  if (SkinTabOn) SkinTabOn->SetActive(skins);
  if (ArmorTabOn) ArmorTabOn->SetActive(!skins);
}

// What the tower shows follows the progress store, so an item worn by any way (a card, an advert, the
// lucky spin) shows at once.
void SkinUIControllerVorn::ShowWorn() {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) return;
  const SkinDataVorn* skin = progress->SelectedSkinData();
  const ArmorDataVorn* armor = progress->SelectedArmorData();
  // With no worn item the old picture stays, whereas the name is cleared.
  if (WornSkinPicture && skin) WornSkinPicture->SetSprite(skin->Avatar);
  if (WornArmorPicture && armor) WornArmorPicture->SetSprite(armor->Avatar);
  if (WornName) WornName->text = skin ? skin->Name : std::string();
}

// Killing the running slide first keeps two tweens from moving the tower together. Without a
// tower, done runs before this call returns, so callers must have their state ready.
void SkinUIControllerVorn::Slide(float toY, std::function<void()> done) {
  slide.Kill();
  if (!Tower) {
    if (done) done();
    return;
  }
  slide = engine().tweens().Sequence();
  slide.Append(DOAnchorPos(Tower, {0, toY}, kSlideSeconds).SetEase(Ease::Linear));
  // The guard ties done to the present opening, so a slide outlived by a NextOpening call finishes
  // without effect.
  slide.SetTarget(gameObject()->Id()).OnComplete(guard.Guard(std::move(done)));
}

void SkinUIControllerVorn::OnBack() {
  if (isAnimRuning) return;
  // The interstitial's action runs whether or not one was shown; the tower sinks beneath it meanwhile.
  if (AdsController* ads = AdsController::Instances()) ads->ShowInterstitial([] {}, kBackInterstitialPosition);
  // Blocks a second press while the tower sinks, so the screen is closed and home opened once.
  isAnimRuning = true;
  if (ContentGroup) ContentGroup->SetActive(false);
  Slide(0, [this] {
    isAnimRuning = false;
    CloseThroughManager();
    Console::LogDebug("CloseUI");
    if (CanvasManager* manager = CanvasManager::Ins()) manager->OpenUI(UIConfigVorn::HomeMenu);
  });
}

void SkinUIControllerVorn::OnSpin() {
  if (isAnimRuning) return;
  CanvasManager* manager = CanvasManager::Ins();
  // Checked before anything is closed, so without a manager the shop stays on screen.
  if (!manager) {
    Console::LogError("Skin shop: no screen manager to open the lucky spin");
    return;
  }
  guard.NextOpening();
  CloseThroughManager();
  // A spin screen that cannot open would leave the player on an empty screen.
  if (!manager->OpenUI(UIConfigVorn::SpinPopup, {UIConfigVorn::SkinPopup})) manager->OpenUI(UIConfigVorn::SkinPopup);
}
