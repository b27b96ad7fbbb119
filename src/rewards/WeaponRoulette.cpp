// The weapon roulette.
#include "rewards/WeaponRoulette.h"

#include "platform/scene/Engine.h"
#include "platform/tween/TweenManager.h"
#include "rewards/ItemWeaponControllerVorn.h"

namespace WeaponRoulette {

// For 4 cards and k = 2 this gives 8 + 2 + 1 = 11 steps, numbered 0 to 10.
int Steps(int cardCount, int k) { return cardCount <= 1 ? 0 : 2 * cardCount + k + 1; }

TweenRef Run(const std::vector<ItemWeaponControllerVorn*>& cards, int k, std::function<void()> finish, ObjectId owner) {
  const int n = static_cast<int>(cards.size());
  // An empty list or a k out of range still runs finish, so a caller waiting for it is not left
  // busy.
  if (n == 0 || k < 0 || k >= n) {
    if (finish) finish();
    return {};
  }
  if (n == 1) {
    cards[0]->ActiveSelection(true);
    cards[0]->ResetState();
    if (finish) finish();
    return {};
  }
  // The list is copied into the callback, since the steps run after the caller's vector may be
  // gone.
  auto highlight = [cards](int on) {
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) cards[static_cast<size_t>(i)]->ActiveSelection(i == on);
  };
  Engine* eng = Engine::Current();
  if (!eng) {
    cards[static_cast<size_t>(k)]->ResetState();
    if (finish) finish();
    return {};
  }
  TweenRef seq = eng->tweens().Sequence();
  const int steps = Steps(n, k);
  for (int s = 0; s < steps; ++s) {
    // Two whole passes, then from the first card to the chosen one.
    const int on = s < 2 * n ? s % n : s - 2 * n;
    seq.InsertCallback(kStepSeconds * static_cast<float>(s), [highlight, on] { highlight(on); });
  }
  // Comes one step after the last highlight, so the chosen card stays lit for its full time: 0.55
  // seconds for 11 steps.
  seq.InsertCallback(kStepSeconds * static_cast<float>(steps), [cards, k, finish = std::move(finish)] {
    cards[static_cast<size_t>(k)]->ResetState();
    if (finish) finish();
  });
  seq.SetTarget(owner);
  return seq;
}

}  // namespace WeaponRoulette
