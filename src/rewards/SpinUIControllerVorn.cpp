// The lucky-spin screen.
#include "rewards/SpinUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "core/AudioManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "progress/DynamicDataManagerVorn.h"
#include "rewards/ClaimSpinPopupControllerVorn.h"
#include "rewards/FreeSpinControllerVorn.h"
#include "rewards/LuckySpinAnimControllerVorn.h"
#include "rewards/LuckySpinFlowVorn.h"
#include "rewards/LuckySpinVorn.h"
#include "rewards/SpinClaimVorn.h"
#include "rewards/SpinRewardItemControllerVorn.h"
#include "rewards/TimerControllerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"
#include "screens/UIConfigVorn.h"

// Builds the lucky-spin screen on its first Init and then connects its widgets to the spin logic.
// SetUpOnce finds the widgets, loads the sectors and skins, and creates the spin and free-spin
// objects before the flow that is built from them and from the claim. Button clicks go to the
// flow, which answers through callbacks that play sounds, open the skin popup, refresh the special
// sector or close the screen. The free-spin schedule's state event switches the buttons and the
// timer. The constructor and destructor are defined here because the unique_ptr members need their
// complete types.
SpinUIControllerVorn::SpinUIControllerVorn() = default;
SpinUIControllerVorn::~SpinUIControllerVorn() = default;

// False while there is no flow: before the first Init and after OnDestroy.
bool SpinUIControllerVorn::isSpinning() const { return flowLogic && flowLogic->isSpinning(); }

void SpinUIControllerVorn::ReadFields(const Fields& f) {
  BaseUIControllerVorn::ReadFields(f);
  f.Read("BackButton", paths.back);
  f.Read("SpinFreeButton", paths.freeSpin);
  f.Read("WatchToSpinButton", paths.watch);
  f.Read("ClaimSpinObject", paths.claim);
  f.Read("timerGroup", paths.timerGroup);
  f.Read("FreeSpinTimer", paths.timer);
  f.Read("luckySpinAnim", paths.wheel);
  f.Read("spinRewardItems", paths.items);
  f.Read("spinRewardDatas", wheelAsset);
  // This key and the next differ only in the case of their first letter; they name two separate
  // clips, both played when a spin starts.
  f.Read("SpinAudio", SpinAudio);
  f.Read("spinAudio", spinAudio);
  f.Read("ShowPopup", ShowPopup);
  f.Read("GetCoinAudio", GetCoinAudio);
  f.Read("specialStep", specialStep);
}

void SpinUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIControllerVorn::Init(initParams);
  SetUpOnce();
  // Has to follow SetUpOnce, which finds the panel on the first opening. On later openings it puts
  // away a panel left from the visit before.
  if (ClaimSpinObject) ClaimSpinObject->Hide();
  // Cleared at each opening, so a caller that gives no name does not inherit the return screen of
  // an earlier one.
  previousUIName.clear();
  if (!initParams.empty()) {
    // std::any_cast matches the exact type only, and a string literal is stored as const char*, so
    // both forms are tried. An any that holds nothing passes without an error.
    const std::any& p = initParams[0];
    if (const auto* s = std::any_cast<std::string>(&p))
      previousUIName = *s;
    else if (const auto* c = std::any_cast<const char*>(&p))
      previousUIName = *c ? *c : "";
    else if (p.has_value())
      Console::LogError("Spin screen: the first parameter should name the screen to return to");
  }
}

void SpinUIControllerVorn::Close() {
  BaseUIControllerVorn::Close();
  if (previousUIName.empty()) return;
  if (CanvasManager* manager = CanvasManager::Ins())
    manager->OpenUI(previousUIName);
  else
    Console::LogError("Spin screen: no screen manager to reopen " + previousUIName);
}

void SpinUIControllerVorn::OnBackClick() {
  // Takes the same route as the on-screen BackButton, so both kinds of back press follow the
  // flow's rules.
  if (flowLogic) flowLogic->OnBackButton();
}

void SpinUIControllerVorn::OnDestroy() {
  // The flow and the free-spin schedule hold pointers into widgets that go with this object.
  flowLogic.reset();
  // Released after the flow, which was built on it.
  freeSpinLogic.reset();
}

void SpinUIControllerVorn::Lookup() {
  const ScreenWidgets widgets(gameObject(), "Spin screen");
  BackButton = widgets.Get<Button>(paths.back);
  SpinFreeButton = widgets.Get<Button>(paths.freeSpin);
  WatchToSpinButton = widgets.Get<Button>(paths.watch);
  timerGroup = widgets.Node(paths.timerGroup);
  FreeSpinTimer = widgets.Get<TimerControllerVorn>(paths.timer, "free-spin timer");
  luckySpinAnim = widgets.Get<LuckySpinAnimControllerVorn>(paths.wheel, "wheel animation");
  ClaimSpinObject = widgets.Get<ClaimSpinPopupControllerVorn>(paths.claim, "claim panel");
  spinRewardItems.clear();
  // Pushes one entry per path, found or not, so that an index here stays the index of the sector.
  // Users check the entry for null.
  for (const std::string& p : paths.items)
    spinRewardItems.push_back(widgets.Get<SpinRewardItemControllerVorn>(p, "sector display"));
}

void SpinUIControllerVorn::LoadData() {
  // Without the asset the wheel stays empty, and the set-up goes on with no sectors.
  spinRewardDatas = {};
  if (const nlohmann::json* j = engine().assets().LoadJson(wheelAsset))
    spinRewardDatas = SpinRewardDataFromJson(*j, wheelAsset);
  else
    Console::LogError("Spin screen: no wheel asset \"" + wheelAsset + "\"");
  listSpecialSkinData.clear();
  // Copies the skins whose unlock type is Spin, in catalogue order; without a progress store the
  // list stays empty.
  if (DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins())
    for (const SkinDataVorn& skin : progress->skinData.skindatas)
      if (skin.Type == UnlockType::Spin) listSpecialSkinData.push_back(skin);
}

