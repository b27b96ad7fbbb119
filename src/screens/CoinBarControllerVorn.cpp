/*
 * Writes the progress store's balance into a text and hands coin flights to a GetCoinBar. Start
 * subscribes if the store exists, otherwise Update retries each frame until it does. Both widgets
 * are looked up together on first use and then cached.
 */
#include "screens/CoinBarControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/GetCoinBar.h"
#include "screens/ScreenWidgets.h"

Text* CoinBarControllerVorn::NumCoinText() const {
  // Set before the lookup, so a missing widget is searched for once and not on every call.
  if (!looked) {
    looked = true;
    const ScreenWidgets widgets(gameObject(), "Coin bar");
    text = widgets.Get<Text>(textPath);
    bar = widgets.Get<GetCoinBar>(barPath, "coin flight");
  }
  return text;
}

GetCoinBar* CoinBarControllerVorn::coinBar() const {
  NumCoinText();
  return bar;
}

void CoinBarControllerVorn::SetWidgets(Text* numCoinText, GetCoinBar* flight) {
  text = numCoinText;
  bar = flight;
  // Marks the lookup as done, so the paths cannot overwrite the widgets given here.
  looked = true;
}

void CoinBarControllerVorn::GetCoin(Vec2 position, int, std::function<void()> complete) {
  // With no flight to play, complete runs at once, so a caller waiting on it still goes on.
  if (GetCoinBar* flight = coinBar())
    flight->PlayGetPointEffect(position, kFlightCoins, {}, std::move(complete));
  else if (complete)
    complete();
}

void CoinBarControllerVorn::ReadFields(const Fields& fields) {
  fields.Read("NumCoinText", textPath);
  fields.Read("coinBar", barPath);
  looked = false;
}

void CoinBarControllerVorn::Start() { Subscribe(); }

// The progress store may wake after the bar (a bar in a screen built before the game data).
void CoinBarControllerVorn::Update() {
  if (!subscribed) Subscribe();
}

void CoinBarControllerVorn::Subscribe() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) return;
  // Shows the present balance first, since the notification covers later changes alone.
  Show(progress->NumCoin());
  subscription = progress->OnNumCoinChange.Add([this](int32_t coins) { Show(coins); });
  subscribedTo = progress;
  subscribed = true;
}

void CoinBarControllerVorn::OnDestroy() {
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // The id belongs to the store that issued it, so it is not used on another store that has since
  // taken its place.
  if (subscribed && progress && progress == subscribedTo) progress->OnNumCoinChange.Remove(subscription);
  subscribed = false;
}

void CoinBarControllerVorn::Show(int coins) {
  if (Text* t = NumCoinText()) t->text = std::to_string(coins);
}
