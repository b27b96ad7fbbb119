// The weapon roster.
#include "rewards/UpgradeWeaponUIControllerVorn.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "battle/GameControllerVorn.h"
#include "core/AudioManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "rewards/WeaponRoulette.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/UIConfigVorn.h"

// Shows the weapon list as a grid of cards, keeps one card picked and can run a roulette over a
// set of cards. Init finds the widgets, creates the cards on the first opening and sets them up
// again on later ones, then calls ResetStates, which redraws the info panel from selectedItem. A
// pick arrives in OnCardSelected, which passes it to the progress store and the running game
// before the same redraw. The roulette and the buttons share isRandomming: while it is set, the
// back and unlock buttons do nothing.
UpgradeWeaponUIControllerVorn::UpgradeWeaponUIControllerVorn() = default;
UpgradeWeaponUIControllerVorn::~UpgradeWeaponUIControllerVorn() = default;

void UpgradeWeaponUIControllerVorn::ReadFields(const Fields& f) {
  BaseUIMenu::ReadFields(f);
  paths.back = f.String("BackBtn", paths.back);
  paths.unlock = f.String("UnlockNewWeapon", paths.unlock);
  paths.upgrade = f.String("Upgrade", paths.upgrade);
  paths.cardParent = f.String("CardParent", paths.cardParent);
  paths.infos = f.String("weaponInfors", paths.infos);
  paths.icon = f.String("weaponIcon", paths.icon);
  paths.name = f.String("WeaponText", paths.name);
  paths.quality = f.String("QuantilyItem", paths.quality);
  paths.tapes = f.String("tapeCountText", paths.tapes);
  itemPrefab = f.String("itemPrefab", itemPrefab);
  weaponListAsset = f.String("listWeaponData", weaponListAsset);
  quantilyWeaponSpripts = f.Strings("quantilyWeaponSpripts", quantilyWeaponSpripts);
  dontHaveEnoughMoneyText = f.String("dontHaveEnoughMoneyText", dontHaveEnoughMoneyText);
  pickAudio = f.String("pickAudio", pickAudio);
  // At least one column, since a grid cannot be laid out with none: 0 and -2 both become 1.
  columns = std::max(1, f.Int("columns", columns));
  const Vec2 cell = f.Vector2("cellSize", {cellW, cellH});
  const Vec2 space = f.Vector2("spacing", {spaceX, spaceY});
  cellW = cell.x, cellH = cell.y, spaceX = space.x, spaceY = space.y;
  looked = false;
}

void UpgradeWeaponUIControllerVorn::Lookup() {
  // The guard also keeps the click handlers and the tape subscription from being added again at
  // each opening.
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Weapon roster");
  BackBtn = widgets.Get<Button>(paths.back);
  UnlockNewWeapon = widgets.Get<Button>(paths.unlock);
  Upgrade = widgets.Optional<Button>(paths.upgrade);
  CardParent = widgets.Node(paths.cardParent);
  weaponInfors = widgets.Node(paths.infos);
  weaponIcon = widgets.Get<Image>(paths.icon);
  WeaponText = widgets.Get<Text>(paths.name);
  QuantilyItem = widgets.Optional<Image>(paths.quality);
  tapeCountText = widgets.Optional<Text>(paths.tapes);
  if (BackBtn) BackBtn->onClick.Add([this] { OnBack(); });
  if (UnlockNewWeapon) UnlockNewWeapon->onClick.Add([this] { UnlockNewWeaponOnClick(); });
  // The returned handle is kept because OnDestroy needs it to remove exactly this listener.
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins())
    tapeSubscription = progress->OnNumVHSChange.Add([this](int32_t count) { ShowTapeCount(count); });
}

void UpgradeWeaponUIControllerVorn::OnDestroy() {
  // The roulette's callback and the tape listener both capture this screen, so both have to end
  // before it goes.
  roulette.Kill();
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins(); progress && tapeSubscription)
    progress->OnNumVHSChange.Remove(tapeSubscription);
}