void SpinUIControllerVorn::SetUpOnce() {
  if (setUp) return;
  // Set before the work is done, so a set-up that stops for want of a progress store is not tried
  // again at the next Init. The logic pointers then stay null, which is why other methods test
  // them.
  setUp = true;
  Lookup();
  LoadData();

  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) {
    Console::LogError("Spin screen: no progress store; the wheel cannot spin");
    return;
  }
  // The panel's own claim object is preferred, so that the flow and the panel's widgets act on the
  // same state. The fallback gives the flow a claim to work with when the template has no panel.
  SpinClaimVorn* claim = ClaimSpinObject ? ClaimSpinObject->claim() : nullptr;
  if (!claim) {
    fallbackClaim = std::make_unique<SpinClaimVorn>(*progress);
    claim = fallbackClaim.get();
  }
  spinLogic = std::make_unique<LuckySpinVorn>(*progress, spinRewardDatas, listSpecialSkinData);
  freeSpinLogic = std::make_unique<FreeSpinControllerVorn>(*progress, FreeSpinTimer);
  flowLogic = std::make_unique<LuckySpinFlowVorn>(*spinLogic, *freeSpinLogic, *claim, luckySpinAnim, Random::Global());

  flowLogic->onSpinStart = [this] {
    PlaySound(spinAudio);
    PlaySound(SpinAudio);
  };
  flowLogic->onCoinPopup = [this] { PlaySound(ShowPopup); };
  flowLogic->onSkinWon = [](const SkinDataVorn& skin) {
    if (CanvasManager* manager = CanvasManager::Ins())
      manager->OpenUI(UIConfigVorn::ClaimSkinPopup, {skin});
    else
      Console::LogError("Spin screen: no screen manager to show the skin won");
  };
  flowLogic->onSpecialDisplayChange = [this] { RefreshSpecialDisplay(); };
  flowLogic->onClose = [this] { CloseIfOpen(); };
  // Subscribed before Check() below, so a state change raised by that first check already reaches
  // the buttons.
  freeSpinLogic->OnStateChange.Add([this] { ShowFreeSpinState(); });

  // Free-spin check, the buttons, the sector displays, then the special display.
  freeSpinLogic->Check();
  if (SpinFreeButton) SpinFreeButton->onClick.Add([this] { flowLogic->OnFreeSpinButton(); });
  if (WatchToSpinButton) WatchToSpinButton->onClick.Add([this] { flowLogic->OnWatchToSpinButton(); });
  if (BackButton) BackButton->onClick.Add([this] { flowLogic->OnBackButton(); });
  const auto& sectors = spinRewardDatas.ListReward;
  if (sectors.size() != spinRewardItems.size())
    Console::LogError("Spin screen: " + std::to_string(sectors.size()) + " sectors but " +
                      std::to_string(spinRewardItems.size()) + " sector displays");
  // Stops at the end of the shorter list: with 8 sectors and 6 displays, sectors 0 to 5 are shown
  // and the last two have no display.
  for (size_t i = 0; i < sectors.size() && i < spinRewardItems.size(); ++i)
    if (spinRewardItems[i]) spinRewardItems[i]->SetUp(sectors[i]);
  // Comes after the loop, which would otherwise write the special sector's own icon over the
  // skin's picture.
  RefreshSpecialDisplay();
}

void SpinUIControllerVorn::RefreshSpecialDisplay() {
  if (!spinLogic) return;
  const LuckySpinVorn::SpecialDisplay display = spinLogic->CurrentSpecialDisplay();
  // An index that is negative or past the displays leaves the wheel as it is.
  if (display.sectorIndex < 0 || display.sectorIndex >= static_cast<int>(spinRewardItems.size())) return;
  SpinRewardItemControllerVorn* item = spinRewardItems[static_cast<size_t>(display.sectorIndex)];
  if (!item) return;
  // SetUp also brings back the count that an earlier SetIconSkin has hidden.
  if (display.showQuantity)
    item->SetUp(spinRewardDatas.ListReward[static_cast<size_t>(display.sectorIndex)]);
  else
    item->SetIconSkin(display.icon);
}

// Runs on each OnStateChange of the schedule. Each widget follows its own answer, so a template
// that lacks one of them still shows the others correctly.
void SpinUIControllerVorn::ShowFreeSpinState() {
  if (!freeSpinLogic) return;
  if (SpinFreeButton) SpinFreeButton->gameObject()->SetActive(freeSpinLogic->ShowsFreeButton());
  if (WatchToSpinButton) WatchToSpinButton->gameObject()->SetActive(freeSpinLogic->ShowsWatchButton());
  if (timerGroup) timerGroup->SetActive(freeSpinLogic->ShowsTimer());
}

void SpinUIControllerVorn::PlaySound(const std::string& clip) const {
  // An empty clip name or a missing audio manager means silence, without an error.
  if (clip.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
}

void SpinUIControllerVorn::CloseIfOpen() {
  CanvasManager* manager = CanvasManager::Ins();
  // Without a manager there is no shown state to ask about, so Close() runs directly.
  if (!manager) {
    Close();
    return;
  }
  // Only an open screen is closed: a second close (back pressed twice over one advert) does nothing.
  if (!UIID.empty() && manager->IsShown(UIID)) manager->CloseUI(this);
}
