// Keeps late callbacks (an advert's answer, a tween's end, a wait) from driving a screen that has since
// closed, reopened or been destroyed. A screen owns one guard, starts a new opening at every opening and
// closing, and wraps each delayed step in Guard: the step runs only if its opening still lasts and the
// guard still exists. The callbacks hold no pointer into the guard, only a weak token.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class OpeningGuard {
 public:
  OpeningGuard() = default;
  // One guard per screen: a copy would share the token and outlive the screen's decisions.
  OpeningGuard(const OpeningGuard&) = delete;
  OpeningGuard& operator=(const OpeningGuard&) = delete;

  // Ends the present opening: every step guarded so far is dropped.
  void NextOpening() { ++*opening; }

  // `step`, run only while the opening it was guarded in lasts and this guard exists.
  std::function<void()> Guard(std::function<void()> step) const {
    return [token = std::weak_ptr<const uint64_t>(opening), at = *opening, step = std::move(step)] {
      std::shared_ptr<const uint64_t> now = token.lock();
      if (now && *now == at && step) step();
    };
  }

 private:
  std::shared_ptr<uint64_t> opening = std::make_shared<uint64_t>(0);
};
