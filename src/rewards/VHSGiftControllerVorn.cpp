// The tape screen.
#include "rewards/VHSGiftControllerVorn.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "battle/GameControllerVorn.h"
#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "rewards/ClaimVHSPopupControllerVorn.h"
#include "rewards/WeaponBackground7.h"
#include "rewards/WeaponQualityControllerVorn.h"
#include "rewards/WeaponRoulette.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/UIConfigVorn.h"

namespace {
constexpr const char* kNoTapes = "No tapes left! Win tapes with daily gifts, the lucky spin and Hard levels.";
}

VHSGiftControllerVorn::VHSGiftControllerVorn() = default;
VHSGiftControllerVorn::~VHSGiftControllerVorn() = default;

// Each setting passes its present value as the fallback, so a field left out keeps its default.
void VHSGiftControllerVorn::ReadFields(const Fields& f) {
  BaseUIControllerVorn::ReadFields(f);
  paths.back = f.String("BackBtn", paths.back);
  paths.play = f.String("PlayTapeButton", paths.play);
  paths.count = f.String("tapeCountText", paths.count);
  paths.notice = f.String("noticeText", paths.notice);
  paths.cards = f.String("CardParent", paths.cards);
  paths.claim = f.String("claimPanel", paths.claim);
  paths.quality = f.String("quality", paths.quality);
  paths.burst = f.String("burst", paths.burst);
  paths.reel = f.String("tapeReel", paths.reel);
  itemPrefab = f.String("itemPrefab", itemPrefab);
  columns = std::max(1, f.Int("columns", columns));
  cell = f.Vector2("cellSize", cell);
  spacing = f.Vector2("spacing", spacing);
  // A negative reward is raised to 0, so WinCoins cannot take coins away: -50 becomes 0.
  coinReward = std::max(0, f.Int("coinReward", coinReward));
  f.Read("rarityColors", rarityColors);
  spinAudio = f.String("spinAudio", spinAudio);
  unlockAudio = f.String("unlockAudio", unlockAudio);
  coinAudio = f.String("coinAudio", coinAudio);
  refuseAudio = f.String("refuseAudio", refuseAudio);
}

// Init calls this at every opening, but only the first call does the work. The flag is raised
// before anything can fail, so a later opening neither retries nor adds the button listeners a
// second time.
void VHSGiftControllerVorn::SetUpOnce() {
  if (setUp) return;
  setUp = true;
  const ScreenWidgets widgets(gameObject(), "Tape screen");
  BackBtn = widgets.Get<Button>(paths.back);
  PlayTapeButton = widgets.Get<Button>(paths.play);
  tapeCountText = widgets.Get<Text>(paths.count);
  noticeText = widgets.Get<Text>(paths.notice);
  CardParent = widgets.Node(paths.cards);
  claimPanel = widgets.Get<ClaimVHSPopupControllerVorn>(paths.claim, "claim panel");
  quality = widgets.Get<WeaponQualityControllerVorn>(paths.quality, "rarity draw");
  burst = widgets.Optional<WeaponBackground7>(paths.burst, "weapon burst");
  tapeReel = widgets.Optional<RectTransform>(paths.reel);
  if (BackBtn) BackBtn->onClick.Add([this] { OnBack(); });
  if (PlayTapeButton) PlayTapeButton->onClick.Add([this] { OnPlayTape(); });
  if (claimPanel) {
    claimPanel->OnSpinMore.Add([this] { OnSpinMore(); });
    claimPanel->OnClaim.Add([this] { lastWon = nullptr; });
  }
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // The id is kept because the callback captures this screen and OnDestroy has to remove it from
  // the store.
  if (progress) tapeSubscription = progress->OnNumVHSChange.Add([this](int32_t count) { ShowTapeCount(count); });

  std::shared_ptr<const Template> prefab = Template::Load(itemPrefab);
  // The buttons are wired before this check, so the player can still leave a screen that could not
  // build its cards.
  if (!prefab || !CardParent || !progress) {
    Console::LogError("Tape screen: no card template \"" + itemPrefab + "\", card grid or progress store");
    return;
  }
  const auto& weapons = progress->weaponData.datas;
  const int n = static_cast<int>(weapons.size());
  for (int i = 0; i < n; ++i) {
    SceneObject* node = prefab->Instantiate(CardParent);
    auto* card = node ? node->GetComponent<ItemWeaponControllerVorn>() : nullptr;
    if (!card) {
      Console::LogError("Tape screen: the card template \"" + itemPrefab + "\" has no weapon card");
      continue;
    }
    ItemWeaponControllerVorn::PlaceInGrid(node, i, n, columns, cell, spacing);
    card->pickable = false;
    card->Setup(weapons[static_cast<size_t>(i)], this);
    cards.push_back(card);
  }
}