std::string UpgradeWeaponUIControllerVorn::SelectedWeaponID() const {
  const GameControllerVorn* game = GameControllerVorn::Ins();
  // The game keeps the carried weapon as an index into this list. No game counts as -1, and an
  // index outside the list gives an empty ID as well.
  const int carried = game ? game->CarriedWeapon() : -1;
  if (carried < 0 || carried >= static_cast<int>(listWeaponData.datas.size())) return {};
  return listWeaponData.datas[static_cast<size_t>(carried)].ID;
}

void UpgradeWeaponUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  Lookup();
  if (!isSettedUp) {
    CreateCards();
  } else {
    // Cleared so that the loop after this block takes up whichever card is marked as selected
    // after Setup. If none is marked, the info panel stays hidden.
    selectedItem = nullptr;
    for (size_t i = 0; i < cards.size() && i < listWeaponData.datas.size(); ++i)
      cards[i]->Setup(listWeaponData.datas[i], this);
  }
  // The weapon carried this run shows as picked, and the next pick replaces it.
  for (ItemWeaponControllerVorn* card : cards)
    if (card->isSelected) selectedItem = card;
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // Writes the count held at opening, without waiting for the next OnNumVHSChange; no progress
  // store shows as 0.
  ShowTapeCount(progress ? progress->NumVHS() : 0);
  ResetStates();
}

void UpgradeWeaponUIControllerVorn::CreateCards() {
  // Set before loading, so a build that fails is not repeated at the next Init, which then goes
  // through the cards there are.
  isSettedUp = true;
  listWeaponData = {};
  // A named list asset takes precedence. The progress store's weapons are used only when no asset
  // is named, not when the named one fails to load.
  if (!weaponListAsset.empty()) {
    if (const nlohmann::json* j = engine().assets().LoadJson(weaponListAsset))
      listWeaponData = WeaponListFromJson(*j, weaponListAsset);
    else
      Console::LogError("Weapon roster: no weapon list \"" + weaponListAsset + "\"");
  } else if (const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) {
    listWeaponData = progress->weaponData;
  }
  std::shared_ptr<const Template> prefab = Template::Load(itemPrefab);
  if (!prefab || !CardParent) {
    Console::LogError("Weapon roster: no card template \"" + itemPrefab + "\" or no grid to put cards in");
    return;
  }
  const int n = static_cast<int>(listWeaponData.datas.size());
  for (int i = 0; i < n; ++i) {
    SceneObject* node = prefab->Instantiate(CardParent);
    auto* card = node ? node->GetComponent<ItemWeaponControllerVorn>() : nullptr;
    if (!card) {
      Console::LogError("Weapon roster: the card template \"" + itemPrefab + "\" has no weapon card");
      continue;
    }
    ItemWeaponControllerVorn::PlaceInGrid(node, i, n, columns, {cellW, cellH}, {spaceX, spaceY});
    card->OnSelect.Add([this](ItemWeaponControllerVorn* picked) { OnCardSelected(picked); });
    // Holds only until the ResetStates below, which sets the button from CanUpgradeWeapons().
    if (Upgrade) Upgrade->gameObject()->SetActive(true);
    // Listed before Setup, which is handed this screen and so finds the card already registered
    // with it.
    cards.push_back(card);
    card->Setup(listWeaponData.datas[static_cast<size_t>(i)], this);
  }
  ResetStates();
}

void UpgradeWeaponUIControllerVorn::OnCardSelected(ItemWeaponControllerVorn* card) {
  // Only the card that loses the pick is told. Picking the same card again does not deselect it.
  if (selectedItem && selectedItem != card) selectedItem->Select(false);
  selectedItem = card;
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) progress->SelectEquipment(card->CurrentData);
  // The game is told the card's position, so the third card gives 2. SelectedWeaponID later uses
  // that number as an index into listWeaponData.datas, so the two lists have to keep the same
  // order.
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i] == card)
      if (GameControllerVorn* game = GameControllerVorn::Ins()) game->CarryWeapon(static_cast<int>(i));
  if (AudioManager* audio = AudioManager::Ins(); audio && !pickAudio.empty()) audio->PlaySFX(pickAudio);
  ResetStates();
}

