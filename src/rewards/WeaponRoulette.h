// The roulette that picks a weapon card: the highlight runs twice over every card, then from the first card
// to the chosen one, a twentieth of a second per card, and stops there. With one card it stops at once.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenRef.h"

class ItemWeaponControllerVorn;

namespace WeaponRoulette {
// Seconds the highlight stays on one card.
inline constexpr float kStepSeconds = 0.05f;
// Highlight steps before the roulette stops on card k of n cards (0 with one card).
int Steps(int cardCount, int k);
// Runs the roulette over `cards` to card k, then gives card k its own look again and runs `finish`. The
// steps are one tween sequence tied to `owner`, answered so that the caller can kill it; with one card (or
// none) `finish` runs before this returns and an empty reference is answered.
TweenRef Run(const std::vector<ItemWeaponControllerVorn*>& cards, int k, std::function<void()> finish, ObjectId owner);
}  // namespace WeaponRoulette