// The roulette's last step and the store's callback both hold a pointer to this screen, so they
// are cut off before it goes. A subscription id of 0 means that none was made.
void VHSGiftControllerVorn::OnDestroy() {
  roulette.Kill();
  reelSpin.Kill();
  refuseShake.Kill();
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins(); progress && tapeSubscription)
    progress->OnNumVHSChange.Remove(tapeSubscription);
}

void VHSGiftControllerVorn::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  SetUpOnce();
  guard.NextOpening();
  // An advert answer guarded by an earlier opening no longer reaches this screen, so nothing else
  // would clear the flag, and OnBack and OnPlayTape would stay blocked.
  advertPending = false;
  // A tape already spent keeps rolling to its weapon even if the screen is opened again over it.
  if (!rolling) {
    lastWon = nullptr;
    spinCount = 0;
    if (claimPanel) claimPanel->Hide();
    for (ItemWeaponControllerVorn* card : cards) card->ResetState();
  }
  // Home is set first and replaced only by a non-empty std::string. An empty string leaves home
  // without a message, while a value of another type, such as a plain character pointer, fails the
  // cast and is logged.
  previousUIName = UIConfigVorn::HomeMenu;
  if (!initParams.empty()) {
    if (const auto* s = std::any_cast<std::string>(&initParams[0]); s && !s->empty())
      previousUIName = *s;
    else if (initParams[0].has_value() && !s)
      Console::LogError("Tape screen: the first parameter should name the screen to return to");
  }
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // The subscription reports changes only, so each opening has to show the present count itself.
  ShowTapeCount(progress ? progress->NumVHS() : 0);
}

void VHSGiftControllerVorn::ShowTapeCount(int32_t count) {
  if (tapeCountText) tapeCountText->text = "x " + std::to_string(count);
  if (noticeText) {
    noticeText->text = kNoTapes;
    noticeText->gameObject()->SetActive(count <= 0);
  }
}

// Built afresh for each roll, so a weapon just unlocked is not offered to the next spin. The order
// of cards is kept, and Roll relies on it when it turns the winner into a roulette index.
std::vector<ItemWeaponControllerVorn*> VHSGiftControllerVorn::LockedCards() const {
  std::vector<ItemWeaponControllerVorn*> out;
  for (ItemWeaponControllerVorn* card : cards)
    if (card->IsLocked()) out.push_back(card);
  return out;
}

void VHSGiftControllerVorn::OnBack() {
  if (rolling || advertPending) return;
  CanvasManager* manager = CanvasManager::Ins();
  if (!manager) {
    Close();
    return;
  }
  // This screen closes before the other opens, and only if the manager still shows it under its
  // name.
  if (manager->IsShown(UIID)) manager->CloseUI(this);
  // If the named screen cannot be opened, home is opened instead, so the player is not left
  // without a screen. When home itself was the one that failed, it is not tried twice.
  if (!manager->OpenUI(previousUIName, {}) && previousUIName != UIConfigVorn::HomeMenu)
    manager->OpenUI(UIConfigVorn::HomeMenu, {});
}

void VHSGiftControllerVorn::OnPlayTape() {
  // An open claim panel also blocks a new tape, since the result of the last spin is still on show
  // there.
  if (rolling || advertPending || (claimPanel && claimPanel->IsOpen())) return;
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress || progress->NumVHS() <= 0) {
    // Refused where the player looks: the notice says where tapes come from, and nothing is spent.
    Console::Log("Tape screen: no tape to play");
    PlaySound(refuseAudio);
    if (noticeText) {
      noticeText->gameObject()->SetActive(true);
      // A second refusal within 0.4 seconds finishes the running shake first, so the new one
      // starts from the notice's normal size and the scale does not drift.
      refuseShake.Kill(true);
      refuseShake = DOPunchScale(noticeText->gameObject(), Vec3{0.15f, 0.15f, 0}, 0.4f).SetTarget(gameObject()->Id());
    }
    return;
  }
  // The tape is taken before the roll, so closing the screen during the roulette cannot bring it
  // back.
  progress->AddVHS(-1);
  spinCount = 1;
  Roll();
}