void UpgradeWeaponUIControllerVorn::ResetStates() {
  // Asked afresh at each redraw, so the button goes away once no weapon can be upgraded.
  if (Upgrade) Upgrade->gameObject()->SetActive(!CanUpgradeWeapons().empty());
  // The panel names the weapon in hand; with none picked it stays away.
  const bool shown = selectedItem != nullptr;
  if (weaponInfors) weaponInfors->SetActive(shown);
  if (!shown) return;
  const WeaponDataVorn& weapon = selectedItem->CurrentData;
  if (weaponIcon) weaponIcon->SetSprite(weapon.Avatar);
  if (WeaponText) WeaponText->text = weapon.Name;
  if (QuantilyItem && !quantilyWeaponSpripts.empty()) {
    // Quality counts from 1 and the pictures from 0: with 4 pictures, quality 3 uses entry 2, 0 is
    // raised to 1 and uses entry 0, and 9 is lowered to 4 and uses entry 3. The test for an empty
    // list above is needed because std::clamp requires an upper bound no lower than the lower one.
    const int32_t q = std::clamp<int32_t>(weapon.Quality, 1, static_cast<int32_t>(quantilyWeaponSpripts.size()));
    QuantilyItem->SetSprite(quantilyWeaponSpripts[static_cast<size_t>(q - 1)]);
    // Follows SetSprite so that the size is taken from the new picture, not the one before.
    QuantilyItem->SetNativeSize();
  }
}

void UpgradeWeaponUIControllerVorn::ShowTapeCount(int32_t count) {
  if (tapeCountText) tapeCountText->text = std::to_string(count);
}

void UpgradeWeaponUIControllerVorn::OnBack() {
  if (isRandomming) return;
  CanvasManager* manager = CanvasManager::Ins();
  if (!manager) {
    Close();
    return;
  }
  manager->OpenUI(UIConfigVorn::HomeMenu, {});
  // Asked after the home screen has opened, so the roster is closed only if it is still shown by
  // then.
  if (manager->IsShown(UIID)) manager->CloseUI(this);
}

void UpgradeWeaponUIControllerVorn::UnlockNewWeaponOnClick() {
  if (isRandomming) return;
  CanvasManager* manager = CanvasManager::Ins();
  if (!manager) {
    Console::LogError("Weapon roster: no screen manager to open the tape screen");
    return;
  }
  // Here the roster closes before the next screen opens, the reverse of OnBack. A failed OpenUI
  // therefore leaves it closed, and the fallback below has to open it again.
  if (manager->IsShown(UIID)) manager->CloseUI(this);
  // Without a tape screen the player is not left on an empty one.
  if (!manager->OpenUI(UIConfigVorn::VHSPopup, {UIConfigVorn::WeaponUpgradePopup}))
    manager->OpenUI(UIConfigVorn::WeaponUpgradePopup, {});
}

void UpgradeWeaponUIControllerVorn::RandomUpgrade(const std::vector<ItemWeaponControllerVorn*>& targets,
                                                  std::function<void()> finish) {
  if (targets.empty()) {
    // With nothing to draw from, finish still runs, so a caller waiting for it can go on.
    if (finish) finish();
    return;
  }
  // Set before Run, so that a roulette ending at once cannot have its reset overwritten here.
  isRandomming = true;
  // The winner is drawn before the roulette starts and handed to it as k, an index into targets.
  const int k = Random::Global().Range(0, static_cast<int>(targets.size()));
  // The screen listens again once the roulette has stopped: leaving it busy would lock the player in.
  roulette = WeaponRoulette::Run(
      targets, k,
      [this, finish = std::move(finish)] {
        // Cleared before finish runs, so finish may start another RandomUpgrade without losing the
        // new busy mark, or leave the screen through OnBack.
        isRandomming = false;
        if (finish) finish();
      },
      gameObject()->Id());
}
