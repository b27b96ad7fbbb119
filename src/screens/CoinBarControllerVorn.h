// The coin bar: shows the player's coin total, kept current by the progress store's balance
// notification, and plays the coin flight into its icon. The total changes at once; the flight only
// decorates it.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "screens/BaseUIMenu.h"

class Text;
class GetCoinBar;

class CoinBarControllerVorn : public BaseUIComp {
 public:
  // Every flight throws this many coins, whatever amount was won.
  static constexpr int kFlightCoins = 5;

  Text* NumCoinText() const;
  GetCoinBar* coinBar() const;
  void SetWidgets(Text* numCoinText, GetCoinBar* bar);

  // Plays the coin flight from the canvas point `position` into the bar's icon; `complete` runs once the
  // last coin has arrived. `quantities` does not change the number of coins thrown.
  void GetCoin(Vec2 position, int quantities, std::function<void()> complete = {});

  // Fields: NumCoinText (node path of the total's text), coinBar (node path of the flight; "" is this node).
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(int coins);
  void Subscribe();

  std::string textPath = "NumCoinText";
  std::string barPath;
  mutable Text* text = nullptr;
  mutable GetCoinBar* bar = nullptr;
  mutable bool looked = false;
  bool subscribed = false;
  Event<int32_t>::Id subscription{};
  const void* subscribedTo = nullptr;
};