// One spin, shared by a played tape and a watched advert. The callers deal with the price and with
// spinCount, so nothing is charged here.
void VHSGiftControllerVorn::Roll() {
  // Cleared before the coin branch: ShowClaim shows a weapon whenever lastWon is set, so a coin
  // win would otherwise show the weapon of the spin before.
  lastWon = nullptr;
  const std::vector<ItemWeaponControllerVorn*> locked = LockedCards();
  if (locked.empty()) {
    WinCoins();
    return;
  }
  PlaySound(spinAudio);
  if (tapeReel) {
    reelSpin.Kill();
    // Two full turns, relative to where the reel stands, so a later spin goes on from its present
    // angle.
    reelSpin = DOLocalRotate(tapeReel->gameObject(), Vec3{0, 0, -720}, 1.2f)
                   .SetRelative()
                   .SetEase(Ease::OutQuad)
                   .SetTarget(gameObject()->Id());
  }
  const int32_t q = quality ? quality->WeaponQualityPick() : 0;
  // With locked weapons of quality 1, 1 and 3, a draw of 3 leaves one candidate, while a draw of 4
  // leaves none and all three come back in.
  std::vector<ItemWeaponControllerVorn*> pool;
  for (ItemWeaponControllerVorn* card : locked)
    if (card->CurrentData.Quality == q) pool.push_back(card);
  // No locked weapon of the drawn rarity (or no rarity drawn): any locked weapon can come.
  if (pool.empty()) pool = locked;
  ItemWeaponControllerVorn* won = pool[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(pool.size())))];
  // The highlight runs over every weapon still to win and stops on the one drawn.
  const int k = static_cast<int>(std::find(locked.begin(), locked.end(), won) - locked.begin());
  // Must come before Run: with a single locked card Run calls WinWeapon before it returns, and
  // setting busy afterwards would leave the screen blocked for good.
  SetBusy(true);
  // Not guarded by the opening: the tape is spent, so the weapon is given whatever happens to the screen.
  roulette = WeaponRoulette::Run(
      locked, k, [this, won] { WinWeapon(won); }, gameObject()->Id());
}

// The rolling flag is what OnBack, OnPlayTape and Init test; the buttons only follow it.
void VHSGiftControllerVorn::SetBusy(bool busy) {
  rolling = busy;
  // The buttons look pressed-out while the roulette runs; their taps are ignored then anyway.
  if (PlayTapeButton) PlayTapeButton->interactable = !busy;
  if (BackBtn) BackBtn->interactable = !busy;
}

void VHSGiftControllerVorn::WinWeapon(ItemWeaponControllerVorn* card) {
  SetBusy(false);
  // Owned (and worn) before the panel shows, so that leaving at any moment keeps the prize.
  card->UnLock();
  // CarryWeapon takes an index, so the card's position in cards is looked up from its pointer.
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i] == card)
      if (GameControllerVorn* game = GameControllerVorn::Ins()) game->CarryWeapon(static_cast<int>(i));
  PlaySound(unlockAudio);
  lastWon = card;
  if (burst && !rarityColors.empty()) {
    // Keeps the colour index inside the list: with three colours, quality 4 takes the third and
    // quality 0 the first.
    const int32_t q = std::clamp<int32_t>(card->CurrentData.Quality, 1, static_cast<int32_t>(rarityColors.size()));
    burst->SetColor(rarityColors[static_cast<size_t>(q - 1)]);
  }
  ShowClaim();
}

// Called from Roll without a roulette. The coins are added before the panel opens, so leaving the
// panel does not lose them.
void VHSGiftControllerVorn::WinCoins() {
  SetBusy(false);
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins()) progress->AddNumCoin(coinReward);
  PlaySound(coinAudio);
  if (burst && !rarityColors.empty()) burst->SetColor(rarityColors.front());
  ShowClaim();
}

// Only displays the result and gives nothing, so it can be called again after an unwatched advert
// without paying the prize twice.
void VHSGiftControllerVorn::ShowClaim() {
  if (!claimPanel) return;
  if (lastWon)
    claimPanel->ClaimWeapon(spinCount, lastWon->CurrentData);
  else
    claimPanel->ClaimCoin(spinCount, coinReward);
}

void VHSGiftControllerVorn::OnSpinMore() {
  if (!ClaimVHSPopupControllerVorn::OffersSpinMore(spinCount)) return;
  AdsController* ads = AdsController::Instances();
  if (!ads) {
    Console::LogError("Tape screen: no advert controller for another spin");
    ShowClaim();
    return;
  }
  // Set before the request, so an answer that comes during the call can still clear it. Each
  // callback clears it first, or the back and play buttons would stay ignored.
  advertPending = true;
  // Either way the player gets an answer: a watched advert spins again, anything else gives the panel back.
  ads->ShowRewardedVideo(
      guard.Guard([this] {
        advertPending = false;
        ShowClaim();
      }),
      [back = guard.Guard([this] {
        advertPending = false;
        ShowClaim();
      }),
       again = guard.Guard([this] {
         advertPending = false;
         // Raised before Roll because the roll ends in ShowClaim, which passes the count to the
         // panel: the first advert turns 1 into 2.
         ++spinCount;
         Roll();
       })](bool gotRewarded) { gotRewarded ? again() : back(); },
      kSpinMorePosition, kSpinMorePositionName);
}

void VHSGiftControllerVorn::PlaySound(const std::string& clip) const {
  if (clip.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
}
