// The weapon offer's behaviour; its layout lives in ui/SelectWeaponPopup.
#include "ui/SelectWeaponPopup.h"

#include <nlohmann/json.hpp>

#include "battle/GameControllerVorn.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

namespace {
RectTransform* RectOf(Button* button) { return button ? button->gameObject()->GetComponent<RectTransform>() : nullptr; }
}  // namespace

void SelectWeaponPopup::ReadFields(const Fields& fields) {
  LevelOfferPopup::ReadFields(fields);
  noThanksPath = fields.String("noThankButton", noThanksPath);
  weapon1Path = fields.String("selectWeapon1Button", weapon1Path);
  weapon2Path = fields.String("selectWeapon2Button", weapon2Path);
  image1Path = fields.String("WeaponImage1", image1Path);
  image2Path = fields.String("WeaponImage2", image2Path);
  name1Path = fields.String("WeaponName1", name1Path);
  name2Path = fields.String("WeaponName2", name2Path);
  startPosWeapon1 = fields.Vector3("startPosWeapon1", startPosWeapon1);
  startPosWeapon2 = fields.Vector3("startPosWeapon2", startPosWeapon2);
  showPosWeapon1 = fields.Vector3("showPosWeapon1", showPosWeapon1);
  showPosWeapon2 = fields.Vector3("showPosWeapon2", showPosWeapon2);
  // The paths may have changed, so the widgets have to be searched for again; Bind does this on
  // its first run.
  looked = false;
}

void SelectWeaponPopup::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets = Widgets();
  noThankButton = widgets.Get<Button>(noThanksPath);
  selectWeapon1Button = widgets.Get<Button>(weapon1Path);
  selectWeapon2Button = widgets.Get<Button>(weapon2Path);
  WeaponImage1 = widgets.Get<Image>(image1Path);
  WeaponImage2 = widgets.Get<Image>(image2Path);
  WeaponName1 = widgets.Optional<Text>(name1Path);
  WeaponName2 = widgets.Optional<Text>(name2Path);
}

// Both Start and Init call this, and either may come first. The flag keeps the handlers from being
// added twice, which would answer one tap two times.
void SelectWeaponPopup::Bind() {
  if (bound) return;
  bound = true;
  Lookup();
  if (noThankButton) noThankButton->onClick.Add([this] { OnNoThankButtonClick(); });
  if (selectWeapon1Button) selectWeapon1Button->onClick.Add([this] { OnSelectWeaponClick(1); });
  if (selectWeapon2Button) selectWeapon2Button->onClick.Add([this] { OnSelectWeaponClick(2); });
}

void SelectWeaponPopup::Start() { Bind(); }

void SelectWeaponPopup::KillTweens() {
  slide1.Kill();
  slide2.Kill();
  noThanksTween.Kill();
}

// Sets x and y, while the slides in Init move x alone, so the y of the start position is also the
// height at which the weapons are shown.
void SelectWeaponPopup::PutButtonsAtStart() {
  if (RectTransform* r = RectOf(selectWeapon1Button)) r->SetAnchoredPosition({startPosWeapon1.x, startPosWeapon1.y});
  if (RectTransform* r = RectOf(selectWeapon2Button)) r->SetAnchoredPosition({startPosWeapon2.x, startPosWeapon2.y});
}

void SelectWeaponPopup::ShowWeapon(const WeaponDataVorn& weapon, Image* image, Text* name) {
  if (image) image->SetSprite(weapon.Avatar);
  if (name) name->text = weapon.Name;
}

// Real time throughout: the game's clock stops while an advert is up, and a slowed game (the designer's
// arrow keys) must not slow the offer.
void SelectWeaponPopup::Init(const UIParams& initParams) {
  LevelOfferPopup::Init(initParams);
  Bind();
  // Has to precede the Guarded call below, which ties the No thanks delay to the opening current
  // at that moment.
  BeginOpening();
  // Slides left from an earlier opening would pull the buttons away from the start positions set
  // next.
  KillTweens();
  PutButtonsAtStart();

  // The hero's own catalogue: the index handed to him names the weapon the card shows.
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  const auto* weapons = progress ? &progress->weaponData.datas : nullptr;
  const int count = weapons ? static_cast<int>(weapons->size()) : 0;
  // With nothing to draw from, the popup closes before any index is used or any tween starts.
  if (count == 0) {
    Console::LogError("Weapon offer: no weapons in the catalogue to offer");
    CloseSelf();
    return;
  }
  randWeapon1 = Random::Global().Range(0, count);
  randWeapon2 = Random::Global().Range(0, count);
  // One redraw makes a matching pair less likely. Looping until the two differ would never end
  // with a single weapon, where both indices are 0.
  if (randWeapon1 == randWeapon2) randWeapon2 = Random::Global().Range(0, count);
  ShowWeapon((*weapons)[static_cast<size_t>(randWeapon1)], WeaponImage1, WeaponName1);
  ShowWeapon((*weapons)[static_cast<size_t>(randWeapon2)], WeaponImage2, WeaponName2);

  if (RectTransform* r = RectOf(selectWeapon1Button))
    slide1 = DOAnchorPosX(r, showPosWeapon1.x, kSlideSeconds).SetUpdate(true);
  if (RectTransform* r = RectOf(selectWeapon2Button))
    slide2 = DOAnchorPosX(r, showPosWeapon2.x, kSlideSeconds).SetUpdate(true);

  if (noThankButton) {
    SceneObject* node = noThankButton->gameObject();
    node->transform().SetLocalScale({0, 0, 0});
    // The same reference holds first the delay and then the growth, so KillTweens stops whichever
    // is running. No thanks stays at scale zero for 1.5 seconds and reaches full size 2.5 seconds
    // after opening.
    noThanksTween =
        DOVirtualDelayedCall(
            kNoThanksDelay,
            Guarded([this, node] { noThanksTween = DOScale(node, 1.0f, kNoThanksGrowSeconds).SetUpdate(true); }), true)
            .SetTarget(node->Id());
  }
}

// The slides are killed before the buttons are put back, since a running slide would move them off
// their start positions again.
void SelectWeaponPopup::Close() {
  LevelOfferPopup::Close();
  KillTweens();
  PutButtonsAtStart();
}

// Any value other than 1 picks the second weapon. The catalogue index is copied at the tap, so the
// reward does not depend on the members at the time the advert ends. The latch is not taken here
// but in the reward, so after an advert without a reward the buttons still work.
void SelectWeaponPopup::OnSelectWeaponClick(int which) {
  if (leaving) return;
  const int32_t index = which == 1 ? randWeapon1 : randWeapon2;
  AskRewarded(kRewardedPositionName, [this, index] {
    // Takes the latch before the weapon is handed over, so no other answer can start after it.
    // Without a controller nothing is handed over, but the popup still closes.
    if (!Answer()) return;
    if (GameControllerVorn* game = GameControllerVorn::Ins()) {
      game->SetWeaponAnim(index);
      game->GetWeaponAttackAnim(index);
      game->PlusPower();
    }
    CloseSelf();
  });
}

// Declining takes the latch too, so a reward arriving afterwards has no effect.
void SelectWeaponPopup::OnNoThankButtonClick() {
  if (Answer()) CloseSelf();
}
